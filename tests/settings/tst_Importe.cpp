// Amounts in cents: reading a stored or typed value, rounding it once,
// the sums of the cash book and the texts lists, boxes and reports show.
// Expected texts are written with the separators of Argentina and turned
// into the office's own, so the suite holds under every Spanish.
#include "Importe.h"
#include "Regional.h"

#include <QTest>
#include <cmath>
#include <limits>

namespace {
// "1.234,50" with the office's separators and sign.
QString Local(QString t) {
    // Swaps through a placeholder so the order of steps cannot mix the two separators: with a
    // decimal point of "." and a group separator of ",", "1.234,50" becomes "1\x01234,50", then
    // "1\x01234.50", then "1,234.50".
    const QLocale& l = LocalEspanol();
    // Dots are parked as \x01 before commas are replaced, so a decimal point that is itself "." is
    // not turned into a group separator in the next step.
    t.replace(QLatin1Char('.'), QLatin1Char('\x01')).replace(QLatin1Char(','), l.decimalPoint());
    return t.replace(QLatin1Char('\x01'), l.groupSeparator())
        .replace(QLatin1Char('-'), l.negativeSign());
}
} // namespace

// QTest runs each private slot as a test, and feeds each slot the rows its matching _data slot
// adds, one row at a time.
class TPruebaImporte : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A double as a REAL column or the amount box gives it, to the cent.
    void Redondeo_data() {
        // Each row below is one run of Redondeo: the double and the cents DeDouble must give.
        QTest::addColumn<double>("valor");
        QTest::addColumn<qint64>("centavos");
        // Half a cent moves away from zero for either sign, so 0.005 and -0.005 mirror each other.
        QTest::newRow("medio centavo sube") << 0.005 << qint64(1);
        QTest::newRow("medio centavo negativo baja") << -0.005 << qint64(-1);
        QTest::newRow("menos de medio centavo") << 0.004 << qint64(0);
        QTest::newRow("negativo que redondea a cero") << -0.001 << qint64(0);
        // Stored as 0.28499999... and 1.00499999...: the typed half counts.
        QTest::newRow("0,285 como se escribió") << 0.285 << qint64(29);
        // Multiplying by 100 and rounding would land a cent low on these two rows; the expected
        // cents demand the half as typed.
        QTest::newRow("1,005 como se escribió") << 1.005 << qint64(101);
        QTest::newRow("negativo con medio centavo") << -1234.565 << qint64(-123457);
        // 0.1 + 0.2 is a little above 0.3 as a double, and still gives exactly 30 cents.
        QTest::newRow("suma con ruido binario") << 0.1 + 0.2 << qint64(30);
        // The largest stored amount has 14 digits in cents, far inside qint64.
        QTest::newRow("mayor importe guardado") << 999999999999.99 << qint64(99999999999999);
        QTest::newRow("menor importe guardado") << -999999999999.99 << qint64(-99999999999999);
        // The same value is the edge where the eight-digit format switches to scientific in
        // Textos_data.
        QTest::newRow("ocho cifras y medio") << 99999999.5 << qint64(9999999950);
        // NaN gives zero cents.
        QTest::newRow("no es un número") << std::nan("") << qint64(0);
        // A value too large for the cents gives the largest qint64, unlike Leer, which refuses
        // text that does not fit.
        QTest::newRow("fuera de escala") << 1e300 << std::numeric_limits<qint64>::max();
    }
    void Redondeo() {
        QFETCH(double, valor);
        QFETCH(qint64, centavos);
        // QFETCH takes the current row's columns by name and type.
        QCOMPARE(TImporte::DeDouble(valor).Centavos(), centavos);
    }

    // Typed amounts: the office's Spanish first, then the plain form.
    void Lectura_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<qint64>("centavos");
        // Rows passed through es are written in Argentine form and rewritten with the office's
        // separators; plain QStringLiteral rows are used as they stand.
        const auto es = [](const char* t) { return Local(QString::fromUtf8(t)); };
        QTest::newRow("agrupado") << es("1.234.567,50") << true << qint64(123456750);
        QTest::newRow("sin agrupar") << es("1234,5") << true << qint64(123450);
        QTest::newRow("negativo") << es("-1.234,50") << true << qint64(-123450);
        QTest::newRow("con signo más y blancos") << QStringLiteral(" +12 ") << true << qint64(1200);
        QTest::newRow("solo decimales") << es(",5") << true << qint64(50);
        QTest::newRow("medio centavo") << es("0,005") << true << qint64(1);
        QTest::newRow("medio centavo negativo") << es("-0,005") << true << qint64(-1);
        // Rounding once from every digit gives 0; rounding first to three decimals would give
        // 0,005 and then a cent.
        QTest::newRow("menos de medio centavo") << es("0,00499") << true << qint64(0);
        QTest::newRow("mayor importe guardado")
            << es("999.999.999.999,99") << true << qint64(99999999999999);
        // Read as the grouping of the office's Spanish, not as 1,234.
        QTest::newRow("miles sin decimales") << es("1.234") << true << qint64(123400);
        QTest::newRow("forma simple") << QStringLiteral("1234.56") << true << qint64(123456);
        // With the row above: a dot before three digits is grouping, while "1.5" can only be read
        // as the plain form, 1,50.
        QTest::newRow("forma simple corta") << QStringLiteral("1.5") << true << qint64(150);
        QTest::newRow("forma simple negativa") << QStringLiteral("-0.75") << true << qint64(-75);
        QTest::newRow("vacío") << QString() << false << qint64(0);
        QTest::newRow("solo el signo") << QStringLiteral("-") << false << qint64(0);
        QTest::newRow("letras") << QStringLiteral("12a") << false << qint64(0);
        // A second decimal separator or a group of other than three digits makes the whole text
        // invalid rather than partly read.
        QTest::newRow("dos decimales separados") << es("1,2,3") << false << qint64(0);
        QTest::newRow("miles mal agrupados") << es("1.23.4") << false << qint64(0);
        // The plain form takes no exponent.
        QTest::newRow("exponente") << QStringLiteral("1e5") << false << qint64(0);
        // Twenty digits do not fit the cents in a qint64, so the text is refused instead of
        // clamped.
        QTest::newRow("no cabe") << QStringLiteral("99999999999999999999") << false << qint64(0);
    }
    void Lectura() {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QFETCH(qint64, centavos);
        const std::optional<TImporte> i = TImporte::Leer(texto);
        QCOMPARE(i.has_value(), valido);
        // The cents are checked only for valid rows; an invalid row needs just the empty optional.
        if (valido) QCOMPARE(i->Centavos(), centavos);
    }

    // The plain text, the currency box's and the eight-digit amount format;
    // the plain text reads back as the same amount.
    void Textos_data() {
        // Three texts are checked for each amount in cents, and each row is written in Argentine
        // form and passed through Local in Textos.
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("moneda");
        QTest::addColumn<QString>("ochoCifras");
        QTest::newRow("cero") << qint64(0) << "0,00"
                              << "$ 0,00"
                              << "0,00";
        QTest::newRow("un centavo") << qint64(1) << "0,01"
                                    << "$ 0,01"
                                    << "0,01";
        // The sign goes before the currency symbol.
        QTest::newRow("un centavo negativo") << qint64(-1) << "-0,01"
                                             << "-$ 0,01"
                                             << "-0,01";
        QTest::newRow("sin miles") << qint64(1230) << "12,30"
                                   << "$ 12,30"
                                   << "12,30";
        QTest::newRow("negativo con miles") << qint64(-123450) << "-1.234,50"
                                            << "-$ 1.234,50"
                                            << "-1.234,50";
        QTest::newRow("ocho cifras justas") << qint64(123456750) << "1.234.567,50"
                                            << "$ 1.234.567,50"
                                            << "1.234.567,50";
        // The eight-digit format keeps eight significant digits: 1234567,89 becomes 1234567,9 and
        // shows as 1.234.567,90.
        QTest::newRow("nueve cifras pierden un centavo") << qint64(123456789) << "1.234.567,89"
                                                         << "$ 1.234.567,89"
                                                         << "1.234.567,90";
        // The half is rounded from the REAL, so the result depends on which side of ,85 that
        // double falls.
        QTest::newRow("la mitad sobre el REAL sube") << qint64(123456785) << "1.234.567,85"
                                                     << "$ 1.234.567,85"
                                                     << "1.234.567,90";
        // 1.234.567,95 is stored as 1234567.9499999...: the list has always
        // shown it rounded down, and shows it so still.
        QTest::newRow("la mitad bajo el REAL baja") << qint64(123456795) << "1.234.567,95"
                                                    << "$ 1.234.567,95"
                                                    << "1.234.567,90";
        QTest::newRow("la mitad negativa bajo el REAL") << qint64(-123456795) << "-1.234.567,95"
                                                        << "-$ 1.234.567,95"
                                                        << "-1.234.567,90";
        QTest::newRow("la mitad negativa sobre el REAL") << qint64(-123456785) << "-1.234.567,85"
                                                         << "-$ 1.234.567,85"
                                                         << "-1.234.567,90";
        // Eight whole digits leave no room for decimals: 12345678,90 rounds to 12.345.679,00.
        QTest::newRow("ocho cifras enteras") << qint64(1234567890) << "12.345.678,90"
                                             << "$ 12.345.678,90"
                                             << "12.345.679,00";
        // ,49 is under the half, so the whole part stays at eight nines.
        QTest::newRow("ocho cifras que no llegan a nueve") << qint64(9999999949) << "99.999.999,49"
                                                           << "$ 99.999.999,49"
                                                           << "99.999.999,00";
        // 99.999.999,50 rounds to 100.000.000: nine digits, so scientific.
        QTest::newRow("99.999.999,50") << qint64(9999999950) << "99.999.999,50"
                                       << "$ 99.999.999,50"
                                       << "1,0000000E+8";
        QTest::newRow("-99.999.999,50") << qint64(-9999999950) << "-99.999.999,50"
                                        << "-$ 99.999.999,50"
                                        << "-1,0000000E+8";
        // Nine whole digits print as a mantissa with seven decimals, again eight significant
        // digits: 123456789 becomes 1,2345679E+8.
        QTest::newRow("nueve cifras enteras") << qint64(12345678900) << "123.456.789,00"
                                              << "$ 123.456.789,00"
                                              << "1,2345679E+8";
        // 999999999999,99 rounded to eight significant digits is 1E+12.
        QTest::newRow("mayor importe guardado") << qint64(99999999999999) << "999.999.999.999,99"
                                                << "$ 999.999.999.999,99"
                                                << "1,0000000E+12";
        QTest::newRow("menor importe guardado") << qint64(-99999999999999) << "-999.999.999.999,99"
                                                << "-$ 999.999.999.999,99"
                                                << "-1,0000000E+12";
    }
    void Textos() {
        QFETCH(qint64, centavos);
        QFETCH(QString, texto);
        QFETCH(QString, moneda);
        QFETCH(QString, ochoCifras);
        // DeCentavos takes the cents as they are, so every text below comes from an exact amount.
        const TImporte i = TImporte::DeCentavos(centavos);
        QCOMPARE(i.Texto(), Local(texto));
        QCOMPARE(i.TextoDeMoneda(), Local(moneda));
        QCOMPARE(i.TextoDeOchoCifras(), Local(ochoCifras));
        // Reading back the plain text must give the same cents for every row, the largest and
        // smallest included.
        const std::optional<TImporte> leido = TImporte::Leer(i.Texto());
        QVERIFY(leido);
        QCOMPARE(leido->Centavos(), centavos);
        // The REAL a column stores comes back as the same cents.
        QCOMPARE(TImporte::DeDouble(i.ComoDouble()).Centavos(), centavos);
    }

    // The figures of a day: sums of many small amounts stay exact where the
    // same sums of doubles drift away from the cent.
    void Cuentas() {
        // 0.1 rounds to exactly 10 cents, so the loop adds whole cents.
        const TImporte diez = TImporte::DeDouble(0.1);
        TImporte suma;
        double sumaDouble = 0;
        for (int i = 0; i < 1000; ++i) {
            suma += diez;
            sumaDouble += 0.1;
        }
        QVERIFY(sumaDouble != 100.0); // the drift the cents avoid
        // Multiplying by a count must equal adding the same amount that many times.
        QCOMPARE(suma, diez * 1000);
        QCOMPARE(suma.Centavos(), qint64(10000));

        // A day's cash book: 150,00 opening, 0,33 in, 200,33 out.
        const TImporte inicial = TImporte::DeCentavos(15000), entradas = TImporte::DeCentavos(33),
                       salidas = TImporte::DeCentavos(20033);
        // 150,00 + 0,33 is 150,33, less 200,33 leaves -50,00 with no rounding on the way.
        const TImporte final = inicial + entradas - salidas;
        QCOMPARE(final.Centavos(), qint64(-5000));
        QVERIFY(final.EsNegativo());
        // For a negative amount, Absoluto and unary minus give the same positive value.
        QCOMPARE(final.Absoluto(), TImporte::DeCentavos(5000));
        QCOMPARE(-final, TImporte::DeCentavos(5000));
        // 100,00 less 100,01 goes below zero to -0,01; nothing holds the result at zero.
        suma -= TImporte::DeCentavos(10001);
        QCOMPARE(suma.Centavos(), qint64(-1));
        // A default-built TImporte compares as zero, above one negative cent.
        QVERIFY(TImporte::DeCentavos(-1) < TImporte());
        QVERIFY(TImporte::DeCentavos(100) > TImporte::DeCentavos(99));
        QVERIFY(!TImporte().EsNegativo());
    }
};

// QTEST_MAIN builds the main that runs the slots; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(TPruebaImporte)
#include "tst_Importe.moc"
