#pragma once
// Rewrites a whole file so that a crash or a full disk never leaves it half
// written: the bytes go to a temporary file in the same folder, are forced to
// disk, and only then take the old file's place in one rename. Another
// station reading meanwhile sees either the old file or the new one.
#include "ErrorDeArchivo.h"

#include <QByteArray>
#include <QString>

// Creates the file's folder when missing (the per-machine folder may not
// exist yet on a new machine). Raises EErrorDeArchivo of the given kind,
// naming the file, when anything fails; the old file is then untouched.
void EscribirArchivoEntero(const QString& ruta, const QByteArray& contenido,
                           EErrorDeArchivo::TTipo tipoDeError);
