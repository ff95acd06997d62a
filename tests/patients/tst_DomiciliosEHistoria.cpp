// Addresses and communications of a patient with their defaults, and the
// clinical history with its dialog, messages and locks.
#include "ArribaAbajo.h"
#include "DatosDelRegistro.h"
#include "DatosDomicilios.h"
#include "DatosPacientes.h"
#include "EscenaDePacientes.h"
#include "MensajesVistos.h"
#include "NumeroDeControl.h"
#include "OficinaDePrueba.h"
#include "UCargarComunicacion.h"
#include "UCargarDireccion.h"
#include "UCargarTurnos.h"
#include "UNuevaHC.h"
#include "USeleccionarPaciente.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QToolTip>

namespace {
// Turns a UTF-8 literal into a QString. Several expected texts carry accented letters such as
// "comunicación" or "¿Esta", and they must decode as UTF-8 to compare equal with what the program
// shows.
QString L(const char* s) {
    return QString::fromUtf8(s);
}
// These are the exact texts the program shows when a first address or communication becomes the
// patient's default. Tests compare the captured messages against them whole, so one changed letter
// fails every test that uses them.
const QString DomicilioPredeterminado = L("El domicilio ha sido incorporado como predeterminado");
const QString ComunicacionPredeterminada =
    L("La comunicación ha sido incorporada como predeterminada");

// Fills the address dialog when it shows and presses OK.
void CargarDireccion(const QStringList& campos) { // Calle, Nro, Piso, Dpto, CP, Localidad
    // The handler is registered before the action that opens the dialog, so each test calls this
    // helper right before pmdAgregarClick. Accepting from inside the handler is what stores the
    // address.
    AlMostrarse([campos](QWidget* w) {
        auto* d = qobject_cast<TCargarDireccion*>(w);
        QVERIFY(d);
        // An editable QComboBox hands its focus to its own line edit, so either widget counts as
        // the type box having the focus.
        QVERIFY(d->focusWidget() == d->eTipo || d->focusWidget() == d->eTipo->lineEdit());
        d->eTipo->setEditText(QStringLiteral("Particular"));
        // campos.value(i) gives an empty string past the end of the list. A short list such as
        // {"Mitre", "1"} therefore leaves Piso, Dpto, CP and Localidad blank.
        QLineEdit* cajas[] = {d->eCalle, d->eNro, d->ePiso, d->eDpto, d->eCP, d->eLocalidad};
        for (int i = 0; i < 6; ++i)
            cajas[i]->setText(campos.value(i));
        d->accept();
    });
}

// Works like CargarDireccion for the communication dialog. The type is always "Teléfono" and only
// the detail varies.
void CargarComunicacion(const QString& detalle) {
    AlMostrarse([detalle](QWidget* w) {
        auto* d = qobject_cast<TCargarComunicacion*>(w);
        QVERIFY(d);
        d->eTipo->setEditText(QStringLiteral("Teléfono"));
        d->eDetalle->setText(detalle);
        d->accept();
    });
}
} // namespace

// Each slot builds its own TOficinaDePrueba, TMensajesVistos and TEstacionPacientes as locals, so
// nothing carries from one test to the next.
class TPruebaDomiciliosEHistoria : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void TextoDeDireccion_data();
    void TextoDeDireccion();
    void DireccionNuevaEnLaLocalidadDelConsultorio();
    void PrimerDomicilioPredeterminado();
    void PredeterminadoDeUnPacienteEnEdicion();
    void ComunicacionPredeterminadaDaElTelefono();
    void NumerosAgotados_data();
    void NumerosAgotados();
    void MenusYCtrlSupr();
    void AyudaDelBotonDerecho();
    void Divisor();
    void HistoriaSinEntradas();
    void FechaYHoraEnteras();
    void EntradaDeLas0905();
    void FlechasDaLaVuelta();
    void EliminarEntrada();
    void EntradaEnUsoEnOtraEstacion();
};

