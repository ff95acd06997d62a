// Dates, month names and amounts read in Spanish whatever the machine's
// regional settings. CTest runs this suite once per locale (C, Spain,
// English): the environment says which Spanish the office should get.
#include "Campo.h"
#include "Importe.h"
#include "Regional.h"
#include "Textos.h"

#include <QTest>

class TPruebaRegional : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A Spanish system locale keeps its country; any other, including C, English and Brazilian
    // Portuguese, gets es_AR.
    void Eleccion_data() {
        QTest::addColumn<QLocale>("sistema");
        QTest::addColumn<QString>("elegido");
        QTest::newRow("C") << QLocale::c() << "es_AR";
        QTest::newRow("inglés") << QLocale(QLocale::English, QLocale::UnitedStates) << "es_AR";
        QTest::newRow("portugués de Brasil")
            << QLocale(QLocale::Portuguese, QLocale::Brazil) << "es_AR";
        QTest::newRow("España") << QLocale(QLocale::Spanish, QLocale::Spain) << "es_ES";
        QTest::newRow("México") << QLocale(QLocale::Spanish, QLocale::Mexico) << "es_MX";
        QTest::newRow("Uruguay") << QLocale(QLocale::Spanish, QLocale::Uruguay) << "es_UY";
    }
    void Eleccion() {
        QFETCH(QLocale, sistema);
        QFETCH(QString, elegido);
        QCOMPARE(ElegirLocalEspanol(sistema).name(), elegido);
    }

    // The process's own choice, from the regional settings it was started
    // with.
    void LocalDelProceso() {
        // Set only when CTest runs the suite under a chosen locale, so a direct run skips this
        // instead of failing.
        const QString esperado = qEnvironmentVariable("SARVENDOS_LOCAL_ESPERADO");
        if (esperado.isEmpty()) QSKIP("run by CTest with a given locale");
        QCOMPARE(LocalEspanol().name(), esperado);
    }

    // The texts are built while the data runs, under the process's locale, yet every row expects
    // the same Spanish text for each locale CTest uses.
    void Formatos_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // 5 March 2001 was a Monday, as the day-in-words row expects.
        const QDateTime fh(QDate(2001, 3, 5), QTime(14, 30));
        QTest::newRow("importe con miles")
            << TImporte::DeDouble(1234567.5).TextoDeOchoCifras() << "1.234.567,50";
        // The amount text keeps eight significant digits: 12345678.9 has nine, so it rounds to
        // 12345679 and shows ,00; 1234567.5 fits with ,50.
        QTest::newRow("ocho cifras enteras redondeadas")
            << TImporte::DeDouble(12345678.9).TextoDeOchoCifras() << "12.345.679,00";
        // More than eight digits before the point cannot keep two decimals.
        QTest::newRow("nueve cifras enteras")
            << TImporte::DeDouble(123456789.0).TextoDeOchoCifras() << "1,2345679E+8";
        QTest::newRow("importe de cuatro cifras")
            << TImporte::DeDouble(1234.5).TextoDeOchoCifras() << "1.234,50";
        QTest::newRow("importe sin miles")
            << TImporte::DeDouble(12.3).TextoDeOchoCifras() << "12,30";
        QTest::newRow("importe negativo") << TextoDeImporte(-1234.5) << "-1.234,50";
        // -0.001 rounds to zero and the sign is dropped, giving 0,00 rather than -0,00.
        QTest::newRow("negativo que redondea a cero") << TextoDeImporte(-0.001) << "0,00";
        QTest::newRow("historia clínica") << TextoFechaHora(fh) << "05 de marzo del 2001, 14:30";
        QTest::newRow("fecha corta") << FormatoCampo::FechaCorta(fh.date()) << "05/03/2001";
        // Unlike the locale's names below, the names here are capitalised and the text starts with
        // a blank.
        QTest::newRow("día en letras") << FechaEnLetras(fh.date()) << " Lunes 5 de Marzo del 2001";
        QTest::newRow("mes del lugar")
            << LocalEspanol().monthName(9, QLocale::LongFormat) << "septiembre";
        // QLocale counts days from Monday as 1, so 3 is Wednesday, in lower case.
        QTest::newRow("día de la semana del lugar")
            << LocalEspanol().dayName(3, QLocale::LongFormat) << "miércoles";
    }
    void Formatos() {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(texto, esperado);
    }

    // An amount typed with the office's separators is read back.
    void ImporteEscritoSeLee_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("importe");
        QTest::newRow("como se muestra") << "1.234.567,50" << 1234567.5;
        QTest::newRow("sin separador de miles") << "1234,5" << 1234.5;
        QTest::newRow("negativo") << "-1.234,50" << -1234.5;
        // Surrounding blanks are ignored.
        QTest::newRow("entero") << " 12 " << 12.0;
    }
    // Each amount is read twice: from the typed text, then from TextoDeImporte's own output, so
    // writing and reading agree on separators.
    void ImporteEscritoSeLee() {
        QFETCH(QString, texto);
        QFETCH(double, importe);
        bool ok = false;
        QCOMPARE(LeerImporte(texto, &ok), importe);
        QVERIFY(ok);
        QCOMPARE(LeerImporte(TextoDeImporte(importe), &ok), importe);
        QVERIFY(ok);
    }
};

QTEST_MAIN(TPruebaRegional)
#include "tst_Regional.moc"
