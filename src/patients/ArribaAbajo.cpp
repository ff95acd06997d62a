/*
 * Two auto-repeating arrow buttons, stacked with no margin or spacing, step the value. Each step
 * goes through FijarValor, which clamps the value into the range and emits Cambio even when the
 * value is unchanged.
 */
#include "ArribaAbajo.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

TArribaAbajo::TArribaAbajo(int minimo, int maximo, QWidget* padre)
    : QWidget(padre), minimo_(minimo), maximo_(maximo), valor_(minimo) {
    const auto flecha = [this](Qt::ArrowType tipo, const char* nombre) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setArrowType(tipo);
        b->setAutoRepeat(true);
        // With NoFocus, pressing an arrow does not take focus away from the widget that has it.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(16, 11);
        return b;
    };
    Arriba = flecha(Qt::UpArrow, "Arriba");
    Abajo = flecha(Qt::DownArrow, "Abajo");
    connect(Arriba, &QToolButton::clicked, this, &TArribaAbajo::Subir);
    connect(Abajo, &QToolButton::clicked, this, &TArribaAbajo::Bajar);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(Arriba);
    l->addWidget(Abajo);
}

void TArribaAbajo::FijarValor(int valor) {
    valor_ = std::clamp(valor, minimo_, maximo_);
    Q_EMIT Cambio(valor_);
}

void TArribaAbajo::Subir() {
    // At the top of the range the value wraps around: with a range of 1 to 12, Subir from 12 gives
    // 1, and Bajar from 1 gives 12.
    FijarValor(valor_ >= maximo_ ? minimo_ : valor_ + 1);
}

void TArribaAbajo::Bajar() {
    FijarValor(valor_ <= minimo_ ? maximo_ : valor_ - 1);
}