// Each row pairs the six dialog fields (Calle, Nro, Piso, Dpto, CP, Localidad) with the text the
// grid is expected to show in column 1.
void TPruebaDomiciliosEHistoria::TextoDeDireccion_data() {
    QTest::addColumn<QStringList>("campos");
    QTest::addColumn<QString>("texto");
    // With no street the text starts with the number's own prefix. That leaves the leading space:
    // " nro. 12".
    QTest::newRow("solo numero") << QStringList{{}, L("12")} << L(" nro. 12");
    QTest::newRow("solo localidad")
        << QStringList{{}, {}, {}, {}, {}, L("Tandil")} << L(", Tandil");
    // The long row adds up to 30 + 6 + 10 + 6 + 10 + 8 + 10 + 2 + 10 + 2 + 30 = 124 characters.
    // The grid text is expected cut at 100, which keeps only 6 letters of the locality.
    const QString calle = QString(30, QLatin1Char('c'));
    const QString localidad = QString(30, QLatin1Char('l'));
    const QString largo = calle + L(" nro. ") + QString(10, QLatin1Char('1')) + L(" Piso ") +
                          QString(10, QLatin1Char('2')) + L("º Dpto. ") +
                          QString(10, QLatin1Char('3')) + L(", ") + QString(10, QLatin1Char('4')) +
                          L(", ") + localidad;
    QTest::newRow("mas de 100") << QStringList{calle,
                                               QString(10, QLatin1Char('1')),
                                               QString(10, QLatin1Char('2')),
                                               QString(10, QLatin1Char('3')),
                                               QString(10, QLatin1Char('4')),
                                               localidad}
                                << largo.left(100);
}

// Adds one address through the dialog and reads the grid model. Column 0 holds the type and column
// 1 holds the composed address text.
void TPruebaDomiciliosEHistoria::TextoDeDireccion() {
    QFETCH(QStringList, campos);
    QFETCH(QString, texto);
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    e.Paciente(L("Alba"), L("Ana"));
    CargarDireccion(campos);
    e.domicilios->pmdAgregarClick();
    const TModeloGrilla* m = e.domicilios->GrillaDirecciones->Modelo();
    QCOMPARE(m->rowCount(), 1);
    QCOMPARE(m->Texto(m->Registro(0), 1), texto);
    QCOMPARE(m->Texto(m->Registro(0), 0), QStringLiteral("Particular"));
}

// A new address starts with CP, locality, province and country copied from the professional's
// record. Type and street start empty, even though the professional has "Sarmiento" 100.
void TPruebaDomiciliosEHistoria::DireccionNuevaEnLaLocalidadDelConsultorio() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    e.Paciente(L("Alba"), L("Ana"));
    e.modulo->tProfesional->AppendRecord({L("Dra. Paz"),
                                          L("Sarmiento"),
                                          L("100"),
                                          {},
                                          {},
                                          L("7000"),
                                          L("Tandil"),
                                          L("Buenos Aires"),
                                          L("Argentina")});
    QStringList visto;
    // The handler only records what the dialog shows and then rejects it. The check after the
    // click can then see both the prefill and that nothing was stored.
    AlMostrarse([&visto](QWidget* w) {
        auto* d = qobject_cast<TCargarDireccion*>(w);
        QVERIFY(d);
        visto = {d->eTipo->currentText(), d->eCalle->text(),     d->eCP->text(),
                 d->eLocalidad->text(),   d->eProvincia->text(), d->ePais->text()};
        d->reject();
    });
    e.domicilios->pmdAgregarClick();
    QCOMPARE(visto,
             (QStringList{{}, {}, L("7000"), L("Tandil"), L("Buenos Aires"), L("Argentina")}));
    // Cancel stores nothing.
    QCOMPARE(e.modulo->Parte<TDatosDomicilios>().tDirecciones->RecordCount(), 0);
}

