/*
 * Pick lists as Windows-1252 text: reading splits with the shared line rule and decodes each line;
 * writing encodes each item, adds CR LF and replaces the file whole.
 */
#include "ListasDeSeleccion.h"

#include "ErrorDeArchivo.h"
#include "EscrituraSegura.h"
#include "Lineas.h"
#include "Windows1252.h"

#include <QFile>

QStringList ListasDeSeleccion::Todas() {
    return {Direcciones,    Comunicaciones, TiposDeComunicaciones, TiposDeDocumento,
            EstadoDeTurnos, EntradasDeCaja, SalidasDeCaja,         Trabajos};
}

QStringList LeerListaDeSeleccion(const QString& ruta) {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        throw EErrorDeArchivo(EErrorDeArchivo::TTipo::Apertura, ruta);
    const QByteArray bytes = archivo.readAll();
    // readAll can stop short on a read error, so a partial list is refused rather than returned as
    // if complete.
    if (archivo.error() != QFileDevice::NoError)
        throw EErrorDeArchivo(EErrorDeArchivo::TTipo::Apertura, ruta,
                              QStringLiteral("error de lectura"));

    QStringList items;
    RecorrerLineas(bytes, [&](QByteArrayView linea, QByteArrayView) {
        items.append(Windows1252::Decodificar(linea));
    });
    return items;
}

void CargarListaDeSeleccion(const QString& ruta, QStringList& items) {
    // The assignment happens only after LeerListaDeSeleccion returns, so a throw leaves items
    // unchanged.
    items = LeerListaDeSeleccion(ruta);
}

void GuardarListaDeSeleccion(const QString& ruta, const QStringList& lineas) {
    QByteArray contenido;
    // Every item, the last included, gets CR LF, which the reader's final-line-end rule turns back
    // into the same items.
    for (const QString& linea : lineas)
        contenido += Windows1252::Codificar(linea) + QByteArrayLiteral("\r\n");
    EscribirArchivoEntero(ruta, contenido, EErrorDeArchivo::TTipo::Creacion);
}
