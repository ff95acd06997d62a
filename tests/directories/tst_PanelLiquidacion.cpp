// The "Liquidaciones" item of an insurer and of a card issuer, worked
// through its own widgets: lines taken from the chart and the cash book,
// typed by hand, the commission, the payment, the printed settlement read
// back from its PDF, and a second station's changes and lock.
#include "../patients/EscenaDePacientes.h"
#include "../reports/LecturaDeReportes.h"
#include "Conexion.h"
#include "DatosDelRegistro.h"
#include "DatosDirectorios.h"
#include "DatosLiquidaciones.h"
#include "GrillaDatos.h"
#include "Literal.h"
#include "MensajesVistos.h"
#include "OficinaDePrueba.h"
#include "PanelLiquidacion.h"
#include "ReporteLiquidacion.h"
#include "SeccionDirectorio.h"
#include "UCargarLineaDeLiquidacion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSqlQuery>

namespace {
// The month every station's panel is set to, so each test's settlement is March 2026; the
// hand-typed line dialog is expected to open on it, and the payment title and the printed header
// both read "Marzo de 2026".
const QDate Marzo(2026, 3, 1);

// One station with an insurers' or card issuers' section, its
// "Liquidaciones" item shown in a window.
struct TEstacion {
    // An empty base gives a module made by its default constructor; otherwise the module is opened
    // through an alias whose archivo is the given base, which is how OtraEstacion makes two
    // stations work on one shared database.
    TEstacion(TDirectorio d, const QString& base = QString()) {
        if (base.isEmpty()) {
            modulo = std::make_unique<TModulo>();
        } else {
            TAlias a;
            a.archivo = base;
            modulo = std::make_unique<TModulo>(a);
        }
        ventana = std::make_unique<QWidget>();
        ventana->resize(900, 520);
        seccion = std::make_unique<TSeccionDirectorio>(d, *modulo, ventana.get());
        // The issuers' table and its name field are chosen together from the directory kind (cards
        // in TDatosDirectorios, insurers in TDatosDelRegistro), and Emisor relies on the pair
        // matching.
        tabla = d == TDirectorio::Tarjetas ? modulo->Parte<TDatosDirectorios>().tTarjetas
                                           : modulo->Parte<TDatosDelRegistro>().tObrasSociales;
        campo = d == TDirectorio::Tarjetas ? L("Tarjeta") : L("ObraSocial");
        panel = seccion->Liquidacion;
        // The section's item at index 1 is laid out and shown with the window, so the panel's
        // buttons and grid are on screen for the QTest mouse clicks that follow.
        QWidget* item = seccion->Items().value(1).Panel;
        item->setGeometry(0, 0, 900, 520);
        item->show();
        ventana->show();
        // Activation failure only warns, so a test still runs when the window manager does not
        // hand over focus.
        QApplication::setActiveWindow(ventana.get());
        if (!QTest::qWaitForWindowActive(ventana.get())) qWarning("window not active");
        // Set after the panel exists, so every station starts on March 2026 whatever the current
        // date is.
        panel->MesLiquidacion->setDate(Marzo);
    }
    // The section was built with the window as its parent and on the module, so it is released
    // first and the module last.
    ~TEstacion() {
        seccion.reset();
        ventana.reset();
        modulo.reset();
    }
    // Appends and posts one issuer row with the given name and returns its Control value, which
    // the insurer tests use as the owner key for patients and settlement lines.
    int Emisor(const QString& nombre) {
        tabla->Append();
        tabla->FieldByName(campo)->SetAsString(nombre);
        tabla->Post();
        return tabla->FieldByName(QStringLiteral("Control"))->AsInteger();
    }
    // Filas and Celda read the grid's model directly, so they compare the text the panel shows,
    // with its thousands dots and decimal commas.
    int Filas() const { return panel->GrillaLiquidacion->model()->rowCount(); }
    QString Celda(int fila, int columna) const {
        const auto* m = panel->GrillaLiquidacion->model();
        return m->data(m->index(fila, columna)).toString();
    }
    TConexion& Conexion() { return *modulo->Conexion(); }

