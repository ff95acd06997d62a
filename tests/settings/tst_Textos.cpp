/*
 * Checks the text helpers: left padding, a person's age between two dates, a date written out in
 * words, the month and day name tables, and ElegirValor. Each data-driven test pairs a _data
 * function that lists rows with a method that makes one call and compares it with the expected
 * string. The expected texts keep the helpers' exact blanks, such as a trailing space after the
 * years or a leading one before the day name.
 */
#include "Textos.h"

#include <QTest>

class TPruebaTextos : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The fill is prepended whole, largo minus the text's length times: "7" with "ab" and 3 needs
    // two, giving "abab7". A zero or negative count leaves the text uncut.
    void Relleno_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("relleno");
        QTest::addColumn<int>("largo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("un dígito") << "5"
                                   << "0" << 2 << "05";
        QTest::newRow("vacío") << ""
                               << "0" << 2 << "00";
        QTest::newRow("justo") << "12"
                               << "0" << 2 << "12";
        QTest::newRow("más largo no se corta") << "123"
                                               << "0" << 2 << "123";
        QTest::newRow("relleno de dos letras") << "7"
                                               << "ab" << 3 << "abab7";
        QTest::newRow("largo cero") << "x"
                                    << "0" << 0 << "x";
    }
    void Relleno() {
        QFETCH(QString, texto);
        QFETCH(QString, relleno);
        QFETCH(int, largo);
        QFETCH(QString, esperado);
        QCOMPARE(RellenarIzquierda(texto, relleno, largo), esperado);
    }

    // The day of the month matters only in the birth month. Born 20 March 2000, on 10 May 2004 the
    // age is 4 años 2 meses, but on 19 March 2004 it is 3 años 11 meses. The years part ends in a
    // blank, zero parts are left out, and a single year or month takes the singular.
    void Edad_data() {
        QTest::addColumn<QDate>("nacimiento");
        QTest::addColumn<QDate>("hoy");
        QTest::addColumn<QString>("esperado");
        const QDate marzo2000(2000, 3, 20);
        QTest::newRow("día del mes no cuenta")
            << marzo2000 << QDate(2004, 5, 10) << "4 años 2 meses";
        QTest::newRow("cumpleaños, blanco final") << marzo2000 << QDate(2004, 3, 20) << "4 años ";
        QTest::newRow("víspera del cumpleaños")
            << marzo2000 << QDate(2004, 3, 19) << "3 años 11 meses";
        QTest::newRow("mes anterior al de nacimiento")
            << marzo2000 << QDate(2004, 1, 31) << "3 años 10 meses";
        QTest::newRow("nacido hoy") << QDate(2004, 5, 10) << QDate(2004, 5, 10) << "";
        QTest::newRow("once meses") << QDate(2003, 6, 10) << QDate(2004, 5, 10) << "11 meses";
        QTest::newRow("un año") << QDate(2003, 5, 10) << QDate(2004, 5, 10) << "1 año ";
        QTest::newRow("un año y un mes")
            << QDate(2003, 4, 30) << QDate(2004, 5, 1) << "1 año 1 mes";
        QTest::newRow("un mes") << QDate(2004, 4, 30) << QDate(2004, 5, 1) << "1 mes";
    }
    void Edad() {
        QFETCH(QDate, nacimiento);
        QFETCH(QDate, hoy);
        QFETCH(QString, esperado);
        QCOMPARE(TextoEdad(nacimiento, hoy), esperado);
    }

    // The one-argument form measures up to the current date; today exactly thirty years on gives
    // only the years part.
    void EdadHastaHoy() {
        const QDate hoy = QDate::currentDate();
        QCOMPARE(TextoEdad(hoy), QString());
        QCOMPARE(TextoEdad(hoy.addYears(-30)), QStringLiteral("30 años "));
    }

    // The text starts with a blank, and the year is padded to four digits: 999 is written 0999.
    void FechaLarga_data() {
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("lunes") << QDate(2004, 1, 5) << " Lunes 5 de Enero del 2004";
        QTest::newRow("domingo") << QDate(2023, 12, 31) << " Domingo 31 de Diciembre del 2023";
        QTest::newRow("miércoles") << QDate(2004, 9, 15) << " Miércoles 15 de Septiembre del 2004";
        QTest::newRow("sábado") << QDate(2024, 6, 1) << " Sábado 1 de Junio del 2024";
        QTest::newRow("año de tres cifras") << QDate(999, 2, 1) << " Viernes 1 de Febrero del 0999";
    }
    void FechaLarga() {
        QFETCH(QDate, fecha);
        QFETCH(QString, esperado);
        QCOMPARE(FechaEnLetras(fecha), esperado);
    }

    // Both tables are read from index 1, each name carries a trailing blank, and the week starts
    // on Sunday.
    void TablasDeNombres() {
        QStringList meses;
        for (int m = 1; m <= 12; ++m)
            meses << NombresDeMeses[m];
        QCOMPARE(meses.join(QLatin1Char('|')),
                 QStringLiteral("Enero |Febrero |Marzo |Abril |Mayo |Junio |Julio |Agosto "
                                "|Septiembre |Octubre |Noviembre |Diciembre "));
        QStringList dias;
        for (int d = 1; d <= 7; ++d)
            dias << NombresDeDias[d];
        QCOMPARE(dias.join(QLatin1Char('|')),
                 QStringLiteral("Domingo |Lunes |Martes |Miércoles |Jueves |Viernes |Sábado "));
    }

    // True picks the first value and false the second, both for QVariant and for QString
    // arguments.
    void Elegir() {
        QCOMPARE(ElegirValor(true, QVariant(1), QVariant(QStringLiteral("b"))), QVariant(1));
        QCOMPARE(ElegirValor(false, QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("b"));
    }
};

QTEST_GUILESS_MAIN(TPruebaTextos)
#include "tst_Textos.moc"
