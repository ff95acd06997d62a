#include "FechaPorCalendario.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {
class TSoloCalendario : public QObject {
public:
    explicit TSoloCalendario(QDateEdit* fecha) : QObject(fecha), fecha_(fecha) {}

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Wheel) return true;
        if (e->type() != QEvent::KeyPress) return false;
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_Escape ||
            k == Qt::Key_Return || k == Qt::Key_Enter)
            return false;
        if (k == Qt::Key_Down || k == Qt::Key_F4) AbrirCalendario();
        // Every other key, the arrows and page keys among them, is dropped:
        // the box has no keyboard steps.
        return true;
    }

private:
    // The box opens its calendar only from a press on its arrow, which sits
    // at its trailing edge; the press is made there.
    void AbrirCalendario() {
        const int x = fecha_->isRightToLeft() ? 4 : fecha_->width() - 4;
        const QPointF punto(x, fecha_->height() / 2);
        QMouseEvent presion(QEvent::MouseButtonPress, punto, fecha_->mapToGlobal(punto),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(fecha_, &presion);
        QMouseEvent suelta(QEvent::MouseButtonRelease, punto, fecha_->mapToGlobal(punto),
                           Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(fecha_, &suelta);
    }

    QDateEdit* fecha_;
};
} // namespace

void ElegirSoloPorCalendario(QDateEdit* fecha) {
    fecha->setCalendarPopup(true);
    auto* filtro = new TSoloCalendario(fecha);
    fecha->installEventFilter(filtro);
    // Keys reach the line edit inside first; the calendar's pop-up, a
    // window of its own, keeps its keys.
    for (QObject* hijo : fecha->children()) {
        const auto* w = qobject_cast<QWidget*>(hijo);
        if (hijo != filtro && !(w && w->isWindow())) hijo->installEventFilter(filtro);
    }
}
