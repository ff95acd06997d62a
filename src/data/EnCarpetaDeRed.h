#pragma once
// Whether a file (or the folder it would be made in) lies on a network
// file system, where SQLite's file locking cannot be trusted.
#include <QString>

bool EnCarpetaDeRed(const QString& archivo);
// The file system type behind it as the kernel names it, for the warning.
QString TipoDeSistemaDeArchivos(const QString& archivo);
