#include "ListasDeSeleccion.h"

#include "ErrorDeArchivo.h"
#include "EscrituraSegura.h"
#include "Windows1252.h"

#include <QFile>

QStringList ListasDeSeleccion::Todas() {
    return {Direcciones,    Comunicaciones, TiposDeComunicaciones, TiposDeDocumento,
            EstadoDeTurnos, EntradasDeCaja, SalidasDeCaja};
}

QStringList LeerListaDeSeleccion(const QString& ruta) {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        throw EErrorDeArchivo(EErrorDeArchivo::TTipo::Apertura, ruta);
    const QByteArray bytes = archivo.readAll();
    if (archivo.error() != QFileDevice::NoError)
        throw EErrorDeArchivo(EErrorDeArchivo::TTipo::Apertura, ruta,
                              QStringLiteral("error de lectura"));

    QStringList items;
    qsizetype inicio = 0;
    const qsizetype largo = bytes.size();
    while (inicio < largo) {
        qsizetype fin = inicio;
        while (fin < largo && bytes[fin] != '\r' && bytes[fin] != '\n')
            ++fin;
        items.append(Windows1252::Decodificar(QByteArrayView(bytes).sliced(inicio, fin - inicio)));
        // CR LF is one line end; a lone CR or LF is one too.
        if (fin < largo && bytes[fin] == '\r') ++fin;
        if (fin < largo && bytes[fin] == '\n') ++fin;
        inicio = fin;
    }
    return items;
}

void CargarListaDeSeleccion(const QString& ruta, QStringList& items) {
    items = LeerListaDeSeleccion(ruta);
}

void GuardarListaDeSeleccion(const QString& ruta, const QStringList& lineas) {
    QByteArray contenido;
    for (const QString& linea : lineas)
        contenido += Windows1252::Codificar(linea) + QByteArrayLiteral("\r\n");
    EscribirArchivoEntero(ruta, contenido, EErrorDeArchivo::TTipo::Creacion);
}
