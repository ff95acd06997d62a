/*
 * A memo box bound to a field through its link: the link sets and reads the text and is told of
 * each edit, and leaving the box writes its text before Salida is emitted.
 */
#include "MemoDeDatos.h"

#include <QFocusEvent>
#include <QKeyEvent>

TMemoDeDatos::TMemoDeDatos(QWidget* padre)
    : QPlainTextEdit(padre), enlace_(new TEnlaceDeDatos(this, [this](const QString& t) {
          if (toPlainText() != t) setPlainText(t);
      })) {
    enlace_->FijarLectura([this] { return toPlainText(); });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!enlace_->Refrescando()) enlace_->Modificado();
    });
}

void TMemoDeDatos::keyPressEvent(QKeyEvent* e) {
    // A key that would change the text is swallowed when editing cannot begin.
    if (!isReadOnly() && TEnlaceDeDatos::CambiaTexto(e) && !enlace_->ComenzarEdicion()) {
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void TMemoDeDatos::focusInEvent(QFocusEvent* e) {
    QPlainTextEdit::focusInEvent(e);
    if (TEnlaceDeDatos::EntradaReal(e)) Q_EMIT Entrada();
}

void TMemoDeDatos::focusOutEvent(QFocusEvent* e) {
    enlace_->Escribir(toPlainText());
    QPlainTextEdit::focusOutEvent(e);
    if (TEnlaceDeDatos::EntradaReal(e)) Q_EMIT Salida();
}
