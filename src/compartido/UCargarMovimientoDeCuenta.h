#pragma once
// The dialog of an account's entry: date, concept, charge or payment, the
// amount, and for a payment whether it goes to the cash book too (with the
// cash book's concept from its pick list) and whether it settles the charge
// chosen in the list.
#include "DatosCuentas.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;

class TCargarMovimientoDeCuenta : public QDialog {
    Q_OBJECT
public:
    explicit TCargarMovimientoDeCuenta(TTitular tipo, QWidget* padre = nullptr);

    // Filled for a new entry (imputable: the id of the charge chosen, 0
    // when none) or for one being changed (its cash choice fixed).
    void Nuevo(qint64 imputable);
    void Editar(const TDatosCuentas::TMovimiento& m);

    // What was typed; nothing while it is not a valid entry.
    TDatosCuentas::TAsiento Asiento() const;
    bool EnCaja() const;
    QString DetalleDeCaja() const;

    QDateEdit* Fecha = nullptr;
    QLineEdit* Concepto = nullptr;
    QRadioButton* EsCargo = nullptr;
    QRadioButton* EsPago = nullptr;
    QLineEdit* Importe = nullptr;
    QCheckBox* RegistrarEnCaja = nullptr;
    QComboBox* DetalleCaja = nullptr;
    QCheckBox* Imputar = nullptr;

private:
    void AceptarClick();
    void Habilitar();
    void CargarDetalles();

    TTitular tipo_;
    qint64 imputable_ = 0;
    bool editando_ = false;
};
