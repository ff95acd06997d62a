#pragma once
// Rewrites a whole file so that a crash or a full disk never leaves it half
// written: the bytes go to a temporary file in the same folder, are forced to
// disk, and only then take the old file's place in one rename. Another
// station reading meanwhile sees either the old file or the new one.
//
// The stations of an office share the program folder, so two of them may
// write one file at the same moment. Writers of a file take turns through a
// lock file beside it (NAME.lock): a change of one key reads, changes and
// writes the file while holding it, so two stations writing different keys
// both keep theirs. Whoever holds the lock also removes the temporary files
// that a writer killed half-way left behind.
#include "ErrorDeArchivo.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// Creates the file's folder when missing (the per-machine folder may not
// exist yet on a new machine). Raises EErrorDeArchivo of the given kind,
// naming the file, when anything fails; the old file is then untouched.
void EscribirArchivoEntero(const QString& ruta, const QByteArray& contenido,
                           EErrorDeArchivo::TTipo tipoDeError);

// Reads the file, passes its bytes (nullopt when it does not exist) to
// cambiar and writes what cambiar returns, all under the file's lock. A file
// that exists but cannot be read raises the error and is left alone: writing
// from nothing would lose its other keys.
void ModificarArchivo(const QString& ruta,
                      const std::function<QByteArray(const std::optional<QByteArray>&)>& cambiar,
                      EErrorDeArchivo::TTipo tipoDeError);

namespace EscrituraSegura {
// How long a writer waits for another station's write before giving up.
constexpr int EsperaMs = 5000;
// The temporary file of a write of ruta starts with this name.
QString PrefijoTemporal(const QString& ruta);
} // namespace EscrituraSegura
