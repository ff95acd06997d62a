#pragma once
// The daily closing: for the chosen date, the opening balance (the latest
// closing's final balance), the day's income and expenses and the final
// balance; "Cerrar caja" stores them as one closing row, after which the
// day's movements are locked. A date already closed shows its stored row.
#include "Importe.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;
class TModulo;
class TReporteCaja;

class TCerrarCaja : public QDialog {
    Q_OBJECT
public:
    TCerrarCaja(TModulo& modulo, TReporteCaja* reporte, QWidget* padre = nullptr);

    // Handlers.
    void FormShow();
    void FechaDeCierreChange();
    void CalcularCierre();
    void ConfirmarCierreClick();
    void ImprimirCajaClick();

    // The figures as shown and stored, and the counts.
    double FiguraSaldoInicial() const { return saldoInicial_.ComoDouble(); }
    double FiguraEntradas() const { return entradas_.ComoDouble(); }
    double FiguraSalidas() const { return salidas_.ComoDouble(); }
    double FiguraSaldoFinal() const { return saldoFinal_.ComoDouble(); }
    int CantidadDeEntradas() const { return cantidadEntradas_; }
    int CantidadDeSalidas() const { return cantidadSalidas_; }

    QDateEdit* FechaDeCierre = nullptr;
    QLineEdit *SaldoInicial = nullptr, *TotalEntradas = nullptr, *TotalSalidas = nullptr,
              *SaldoFinal = nullptr;
    QPushButton *ConfirmarCierre = nullptr, *ImprimirCaja = nullptr, *Cerrar = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void MostrarFiguras();

    TModulo& modulo_;
    TReporteCaja* reporte_;
    // Each read from the store once, to the cent; the final balance is their
    // exact sum.
    TImporte saldoInicial_, entradas_, salidas_, saldoFinal_;
    int cantidadEntradas_ = 0, cantidadSalidas_ = 0;
};
