#pragma once
// Files a test writes and reads back byte for byte: settings files as
// another station or an editor leaves them, and what the program wrote.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

inline void Grabar(const QString& ruta, const QByteArray& bytes) {
    QFile archivo(ruta);
    QVERIFY2(archivo.open(QIODevice::WriteOnly), qPrintable(ruta));
    archivo.write(bytes);
}

inline QByteArray Contenido(const QString& ruta) {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) return QByteArray("<no se pudo leer>");
    return archivo.readAll();
}
