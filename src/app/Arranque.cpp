#include "Arranque.h"

#include "Modulo.h"
#include "Sarvendos.h"
#include "Secciones.h"
#include "UAcercaDe.h"
#include "VistaPrevia.h"

TArranque::TArranque() {
    forma_ = std::make_unique<TFormaPrincipal>();
    // Shows its own errors; start-up goes on with whatever tables opened.
    modulo_ = std::make_unique<TModulo>();
    forma_->FijarModulo(modulo_.get());
    vistaPrevia_ = std::make_unique<TVistaPrevia>(forma_.get());
    secciones_ = CrearSecciones(*modulo_, forma_->AreaDeTrabajo(), *vistaPrevia_);
    QList<TSeccion*> secciones;
    for (const auto& s : secciones_)
        secciones.append(s.get());
    forma_->FijarSecciones(secciones);
    aboutBox_ = std::make_unique<TAboutBox>(forma_.get());
    forma_->FijarAcercaDe(aboutBox_.get());
}

TArranque::~TArranque() {
    aboutBox_.reset();
    // Last made, first gone: a section's dialogs may hold another's.
    while (!secciones_.empty())
        secciones_.pop_back();
    vistaPrevia_.reset();
    forma_.reset();
    modulo_.reset();
}
