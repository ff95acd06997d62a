#pragma once
// What the data layer asks of the person at the station, and tells them:
// the save question, "Game Over", a store error, the server out of reach at
// start. The data module and the sections' data classes show no window;
// they speak through the operator installed here. The program installs one
// that shows message boxes (TOperadorConCajas, with the bound widgets);
// tests install a recorder.
#include <QString>

class EError;

class TOperador {
public:
    virtual ~TOperador() = default;
    // A message with OK; the detail (an engine's own words) kept apart.
    virtual void Informar(const QString& texto, const QString& detalle) = 0;
    // OK or Cancel; true on OK.
    virtual bool Preguntar(const QString& texto) = 0;
    // "Reintentar" or "Salir"; true on "Reintentar".
    virtual bool ReintentarOSalir(const QString& texto) = 0;
    // A plain message under the program's name ("Game Over").
    virtual void MensajeSimple(const QString& texto) = 0;

    void Informar(const QString& texto) { Informar(texto, QString()); }
    void Informar(const EError& error);
};

// The operator in place. With none installed, messages go to the log and
// questions take their cautious answer (Cancel, "Salir").
TOperador& Operador();
// Installs an operator (null: none); the caller keeps it alive.
void FijarOperador(TOperador* operador);
