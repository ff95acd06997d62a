#pragma once
// Start-up and shut-down of the program: the main window first, then the
// data module, then the sections in the navigation bar's order (each makes
// its own panels and dialogs), then the about box; each kept until the end.
// Nothing is shown here; the window shows itself when the loop starts.
#include "Seccion.h"

#include <QList>
#include <functional>
#include <memory>
#include <vector>

class TAboutBox;
class TCopiarSistema;
class TSeteos;
class TFormaPrincipal;
class TModulo;
class TPrimerInicio;
class TVistaPrevia;

class TArranque {
public:
    // avance, when given, is called between the steps of the start (after
    // the data module, after each section): the start-up window paints then.
    explicit TArranque(const std::function<void()>& avance = {});
    // The about box and the sections (with their dialogs), then the window,
    // then the data module, whose release step writes any record left in
    // edit and closes the tables.
    ~TArranque();

    TFormaPrincipal* FormaPrincipal() const { return forma_.get(); }
    // The office asks for a user and "Salir" was chosen: nothing more made.
    bool SinIngreso() const { return sinIngreso_; }
    TModulo* Modulo() const { return modulo_.get(); }
    TAboutBox* AboutBox() const { return aboutBox_.get(); }
    TVistaPrevia* VistaPrevia() const { return vistaPrevia_.get(); }
    TSeteos* Seteos() const { return seteos_.get(); }
    TCopiarSistema* CopiarSistema() const { return copiarSistema_.get(); }
    // Asked by the program's entry before the window shows, never by itself.
    TPrimerInicio* PrimerInicio() const { return primerInicio_.get(); }
    // The section of the given class, or null.
    template <typename T> T* Seccion() const {
        for (const auto& s : secciones_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

private:
    std::unique_ptr<TFormaPrincipal> forma_;
    std::unique_ptr<TModulo> modulo_;
    // Shared by every report; made before the sections and let go after them.
    std::unique_ptr<TVistaPrevia> vistaPrevia_;
    std::vector<std::unique_ptr<TSeccion>> secciones_;
    std::unique_ptr<TAboutBox> aboutBox_;
    std::unique_ptr<TSeteos> seteos_;
    std::unique_ptr<TCopiarSistema> copiarSistema_;
    std::unique_ptr<TPrimerInicio> primerInicio_;
    bool sinIngreso_ = false;
};
