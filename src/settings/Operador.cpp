/*
 * Holds the process-wide operator that messages and questions go to; until FijarOperador sets one,
 * a fallback logs them as warnings and answers every question false, so unattended runs cancel and
 * exit.
 */
#include "Operador.h"

#include "Error.h"

#include <QtGlobal>

namespace {
class TOperadorAusente : public TOperador {
public:
    void Informar(const QString& texto, const QString& detalle) override {
        qWarning("%s %s", qPrintable(texto), qPrintable(detalle));
    }
    bool Preguntar(const QString& texto) override {
        qWarning("%s (sin operador: Cancelar)", qPrintable(texto));
        return false;
    }
    bool ReintentarOSalir(const QString& texto) override {
        qWarning("%s (sin operador: Salir)", qPrintable(texto));
        return false;
    }
    void MensajeSimple(const QString& texto) override { qWarning("%s", qPrintable(texto)); }
};

TOperadorAusente ausente;
TOperador* actual = nullptr;
} // namespace

void TOperador::Informar(const EError& error) {
    Informar(error.Mensaje(), error.Detalle());
}

TOperador& Operador() {
    // Passing nullptr to FijarOperador returns to the warning-only fallback.
    return actual ? *actual : ausente;
}

void FijarOperador(TOperador* operador) {
    actual = operador;
}
