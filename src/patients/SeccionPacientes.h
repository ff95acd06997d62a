#pragma once
// The patient section: "Datos", "Historia", "Odontograma", "Imagenes y
// video" and "Cuenta corriente". For now only the odontogram item shows
// something of its own (the framed chart); the patient register, history
// and images panels are empty frames, and "Cuenta corriente" is a raised
// panel with only its name. The selection line follows the current patient.
#include "SeccionProvisional.h"

class TModulo;

class TSeccionPacientes : public TSeccionProvisional {
    Q_OBJECT
public:
    TSeccionPacientes(TModulo& modulo, QWidget* area, QObject* padre = nullptr);

    // Loads the document types of the patient record.
    void Mostrar() override;
    const QStringList& TiposDeDocumento() const { return tiposDeDocumento_; }

private:
    QStringList tiposDeDocumento_;
};
