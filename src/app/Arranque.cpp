#include "Arranque.h"

#include "Modulo.h"
#include "Sarvendos.h"
#include "UAcercaDe.h"
#include "UCargarTurnos.h"
#include "USeleccionarPaciente.h"

TArranque::TArranque() {
    FForma = std::make_unique<TFormaPrincipal>();
    // Shows its own errors; start-up goes on with whatever tables opened.
    FModulo = std::make_unique<TModulo>();
    FForma->AsignarModulo(FModulo.get());

    // The dialogs, in this order, as each one arrives with its section:
    //   TSeteos                       (settings)
    // The appointment dialog holds the patient picker from its making, so
    // the picker is made just before it.
    FSeleccionarPaciente = std::make_unique<TSeleccionarPaciente>(*FModulo, FForma.get());
    FCargarTurno =
        std::make_unique<TCargarTurno>(*FModulo, FSeleccionarPaciente.get(), FForma.get());
    FForma->AsignarCargarTurno(FCargarTurno.get());
    //   TVistaPrevia, TReporteTurnos  (reports)
    //   TCargarDireccion, TCargarComunicacion (patients)
    FAboutBox = std::make_unique<TAboutBox>(FForma.get());
    FForma->AsignarAcercaDe(FAboutBox.get());
    //   TBorrarPaciente               (patients)
    //   TCargarCaja, TCerrarCaja, TReporteCaja, TImprimirCaja (cash)
    //   TNuevaHC, TCargarImagenes     (patients)
    //   TCopiarSistema                (maintenance)
    //   TReporteCajaMes               (cash)
}

TArranque::~TArranque() {
    FAboutBox.reset();
    FCargarTurno.reset();
    FSeleccionarPaciente.reset();
    FForma.reset();
    FModulo.reset();
}
