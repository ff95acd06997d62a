#pragma once
// Which office folder a start opens, and making a new one from the template.
//
// The office folder holds what an office owns: Sistema.Ini, Datos/ (pick
// lists and, by default, the SQLite database), Imagenes/ and Videos/. It is
// what TCarpetas calls the program folder, because an office started with
// ./run (or restored from a backup) has the program inside it. An installed
// program lives apart, under /usr, and opens the office folder chosen at
// the first start on this machine.
#include <QString>

namespace Oficina {

// An office folder is one that holds Sistema.Ini.
bool EsOficina(const QString& carpeta);

struct TEleccion {
    QString carpeta;        // empty: ask the user
    bool recordar = false;  // store it as this machine's office once opened
};

// In this order: a folder named on the command line (opened once, not
// stored); the program's own folder when it is an office (./run, a restored
// backup); the folder stored for this machine in Zorv.Ini; else nothing,
// and the user is asked. elegirOtra asks even when one is stored.
TEleccion Resolver(const QString& argumento, bool elegirOtra, const QString& carpetaDelEjecutable,
                   const QString& zorvIni);

// Where a new office is suggested: "Sarvendos" in the user's documents.
QString CarpetaPorDefecto();

// The template a new office is made from: the installed one beside the
// program (../share/sarvendos/plantilla), else the one given by the build
// of a program run from its build tree; empty when there is none.
QString Plantilla(const QString& carpetaDelEjecutable);

// Makes the folder (and its parents) and copies every file of the template
// that the office does not have yet; an office's own files are never
// replaced. Raises EErrorDeArchivo when the folder cannot be made or a file
// cannot be copied.
void Preparar(const QString& carpeta, const QString& plantilla);

// Stores the office this machine opens from now on.
void Recordar(const QString& carpeta, const QString& zorvIni);

} // namespace Oficina