// The first address becomes the patient's default, with a message. A second one does not, until it
// is marked by hand. After that the test covers modifying and deleting through the same menu.
void TPruebaDomiciliosEHistoria::PrimerDomicilioPredeterminado() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    const int ana = e.Paciente(L("Alba"), L("Ana"));
    CargarDireccion({L("Mitre"), L("1")});
    e.domicilios->pmdAgregarClick();
    QCOMPARE(mensajes.textos, QStringList{DomicilioPredeterminado});
    const int primero = e.modulo->Parte<TDatosDomicilios>()
                            .tDirecciones->FieldByName(QStringLiteral("ControlDirecciones"))
                            ->AsInteger();
    // The address's control number must be positive before it is compared with the patient's
    // Direccion column.
    QVERIFY(primero > 0);
    QCOMPARE(e.Valor(L("SELECT Direccion FROM Pacientes WHERE Control = ?"), {ana}).toInt(),
             primero);
    // Olvidar clears the captured messages, so the empty check after the second add sees only
    // messages raised from here on.
    mensajes.Olvidar();
    CargarDireccion({L("Belgrano"), L("2")});
    e.domicilios->pmdAgregarClick();
    QVERIFY(mensajes.textos.isEmpty());
    QCOMPARE(e.modulo->Parte<TDatosDomicilios>().tDirecciones->RecordCount(), 2);
    QCOMPARE(e.Valor(L("SELECT Direccion FROM Pacientes WHERE Control = ?"), {ana}).toInt(),
             primero);
    // Marking the second by hand; the patient row is left as it was found.
    e.modulo->Parte<TDatosDomicilios>().tDirecciones->Last();
    const int segundo = e.modulo->Parte<TDatosDomicilios>()
                            .tDirecciones->FieldByName(QStringLiteral("ControlDirecciones"))
                            ->AsInteger();
    e.domicilios->pmdPredeterminadoClick();
    QCOMPARE(mensajes.textos, QStringList{DomicilioPredeterminado});
    QCOMPARE(e.Valor(L("SELECT Direccion FROM Pacientes WHERE Control = ?"), {ana}).toInt(),
             segundo);
    // The mark is written without leaving the patient table in edit. Navigation is still possible
    // afterwards.
    QCOMPARE(e.modulo->Parte<TDatosDelRegistro>().tPacientes->State(), TEstado::Navegacion);
    // Modify through the dialog, then delete with its question.
    AlMostrarse([](QWidget* w) {
        auto* d = qobject_cast<TCargarDireccion*>(w);
        QCOMPARE(d->eCalle->text(), L("Mitre"));
        d->eCalle->setText(L("San Martín"));
        d->accept();
    });
    // The handler above checks for "Mitre", so the cursor goes back to the first address before
    // modifying.
    e.modulo->Parte<TDatosDomicilios>().tDirecciones->First();
    e.domicilios->pmdModificarClick();
    QCOMPARE(e.modulo->Parte<TDatosDomicilios>()
                 .tDirecciones->FieldByName(QStringLiteral("Calle"))
                 ->AsString(),
             L("San Martín"));
    mensajes.Olvidar();
    // The delete asks its own question. The count of 1 afterwards shows the confirmation went
    // through.
    e.domicilios->pmdEliminarClick();
    QCOMPARE(mensajes.textos,
             QStringList{L("¿Esta seguro que desea eliminar el domicilio del paciente?")});
    QCOMPARE(e.modulo->Parte<TDatosDomicilios>().tDirecciones->RecordCount(), 1);
}

// The patient is new and still being edited when its first communication is added. The mark must
// save the typed surname along with it and leave the record open in edit on the same Control.
void TPruebaDomiciliosEHistoria::PredeterminadoDeUnPacienteEnEdicion() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    e.MostrarPanel(e.datos);
    // Accion(Agregar, 1) starts a new patient record, and its Control is read at once so it can be
    // found in the database later.
    e.seccion->Accion(TSeccion::Agregar, 1);
    const int control = e.Actual("Control").toInt();
    QTest::keyClicks(e.datos->dbApellido, QStringLiteral("Nuevo"));
    e.Salir();
    CargarComunicacion(QStringLiteral("4444-5555"));
    e.domicilios->pmcAgregarClick();
    QCOMPARE(mensajes.textos, QStringList{ComunicacionPredeterminada});
    // The typed surname was saved with the mark, and the patient is still in edit.
    QCOMPARE(e.Valor(L("SELECT Apellido FROM Pacientes WHERE Control = ?"), {control}).toString(),
             QStringLiteral("Nuevo"));
    // Telefono stores the control number of the default communication, so a positive value means
    // the mark was written.
    QVERIFY(e.Valor(L("SELECT Telefono FROM Pacientes WHERE Control = ?"), {control}).toInt() > 0);
    QCOMPARE(e.modulo->Parte<TDatosDelRegistro>().tPacientes->State(), TEstado::Edicion);
    QCOMPARE(e.Actual("Control").toInt(), control);
}

