#include "CajaDeCarpeta.h"

#include <QDir>
#include <QFileDialog>
#include <QFocusEvent>
#include <QToolButton>

namespace {
TCajaDeCarpeta::Selector& SelectorDePrueba() {
    static TCajaDeCarpeta::Selector s;
    return s;
}
} // namespace

TCajaDeCarpeta::TCajaDeCarpeta(int tag, const QString& titulo, QWidget* padre)
    : QLineEdit(padre), tag_(tag), titulo_(titulo), boton_(new QToolButton(this)) {
    setReadOnly(true);
    // Read-only boxes are grey by default; these show a value like any field.
    setStyleSheet(QStringLiteral("QLineEdit { background: white; }"));
    boton_->setText(QStringLiteral("..."));
    boton_->setCursor(Qt::ArrowCursor);
    boton_->setFocusPolicy(Qt::NoFocus);
    connect(boton_, &QToolButton::clicked, this, &TCajaDeCarpeta::Elegir);
}

void TCajaDeCarpeta::FijarSelector(Selector s) {
    SelectorDePrueba() = std::move(s);
}

void TCajaDeCarpeta::Elegir() {
    // The box takes the focus first, so that the folder picked is written
    // by the owner's leave handler when the user moves on, as a typed value
    // would be.
    if (!hasFocus()) setFocus(Qt::OtherFocusReason);
    Q_EMIT AntesDeElegir(tag_);
    QString elegida;
    if (SelectorDePrueba())
        elegida = SelectorDePrueba()(titulo_, inicial_);
    else
        elegida = QFileDialog::getExistingDirectory(this, titulo_, inicial_);
    if (elegida.isEmpty() || (validador_ && !validador_(elegida))) return;
    setText(QDir::toNativeSeparators(elegida));
}

void TCajaDeCarpeta::resizeEvent(QResizeEvent* e) {
    QLineEdit::resizeEvent(e);
    const int alto = height() - 4;
    const int ancho = alto + 2;
    boton_->setGeometry(width() - ancho - 2, 2, ancho, alto);
    setTextMargins(0, 0, ancho + 2, 0);
}

void TCajaDeCarpeta::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // A pop-up or another window taking the focus for a while is no leaving.
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
        Q_EMIT Entrada(tag_);
}

void TCajaDeCarpeta::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
        Q_EMIT Salida(tag_);
}
