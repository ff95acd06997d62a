#pragma once
// The small calculator that drops down from the amount box of a cash
// movement: digits, the four operations worked left to right as a pocket
// calculator does, and "=" that hands the result to the box.
#include <QFrame>

class QLineEdit;

class TCalculadora : public QFrame {
    Q_OBJECT
public:
    explicit TCalculadora(QWidget* padre = nullptr);

    // Shows the pop-up under a widget, starting from a value.
    void Mostrar(QWidget* bajo, double valor);
    // One key as its button caption reads ("7", ",", "+", "=", "C").
    void Tecla(const QString& tecla);
    double Valor() const;

    QLineEdit* Visor = nullptr;

Q_SIGNALS:
    // "=" was pressed: the result for the box.
    void Resultado(double valor);

private:
    double acumulado_ = 0;
    QChar operacion_;
    bool nuevo_ = true;
};
