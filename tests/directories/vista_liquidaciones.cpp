// Saves an insurer's and a card issuer's settlement of a month as PNG
// pictures of their panels and of the payment dialog, and their printed
// settlements as PDF files, in the folder given (default: the current one).
#include "Conexion.h"
#include "DatosDelRegistro.h"
#include "DatosDirectorios.h"
#include "DatosLiquidaciones.h"
#include "Mensajes.h"
#include "Modulo.h"
#include "OficinaDePrueba.h"
#include "PanelLiquidacion.h"
#include "ReporteLiquidacion.h"
#include "SeccionDirectorio.h"
#include "UCargarLineaDeLiquidacion.h"

#include <QApplication>
#include <QDateEdit>
#include <QPrinter>

namespace {
// One fixed month serves every import, settlement, payment and panel below, so the pictures do not
// depend on the day the program runs.
const QDate Marzo(2026, 3, 1);

// The row is posted before Control is read, so the number returned is the one the table gave the
// new entry.
int Entidad(TTable* t, const char* campo, const char* nombre) {
    t->Append();
    t->FieldByName(QString::fromLatin1(campo))->SetAsString(QString::fromUtf8(nombre));
    t->Post();
    return t->FieldByName(QStringLiteral("Control"))->AsInteger();
}

// The month is set and the panel refreshed before the grab. The report is fetched only after
// Imprimir, and its printer is sent to a PDF named like the PNG before Print runs.
void Guardar(TSeccionDirectorio& s, const QString& destino, const QString& nombre) {
    QWidget* item = s.Items().value(1).Panel;
    item->setGeometry(0, 0, 900, 460);
    item->show();
    s.Liquidacion->MesLiquidacion->setDate(Marzo);
    s.Liquidacion->Refrescar();
    QApplication::processEvents();
    item->grab().save(destino + QLatin1Char('/') + nombre + QStringLiteral(".png"));
    s.Liquidacion->Imprimir();
    TReporte& r = *s.Liquidacion->Reporte();
    r.Impresora().setOutputFormat(QPrinter::PdfFormat);
    r.Impresora().setOutputFileName(destino + QLatin1Char('/') + nombre + QStringLiteral(".pdf"));
    r.Print();
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString destino = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    TOficinaDePrueba oficina;
    // Each message's text goes to the warning output and is answered yes, so nothing blocks and
    // any complaint still shows in the log.
    Mensajes::FijarRespondedor([](const QString&, const QString& texto, bool) {
        qWarning("%s", qPrintable(texto));
        return true;
    });
    TModulo modulo;
    TConexion& c = *modulo.Conexion();
    TDatosLiquidaciones& d = modulo.Parte<TDatosLiquidaciones>();
    modulo.Parte<TDatosDirectorios>(); // numbers the directories' new entries

    const int os =
        Entidad(modulo.Parte<TDatosDelRegistro>().tObrasSociales, "ObraSocial", "OSDE Binario");
    const char* apellidos[] = {"Peña", "Gómez", "Fernández", "Ibáñez", "Quiroga"};
    for (int i = 0; i < 5; ++i) {
        // Five patients get Control 100 to 104, all under the insurer just made, with the index in
        // their affiliate numbers.
        c.InsertarFilas(QStringLiteral("Pacientes"),
                        {QStringLiteral("Control"), QStringLiteral("Apellido"),
                         QStringLiteral("Nombre"), QStringLiteral("ObraSocial"),
                         QStringLiteral("NroAfiliado")},
                        {{100 + i, QString::fromUtf8(apellidos[i]), QStringLiteral("María José"),
                          os, QStringLiteral("61-%1234/0").arg(i)}});
        // Three treatments per patient fall inside the month, on day 2+i*5+k: from day 2 (i=0,
        // k=0) to day 24 (i=4, k=2). Amounts run from 1250000 up to 1250000+133332+1554=1384886.
        for (int k = 0; k < 3; ++k)
            c.Ejecutar(QStringLiteral("INSERT INTO EntradasDeOdontograma (Control, Fecha, Pieza, "
                                      "Lado, Estado, Profesional, Nota, Tratamiento, Hecho, "
                                      "Realizado, Importe, Origen) VALUES (?, '2026-02-01 "
                                      "09:00:00', ?, ?, ?, 'Dra.', '', 1, 1, ?, ?, 0)"),
                       {100 + i, 11 + i + k * 10, k == 2 ? 0 : 5, k == 2 ? 3 : 2,
                        c.ValorParaSql(QDate(2026, 3, 2 + i * 5 + k), TTipoCampo::Fecha),
                        qint64(1250000 + i * 33333 + k * 777)})
                .finish();
    }
    d.ImportarTratamientos(os, Marzo);
    const auto lineas = d.Lineas(TTitular::ObraSocial, os, Marzo);
    // This needs at least five imported lines. The fifth is copied, marked rejected with a reason,
    // and written back under its own Id.
    TDatosLiquidaciones::TLinea r = lineas[4];
    r.Estado = TEstadoDeLinea::Rechazada;
    r.Motivo = QStringLiteral("Falta orden de prestación");
    d.Modificar(lineas[4].Id, r);

    const int visa =
        Entidad(modulo.Parte<TDatosDirectorios>().tTarjetas, "Tarjeta", "Visa Crédito");
    // Twelve card charges fall on odd days, from 1 to 23. Their patients cycle through the five
    // surnames with i%5, and the amounts grow by 1000.5 from 12345.67, so i=11 gives 23351.17.
    for (int i = 0; i < 12; ++i)
        c.Ejecutar(QStringLiteral("INSERT INTO MovimientosDeCaja (Control, Fecha, Paciente, "
                                  "Detalle, Importe) VALUES (?, ?, ?, 'Cobro con tarjeta', ?)"),
                   {i + 1, c.ValorParaSql(QDate(2026, 3, 1 + i * 2), TTipoCampo::Fecha),
                    QString::fromUtf8(apellidos[i % 5]) + QStringLiteral(", María José"),
                    12345.67 + i * 1000.5})
            .finish();
    d.FijarArancel(visa, Marzo, 375);
    QVector<int> todos;
    // Every card charge of the month goes into the list, so the import takes all twelve.
    for (const auto& cobro : d.CobrosConTarjeta(Marzo))
        todos << cobro.Movimiento;
    d.ImportarCobros(visa, Marzo, todos);
    // The card's settlement is paid on a day of the next month for the whole net that Mostrar
    // reports, so its panel shows a paid settlement.
    d.Pagar(TTitular::Tarjeta, visa, Marzo, QDate(2026, 4, 10),
            d.Mostrar(TTitular::Tarjeta, visa, Marzo).Neto, QStringLiteral("Visa Crédito"),
            QString());

    QWidget ventana;
    ventana.resize(900, 460);
    TSeccionDirectorio obras(TDirectorio::ObrasSociales, modulo, &ventana);
    TSeccionDirectorio tarjetas(TDirectorio::Tarjetas, modulo, &ventana);
    ventana.show();
    Guardar(obras, destino, QStringLiteral("liquidacion_obra_social"));
    // Both item panels get the same rectangle in the same window, so the insurer's panel is hidden
    // before the card's is drawn.
    obras.Items().value(1).Panel->hide();
    Guardar(tarjetas, destino, QStringLiteral("liquidacion_tarjeta"));
    // The insurer's payment dialog is filled with its net and grabbed, but no payment is made.
    TPagarLiquidacion* pago = obras.Liquidacion->DialogoDePago();
    pago->Nuevo(QStringLiteral("OSDE Binario"), Marzo,
                d.Mostrar(TTitular::ObraSocial, os, Marzo).Neto);
    pago->show();
    QApplication::processEvents();
    pago->grab().save(destino + QStringLiteral("/pago_liquidacion.png"));
    return 0;
}
