/*
 * A vertical pair of arrow buttons that steps a position between minimo_ and maximo_ by paso_ and
 * emits Click with its tag after every step. Clicks on either button, held clicks that repeat, and
 * the arrow and page keys all go through Mover. FijarPosicion sets the position from outside
 * without emitting anything.
 */
#include "Flechas.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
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
    // The pair itself takes the focus (the buttons do not): the arrow keys
    // and Av Pág/Re Pág move it, as a spin box's would.
    setFocusPolicy(Qt::StrongFocus);
    arriba_->setAccessibleName(QStringLiteral("Subir"));
    abajo_->setAccessibleName(QStringLiteral("Bajar"));
    connect(arriba_, &QToolButton::clicked, this, [this] { Mover(1); });
    connect(abajo_, &QToolButton::clicked, this, [this] { Mover(-1); });
}

void TFlechas::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        Mover(1);
        return;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        Mover(-1);
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}

void TFlechas::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    if (!hasFocus()) return;
    // The buttons take no focus, so the pair draws where it stands itself.
    QPainter p(this);
    QStyleOptionFocusRect o;
    o.initFrom(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
}

void TFlechas::FijarPosicion(int posicion) {
    // Clamped rather than wrapped, and no Click is emitted, unlike Mover.
    posicion_ = std::clamp(posicion, minimo_, maximo_);
}

void TFlechas::Mover(int pasos) {
    // Past either end the position jumps to the other end. It does not carry the remainder over.
    // For example, with range 0 to 10 and step 3, moving up from 9 gives 12, so the position
    // becomes 0. Moving down from 0 gives -3, so it becomes 10.
    int p = posicion_ + pasos * paso_;
    if (p > maximo_) p = minimo_;
    if (p < minimo_) p = maximo_;
    posicion_ = p;
    Q_EMIT Click(tag_);
}
