#pragma once
// The daily closing: for the chosen date, the opening balance (the latest
// closing's final balance), the day's income and expenses and the final
// balance; "Cerrar caja" stores them as one closing row, after which the
// day's movements are locked. A date already closed shows its stored row.
#include "DatosCaja.h"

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
    double FiguraSaldoInicial() const { return figuras_.SaldoInicial.ComoDouble(); }
    double FiguraEntradas() const { return figuras_.Entradas.ComoDouble(); }
    double FiguraSalidas() const { return figuras_.Salidas.ComoDouble(); }
    double FiguraSaldoFinal() const { return figuras_.SaldoFinal.ComoDouble(); }
    int CantidadDeEntradas() const { return figuras_.CantidadEntradas; }
    int CantidadDeSalidas() const { return figuras_.CantidadSalidas; }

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
    TDatosCaja::TFiguras figuras_;
};
