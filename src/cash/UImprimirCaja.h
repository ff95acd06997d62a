#pragma once
// The choice of cash report: the daily report of a closed day, or the
// totals of a range of dates or of a month that has closings. The month
// list keeps beside each visible line, in two hidden lists, the first day of
// the month and the first day of the next one as "dd/MM/yyyy" texts.
#include <QDialog>
#include <QStringList>

class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;
class TGrillaDatos;
class TModulo;
class TReporteCaja;
class TReporteCajaMes;

class TImprimirCaja : public QDialog {
    Q_OBJECT
public:
    TImprimirCaja(TModulo& modulo, TReporteCaja* reporte, TReporteCajaMes* reporteMes,
                  QWidget* padre = nullptr);

    // Handlers.
    void FormShow();
    void OpcionClick();
    void ImprimirClick();
    void CerrarClick();

    QLabel* lCierres = nullptr;
    TGrillaDatos* GrillaCierresDeCaja = nullptr;
    QRadioButton *rbPorFecha = nullptr, *rbEntreFechas = nullptr, *rbPorMEs = nullptr;
    QWidget *pPorFecha = nullptr, *pEntreFechas = nullptr, *pPorMes = nullptr;
    QLabel* FechaSeleccionada = nullptr;
    QDateEdit *DesdeFecha = nullptr, *HastaFecha = nullptr;
    QListWidget* lbMeses = nullptr;
    QStringList iFechaMeses, fFechaMeses;
    QPushButton *Imprimir = nullptr, *Cerrar = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ImprimirTotales(const QDate& desde, const QDate& hasta, const QString& titulo,
                         const QString& titulo1);
    void MostrarFechaSeleccionada();

    TModulo& modulo_;
    TReporteCaja* reporte_;
    TReporteCajaMes* reporteMes_;
};
