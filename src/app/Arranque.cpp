#include "Arranque.h"

#include "Modulo.h"
#include "Sarvendos.h"
#include "UAcercaDe.h"
#include "UCargarTurnos.h"
#include "USeleccionarPaciente.h"

TArranque::TArranque() {
    forma_ = std::make_unique<TFormaPrincipal>();
    // Shows its own errors; start-up goes on with whatever tables opened.
    modulo_ = std::make_unique<TModulo>();
    forma_->AsignarModulo(modulo_.get());

    // The dialogs, in this order, as each one arrives with its section:
    //   TSeteos                       (settings)
    // The appointment dialog holds the patient picker from its making, so
    // the picker is made just before it.
    seleccionarPaciente_ = std::make_unique<TSeleccionarPaciente>(*modulo_, forma_.get());
    cargarTurno_ =
        std::make_unique<TCargarTurno>(*modulo_, seleccionarPaciente_.get(), forma_.get());
    forma_->AsignarCargarTurno(cargarTurno_.get());
    //   TVistaPrevia, TReporteTurnos  (reports)
    //   TCargarDireccion, TCargarComunicacion (patients)
    aboutBox_ = std::make_unique<TAboutBox>(forma_.get());
    forma_->AsignarAcercaDe(aboutBox_.get());
    //   TBorrarPaciente               (patients)
    //   TCargarCaja, TCerrarCaja, TReporteCaja, TImprimirCaja (cash)
    //   TNuevaHC, TCargarImagenes     (patients)
    //   TCopiarSistema                (maintenance)
    //   TReporteCajaMes               (cash)
}

TArranque::~TArranque() {
    aboutBox_.reset();
    cargarTurno_.reset();
    seleccionarPaciente_.reset();
    forma_.reset();
    modulo_.reset();
}
