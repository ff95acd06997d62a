/*
 * A scoped busy cursor. The constructor pushes the wait cursor and filters events
 * application-wide. Each modal window shown pushes an arrow and each one hidden pops one. The
 * destructor pops the remaining arrows and then the wait cursor.
 */
#include "CursorOcupado.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

TCursorOcupado::TCursorOcupado() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    qApp->installEventFilter(this);
}

TCursorOcupado::~TCursorOcupado() {
    qApp->removeEventFilter(this);
    // Override cursors are a stack: the arrows above ours go first.
    for (; flechas_ > 0; --flechas_)
        QApplication::restoreOverrideCursor();
    QApplication::restoreOverrideCursor();
}

bool TCursorOcupado::eventFilter(QObject* objeto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if (tipo != QEvent::Show && tipo != QEvent::Hide) return false;
    auto* w = qobject_cast<QWidget*>(objeto);
    if (!w || !w->isWindow() || !w->isModal()) return false;
    if (tipo == QEvent::Show) {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        ++flechas_;
    } else if (flechas_ > 0) {
        QApplication::restoreOverrideCursor();
        --flechas_;
    }
    return false;
}
