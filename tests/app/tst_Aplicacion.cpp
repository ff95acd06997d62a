// The application object as the program makes it: Qt's own texts in
// Spanish and the office's Spanish as every format's default, whatever the
// machine's language (CTest runs this suite under the C locale too).
#include "Aplicacion.h"
#include "LineaDeOrdenes.h"
#include "Regional.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

// Its slots run inside the TAplicacion that main makes first, so each one sees the translations
// and default locale that object sets up.
class TPruebaAplicacion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The button is carried as an int so that it fits a plain test column, and it is turned back
    // into a StandardButton when used.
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
        // A box holding only the row's button; button() then gives that one back, with the text
        // the installed translation supplies.
        QDialogButtonBox caja{QDialogButtonBox::StandardButtons(boton)};
        const QString visto = caja.button(QDialogButtonBox::StandardButton(boton))->text();
        // The accelerator's place is the translator's; the words are ours.
        QCOMPARE(QString(visto).remove(QLatin1Char('&')), QString(texto).remove(QLatin1Char('&')));
    }

    // The question box of the operator messages, as the program shows it.
    void PreguntaConAceptarYCancelar() {
        // Built the way the operator's question box is built. The texts are compared with every
        // '&' removed, because the translation decides where the accelerator falls.
        QMessageBox caja(QMessageBox::Question, QStringLiteral("Mensaje al operador"),
                         QStringLiteral("¿Esta seguro?"), QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(caja.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Cancelar"));
        QCOMPARE(caja.button(QMessageBox::Ok)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Aceptar"));
    }

    // Each row gives the arguments, the action expected, the folder kept and whether a choice of
    // office was asked for.
    void LineaDeOrdenes_data() {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("accion");
        QTest::addColumn<QString>("carpeta");
        QTest::addColumn<bool>("elegir");
        using A = TLineaDeOrdenes::TAccion;
        QTest::newRow("nada") << QStringList{} << int(A::Abrir) << QString() << false;
        QTest::newRow("carpeta") << QStringList{"/srv/consultorio"} << int(A::Abrir)
                                 << "/srv/consultorio" << false;
        QTest::newRow("elegir") << QStringList{"--elegir-consultorio"} << int(A::Abrir)
                                << QString() << true;
        QTest::newRow("--version") << QStringList{"--version"} << int(A::Version) << QString()
                                   << false;
        QTest::newRow("-v") << QStringList{"-v"} << int(A::Version) << QString() << false;
        QTest::newRow("--help") << QStringList{"--help"} << int(A::Ayuda) << QString() << false;
        QTest::newRow("-h") << QStringList{"-h"} << int(A::Ayuda) << QString() << false;
        // Version and help win wherever they stand, also beside a mistake.
        QTest::newRow("ayuda detrás de una carpeta")
            << QStringList{"/srv/c", "--no-existe", "--help"} << int(A::Ayuda) << QString()
            << false;
        // An unknown option is an error and keeps no folder.
        QTest::newRow("opción desconocida") << QStringList{"--borrar-todo"} << int(A::Error)
                                            << QString() << false;
        // Two folders are an error, yet the first one is still kept in the result.
        QTest::newRow("dos carpetas") << QStringList{"/a", "/b"} << int(A::Error) << "/a" << false;
        // "--" ends the options, so the next word is taken as a folder even though it starts with
        // a dash.
        QTest::newRow("carpeta que empieza con guion")
            << QStringList{"--", "-raro"} << int(A::Abrir) << "-raro" << false;
    }
    void LineaDeOrdenes() {
        QFETCH(QStringList, argumentos);
        QFETCH(int, accion);
        QFETCH(QString, carpeta);
        QFETCH(bool, elegir);
        // The rule checked last holds for every row: there is an error text exactly when the
        // action is Error.
        const TLineaDeOrdenes r = InterpretarLineaDeOrdenes(argumentos);
        QCOMPARE(int(r.accion), accion);
        QCOMPARE(r.carpeta, carpeta);
        QCOMPARE(r.elegir, elegir);
        QCOMPARE(r.error.isEmpty(), r.accion != TLineaDeOrdenes::TAccion::Error);
    }

    // Checks the default QLocale that TAplicacion leaves, against LocalEspanol. The amount expects
    // '.' grouping and ',' decimals, as in the Argentina fallback chosen under the C locale.
    void LocalPorDefecto() {
        QCOMPARE(QLocale().language(), QLocale::Spanish);
        QCOMPARE(QLocale().name(), LocalEspanol().name());
        QCOMPARE(QLocale().toString(1234567.5, 'f', 2), QStringLiteral("1.234.567,50"));
    }
};

// A main of its own instead of QTEST_MAIN, so that the program's application object, not a bare
// one, exists before qExec runs the slots.
int main(int argc, char** argv) {
    TAplicacion app(argc, argv);
    TPruebaAplicacion prueba;
    return QTest::qExec(&prueba, argc, argv);
}
#include "tst_Aplicacion.moc"