// TCargarTurno::TelefonoPredeterminado reads the detail of the communication the patient has
// marked. Only the first one added is marked automatically, and the second must be marked by hand.
void TPruebaDomiciliosEHistoria::ComunicacionPredeterminadaDaElTelefono() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    TSeleccionarPaciente selector(*e.modulo);
    TCargarTurno turno(*e.modulo, &selector);
    e.Paciente(L("Alba"), L("Ana"));
    CargarComunicacion(QStringLiteral("4444-5555"));
    e.domicilios->pmcAgregarClick();
    CargarComunicacion(QStringLiteral("15-6666-7777"));
    e.domicilios->pmcAgregarClick();
    QCOMPARE(turno.TelefonoPredeterminado(), QStringLiteral("4444-5555"));
    e.modulo->Parte<TDatosDomicilios>().tComunicar->Last();
    e.domicilios->pmcPredeterminadoClick();
    QCOMPARE(turno.TelefonoPredeterminado(), QStringLiteral("15-6666-7777"));
    // Deleting the default leaves the mark pointing at nothing.
    const int marca = e.Actual("Telefono").toInt();
    mensajes.Olvidar();
    e.domicilios->pmcEliminarClick();
    QCOMPARE(mensajes.textos,
             QStringList{L("¿Esta seguro que desea eliminar la comunicación del paciente?")});
    QCOMPARE(e.Actual("Telefono").toInt(), marca);
    QCOMPARE(turno.TelefonoPredeterminado(), QString());
}

// The address or communication counter at its end: the operator is told
// "Game Over", nothing is added and the counter stays where it was.
void TPruebaDomiciliosEHistoria::NumerosAgotados_data() {
    // Each row names the column of the Control table that numbers the records, and the table those
    // records go into.
    QTest::addColumn<QString>("contador");
    QTest::addColumn<QString>("tabla");
    QTest::newRow("domicilio") << "ControlDirecciones"
                               << "Direcciones";
    QTest::newRow("comunicación") << "ControlComunicar"
                                  << "Comunicar";
}

void TPruebaDomiciliosEHistoria::NumerosAgotados() {
    QFETCH(QString, contador);
    QFETCH(QString, tabla);
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    e.Paciente(L("Alba"), L("Ana"));
    // The counter is put one below LimiteDeControl, so the number the add would take is the last
    // one allowed.
    e.modulo->Conexion()->Ejecutar(QStringLiteral("UPDATE Control SET %1 = ?").arg(contador),
                                   {LimiteDeControl - 1});
    if (tabla == QLatin1String("Direcciones")) {
        CargarDireccion({L("Mitre"), L("1")});
        e.domicilios->pmdAgregarClick();
    } else {
        CargarComunicacion(QStringLiteral("4444-5555"));
        e.domicilios->pmcAgregarClick();
    }
    QVERIFY(!mensajes.textos.isEmpty());
    QCOMPARE(mensajes.textos.first(), QStringLiteral("Game Over"));
    // The title of the "Game Over" message differs from the usual Mensajes::Titulo.
    QVERIFY(mensajes.titulos.first() != Mensajes::Titulo);
    // The target table must stay empty and the counter must stay at LimiteDeControl - 1. A failed
    // add takes no number.
    QCOMPARE(e.Contar(tabla, QStringLiteral("1 = 1"), {}), 0);
    QCOMPARE(e.Valor(QStringLiteral("SELECT %1 FROM Control").arg(contador), {}).toInt(),
             LimiteDeControl - 1);
}

