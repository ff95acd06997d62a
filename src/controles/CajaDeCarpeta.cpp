#include "CajaDeCarpeta.h"

#include <QDir>
#include <QFileDialog>
#include <QFocusEvent>
#include <QKeyEvent>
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
    // The button takes no focus (a click must not move it from the box,
    // whose leave writes the setting); the keyboard opens the chooser from
    // the box with F4 or Alt+Abajo, as a drop-down list opens.
    boton_->setFocusPolicy(Qt::NoFocus);
    boton_->setAccessibleName(QStringLiteral("Elegir carpeta"));
    boton_->setToolTip(QStringLiteral("Elegir carpeta (F4)"));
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

void TCajaDeCarpeta::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F4 ||
        (e->key() == Qt::Key_Down && e->modifiers() == Qt::AltModifier)) {
        Elegir();
        return;
    }
    QLineEdit::keyPressEvent(e);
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
