#pragma once
// The dialog of a laboratory order: the patient (chosen from the register),
// the work (from the "Trabajos" pick list, or typed), teeth, shade, the date
// sent, due and received, the amount, a note, and for a received order with
// an amount whether to charge it to the laboratory's account.
#include "DatosPedidos.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class TCajaDeNombre;
class TModulo;
class TSeleccionarPaciente;

class TCargarPedido : public QDialog {
    Q_OBJECT
public:
    TCargarPedido(TModulo& modulo, TSeleccionarPaciente* selector, QWidget* padre = nullptr);

    // Filled for a new order of the laboratory, or for one being changed.
    void Nuevo(int laboratorio);
    void Editar(const TDatosPedidos::TPedido& p);

    // What was typed (the laboratory and Id kept from the filling).
    TDatosPedidos::TPedido Pedido() const;
    bool CargarEnCuenta() const;

    void PacienteButtonClick();

    TCajaDeNombre* Paciente = nullptr;
    QComboBox* Trabajo = nullptr;
    QLineEdit* Piezas = nullptr;
    QLineEdit* Color = nullptr;
    QDateEdit* Enviado = nullptr;
    QDateEdit* Entrega = nullptr;
    QCheckBox* EstaRecibido = nullptr;
    QDateEdit* Recibido = nullptr;
    QLineEdit* Importe = nullptr;
    QLineEdit* Nota = nullptr;
    QCheckBox* CargarCuenta = nullptr;

private:
    void AceptarClick();
    void Habilitar();
    void CargarTrabajos();

    TModulo& modulo_;
    TSeleccionarPaciente* selector_;
    TDatosPedidos::TPedido pedido_;
};
