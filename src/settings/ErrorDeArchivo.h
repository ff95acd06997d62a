#pragma once
// The one error of the settings files and pick lists. Callers that want to
// stay quiet about an unreadable list (the settings dialog) tell the cases
// apart by Tipo(); everyone else lets it reach the general error handler,
// which shows what() as it stands.
#include "Error.h"

class EErrorDeArchivo : public EError {
public:
    enum class TTipo {
        Apertura,  // the file could not be opened for reading
        Creacion,  // the file could not be created or rewritten whole
        Escritura, // a key could not be written into the file
    };

    // causa: a short Spanish phrase saying why, or empty.
    EErrorDeArchivo(TTipo tipo, const QString& ruta, const QString& causa = QString());

    TTipo Tipo() const { return tipo_; }
    const QString& Ruta() const { return ruta_; }

private:
    TTipo tipo_;
    QString ruta_;
};
