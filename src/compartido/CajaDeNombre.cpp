/*
 * Places the list button inside the name box's right edge and re-emits its click together with the
 * box's tag.
 */
#include "CajaDeNombre.h"

#include <QStyle>
#include <QToolButton>

TCajaDeNombre::TCajaDeNombre(int tag, const QString& sugerencia, QWidget* padre)
    : QLineEdit(padre), tag_(tag), boton_(new QToolButton(this)) {
    boton_->setText(QStringLiteral("..."));
    // The hint keeps its CR LF; the tooltip shows it on two lines.
    boton_->setToolTip(sugerencia);
    boton_->setCursor(Qt::ArrowCursor);
    // Without focus, a click on the button leaves the cursor in the text.
    boton_->setFocusPolicy(Qt::NoFocus);
    connect(boton_, &QToolButton::clicked, this, [this] { Q_EMIT ButtonClick(tag_); });
}

void TCajaDeNombre::resizeEvent(QResizeEvent* e) {
    QLineEdit::resizeEvent(e);
    const int alto = height() - 4;
    const int ancho = alto + 2;
    // For a box 24 pixels high, the button is 22 by 20, placed 2 pixels in from the top and right.
    // The 24-pixel right text margin keeps typing from running under it.
    boton_->setGeometry(width() - ancho - 2, 2, ancho, alto);
    setTextMargins(0, 0, ancho + 2, 0);
}
