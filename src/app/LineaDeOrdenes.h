#pragma once
// The command line: "sarvendos [CARPETA]", "--elegir-consultorio",
// "--version" and "--help". Version and help are told apart before the
// application object exists, so that they print and end without a window
// (and without a display); the rest is read after Qt took its own options.
#include <QString>
#include <QStringList>

struct TLineaDeOrdenes {
    enum class TAccion { Abrir, Version, Ayuda, Error };
    TAccion accion = TAccion::Abrir;
    QString carpeta;     // the office folder named, or empty
    bool elegir = false; // ask for the office folder even when one is stored
    QString error;       // Spanish, for TAccion::Error
};

// The arguments after the program's name.
TLineaDeOrdenes InterpretarLineaDeOrdenes(const QStringList& argumentos);

// What --version and --help print, each ending with a line break.
QString TextoDeVersion();
QString TextoDeAyuda();