// Checks which popup entries are enabled with empty lists and after one communication, and that
// Ctrl+Delete uses the grid's generic question rather than the menu's.
void TPruebaDomiciliosEHistoria::MenusYCtrlSupr() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    e.Paciente(L("Alba"), L("Ana"));
    TPestanaDomicilios* d = e.domicilios;
    // The lambda collects the enabled state of each non-separator action in menu order. With empty
    // lists that gives {true, false, false, false}, where only the first entry can be used.
    const auto habilitados = [](QMenu* m) {
        QList<bool> r;
        for (QAction* a : m->actions())
            if (!a->isSeparator()) r << a->isEnabled();
        return r;
    };
    // The popup handlers are called directly because they set the entries' enabled state. Reading
    // the menus before calling them would test stale flags.
    d->pmDireccionesPopup();
    d->pmComunicarPopup();
    QCOMPARE(habilitados(d->pmDirecciones), (QList<bool>{true, false, false, false}));
    QCOMPARE(habilitados(d->pmComunicar), (QList<bool>{true, false, false, false}));
    CargarComunicacion(QStringLiteral("1"));
    d->pmcAgregarClick();
    d->pmComunicarPopup();
    QCOMPARE(habilitados(d->pmComunicar), (QList<bool>{true, true, true, true}));
    QCOMPARE(d->GrillaComunicaciones->toolTip(),
             L("Cliquee con el boton derecho para \ndesplegar el menu de opciones de la lista"));
    // Ctrl+Delete asks the list's own question and then deletes.
    mensajes.Olvidar();
    // Answering no leaves the record, so the count stays at 1. The second press, answered yes,
    // deletes it.
    mensajes.respuesta = false;
    QTest::keyClick(d->GrillaComunicaciones, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(mensajes.textos, QStringList{L("Delete record?")});
    QCOMPARE(e.modulo->Parte<TDatosDomicilios>().tComunicar->RecordCount(), 1);
    mensajes.respuesta = true;
    QTest::keyClick(d->GrillaComunicaciones, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(e.modulo->Parte<TDatosDomicilios>().tComunicar->RecordCount(), 0);
}

// Resting the mouse on a row of either list shows how to reach its menu,
// not the row's own text.
void TPruebaDomiciliosEHistoria::AyudaDelBotonDerecho() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    e.Paciente(L("Alba"), L("Ana"));
    CargarDireccion({L("Mitre"), L("12")});
    e.domicilios->pmdAgregarClick();
    CargarComunicacion(L("4567-8901"));
    e.domicilios->pmcAgregarClick();
    e.MostrarPanel(e.datos);
    e.datos->PaginasPacientes->setCurrentWidget(e.datos->PaginaDomicilios);
    const QString ayuda =
        L("Cliquee con el boton derecho para \ndesplegar el menu de opciones de la lista");
    // For each grid a ToolTip help event is sent to the viewport at the centre of cell (0, 1), as
    // resting the mouse there would. QTRY polls because the tooltip may show only after the event
    // returns.
    for (TGrillaDatos* g : {e.domicilios->GrillaDirecciones, e.domicilios->GrillaComunicaciones}) {
        QVERIFY(g->isVisible());
        QCOMPARE(g->Modelo()->rowCount(), 1);
        const QPoint celda = g->visualRect(g->Modelo()->index(0, 1)).center();
        QHelpEvent pedido(QEvent::ToolTip, celda, g->viewport()->mapToGlobal(celda));
        QApplication::sendEvent(g->viewport(), &pedido);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), ayuda);
        // The tooltip is hidden and the test waits until it is gone, so the next grid's check
        // cannot pass on the previous grid's tooltip.
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
    }
}

