#pragma once
// An up-down spinner without a text of its own: two arrow buttons that step
// a value through a range, wrapping from one end to the other. The owner
// shows the value in a box beside it.
#include <QWidget>

class QToolButton;

class TArribaAbajo : public QWidget {
    Q_OBJECT
public:
    TArribaAbajo(int minimo, int maximo, QWidget* padre = nullptr);

    int Valor() const { return valor_; }
    void FijarValor(int valor);
    void Subir();
    void Bajar();

    QToolButton *Arriba = nullptr, *Abajo = nullptr;

Q_SIGNALS:
    void Cambio(int valor);

private:
    int minimo_, maximo_, valor_;
};
