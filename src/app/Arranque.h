#pragma once
// Start-up and shut-down of the program: the main window first, then the
// data module, then the sections in the navigation bar's order (each makes
// its own panels and dialogs), then the about box; each kept until the end.
// Nothing is shown here; the window shows itself when the loop starts.
#include "Seccion.h"

#include <QList>
#include <memory>
#include <vector>

class TAboutBox;
class TFormaPrincipal;
class TModulo;
class TVistaPrevia;

class TArranque {
public:
    TArranque();
    // The about box and the sections (with their dialogs), then the window,
    // then the data module, whose release step writes any record left in
    // edit and closes the tables.
    ~TArranque();

    TFormaPrincipal* FormaPrincipal() const { return forma_.get(); }
    TModulo* Modulo() const { return modulo_.get(); }
    TAboutBox* AboutBox() const { return aboutBox_.get(); }
    TVistaPrevia* VistaPrevia() const { return vistaPrevia_.get(); }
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
};
