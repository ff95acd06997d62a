// The busy cursor: on while the work runs, the arrow back over a modal
// window that waits for the user meanwhile, and nothing left behind.
#include "CursorOcupado.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

namespace {
Qt::CursorShape Forma() {
    const QCursor* c = QApplication::overrideCursor();
    return c ? c->shape() : Qt::BitmapCursor; // none: no override at all
}
} // namespace

class TPruebaCursorOcupado : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void OcupadoYFlechaSobreElDialogo() {
        QCOMPARE(Forma(), Qt::BitmapCursor);
        Qt::CursorShape enElDialogo = Qt::BitmapCursor;
        Qt::CursorShape anidado = Qt::BitmapCursor;
        {
            const TCursorOcupado ocupado;
            QCOMPARE(Forma(), Qt::WaitCursor);
            QDialog dialogo;
            QTimer::singleShot(50, &dialogo, [&] {
                enElDialogo = Forma();
                {
                    // Work started from the dialog is busy again.
                    const TCursorOcupado otro;
                    anidado = Forma();
                }
                dialogo.accept();
            });
            dialogo.exec();
            QCOMPARE(enElDialogo, Qt::ArrowCursor);
            QCOMPARE(anidado, Qt::WaitCursor);
            QCOMPARE(Forma(), Qt::WaitCursor);
        }
        QCOMPARE(Forma(), Qt::BitmapCursor);
    }

    void DialogoQueSigueAbiertoAlTerminar() {
        // A window shown modal and left open when the work ends (the
        // preview is shown, not waited for): no cursor is left stacked.
        auto* dialogo = new QDialog;
        dialogo->setModal(true);
        {
            const TCursorOcupado ocupado;
            dialogo->show();
            QCOMPARE(Forma(), Qt::ArrowCursor);
        }
        QCOMPARE(Forma(), Qt::BitmapCursor);
        dialogo->hide();
        QCOMPARE(Forma(), Qt::BitmapCursor);
        delete dialogo;
    }
};

QTEST_MAIN(TPruebaCursorOcupado)
#include "tst_CursorOcupado.moc"