// spPacientesCanResize accepts heights from 100 to 280 inclusive, and 99 and 281 are refused.
// Dragging the splitter beyond either end clamps the address panel: asking 400 gives 280, and
// asking 20 gives 100.
void TPruebaDomiciliosEHistoria::Divisor() {
    TOficinaDePrueba oficina;
    TEstacionPacientes e;
    for (const auto& [alto, acepta] :
         {std::pair{99, false}, {100, true}, {280, true}, {281, false}})
        QCOMPARE(TPestanaDomicilios::spPacientesCanResize(alto), acepta);
    e.MostrarPanel(e.datos);
    e.datos->PaginasPacientes->setCurrentWidget(e.datos->PaginaDomicilios);
    QSplitter* s = e.domicilios->spPacientes;
    QCOMPARE(e.domicilios->PanelDirecciones->height(), 100);
    s->setSizes({400, 10});
    QCOMPARE(e.domicilios->PanelDirecciones->height(), 280);
    s->setSizes({20, 400});
    QCOMPARE(e.domicilios->PanelDirecciones->height(), 100);
}

// With no clinical history entries, Modificar and Eliminar on panel 2 each show their own plural
// message. Clicking into the text box shows the singular one instead.
void TPruebaDomiciliosEHistoria::HistoriaSinEntradas() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    e.Paciente(L("Alba"), L("Ana"));
    e.MostrarPanel(e.historia);
    e.seccion->Accion(TSeccion::Modificar, 2);
    e.seccion->Accion(TSeccion::Eliminar, 2);
    QCOMPARE(mensajes.textos,
             (QStringList{L("No existen registros de Historias Clinicas para modificar"),
                          L("No existen registros de Historias Clinicas para eliminar")}));
    // "Modificar" with no entry shows only its own message; entering the
    // box by a click shows the box's.
    mensajes.Olvidar();
    // Focus from a mouse click is bounced back to the grid and Saltear is set. The history table
    // stays in Navegacion and no row is created.
    e.historia->dbHCtexto->setFocus(Qt::MouseFocusReason);
    QCOMPARE(mensajes.textos,
             QStringList{L("No existe registro de Historia Clinica para modificar")});
    QVERIFY(e.historia->GrillaHC->hasFocus());
    QVERIFY(e.historia->Saltear);
    QCOMPARE(e.modulo->Parte<TDatosPacientes>().tHC->State(), TEstado::Navegacion);
    QCOMPARE(e.Contar(QStringLiteral("HistoriasClinicas"), QStringLiteral("1=1"), {}), 0);
}

// Every entry's date and time shows whole in the list, in whatever font the
// system gives, with the scroll bar of a long history: the hour is what
// tells apart two entries of one day.
void TPruebaDomiciliosEHistoria::FechaYHoraEnteras() {
    // Inserts 24 entries, 12 months × days 8 and 28, all at 23:58. That is enough to bring up the
    // vertical scroll bar, and 23:58 is among the widest hour texts.
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    const int c = e.Paciente(L("Alba"), L("Ana"));
    for (int m = 1; m <= 12; ++m)
        for (int d : {8, 28})
            e.modulo->Conexion()->Ejecutar(
                QStringLiteral("INSERT INTO HistoriasClinicas (Control, Fecha, Texto) VALUES (?, "
                               "?, '')"),
                {c, QDateTime(QDate(2026, m, d), QTime(23, 58)).toString(Qt::ISODate)});
    // Refresh is needed because the rows were inserted by direct SQL and the table would not see
    // them otherwise.
    e.modulo->Parte<TDatosPacientes>().tHC->Refresh();
    e.MostrarPanel(e.historia);
    TGrillaDatos* g = e.historia->GrillaHC;
    QVERIFY(g->verticalScrollBar()->isVisible());
    QVERIFY(g->columnWidth(0) <= g->viewport()->width());
    // The margin is the style's horizontal focus frame margin plus one, once for each side of the
    // cell text.
    const int margen = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
    for (int fila = 0; fila < g->model()->rowCount(); ++fila) {
        const QString texto = g->model()->index(fila, 0).data().toString();
        QVERIFY2(g->fontMetrics().horizontalAdvance(texto) + margen <= g->columnWidth(0),
                 qPrintable(texto));
    }
    // The text box must fit inside the panel and must not overlap the grid, even with the widened
    // date column.
    QVERIFY(e.historia->dbHCtexto->geometry().right() < e.historia->width());
    QVERIFY(!e.historia->dbHCtexto->geometry().intersects(g->geometry()));
}

