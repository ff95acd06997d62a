// The account's statement over a date range and the list of patients
// owing, printed to PDF through the account panel and read back as text.
#include "Conexion.h"
#include "Consulta.h"
#include "DatosCuentas.h"
#include "DatosDelRegistro.h"
#include "GrillaDatos.h"
#include "LecturaDeReportes.h"
#include "Literal.h"
#include "MensajesVistos.h"
#include "Modulo.h"
#include "OficinaDePrueba.h"
#include "PanelCuentaCorriente.h"
#include "ReporteCuenta.h"
#include "Tabla.h"

#include <QDateEdit>
#include <QLabel>
#include <QPrinter>
#include <QScrollBar>
#include <QtTest>

namespace {
// Amounts go in as cents. Asiento(f, "Conducto 36", 1234567, 0) is a charge that the statement
// prints as 12.345,67, with no payment.
TDatosCuentas::TAsiento Asiento(const QDate& f, const QString& concepto, qint64 cargo,
                                qint64 pago) {
    TDatosCuentas::TAsiento a;
    a.Fecha = f;
    a.Concepto = concepto;
    a.Cargo = TImporte::DeCentavos(cargo);
    a.Pago = TImporte::DeCentavos(pago);
    return a;
}

// Prints a report to a PDF in dir and gives its pages' text. With
// SARVENDOS_GUARDAR_PDF set the files stay, to be looked at.
QStringList Imprimir(TReporte& r, QTemporaryDir& dir, const QString& nombre) {
    // If Print fails, the result is an empty list, so the caller's page-count check fails instead
    // of reading a file that was never written.
    const QString archivo = dir.filePath(nombre);
    // The report's printer is pointed at a PDF file, so that TextoDePdf can read the printed pages
    // back as text.
    r.Impresora().setOutputFormat(QPrinter::PdfFormat);
    r.Impresora().setOutputFileName(archivo);
    if (!r.Print()) return {};
    if (qEnvironmentVariableIsSet("SARVENDOS_GUARDAR_PDF")) qInfo("%s", qPrintable(archivo));
    return TextoDePdf(archivo);
}
} // namespace

