#pragma once
// The appointment dialog: booking, changing and cancelling the two people
// of one slot (the booked patient and the overbooked one). It is filled
// from the slot of the data module's appointment table at every show and,
// on "Aceptar", writes the slot's eight fields into the record that its
// caller put into edit; the caller posts.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TCajaDeNombre;
class TModulo;
class TSeleccionarPaciente;

class TCargarTurno : public QDialog {
    Q_OBJECT
public:
    TCargarTurno(TModulo& modulo, TSeleccionarPaciente* selector, QWidget* padre = nullptr);

    void FormShow();
    void AceptarClick();
    void PacienteButtonClick(int tag);
    void AnularTurnoClick();
    void AnularSobreTurnoClick();
    // The two cancel buttons are shown only while deleting.
    void MostrarAnular(bool mostrar);
    // The default communication text of the current patient of tPacientes.
    QString TelefonoPredeterminado();

    TCajaDeNombre *Paciente = nullptr, *SobreTurno = nullptr;
    QLineEdit *TelefonoPaciente = nullptr, *TelefonoSobreTurno = nullptr;
    QComboBox *EstadoPaciente = nullptr, *EstadoSobreturno = nullptr;
    QLabel *ControlPaciente = nullptr, *ControlSobreturno = nullptr;
    QPushButton *AnularTurno = nullptr, *AnularSobreTurno = nullptr;
    QPushButton *Aceptar = nullptr, *Cancelar = nullptr;
    // One short line under each person when an order of a laboratory for
    // that patient will not be in by the slot's day; empty otherwise.
    QLabel *lPedidoPaciente = nullptr, *lPedidoSobreturno = nullptr;
    // Says it for the person of box tag (1 booked, 2 overbooked) from the
    // patient chosen for it.
    void AvisarPedidos(int tag);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ConstruirControles();
    void CargarEstados();

    TModulo& modulo_;
    TSeleccionarPaciente* selector_;
};
