#pragma once
// Every calendar of the program (the month calendars and the date boxes'
// pop-ups) offers the years 1900 to 9999, which the database holds. Qt's
// calendar drops a year typed outside them without a word: the year box
// goes back to the year it showed, whether left with Enter or by a click
// elsewhere, and a fifth digit is not taken. Watched by this object, the
// calendar says so
// ("El año ... está fuera del calendario") and stays where it was.
//
// The calendar's own typed-date pop-up (digits typed on the days) is turned
// off: with the office's short date format ("d/M/yy") Qt 6.4 reads any date
// typed there as 1 January 1900 and goes to it without a word. Dates are
// chosen with the mouse, the arrow keys and the year and month boxes.
#include <QObject>

class QCalendarWidget;
class QDateEdit;
class QSpinBox;
class QWidget;

class TAnioDelCalendario : public QObject {
    Q_OBJECT
public:
    // Sets the calendar's range to the years the database holds and watches
    // its year box; owned by the calendar.
    static void Vigilar(QCalendarWidget* calendario);

    // The words said for a year typed outside the calendar's years.
    static QString Mensaje(const QString& anio, int primero, int ultimo);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    TAnioDelCalendario(QCalendarWidget* calendario, QSpinBox* anio);
    bool FueraDelCalendario(const QString& texto) const;
    void Volver();
    void Avisar(const QString& anio);

    QCalendarWidget* calendario_;
    QSpinBox* anio_;
};

// A dialog's date box: "dd/MM/yyyy" in the office's Spanish, the years the
// database holds, and its calendar pop-up titled "Seleccione una fecha" and
// watched as above.
QDateEdit* CajaDeFecha(const QString& nombre, QWidget* padre);