    std::unique_ptr<TModulo> modulo;
    std::unique_ptr<QWidget> ventana;
    std::unique_ptr<TSeccionDirectorio> seccion;
    TPanelLiquidacion* panel = nullptr;
    TTable* tabla = nullptr;
    QString campo;
};

// Prints the report to a PDF inside dir and returns the text of each page; a failed Print returns
// an empty list, which then fails the one-page checks. With SARVENDOS_GUARDAR_PDF set the file's
// path is logged.
QStringList Imprimir(TReporte& r, QTemporaryDir& dir, const QString& nombre) {
    const QString archivo = dir.filePath(nombre);
    r.Impresora().setOutputFormat(QPrinter::PdfFormat);
    r.Impresora().setOutputFileName(archivo);
    if (!r.Print()) return {};
    if (qEnvironmentVariableIsSet("SARVENDOS_GUARDAR_PDF")) qInfo("%s", qPrintable(archivo));
    return TextoDePdf(archivo);
}

// Each missing string fails with itself and the whole page text in the message.
void Contiene(const QString& t, const QStringList& textos) {
    for (const QString& s : textos)
        QVERIFY2(t.contains(s), qPrintable(s + L(" not in:\n") + t));
}
} // namespace

class TPruebaPanelLiquidacion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An insurer's month: its patients' treatments taken from the charts, a
    // line typed and rejected, the payment with its cash movement, and the
    // printed settlement.
    void ObraSocial() {
        // The office and the message capture outlive the station, so every message shown while the
        // test runs lands in mensajes.textos.
        TOficinaDePrueba oficina;
        TMensajesVistos mensajes;
        TEstacion e(TDirectorio::ObrasSociales);
        const int os = e.Emisor(L("OSDE"));
        TConexion& c = e.Conexion();
        // One patient, Control 10, under the new insurer; the chart entry below points at this
        // Control.
        c.InsertarFilas(
            L("Pacientes"),
            {L("Control"), L("Apellido"), L("Nombre"), L("ObraSocial"), L("NroAfiliado")},
            {{10, L("Peña"), L("María"), os, L("123-45/6")}});
        // The entry's Fecha is in February but Realizado falls on 12 March, and the import below
        // still takes it into March; Importe 1500000 is shown later as 15.000,00, that is, cents.
        c.Ejecutar(L("INSERT INTO EntradasDeOdontograma (Control, Fecha, Pieza, Lado, Estado, "
                     "Profesional, Nota, Tratamiento, Hecho, Realizado, Importe, Origen) VALUES "
                     "(10, ?, 36, 5, 2, 'Dra. X', '', 1, 1, ?, 1500000, 0)"),
                   {c.ValorParaSql(QDateTime(QDate(2026, 2, 1), QTime(9, 0), Qt::UTC),
                                   TTipoCampo::FechaHora),
                    c.ValorParaSql(QDate(2026, 3, 12), TTipoCampo::Fecha)})
            .finish();
        // Before any line exists the panel already names the issuer but keeps Pagar disabled.
        e.panel->Refrescar();
        QCOMPARE(e.panel->TitularLiquidacion->text(), L("OSDE"));
        QVERIFY(!e.panel->btnPagar->isEnabled());
        // Columns 1 to 5 of the imported line are name, affiliate number, concept starting with
        // the tooth, amount and state.
        QTest::mouseClick(e.panel->btnImportar, Qt::LeftButton);
        QCOMPARE(e.Filas(), 1);
        QCOMPARE(e.Celda(0, 1), L("Peña, María"));
        QCOMPARE(e.Celda(0, 2), L("123-45/6"));
        QVERIFY(e.Celda(0, 3).startsWith(L("Pieza 36")));
        QCOMPARE(e.Celda(0, 4), L("15.000,00"));
        QCOMPARE(e.Celda(0, 5), L("Presentada"));

        // A line typed by hand and rejected, through the toolbar's Agregar.
        AlMostrarse([](QWidget* w) {
            // Estado index 1 enables Motivo, and its text becomes part of the line's state,
            // "Rechazada: Sin orden médica"; the amount is typed in the same formatted style the
            // grid shows.
            auto* d = qobject_cast<TCargarLineaDeLiquidacion*>(w);
            QVERIFY(d);
            QCOMPARE(d->Fecha->date(), Marzo);
            d->Fecha->setDate(QDate(2026, 3, 20));
            d->Nombre->setText(L("Ruiz, Juan"));
            d->Afiliado->setText(L("88"));
            d->Concepto->setText(L("Consulta"));
            d->Importe->setText(L("1.234,56"));
            d->Estado->setCurrentIndex(1);
            QVERIFY(d->Motivo->isEnabled());
            d->Motivo->setText(L("Sin orden médica"));
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Aceptar")),
                              Qt::LeftButton);
        });
        // Agregar opens the dialog handled above; an empty message list means it was accepted
        // without complaint.
        e.seccion->Accion(TSeccion::Agregar, 2);
        QVERIFY2(mensajes.textos.isEmpty(), qPrintable(mensajes.textos.join('\n')));
        QCOMPARE(e.Filas(), 2);
        QCOMPARE(e.Celda(1, 5), L("Rechazada: Sin orden médica"));
        // Totals are split by state: 15.000,00 presented from the imported line and 1.234,56
        // rejected from the typed one.
        QCOMPARE(e.panel->TotalesLiquidacion->text(),
                 L("Presentado: $ 15.000,00   Rechazado: $ 1.234,56"));
        QCOMPARE(e.panel->EstadoLiquidacion->text(), L("Pendiente de pago"));

        // The payment, offered for what is owed, into the cash book too.
        AlMostrarse([](QWidget* w) {
            // The offered amount is 15.000,00, the presented total without the rejected 1.234,56;
            // ticking RegistrarEnCaja selects "Pago de obra social" as the cash detail.
            auto* d = qobject_cast<TPagarLiquidacion*>(w);
            QVERIFY(d);
            QCOMPARE(d->Importe->text(), L("15.000,00"));
            QCOMPARE(d->Titulo->text(), L("OSDE - Marzo de 2026"));
            d->Fecha->setDate(QDate(2026, 4, 15));
            d->RegistrarEnCaja->setChecked(true);
            QCOMPARE(d->DetalleCaja->currentText(), L("Pago de obra social"));
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Aceptar")),
                              Qt::LeftButton);
        });
        QTest::mouseClick(e.panel->btnPagar, Qt::LeftButton);
        QVERIFY2(mensajes.textos.isEmpty(), qPrintable(mensajes.textos.join('\n')));
        // Paying marks the settlement and its presented line as paid, locks Pagar and Importar,
        // and leaves only the undo button enabled.
        QCOMPARE(e.panel->EstadoLiquidacion->text(), L("Pagada el 15/04/2026: $ 15.000,00"));
        QCOMPARE(e.Celda(0, 5), L("Pagada"));
        QVERIFY(!e.panel->btnPagar->isEnabled() && !e.panel->btnImportar->isEnabled());
        QVERIFY(e.panel->btnAnularPago->isEnabled());
        // One cash movement carries the insurer's name; its amount is read as a double and turned
        // back into cents, 1500000.
        QSqlQuery& q = c.Ejecutar(L("SELECT Paciente, Importe FROM MovimientosDeCaja"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), L("OSDE"));
        QCOMPARE(TImporte::DeDouble(q.value(1).toDouble()).Centavos(), 1500000);
        q.finish();
        // A paid settlement's lines are kept as they are.
        e.seccion->Accion(TSeccion::Eliminar, 2);
        QCOMPARE(mensajes.textos.size(), 2);
        QVERIFY2(mensajes.textos[1].contains(L("ya fue pagada")), qPrintable(mensajes.textos[1]));
        QCOMPARE(e.Filas(), 2);
        mensajes.Olvidar();

        // Runs the section's print action before the panel's report is printed to a PDF here.
        e.seccion->Accion(TSeccion::Imprimir, 2);
        QTemporaryDir dir;
        if (qEnvironmentVariableIsSet("SARVENDOS_GUARDAR_PDF")) dir.setAutoRemove(false);
        const QStringList paginas = Imprimir(*e.panel->Reporte(), dir, L("obra_social.pdf"));
        QCOMPARE(paginas.size(), 1);
        const QString t = paginas.first();
        Contiene(t, {L("Liquidación de obra social"), L("OSDE"), L("Marzo de 2026"),
                     L("Peña, María"), L("123-45/6"), L("Pieza 36"), L("15.000,00"),
                     L("Ruiz, Juan"), L("Rechazada: Sin orden"), L("1.234,56"),
                     L("Total presentado"), L("A cobrar"), L("Pagada el 15/04/2026: $ 15.000,00")});
        // The imported line is printed before the hand-typed one.
        QVERIFY(t.indexOf(L("Peña, María")) < t.indexOf(L("Ruiz, Juan")));
        QVERIFY(mensajes.textos.isEmpty());
    }

    // A card issuer's month: the commission, the cash book's card payments
    // chosen one by one, and the printed net.
    void Tarjeta() {
        TOficinaDePrueba oficina;
        TMensajesVistos mensajes;
        TEstacion e(TDirectorio::Tarjetas);
        e.Emisor(L("Visa"));
        TConexion& c = e.Conexion();
        // Each call inserts one "Cobro con tarjeta" cash movement with the given Control, date,
        // payer name and amount.
        const auto mov = [&c](int n, const QDate& d, double importe, const QString& nombre) {
            c.Ejecutar(L("INSERT INTO MovimientosDeCaja (Control, Fecha, Paciente, Detalle, "
                         "Importe) VALUES (?, ?, ?, 'Cobro con tarjeta', ?)"),
                       {n, c.ValorParaSql(d, TTipoCampo::Fecha), nombre, importe})
                .finish();
        };
        // Three March card payments: 10000, 333,33 and 2500,50; the second is unchecked in the
        // chooser below.
        mov(1, QDate(2026, 3, 3), 10000, L("Peña, María"));
        mov(2, QDate(2026, 3, 4), 333.33, L("Otra tarjeta"));
        mov(3, QDate(2026, 3, 5), 2500.5, L("Sosa, Eva"));
        e.panel->Refrescar();
        // The 3,5 % commission is applied with btnArancel before the import, and each imported
        // line carries its own commission.
        e.panel->Arancel->setValue(3.5);
        QTest::mouseClick(e.panel->btnArancel, Qt::LeftButton);
        // The chooser lists all three payments; unchecking item 1 drops 333,33, leaving two lines.
        AlMostrarse([](QWidget* w) {
            auto* d = qobject_cast<TElegirCobros*>(w);
            QVERIFY(d);
            QCOMPARE(d->ListaDeCobros->count(), 3);
            d->ListaDeCobros->item(1)->setCheckState(Qt::Unchecked);
            d->accept();
        });
        QTest::mouseClick(e.panel->btnImportar, Qt::LeftButton);
        QVERIFY2(mensajes.textos.isEmpty(), qPrintable(mensajes.textos.join('\n')));
        QCOMPARE(e.Filas(), 2);
        // 350,00 and 87,52 (87,5175 rounded): 437,52 on 12.500,50.
        QCOMPARE(e.Celda(0, 4), L("350,00"));
        QCOMPARE(e.Celda(1, 4), L("87,52"));
        // Column 5 holds the line's net: 2500,50 - 87,52 = 2.412,98.
        QCOMPARE(e.Celda(1, 5), L("2.412,98"));
        // 10000 + 2500,50 = 12.500,50 in payments; 12.500,50 - 437,52 = 12.062,98 net.
        QCOMPARE(e.panel->TotalesLiquidacion->text(),
                 L("Cobros: $ 12.500,50   Comisión: $ 437,52   Neto: $ 12.062,98"));
        e.seccion->Accion(TSeccion::Imprimir, 2);
        QTemporaryDir dir;
        if (qEnvironmentVariableIsSet("SARVENDOS_GUARDAR_PDF")) dir.setAutoRemove(false);
        const QStringList paginas = Imprimir(*e.panel->Reporte(), dir, L("tarjeta.pdf"));
        QCOMPARE(paginas.size(), 1);
        Contiene(paginas.first(),
                 {L("Liquidación de tarjeta de crédito"), L("Visa"), L("Marzo de 2026"),
                  L("Total de cobros"), L("12.500,50"), L("Comisión (3,50 %)"), L("437,52"),
                  L("12.062,98"), L("Pendiente de pago")});
        // The unchecked payment's payer must not reach the printed settlement.
        QVERIFY(!paginas.first().contains(L("Otra tarjeta")));
    }

    // A second station: its list follows this one's lines through the
    // change notices, and a line it holds is refused here with the in-use
    // message.
    void OtraEstacion() {
        TOficinaDePrueba oficina;
        TMensajesVistos mensajes;
        // Both stations open oficina.Base(), so they share one database; the issuer is created
        // here.
        TEstacion aqui(TDirectorio::ObrasSociales, oficina.Base());
        const int os = aqui.Emisor(L("IOMA"));
        TEstacion alla(TDirectorio::ObrasSociales, oficina.Base());
        // The second station's table was opened before nothing changed locally, so it is refreshed
        // and moved to its first row to see IOMA.
        alla.tabla->Refresh();
        alla.tabla->First();
        alla.panel->Refrescar();
        QCOMPARE(alla.panel->TitularLiquidacion->text(), L("IOMA"));
        TDatosLiquidaciones::TLinea l;
        l.Fecha = QDate(2026, 3, 9);
        l.Nombre = L("Gómez, Luis");
        l.Concepto = L("Consulta");
        l.Importe = TImporte::DeCentavos(450000);
        // The line is added through TDatosLiquidaciones rather than the dialog; 450000 cents is
        // 4.500,00, and the returned id is what the lock calls use.
        const qint64 id =
            aqui.modulo->Parte<TDatosLiquidaciones>().Agregar(TTitular::ObraSocial, os, Marzo, l);
        aqui.panel->Refrescar();
        // QTRY polls for up to 3000 ms while the second station's list catches up through the
        // change notices.
        QTRY_COMPARE_WITH_TIMEOUT(alla.Filas(), 1, 3000);
        QCOMPARE(alla.Celda(0, 1), L("Gómez, Luis"));
        QTRY_COMPARE_WITH_TIMEOUT(alla.panel->TotalesLiquidacion->text(),
                                  L("Presentado: $ 4.500,00   Rechazado: $ 0,00"), 3000);
        // While the second station holds the line, Modificar here yields exactly one in-use
        // message; Soltar then releases it.
        alla.modulo->Parte<TDatosLiquidaciones>().Tomar(id);
        aqui.seccion->Accion(TSeccion::Modificar, 2);
        QCOMPARE(
            mensajes.textos,
            QStringList{L("El registro de la liquidación esta siendo usado por otro usuario")});
        alla.modulo->Parte<TDatosLiquidaciones>().Soltar(id);
    }
};

// QTEST_MAIN creates the application object the widgets and dialogs need and runs the three slots
// in order.
QTEST_MAIN(TPruebaPanelLiquidacion)
#include "tst_PanelLiquidacion.moc"
