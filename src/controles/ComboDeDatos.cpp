#include "ComboDeDatos.h"

#include "DataSet.h"

#include <QKeyEvent>
#include <QLineEdit>

TComboDeDatos::TComboDeDatos(QWidget* padre)
    : QComboBox(padre), enlace_(new TEnlaceDeDatos(this, [this](const QString& t) {
          if (currentText() != t) setEditText(t);
      })) {
    enlace_->FijarLectura([this] { return currentText(); });
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Keys reach the line edit inside; they are judged there.
    lineEdit()->installEventFilter(this);
    installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { enlace_->Modificado(); });
    // A choice from the list is a change as much as a typed one.
    connect(this, &QComboBox::activated, this, [this](int i) {
        const QString elegido = itemText(i);
        if (!enlace_->ComenzarEdicion()) {
            enlace_->Refrescar();
            return;
        }
        setEditText(elegido);
        enlace_->Modificado();
    });
}

void TComboDeDatos::Enlazar(TDataSource* fuente, const QString& campo) {
    enlace_->Enlazar(fuente, campo);
    if (const TField* f = enlace_->Campo(); f && f->Size() > 0) lineEdit()->setMaxLength(f->Size());
}

bool TComboDeDatos::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool abrirLista = k->key() == Qt::Key_Up || k->key() == Qt::Key_Down;
        if ((TEnlaceDeDatos::CambiaTexto(k) || abrirLista) && k->key() != Qt::Key_Return &&
            k->key() != Qt::Key_Enter && !enlace_->ComenzarEdicion())
            return true;
        if (abrirLista) enlace_->Modificado();
    } else if (e->type() == QEvent::FocusOut && !hasFocus() && !lineEdit()->hasFocus()) {
        // The focus may sit on the combo or on its line edit: either leaving counts.
        enlace_->Escribir(currentText());
        Q_EMIT Salida();
    }
    return QComboBox::eventFilter(o, e);
}
