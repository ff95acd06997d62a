#include "SeccionPacientes.h"

#include "Carpetas.h"
#include "ErrorDeArchivo.h"
#include "ListasDeSeleccion.h"
#include "MarcoOdontograma.h"
#include "Mensajes.h"
#include "Modulo.h"

namespace {
TDatosDeSeccion Datos(TModulo& m) {
    return {QStringLiteral("Pacientes"),
            {
                {QStringLiteral("Datos"), QStringLiteral("datos"),
                 QStringLiteral("pDatosPacientes"), false},
                {QStringLiteral("Historia"), QStringLiteral("historia"),
                 QStringLiteral("pHistoriaPacientes"), false},
                {QStringLiteral("Odontograma"), QStringLiteral("odontograma"),
                 QStringLiteral("pOdontogramaPacientes"), false},
                {QStringLiteral("Imagenes y video"), QStringLiteral("imagenes"),
                 QStringLiteral("pImagenesPacientes"), false},
                {QStringLiteral("Cuenta corriente"), QStringLiteral("ctacte"),
                 QStringLiteral("pCtaCtePacientes"), true},
            },
            m.dPacientes,
            QStringLiteral("Paciente")};
}
} // namespace

TSeccionPacientes::TSeccionPacientes(TModulo& modulo, QWidget* area, QObject* padre)
    : TSeccionProvisional(Datos(modulo), area, padre) {
    auto* marco = new TMarcoOdontograma(Items().at(2).Panel);
    marco->move(0, 0);
}

void TSeccionPacientes::Mostrar() {
    // The list waits here for the patient record's drop-down.
    try {
        CargarListaDeSeleccion(Carpetas().ListaDeSeleccion(ListasDeSeleccion::TiposDeDocumento),
                               tiposDeDocumento_);
    } catch (const EErrorDeArchivo& e) {
        Mensajes::Informar(e.Mensaje());
    }
    // TO DO with the patient register: empty the search box PacienteBuscado.
}
