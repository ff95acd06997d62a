#include "Flechas.h"

#include <QToolButton>
#include <QVBoxLayout>

TFlechas::TFlechas(int tag, int minimo, int maximo, int paso, QWidget* padre)
    : QWidget(padre), tag_(tag), minimo_(minimo), maximo_(maximo), paso_(paso), posicion_(minimo),
      arriba_(new QToolButton(this)), abajo_(new QToolButton(this)) {
    arriba_->setArrowType(Qt::UpArrow);
    abajo_->setArrowType(Qt::DownArrow);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    for (QToolButton* b : {arriba_, abajo_}) {
        b->setFixedSize(16, 11);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        capa->addWidget(b);
    }
    connect(arriba_, &QToolButton::clicked, this, [this] { Mover(1); });
    connect(abajo_, &QToolButton::clicked, this, [this] { Mover(-1); });
}

void TFlechas::FijarPosicion(int posicion) {
    posicion_ = std::clamp(posicion, minimo_, maximo_);
}

void TFlechas::Mover(int pasos) {
    int p = posicion_ + pasos * paso_;
    if (p > maximo_) p = minimo_;
    if (p < minimo_) p = maximo_;
    posicion_ = p;
    Q_EMIT Click(tag_);
}
