#pragma once
// Files a test writes and reads back byte for byte: settings files as
// another station or an editor leaves them, and what the program wrote.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTest>

// Makes the file's folder first, as a test's office tree needs.
inline void Grabar(const QString& ruta, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile archivo(ruta);
    QVERIFY2(archivo.open(QIODevice::WriteOnly), qPrintable(ruta));
    archivo.write(bytes);
}

inline QByteArray Contenido(const QString& ruta) {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) return QByteArray("<no se pudo leer>");
    return archivo.readAll();
}
