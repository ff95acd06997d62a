#pragma once
// An arrow pair that steps a whole number through a range and wraps around
// at either end: the hour and minute arrows of the office hours. The tag
// tells the owner's one handler which time field the pair belongs to.
#include <QWidget>

class QToolButton;

class TFlechas : public QWidget {
    Q_OBJECT
public:
    TFlechas(int tag, int minimo, int maximo, int paso, QWidget* padre = nullptr);

    int Tag() const { return tag_; }
    int Position() const { return posicion_; }
    // Outside the range it is brought to the nearest end.
    void FijarPosicion(int posicion);

    QToolButton* Arriba() const { return arriba_; }
    QToolButton* Abajo() const { return abajo_; }

Q_SIGNALS:
    // After the pair moved.
    void Click(int tag);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void Mover(int pasos);

    int tag_, minimo_, maximo_, paso_;
    int posicion_;
    QToolButton *arriba_, *abajo_;
};
