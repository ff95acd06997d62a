#pragma once
// What the patient section's "Odontograma" item shows: a sunken frame of
// 663 by 267 pixels holding the 655 by 259 chart at (4,4). The chart's
// sealant colour is the office's softer green; the other colours keep their
// defaults, and no handler is bound to its presses (the chart is a drawing).
//
// Use: new TMarcoOdontograma(pOdontogramaPacientes); place it at the panel's
// top-left (it has a fixed size). The chart is Dentadura().
#include <QFrame>

class TDentadura;

class TMarcoOdontograma : public QFrame {
    Q_OBJECT

public:
    explicit TMarcoOdontograma(QWidget* padre = nullptr);

    TDentadura* Dentadura() const { return dentadura_; }

    // Background of the chart: the colour of a scroll bar's trough. Qt has no
    // palette role for it; Midlight is the light grey that the usual styles
    // give the trough.
    static QColor ColorFondo(const QPalette& paleta);

private:
    TDentadura* dentadura_;
};
