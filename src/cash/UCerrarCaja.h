#pragma once
// The daily closing: for the chosen date, the opening balance (the latest
// closing's final balance), the day's income and expenses and the final
// balance; "Cerrar caja" stores them as one closing row, after which the
// day's movements are locked. A date already closed shows its stored row.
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

    // The figures as shown, rounded to the cent, and the counts.
    double FiguraSaldoInicial() const { return saldoInicial_; }
    double FiguraEntradas() const { return entradas_; }
    double FiguraSalidas() const { return salidas_; }
    double FiguraSaldoFinal() const { return saldoFinal_; }
    int CantidadDeEntradas() const { return cantidadEntradas_; }
    int CantidadDeSalidas() const { return cantidadSalidas_; }

    // An amount as a currency field shows it.
    static QString TextoMoneda(double importe);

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
    double saldoInicial_ = 0, entradas_ = 0, salidas_ = 0, saldoFinal_ = 0;
    int cantidadEntradas_ = 0, cantidadSalidas_ = 0;
};

// Rounded to the cent, halves away from zero, as the figures are shown.
double RedondearAlCentavo(double importe);
