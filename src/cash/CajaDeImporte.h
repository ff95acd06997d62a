#pragma once
// The amount box of a cash movement: the amount's own form, thousands
// separators and two decimals, also while the user types ("1234,5" typed
// shows 1.234,50 at once). Digits typed before the decimal separator go in
// as typed, the separator typed again jumps past the one shown, and digits
// after it write over the two decimals shown; the separator itself cannot
// be deleted, so that a slip never multiplies an amount by a hundred.
#include <QDoubleSpinBox>

class TCajaDeImporte : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit TCajaDeImporte(QWidget* padre = nullptr);

    QValidator::State validate(QString& texto, int& pos) const override;
    double valueFromText(const QString& texto) const override;

private:
    QString anterior_; // the text before the change being validated
};
