/*
 * Binds one box to a field of a data source's dataset. Enlazar subscribes to the source's field
 * and set changes, each of which calls Refrescar to pass the field's text to mostrar_. Typing goes
 * through ComenzarEdicion or Modificado, which sets modificado_. When the box is left, Escribir
 * writes the text only while modificado_ is set, clearing it. Refrescar also clears modificado_,
 * so a refresh drops a change that was not yet written.
 */
#include "EnlaceDeDatos.h"

#include "DataSet.h"
#include "DataSource.h"
#include "ErrorDeDatos.h"
#include "Mensajes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

TEnlaceDeDatos::TEnlaceDeDatos(QWidget* caja, std::function<void(const QString&)> mostrar)
    : QObject(caja), caja_(caja), mostrar_(std::move(mostrar)) {}

void TEnlaceDeDatos::Enlazar(TDataSource* fuente, const QString& campo) {
    // Dropping the old connections keeps a previous source from refreshing this box after it is
    // bound again.
    disconnect(c1_);
    disconnect(c2_);
    fuente_ = fuente;
    campo_ = campo;
    if (fuente_) {
        c1_ = connect(fuente_, &TDataSource::DataChange, this, [this](TField* f) {
            // A null field or this box's own field refreshes it; changes to other fields are
            // ignored.
            if (!f || f == Campo()) Refrescar();
        });
        c2_ = connect(fuente_, &TDataSource::ConjuntoCambiado, this, &TEnlaceDeDatos::Refrescar);
    }
    Refrescar();
}

TDataSet* TEnlaceDeDatos::DataSet() const {
    return fuente_ ? fuente_->DataSet() : nullptr;
}

TField* TEnlaceDeDatos::Campo() const {
    const TDataSet* ds = DataSet();
    return ds ? ds->FindField(campo_) : nullptr;
}

bool TEnlaceDeDatos::ComenzarEdicion() {
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active() || !Campo()) return false;
    // Already in edit or insert means there is nothing to do. Otherwise Edit may throw: the error
    // is shown over the box and false returned.
    if (ds->State() == TEstado::Edicion || ds->State() == TEstado::Insercion) return true;
    try {
        ds->Edit();
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, caja_);
        return false;
    }
    return true;
}

void TEnlaceDeDatos::Modificado() {
    const TDataSet* ds = DataSet();
    if (ds && ds->Active() && Campo() && ds->State() != TEstado::Edicion &&
        ds->State() != TEstado::Insercion) {
        // Edit re-reads the record and shows it again, which here would wipe
        // the change just made; the box keeps it.
        conservarTexto_ = true;
        const bool enEdicion = ComenzarEdicion();
        conservarTexto_ = false;
        if (!enEdicion) {
            Refrescar();
            return;
        }
    }
    modificado_ = true;
}

void TEnlaceDeDatos::Escribir(const QString& texto) {
    // Clearing the flag first makes each change write at most once. A failed write shows the error
    // and brings back the field's value.
    if (!modificado_) return;
    modificado_ = false;
    TDataSet* ds = DataSet();
    TField* f = Campo();
    if (!ds || !f || (ds->State() != TEstado::Edicion && ds->State() != TEstado::Insercion)) return;
    try {
        // Compared first, so a box marked modified whose text equals the field leaves the field
        // untouched.
        if (f->AsString() != texto) f->SetAsString(texto);
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, caja_);
        Refrescar();
    }
}

void TEnlaceDeDatos::Refrescar() {
    // While Modificado is starting the edit, the refresh that Edit causes is skipped so the typed
    // text survives.
    if (conservarTexto_) return;
    const TDataSet* ds = DataSet();
    const TField* f = Campo();
    // Refrescando() reports true only during mostrar_, so owners can tell text put in from the
    // field apart from the user's edits.
    refrescando_ = true;
    mostrar_(ds && ds->Active() && f ? f->AsString() : QString());
    refrescando_ = false;
    modificado_ = false;
}

void TEnlaceDeDatos::EscribirCajaConFoco() {
    // The focus may sit on a part of the box (a combo's line edit).
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto* e = w->findChild<TEnlaceDeDatos*>(QString(), Qt::FindDirectChildrenOnly);
            e && e->leer_) {
            e->Escribir(e->leer_());
            return;
        }
        if (w->isWindow()) return;
    }
}

bool TEnlaceDeDatos::CambiaTexto(const QKeyEvent* e) {
    if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) ||
        e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo) ||
        e->matches(QKeySequence::DeleteEndOfWord) || e->matches(QKeySequence::DeleteStartOfWord))
        return true;
    switch (e->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        break;
    }
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString t = e->text();
    // A printable first character or a carriage return counts. Ctrl, Alt and Meta combinations
    // other than the sequences checked above do not.
    return !t.isEmpty() && (t.at(0).isPrint() || t.at(0) == QLatin1Char('\r'));
}

bool TEnlaceDeDatos::EntradaReal(const QFocusEvent* e) {
    return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}
