// The application object as the program makes it: Qt's own texts in
// Spanish and the office's Spanish as every format's default, whatever the
// machine's language (CTest runs this suite under the C locale too).
#include "Aplicacion.h"
#include "Regional.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

class TPruebaAplicacion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void BotonesEstandarEnEspanol_data() {
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("texto");
        QTest::newRow("OK") << int(QDialogButtonBox::Ok) << "&Aceptar";
        QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << "&Cancelar";
        QTest::newRow("Yes") << int(QDialogButtonBox::Yes) << "&Sí";
        QTest::newRow("Close") << int(QDialogButtonBox::Close) << "C&errar";
    }
    void BotonesEstandarEnEspanol() {
        QFETCH(int, boton);
        QFETCH(QString, texto);
        QDialogButtonBox caja{QDialogButtonBox::StandardButtons(boton)};
        const QString visto = caja.button(QDialogButtonBox::StandardButton(boton))->text();
        // The accelerator's place is the translator's; the words are ours.
        QCOMPARE(QString(visto).remove(QLatin1Char('&')), QString(texto).remove(QLatin1Char('&')));
    }

    // The question box of the operator messages, as the program shows it.
    void PreguntaConAceptarYCancelar() {
        QMessageBox caja(QMessageBox::Question, QStringLiteral("Mensaje al operador"),
                         QStringLiteral("¿Esta seguro?"), QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(caja.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Cancelar"));
        QCOMPARE(caja.button(QMessageBox::Ok)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Aceptar"));
    }

    void LocalPorDefecto() {
        QCOMPARE(QLocale().language(), QLocale::Spanish);
        QCOMPARE(QLocale().name(), LocalEspanol().name());
        QCOMPARE(QLocale().toString(1234567.5, 'f', 2), QStringLiteral("1.234.567,50"));
    }
};

int main(int argc, char** argv) {
    TAplicacion app(argc, argv);
    TPruebaAplicacion prueba;
    return QTest::qExec(&prueba, argc, argv);
}
#include "tst_Aplicacion.moc"
