/*
 * A line edit shown and written through TEnlaceDeDatos. A key that changes the text first puts the
 * record into edit, an edit by the user marks the box modified, and leaving the box writes the
 * text into the field before Salida.
 */
#include "CajaDeDatos.h"

#include "DataSet.h"

#include <QFocusEvent>
#include <QKeyEvent>

TCajaDeDatos::TCajaDeDatos(QWidget* padre)
    : QLineEdit(padre), enlace_(new TEnlaceDeDatos(this, [this](const QString& t) {
          if (text() != t) setText(t);
      })) {
    enlace_->FijarLectura([this] { return text(); });
    connect(this, &QLineEdit::textEdited, this, [this] { enlace_->Modificado(); });
}

void TCajaDeDatos::Enlazar(TDataSource* fuente, const QString& campo) {
    enlace_->Enlazar(fuente, campo);
    if (const TField* f = enlace_->Campo(); f && f->Size() > 0) setMaxLength(f->Size());
}

void TCajaDeDatos::keyPressEvent(QKeyEvent* e) {
    // Return and Enter pass without starting an edit. A refused edit swallows the key, so the box
    // never holds text that would not be written.
    if (!isReadOnly() && TEnlaceDeDatos::CambiaTexto(e) && e->key() != Qt::Key_Return &&
        e->key() != Qt::Key_Enter && !enlace_->ComenzarEdicion()) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TCajaDeDatos::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (TEnlaceDeDatos::EntradaReal(e)) Q_EMIT Entrada();
}

void TCajaDeDatos::focusOutEvent(QFocusEvent* e) {
    // The field is written before the base handler and before Salida, so Salida's handlers see the
    // field already written.
    enlace_->Escribir(text());
    QLineEdit::focusOutEvent(e);
    if (TEnlaceDeDatos::EntradaReal(e)) Q_EMIT Salida();
}
