// The account's statement over a date range and the list of patients
// owing, printed to PDF through the account panel and read back as text.
#include "Consulta.h"
#include "DatosCuentas.h"
#include "DatosDelRegistro.h"
#include "LecturaDeReportes.h"
#include "Literal.h"
#include "MensajesVistos.h"
#include "Modulo.h"
#include "OficinaDePrueba.h"
#include "PanelCuentaCorriente.h"
#include "ReporteCuenta.h"
#include "Tabla.h"

#include <QDateEdit>
#include <QPrinter>
#include <QtTest>

namespace {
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
    const QString archivo = dir.filePath(nombre);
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
    void EstadoDeCuenta() {
        TOficinaDePrueba oficina;
        TMensajesVistos mensajes;
        TModulo modulo;
        TTable* p = modulo.Parte<TDatosDelRegistro>().tPacientes;
        p->Append();
        p->FieldByName(L("Apellido"))->SetAsString(L("Peña"));
        p->FieldByName(L("Nombre"))->SetAsString(L("María"));
        p->Post();
        const int control = p->FieldByName(L("Control"))->AsInteger();
        TDatosCuentas& c = modulo.Parte<TDatosCuentas>();
        c.Agregar(TTitular::Paciente, control,
                  Asiento(QDate(2026, 1, 10), L("Consulta"), 10000, 0));
        c.Agregar(TTitular::Paciente, control,
                  Asiento(QDate(2026, 2, 5), L("Conducto 36"), 1234567, 0));
        c.Agregar(TTitular::Paciente, control, Asiento(QDate(2026, 2, 20), L("Seña"), 0, 34567));
        c.Agregar(TTitular::Paciente, control,
                  Asiento(QDate(2026, 4, 1), L("Corona (fuera del período)"), 500000, 0));
        QWidget area;
        TPanelCuentaCorriente panel(
            modulo, TTitular::Paciente, L("pCtaCtePacientes"),
            [&] {
                return TPanelCuentaCorriente::TCuenta{control,
                                                      p->FieldByName(L("Paciente"))->AsString()};
            },
            nullptr, &area);
        panel.FechaDesde->setDate(QDate(2026, 2, 1));
        panel.FechaHasta->setDate(QDate(2026, 2, 28));
        panel.Imprimir();
        QTemporaryDir dir;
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
        QVERIFY(t.indexOf(L("Conducto 36")) < t.indexOf(L("Seña")));
        QVERIFY(!t.contains(L("Corona")));
        QVERIFY(!t.contains(L("Consulta")));
        QVERIFY(mensajes.textos.isEmpty());
    }

    void ListaDeDeudores() {
        TOficinaDePrueba oficina;
        TMensajesVistos mensajes;
        TModulo modulo;
        TTable* p = modulo.Parte<TDatosDelRegistro>().tPacientes;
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
        c.Agregar(TTitular::Paciente, viejo, Asiento(QDate(2025, 3, 1), L("a"), 70000, 0));
        c.Agregar(TTitular::Paciente, nuevo, Asiento(QDate(2026, 3, 1), L("b"), 20050, 0));
        c.Agregar(TTitular::Paciente, saldado, Asiento(QDate(2026, 5, 1), L("c"), 100, 0));
        c.Agregar(TTitular::Paciente, saldado, Asiento(QDate(2026, 5, 2), L("d"), 0, 100));
        QWidget area;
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
        QVERIFY(t.contains(L("2 pacientes")));
        QVERIFY(t.indexOf(L("Reciente, X")) >= 0);
        QVERIFY(t.indexOf(L("Reciente, X")) < t.indexOf(L("Antiguo, X")));
        QVERIFY(!t.contains(L("Saldado")));
        QVERIFY(t.contains(L("$ 700,00")) && t.contains(L("$ 200,50")));
        QVERIFY(t.contains(L("$ 900,50")));
        QVERIFY(mensajes.textos.isEmpty());
    }
};

QTEST_MAIN(TPruebaReportesDeCuenta)
#include "tst_ReportesDeCuenta.moc"
