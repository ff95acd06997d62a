// Saves pictures of the laboratories' orders to look at, in the folder given
// (default: the current one): the "Pedidos" panel with orders of every
// state, the order's dialog, the appointment dialog warning of an order not
// in by the day, and that day's appointment report as a PDF.
#include "Conexion.h"
#include "DatosDelRegistro.h"
#include "DatosDirectorios.h"
#include "DatosPedidos.h"
#include "DatosTurnos.h"
#include "Mensajes.h"
#include "Modulo.h"
#include "OficinaDePrueba.h"
#include "Paginas.h"
#include "PanelPedidos.h"
#include "PanelTurnos.h"
#include "ReporteTurnos.h"
#include "SeccionDirectorio.h"
#include "Textos.h"
#include "UCargarPedido.h"
#include "UCargarTurnos.h"
#include "USeleccionarPaciente.h"
#include "VistaPrevia.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString destino = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    TOficinaDePrueba oficina;
    Mensajes::FijarRespondedor([](const QString&, const QString&, bool) { return true; });
    TModulo modulo;
    // The four patients go straight into the database, which is why the patients table is
    // refreshed next to see them.
    modulo.Conexion()->InsertarFilas(
        QStringLiteral("Pacientes"),
        {QStringLiteral("Control"), QStringLiteral("Apellido"), QStringLiteral("Nombre")},
        {{901, QStringLiteral("Gómez"), QStringLiteral("Ana María")},
         {902, QStringLiteral("Ruiz"), QStringLiteral("Luis")},
         {903, QStringLiteral("Fernández"), QStringLiteral("Carla")},
         {904, QStringLiteral("Paz"), QStringLiteral("Julio")}});
    modulo.Parte<TDatosDelRegistro>().tPacientes->Refresh();
    QWidget ventana;
    ventana.resize(680, 500);
    TSeccionDirectorio s(TDirectorio::Laboratorios, modulo, &ventana);
    TTable* t = modulo.Parte<TDatosDirectorios>().tLaboratorios;
    for (const char* n : {"Laboratorio Dental Sur", "Prótesis Norte"}) {
        t->Append();
        t->FieldByName(QStringLiteral("Laboratorio"))->SetAsString(QString::fromUtf8(n));
        t->Post();
    }
    // After reading both Controls the cursor goes back to the first laboratory. Which name each
    // variable holds depends on the table's order.
    t->First();
    const int sur = t->FieldByName(QStringLiteral("Control"))->AsInteger();
    t->Last();
    const int norte = t->FieldByName(QStringLiteral("Control"))->AsInteger();
    t->First();
    // Every order date below is an offset from today, so each order keeps its state whenever the
    // program runs.
    const QDate hoy = QDate::currentDate();
    TDatosPedidos& d = modulo.Parte<TDatosPedidos>();
    // Offsets are in days from today. A received offset between -99 and 0 sets a received date,
    // and 100 leaves the order not received. The last flag passes straight to Agregar.
    const auto pedido = [&](int lab, int paciente, const char* trabajo, const char* piezas,
                            const char* color, int enviado, int entrega, int recibido,
                            qint64 centavos, bool cargar = false) {
        TDatosPedidos::TPedido p;
        p.Laboratorio = lab;
        p.Paciente = paciente;
        p.Trabajo = QString::fromUtf8(trabajo);
        p.Piezas = QString::fromUtf8(piezas);
        p.Color = QString::fromUtf8(color);
        p.Enviado = hoy.addDays(enviado);
        p.Entrega = hoy.addDays(entrega);
        if (recibido <= 0 && recibido > -100) p.Recibido = hoy.addDays(recibido);
        p.Importe = TImporte::DeCentavos(centavos);
        return d.Agregar(p, cargar);
    };
    // Sent 12 days ago and due 2 days ago, with no received date: an order past its delivery.
    pedido(sur, 901, "Corona", "36", "A2", -12, -2, 100, 8500000);
    // Due in 3 days and not received: still on time, and after the booking day used below.
    pedido(sur, 902, "Puente", "44, 45, 46", "A3", -5, 3, 100, 21000000);
    // Received on day -21, one day before its due day -20, with the flag set.
    pedido(sur, 903, "Alineador", "", "", -30, -20, -21, 15000000, true);
    pedido(sur, 904, "Protesis", "superior", "B1", -40, -25, -26, 32000000, true);
    // The second laboratory's order is also past its due day without a received date, so both
    // laboratories have orders.
    pedido(norte, 902, "Corona", "11", "A1", -15, -4, 100, 9000000);

    QWidget* item = s.Items().value(1).Panel;
    item->setGeometry(RectanguloDePanel);
    item->show();
    ventana.show();
    QApplication::processEvents();
    item->grab().save(destino + QStringLiteral("/pedidos.png"));

    // The order's dialog on the late crown.
    d.MostrarLaboratorio(sur);
    // The dialog edits whichever order qPedidos is on after the laboratory is shown.
    const auto uno = d.Pedido(d.qPedidos->GetBookmark().Id);
    s.Pedidos->Dialogo()->Editar(*uno);
    s.Pedidos->Dialogo()->show();
    QApplication::processEvents();
    s.Pedidos->Dialogo()->grab().save(destino + QStringLiteral("/pedido_dialogo.png"));
    s.Pedidos->Dialogo()->hide();

    // A booking next week for the patient whose bridge is due after it.
    const QDate dia = hoy.addDays(2);
    TSeleccionarPaciente selector(modulo);
    TCargarTurno dialogo(modulo, &selector);
    TPanelTurnos panel(modulo, &dialogo);
    panel.FijarFecha(dia);
    TTable* turnos = modulo.Parte<TDatosTurnos>().tTurnos;
    turnos->First();
    // Up to twenty rows are skipped, stopping at the end, so the booking goes into the 21st slot
    // or the last row there is.
    for (int i = 0; i < 20 && !turnos->Eof(); ++i)
        turnos->Next();
    turnos->Edit();
    // Patient 902 still waits for the bridge, while 903's aligner came in, so only the first place
    // should carry the warning.
    turnos->FieldByName(QStringLiteral("Paciente1"))->SetAsString(QStringLiteral("Ruiz, Luis"));
    turnos->FieldByName(QStringLiteral("ControlPaciente1"))->SetAsInteger(902);
    turnos->FieldByName(QStringLiteral("TelefonoPaciente1"))
        ->SetAsString(QStringLiteral("4556677"));
    turnos->FieldByName(QStringLiteral("Paciente2"))
        ->SetAsString(QStringLiteral("Fernández, Carla"));
    turnos->FieldByName(QStringLiteral("ControlPaciente2"))->SetAsInteger(903);
    turnos->Post();
    dialogo.show();
    QApplication::processEvents();
    dialogo.grab().save(destino + QStringLiteral("/turno_aviso.png"));
    dialogo.hide();

    TVistaPrevia vista;
    TReporteTurnos reporte(*turnos, *modulo.tProfesional, vista);
    // The report's heading is the booking day in words. Its pending-order check asks the data for
    // the given patients whose orders are not received by that day, judged from today.
    reporte.SeleccionActiva = [dia] { return FechaEnLetras(dia); };
    reporte.PacientesConPedido = [&](const QVector<int>& p) {
        return d.PacientesConPedidoSinRecibir(p, dia, hoy);
    };
    // Laying out the report and saving it as a PDF happen in one chain, using the report's title.
    reporte.Diagramar()->GuardarComoPdf(destino + QStringLiteral("/turnos_pedidos.pdf"),
                                        reporte.Titulo);
    return 0;
}