class TPruebaReportesDeCuenta : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Four entries for one patient, checked against a February 2026 range: one before it, two
    // inside it and one after it.
    void EstadoDeCuenta() {
        TOficinaDePrueba oficina;
        TMensajesVistos mensajes;
        TModulo modulo;
        TTable* p = modulo.Parte<TDatosDelRegistro>().tPacientes;
        p->Append();
        p->FieldByName(L("Apellido"))->SetAsString(L("Peña"));
        p->FieldByName(L("Nombre"))->SetAsString(L("María"));
        p->Post();
        // Control is read after Post. It is the number that the account entries below are filed
        // under.
        const int control = p->FieldByName(L("Control"))->AsInteger();
        TDatosCuentas& c = modulo.Parte<TDatosCuentas>();
        // The January charge falls before the range. It should appear only inside the opening
        // balance of 100,00, which is why "Consulta" must not be found on the page.
        c.Agregar(TTitular::Paciente, control,
                  Asiento(QDate(2026, 1, 10), L("Consulta"), 10000, 0));
        c.Agregar(TTitular::Paciente, control,
                  Asiento(QDate(2026, 2, 5), L("Conducto 36"), 1234567, 0));
        c.Agregar(TTitular::Paciente, control, Asiento(QDate(2026, 2, 20), L("Seña"), 0, 34567));
        // April is after the range, so neither this line nor its 5.000,00 may reach the page or
        // the closing balance.
        c.Agregar(TTitular::Paciente, control,
                  Asiento(QDate(2026, 4, 1), L("Corona (fuera del período)"), 500000, 0));
        QWidget area;
        // The lambda gives the panel the account to report: the patient's control and the
        // "Paciente" field, which the page is expected to show as "Peña, María".
        TPanelCuentaCorriente panel(
            modulo, TTitular::Paciente, L("pCtaCtePacientes"),
            [&] {
                return TPanelCuentaCorriente::TCuenta{control,
                                                      p->FieldByName(L("Paciente"))->AsString()};
            },
            nullptr, &area);
        // The dates are set before Imprimir, and the page must show them as "Del 01/02/2026 al
        // 28/02/2026".
        panel.FechaDesde->setDate(QDate(2026, 2, 1));
        panel.FechaHasta->setDate(QDate(2026, 2, 28));
        panel.Imprimir();
        QTemporaryDir dir;
        // The folder is kept for inspection. Imprimir only logs the file's path.
        if (qEnvironmentVariableIsSet("SARVENDOS_GUARDAR_PDF")) dir.setAutoRemove(false);
        const QStringList paginas = Imprimir(*panel.ReporteCuenta(), dir, L("cuenta.pdf"));
        QCOMPARE(paginas.size(), 1);
        const QString t = paginas.first();
        for (const QString& s :
             {L("Estado de cuenta corriente"), L("Peña, María"), L("Del 01/02/2026 al 28/02/2026"),
              L("Saldo anterior"), L("Conducto 36"), L("12.345,67"), L("Seña"), L("345,67"),
              L("Saldo final")})
            QVERIFY2(t.contains(s), qPrintable(s + L(" in:\n") + t));
        // Opening 100,00; +12.345,67 −345,67 → 12.100,00 closing, lines in order.
        QVERIFY(t.contains(L("$ 100,00")));
        QVERIFY(t.contains(L("$ 12.100,00")));
        // The entries are listed by date: 5 February comes before 20 February.
        QVERIFY(t.indexOf(L("Conducto 36")) < t.indexOf(L("Seña")));
        QVERIFY(!t.contains(L("Corona")));
        QVERIFY(!t.contains(L("Consulta")));
        // The whole flow must run without showing the user any message.
        QVERIFY(mensajes.textos.isEmpty());
    }

    // A long account on the panel: the list holds the newest page only,
    // scrolling to its top reads the page before with the rows on screen
    // kept in place, and the statement still prints every entry of the range.
    void CuentaLargaPorPaginas() {
        TOficinaDePrueba oficina;
        TMensajesVistos mensajes;
        TModulo modulo;
        TDatosCuentas& c = modulo.Parte<TDatosCuentas>();
        // Two full pages plus 50 rows, so three reads empty the account and the last read is
        // short.
        const int pagina = TDatosCuentas::FilasPorPagina, total = 2 * pagina + 50;
        modulo.Conexion()->EnTransaccion([&] {
            // Each entry charges 1,00, so the running balance after entry i reads i,00. Using i /
            // 3 puts three entries on each date, and the number is zero-padded to three digits, as
            // in "Asiento 007".
            for (int i = 1; i <= total; ++i)
                c.Agregar(TTitular::Paciente, 3,
                          Asiento(QDate(2026, 1, 1).addDays(i / 3),
                                  QStringLiteral("Asiento %1").arg(i, 3, 10, QLatin1Char('0')), 100,
                                  0));
        });
        QWidget area;
        // The grid needs a real viewport: rowAt and the scroll bar below depend on rows being laid
        // out on screen.
        area.resize(700, 500);
        TPanelCuentaCorriente panel(
            modulo, TTitular::Paciente, L("pCtaCtePacientes"),
            [] {
                return TPanelCuentaCorriente::TCuenta{3, L("Largo, Ana")};
            },
            nullptr, &area);
        panel.setGeometry(0, 0, 700, 500);
        // The range easily covers every entry. The last one falls total / 3 days after 1 January
        // 2026.
        panel.FechaDesde->setDate(QDate(2025, 1, 1));
        panel.FechaHasta->setDate(QDate(2027, 1, 1));
        area.show();
        // The checks on which row sits at the top of the viewport need the window on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        TModeloGrilla* m = panel.GrillaCuenta->Modelo();
        // Only the newest FilasPorPagina rows are loaded. The last row is entry number total, and
        // its balance is total,00.
        QCOMPARE(m->rowCount(), pagina);
        QCOMPARE(m->Texto(m->Registro(pagina - 1), 1), L("Asiento %1").arg(total));
        QCOMPARE(m->Texto(m->Registro(pagina - 1), 4), L("%1,00").arg(total));
        // The balance label shows the whole account, total,00, even though only one page is
        // loaded.
        QVERIFY2(panel.SaldoCuenta->text().contains(L("%1,00").arg(total)),
                 qPrintable(panel.SaldoCuenta->text()));
        // Scrolled to the top: the page before comes in above the rows
        // shown, the oldest row read so far still at the top of the list.
        QScrollBar* barra = panel.GrillaCuenta->verticalScrollBar();
        // The list opens scrolled down to its newest rows, away from the top.
        QVERIFY(panel.GrillaCuenta->rowAt(0) > 0);
        // Reaching the top loads one more page above the rows already shown.
        barra->setValue(barra->minimum());
        QCOMPARE(m->rowCount(), 2 * pagina);
        // The row at the top of the viewport is still the oldest row of the first page read, entry
        // total − pagina + 1.
        QCOMPARE(m->Texto(m->Registro(panel.GrillaCuenta->rowAt(0)), 1),
                 L("Asiento %1").arg(total - pagina + 1));
        // Each running balance still the sum of every entry up to it.
        QCOMPARE(m->Texto(m->Registro(0), 4), L("%1,00").arg(total - 2 * pagina + 1));
        // The third scroll reads the last 50 rows. The count reaches total, and row 0 becomes the
        // first entry, with a balance of 1,00.
        barra->setValue(barra->minimum());
        QCOMPARE(m->rowCount(), total);
        QCOMPARE(m->Texto(m->Registro(0), 1), L("Asiento 001"));
        QCOMPARE(m->Texto(m->Registro(0), 4), L("1,00"));
        // Scrolling to the top again finds nothing older, so the count stays at total.
        barra->setValue(barra->minimum());
        QCOMPARE(m->rowCount(), total);
        // The statement of the range lists every entry, oldest to newest.
        panel.Refrescar();
        // Refrescar goes back to holding only the newest page.
        QCOMPARE(m->rowCount(), pagina);
        // The printed statement is built from the range, not from the rows the grid holds.
        panel.Imprimir();
        QTemporaryDir dir;
        const QString t = Imprimir(*panel.ReporteCuenta(), dir, L("larga.pdf")).join(L("\n"));
        // The first entry, the last entry of the oldest page-sized block, and the newest entry.
        for (int i : {1, pagina, total})
            QVERIFY2(t.contains(L("Asiento %1").arg(i, 3, 10, QLatin1Char('0'))),
                     qPrintable(QString::number(i)));
        QVERIFY(t.indexOf(L("Asiento 001")) < t.indexOf(L("Asiento %1").arg(total)));
        QVERIFY(mensajes.textos.isEmpty());
    }

    void ListaDeDeudores() {
        TOficinaDePrueba oficina;
        TMensajesVistos mensajes;
        TModulo modulo;
        TTable* p = modulo.Parte<TDatosDelRegistro>().tPacientes;
        // Adds a patient with the given surname and returns its Control number.
        const auto paciente = [p](const QString& apellido) {
            p->Append();
            p->FieldByName(L("Apellido"))->SetAsString(apellido);
            p->FieldByName(L("Nombre"))->SetAsString(L("X"));
            p->Post();
            return p->FieldByName(L("Control"))->AsInteger();
        };
        TDatosCuentas& c = modulo.Parte<TDatosCuentas>();
        const int viejo = paciente(L("Antiguo")), nuevo = paciente(L("Reciente")),
                  saldado = paciente(L("Saldado"));
        // Antiguo owes 700,00 dated 2025 and Reciente owes 200,50 dated 2026. Saldado's 1,00
        // charge and 1,00 payment cancel out.
        c.Agregar(TTitular::Paciente, viejo, Asiento(QDate(2025, 3, 1), L("a"), 70000, 0));
        c.Agregar(TTitular::Paciente, nuevo, Asiento(QDate(2026, 3, 1), L("b"), 20050, 0));
        c.Agregar(TTitular::Paciente, saldado, Asiento(QDate(2026, 5, 1), L("c"), 100, 0));
        c.Agregar(TTitular::Paciente, saldado, Asiento(QDate(2026, 5, 2), L("d"), 0, 100));
        QWidget area;
        // The list of debtors is printed with an empty current account.
        TPanelCuentaCorriente panel(
            modulo, TTitular::Paciente, L("pCtaCtePacientes"),
            [] { return TPanelCuentaCorriente::TCuenta{}; }, nullptr, &area);
        panel.ImprimirDeudores();
        QTemporaryDir dir;
        if (qEnvironmentVariableIsSet("SARVENDOS_GUARDAR_PDF")) dir.setAutoRemove(false);
        const QStringList paginas = Imprimir(*panel.ReporteDeudores(), dir, L("deudores.pdf"));
        QCOMPARE(paginas.size(), 1);
        const QString t = paginas.first();
        QVERIFY2(t.contains(L("Pacientes con saldo deudor")), qPrintable(t));
        // Only two patients are counted, because Saldado's balance is zero.
        QVERIFY(t.contains(L("2 pacientes")));
        QVERIFY(t.indexOf(L("Reciente, X")) >= 0);
        // "Reciente, X" is expected above "Antiguo, X".
        QVERIFY(t.indexOf(L("Reciente, X")) < t.indexOf(L("Antiguo, X")));
        QVERIFY(!t.contains(L("Saldado")));
        QVERIFY(t.contains(L("$ 700,00")) && t.contains(L("$ 200,50")));
        // The total is 700,00 + 200,50 = 900,50.
        QVERIFY(t.contains(L("$ 900,50")));
        QVERIFY(mensajes.textos.isEmpty());
    }
};

// QTEST_MAIN builds a main that runs the three slots in turn.
QTEST_MAIN(TPruebaReportesDeCuenta)
#include "tst_ReportesDeCuenta.moc"