// The new entry takes the hour and minute of Ahora with the seconds dropped. At 09:05:42 the
// dialog shows 09 and 05, and the row is stored at 09:05:00.
void TPruebaDomiciliosEHistoria::EntradaDeLas0905() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    const int ana = e.Paciente(L("Alba"), L("Ana"));
    // The entries at 08:00 and 10:00 make the new one sort between them, so it lands at row 1 of
    // 3.
    e.modulo->Conexion()->Ejecutar(
        L("INSERT INTO HistoriasClinicas (Control, Fecha, Texto) VALUES (?, ?, 'antes'), "
          "(?, ?, 'despues')"),
        {ana, L("2024-05-10 08:00:00"), ana, L("2024-05-10 10:00:00")});
    e.modulo->Parte<TDatosPacientes>().tHC->Refresh();
    e.MostrarPanel(e.historia);
    // Ahora is the dialog's clock, replaced here so that the time shown is fixed.
    e.seccion->NuevaHC->Ahora = [] { return QDateTime(QDate(2024, 5, 10), QTime(9, 5, 42)); };
    AlMostrarse([](QWidget* w) {
        auto* d = qobject_cast<TNuevaHC*>(w);
        QVERIFY(d);
        QCOMPARE(d->pHora->text(), QStringLiteral("09"));
        QCOMPARE(d->pMinutos->text(), QStringLiteral("05"));
        QCOMPARE(d->FechaHC->selectedDate(), QDate(2024, 5, 10));
        QVERIFY(d->FechaHC->isAncestorOf(d->focusWidget()) || d->focusWidget() == d->FechaHC);
        d->accept();
    });
    e.seccion->Accion(TSeccion::Agregar, 2);
    // The new entry is selected and open for typing at once, holding its
    // lock even before the window is active again.
    QCOMPARE(e.modulo->Parte<TDatosPacientes>().tHC->State(), TEstado::Edicion);
    e.MostrarPanel(e.historia);
    QVERIFY(e.historia->dbHCtexto->hasFocus());
    QTest::keyClicks(e.historia->dbHCtexto, QStringLiteral("Caries 16"));
    // Moving the focus back to the grid ends the edit and stores the typed text.
    e.historia->GrillaHC->setFocus(Qt::MouseFocusReason);
    QCOMPARE(e.modulo->Parte<TDatosPacientes>().tHC->State(), TEstado::Navegacion);
    QCOMPARE(e.Valor(L("SELECT Texto FROM HistoriasClinicas WHERE Control = ? AND Fecha = ?"),
                     {ana, L("2024-05-10 09:05:00")})
                 .toString(),
             QStringLiteral("Caries 16"));
    const TModeloGrilla* m = e.historia->GrillaHC->Modelo();
    QCOMPARE(m->rowCount(), 3);
    QCOMPARE(m->FilaActual(), 1);
    QVERIFY(m->Texto(m->Registro(1), 0).startsWith(QStringLiteral("10 de ")));
    QVERIFY(m->Texto(m->Registro(1), 0).endsWith(QStringLiteral(" del 2024, 09:05")));
    // Two entries of the same minute are allowed.
    AlMostrarse([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    e.seccion->Accion(TSeccion::Agregar, 2);
    e.historia->GrillaHC->setFocus(Qt::MouseFocusReason);
    QCOMPARE(e.modulo->Parte<TDatosPacientes>().tHC->RecordCount(), 4);
    QVERIFY(mensajes.textos.isEmpty());
}

// The arrows wrap around. At 23 the hour goes up to 00, the minutes at 00 go down to 59, and the
// hour at 00 goes down to 23. Momento then gives the date with 23:59 and zero seconds.
void TPruebaDomiciliosEHistoria::FlechasDaLaVuelta() {
    TNuevaHC d;
    d.Ahora = [] { return QDateTime(QDate(2024, 5, 10), QTime(23, 0)); };
    d.FormShow();
    QCOMPARE(d.pMinutos->text(), QStringLiteral("00"));
    d.Hora->Arriba->click();
    QCOMPARE(d.pHora->text(), QStringLiteral("00"));
    d.Minutos->Abajo->click();
    QCOMPARE(d.pMinutos->text(), QStringLiteral("59"));
    d.Hora->Abajo->click();
    QCOMPARE(d.pHora->text(), QStringLiteral("23"));
    QCOMPARE(d.Momento(), QDateTime(QDate(2024, 5, 10), QTime(23, 59, 0)));
}

void TPruebaDomiciliosEHistoria::EliminarEntrada() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    const int ana = e.Paciente(L("Alba"), L("Ana"));
    e.modulo->Conexion()->Ejecutar(
        L("INSERT INTO HistoriasClinicas (Control, Fecha, Texto) VALUES (?, ?, 'x')"),
        {ana, L("2024-05-10 08:00:00")});
    e.modulo->Parte<TDatosPacientes>().tHC->Refresh();
    // With the answer set to no, the question is shown and the entry stays. With yes, it is gone
    // from both the table and the database.
    mensajes.respuesta = false;
    e.seccion->Accion(TSeccion::Eliminar, 2);
    QCOMPARE(mensajes.textos,
             QStringList{L("¿Esta seguro que desea eliminar el registro de Historia Clinica?")});
    QCOMPARE(e.modulo->Parte<TDatosPacientes>().tHC->RecordCount(), 1);
    mensajes.respuesta = true;
    e.seccion->Accion(TSeccion::Eliminar, 2);
    QCOMPARE(e.modulo->Parte<TDatosPacientes>().tHC->RecordCount(), 0);
    QCOMPARE(e.Contar(QStringLiteral("HistoriasClinicas"), QStringLiteral("1=1"), {}), 0);
}

