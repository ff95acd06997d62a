#pragma once
// The dialogs of a settlement: one line typed or changed by hand (date,
// name, affiliate number for an insurer, concept, amount, and its state:
// presented or rejected with a reason), the payment (date, amount, and
// whether it goes to the cash book too, with the cash book's concept), and
// the choice of the cash book's card payments to take into a card issuer's
// settlement.
#include "DatosLiquidaciones.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;

class TCargarLineaDeLiquidacion : public QDialog {
    Q_OBJECT
public:
    TCargarLineaDeLiquidacion(TTitular tipo, QWidget* padre = nullptr);

    void Nueva(const QDate& mes);
    void Editar(const TDatosLiquidaciones::TLinea& l);
    TDatosLiquidaciones::TLinea Linea() const;

    QDateEdit* Fecha = nullptr;
    QLineEdit* Nombre = nullptr;
    QLineEdit* Afiliado = nullptr;
    QLineEdit* Concepto = nullptr;
    QLineEdit* Importe = nullptr;
    QComboBox* Estado = nullptr;
    QLineEdit* Motivo = nullptr;

private:
    void AceptarClick();
    void Habilitar();
};

class TPagarLiquidacion : public QDialog {
    Q_OBJECT
public:
    TPagarLiquidacion(TTitular tipo, QWidget* padre = nullptr);

    // A payment of the amount owed, today, outside the cash book.
    void Nuevo(const QString& titular, const QDate& mes, const TImporte& aPagar);
    QDate FechaDePago() const;
    TImporte ImporteDelPago() const;
    // The cash book's concept; empty when the payment stays out of it.
    QString DetalleDeCaja() const;

    QLabel* Titulo = nullptr;
    QDateEdit* Fecha = nullptr;
    QLineEdit* Importe = nullptr;
    QCheckBox* RegistrarEnCaja = nullptr;
    QComboBox* DetalleCaja = nullptr;

private:
    void AceptarClick();
    TTitular tipo_;
};

class TElegirCobros : public QDialog {
    Q_OBJECT
public:
    explicit TElegirCobros(QWidget* padre = nullptr);

    // Every payment offered, all ticked.
    void Llenar(const QVector<TDatosLiquidaciones::TCobro>& cobros);
    QVector<int> Elegidos() const;

    QListWidget* ListaDeCobros = nullptr;

private:
    QVector<TDatosLiquidaciones::TCobro> cobros_;
};
