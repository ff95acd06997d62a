#pragma once
// Start-up and shut-down of the program: the main window first, then the
// data module, then one object of every dialog, each kept until the end.
// Nothing is shown here; the window shows itself when the loop starts.
#include <memory>

class TAboutBox;
class TCargarTurno;
class TSeleccionarPaciente;
class TFormaPrincipal;
class TModulo;

class TArranque {
public:
    TArranque();
    // The dialogs, then the window, then the data module, whose release
    // step writes any record left in edit and closes the tables.
    ~TArranque();

    TFormaPrincipal* FormaPrincipal() const { return forma_.get(); }
    TModulo* Modulo() const { return modulo_.get(); }
    TCargarTurno* CargarTurno() const { return cargarTurno_.get(); }
    TSeleccionarPaciente* SeleccionarPaciente() const { return seleccionarPaciente_.get(); }
    TAboutBox* AboutBox() const { return aboutBox_.get(); }

private:
    std::unique_ptr<TFormaPrincipal> forma_;
    std::unique_ptr<TModulo> modulo_;
    std::unique_ptr<TSeleccionarPaciente> seleccionarPaciente_;
    std::unique_ptr<TCargarTurno> cargarTurno_;
    std::unique_ptr<TAboutBox> aboutBox_;
};