// A second station on the same database opens the entry for editing by focusing its text, which
// holds the lock. The first station then gets the in-use message, Saltear is set, and it keeps
// showing the stored text.
void TPruebaDomiciliosEHistoria::EntradaEnUsoEnOtraEstacion() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    const int ana = e.Paciente(L("Alba"), L("Ana"));
    e.modulo->Conexion()->Ejecutar(
        L("INSERT INTO HistoriasClinicas (Control, Fecha, Texto) VALUES (?, ?, 'original')"),
        {ana, L("2024-05-10 08:00:00")});
    e.modulo->Parte<TDatosPacientes>().tHC->Refresh();
    // The other station writes in the entry and keeps the focus there.
    TEstacionPacientes otra(oficina.Base());
    otra.IrA(ana);
    otra.MostrarPanel(otra.historia);
    otra.historia->dbHCtexto->setFocus(Qt::MouseFocusReason);
    QCOMPARE(otra.modulo->Parte<TDatosPacientes>().tHC->State(), TEstado::Edicion);
    e.MostrarPanel(e.historia);
    e.historia->dbHCtexto->setFocus(Qt::MouseFocusReason);
    QCOMPARE(mensajes.textos,
             QStringList{L("El registro de Historia Clinica esta siendo usado por otro usuario")});
    QVERIFY(e.historia->Saltear);
    mensajes.Olvidar();
    // Leaving the box after a refused entry raises no second message.
    e.historia->GrillaHC->setFocus(Qt::MouseFocusReason);
    QVERIFY(mensajes.textos.isEmpty());
    QCOMPARE(e.historia->dbHCtexto->toPlainText(), QStringLiteral("original"));
    // What the other station typed is stored when it leaves the box.
    otra.MostrarPanel(otra.historia);
    otra.historia->dbHCtexto->setFocus(Qt::MouseFocusReason);
    // Ctrl+End puts the cursor after "original", so the typed words are appended and the stored
    // text becomes "original y mas".
    QTest::keyClick(otra.historia->dbHCtexto, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(otra.historia->dbHCtexto, QStringLiteral(" y mas"));
    otra.historia->GrillaHC->setFocus(Qt::MouseFocusReason);
    QCOMPARE(e.Valor(L("SELECT Texto FROM HistoriasClinicas WHERE Control = ?"), {ana}).toString(),
             QStringLiteral("original y mas"));
}

// QTEST_MAIN supplies main() and runs each private slot. The .moc include is needed because the
// Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TPruebaDomiciliosEHistoria)
#include "tst_DomiciliosEHistoria.moc"
