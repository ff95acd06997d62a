#pragma once
// The cash movement dialog: the kind (income or expense), the date, the
// name (typed or picked from the patient register), the detail and the
// amount. It never writes a table: the cash section fills it before each
// showing and reads it back after OK. Made once and reused; the radio
// buttons and the loaded detail list keep their state between uses.
#include <QDialog>

class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TCajaDeImporte;
class TCajaDeNombre;
class TCalculadora;
class TModulo;
class TSeleccionarPaciente;

class TCargarCaja : public QDialog {
    Q_OBJECT
public:
    TCargarCaja(TModulo& modulo, TSeleccionarPaciente* selector, QWidget* padre = nullptr);

    // Handlers.
    // Loads the detail list of the checked kind; the text typed stays.
    void EntradaClick();
    // The date rule: closes with OK only for a date after the latest
    // closing; otherwise says so and keeps the dialog open on the date.
    void AceptarClick();
    void PacienteButtonClick();
    void ImporteCalculadoraClick();

    // The latest closing's date written as the date message shows it.
    static QString MensajeDeFecha(const QDate& ultimoCierre);

    QRadioButton *Entrada = nullptr, *Salida = nullptr;
    QDateEdit* Fecha = nullptr;
    TCajaDeNombre* Paciente = nullptr;
    QComboBox* Detalle = nullptr;
    TCajaDeImporte* Importe = nullptr;
    QToolButton* BotonCalculadora = nullptr;
    TCalculadora* Calculadora = nullptr;
    QPushButton *Aceptar = nullptr, *Cancelar = nullptr;

private:
    TModulo& modulo_;
    TSeleccionarPaciente* selector_;
};
