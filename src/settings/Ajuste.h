#pragma once
// One setting: the file it lives in, its section, its key, its type and its
// default, bound together so that no reader spells any of them its own way
// (the settings themselves are in ClavesDeConfiguracion.h). Nothing is
// cached: each Leer opens the file, so a value another station wrote a moment
// ago is the one read; each Escribir goes through TArchivoIni's crash-safe
// write and its lock.
#include "ArchivoIni.h"

#include <QString>
#include <type_traits>
#include <utility>

// Which file a setting lives in. The path is asked of TCarpetas at each use,
// so a test office set after the setting was declared is the one used.
enum class TArchivoDeAjustes {
    Sistema, // the office's, in the program folder
    Zorv,    // this machine's
    Alias,   // this machine's, where its database is
};

QString RutaDeAjustes(TArchivoDeAjustes archivo);

template <typename T> class TAjuste {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, bool> || std::is_same_v<T, QString>,
                  "a setting is a whole number, a switch or a text");

public:
    TAjuste(TArchivoDeAjustes archivo, QString seccion, QString clave, T porDefecto)
        : archivo_(archivo), seccion_(std::move(seccion)), clave_(std::move(clave)),
          porDefecto_(std::move(porDefecto)) {}

    TArchivoDeAjustes Archivo() const { return archivo_; }
    const QString& Seccion() const { return seccion_; }
    const QString& Clave() const { return clave_; }
    const T& PorDefecto() const { return porDefecto_; }

    // The same key in another section (a browser of clips keeps its own
    // folder beside the browser of pictures) or with another default (one
    // that depends on another setting or on the caller).
    TAjuste EnSeccion(const QString& seccion) const {
        TAjuste otro = *this;
        otro.seccion_ = seccion;
        return otro;
    }
    TAjuste ConDefecto(T porDefecto) const {
        TAjuste otro = *this;
        otro.porDefecto_ = std::move(porDefecto);
        return otro;
    }

    // Absent file or key, or a number that is not one, gives the default;
    // a text present but empty is an empty text (TArchivoIni's rules).
    T Leer() const { return LeerDe(RutaDeAjustes(archivo_)); }
    // Raises EErrorDeArchivo naming the file when it cannot write; the file
    // then stays as it was.
    void Escribir(const T& valor) const { EscribirEn(RutaDeAjustes(archivo_), valor); }

    // The same on a file named by its path, for the few callers that work
    // before the process's folders are settled (choosing the office) or on
    // another office's file.
    T LeerDe(const QString& ruta) const {
        const TArchivoIni ini(ruta);
        if constexpr (std::is_same_v<T, int>)
            return ini.LeerEntero(seccion_, clave_, porDefecto_);
        else if constexpr (std::is_same_v<T, bool>)
            return ini.LeerBandera(seccion_, clave_, porDefecto_);
        else
            return ini.LeerTexto(seccion_, clave_, porDefecto_);
    }
    void EscribirEn(const QString& ruta, const T& valor) const {
        const TArchivoIni ini(ruta);
        if constexpr (std::is_same_v<T, int>)
            ini.EscribirEntero(seccion_, clave_, valor);
        else if constexpr (std::is_same_v<T, bool>)
            ini.EscribirBandera(seccion_, clave_, valor);
        else
            ini.EscribirTexto(seccion_, clave_, valor);
    }

private:
    TArchivoDeAjustes archivo_;
    QString seccion_;
    QString clave_;
    T porDefecto_;
};
