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

    TFormaPrincipal* FormaPrincipal() const { return FForma.get(); }
    TModulo* Modulo() const { return FModulo.get(); }
    TCargarTurno* CargarTurno() const { return FCargarTurno.get(); }
    TSeleccionarPaciente* SeleccionarPaciente() const { return FSeleccionarPaciente.get(); }
    TAboutBox* AboutBox() const { return FAboutBox.get(); }

private:
    std::unique_ptr<TFormaPrincipal> FForma;
    std::unique_ptr<TModulo> FModulo;
    std::unique_ptr<TSeleccionarPaciente> FSeleccionarPaciente;
    std::unique_ptr<TCargarTurno> FCargarTurno;
    std::unique_ptr<TAboutBox> FAboutBox;
};
