#pragma once
// Asks the date and the time of day of a new clinical-history entry. Each
// show starts at today and the present hour and minute; the entry's moment
// is read back with Momento() after OK.
#include <QDateTime>
#include <QDialog>
#include <functional>

class QCalendarWidget;
class QLabel;
class TArribaAbajo;

class TNuevaHC : public QDialog {
    Q_OBJECT
public:
    explicit TNuevaHC(QWidget* padre = nullptr);

    void FormShow();
    // The calendar's day at the hour and minute the boxes show, 0 seconds.
    QDateTime Momento() const;

    QCalendarWidget* FechaHC = nullptr;
    TArribaAbajo *Hora = nullptr, *Minutos = nullptr;
    QLabel *pHora = nullptr, *pMinutos = nullptr;

    // The present moment; tests fix it.
    std::function<QDateTime()> Ahora = [] { return QDateTime::currentDateTime(); };

protected:
    void showEvent(QShowEvent* e) override;
};
