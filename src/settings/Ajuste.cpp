/*
 * Gives a settings file's path, asked of the process's folders at each call, so a later Fijar
 * counts.
 */
#include "Ajuste.h"

#include "Carpetas.h"

QString RutaDeAjustes(TArchivoDeAjustes archivo) {
    switch (archivo) {
    case TArchivoDeAjustes::Sistema:
        return Carpetas().SistemaIni();
    case TArchivoDeAjustes::Zorv:
        return Carpetas().ZorvIni();
    case TArchivoDeAjustes::Alias:
        return Carpetas().AliasIni();
    }
    return {};
}
