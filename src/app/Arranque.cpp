#include "Arranque.h"

#include "Modulo.h"
#include "Sarvendos.h"
#include "Secciones.h"
#include "UAcercaDe.h"
#include "UCopiarSistema.h"
#include "UIngreso.h"
#include "UPrimerInicio.h"
#include "USeteos.h"
#include "VistaPrevia.h"

TArranque::TArranque(const std::function<void()>& avance) {
    const auto avanzar = [&avance] {
        if (avance) avance();
    };
    forma_ = std::make_unique<TFormaPrincipal>();
    // Shows its own errors; start-up goes on with whatever tables opened.
    modulo_ = std::make_unique<TModulo>();
    avanzar();
    forma_->FijarModulo(modulo_.get());
    // "Salir" with the server out of reach: nothing more is made.
    if (modulo_->SalirAlEmpezar()) return;
    // An office with users asks who works before anything shows or opens
    // what a role may not see: the sections open their tables for it.
    if (!TIngreso::Pedir(*modulo_)) {
        sinIngreso_ = true;
        return;
    }
    // The settings dialog is the first dialog made, the backup one the last.
    seteos_ = std::make_unique<TSeteos>(*modulo_, forma_.get());
    forma_->FijarSeteos(seteos_.get());
    vistaPrevia_ = std::make_unique<TVistaPrevia>(forma_.get());
    secciones_ = CrearSecciones(*modulo_, forma_->AreaDeTrabajo(), *vistaPrevia_);
    avanzar();
    QList<TSeccion*> secciones;
    for (const auto& s : secciones_)
        secciones.append(s.get());
    forma_->FijarSecciones(secciones);
    aboutBox_ = std::make_unique<TAboutBox>(forma_.get());
    forma_->FijarAcercaDe(aboutBox_.get());
    copiarSistema_ = std::make_unique<TCopiarSistema>(forma_.get());
    forma_->FijarCopiarSistema(copiarSistema_.get());
    primerInicio_ = std::make_unique<TPrimerInicio>(*modulo_, forma_.get());
}

TArranque::~TArranque() {
    primerInicio_.reset();
    copiarSistema_.reset();
    aboutBox_.reset();
    // Last made, first gone: a section's dialogs may hold another's.
    while (!secciones_.empty())
        secciones_.pop_back();
    vistaPrevia_.reset();
    seteos_.reset();
    forma_.reset();
    modulo_.reset();
}
