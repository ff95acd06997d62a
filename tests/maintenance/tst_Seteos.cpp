// The settings dialog, driven through its widgets on a test office: every
// change reaches its file at once, under the right section and key, and a
// change that cannot be written leaves the dialog showing what is stored.
// Runs under the program's application object, so that an error reaches
// the general handler as it does in the office.
#include "Aplicacion.h"
#include "ArchivosDePrueba.h"
#include "CajaDeCarpeta.h"
#include "CajaDeDatos.h"
#include "ErrorDeDatos.h"
#include "EscenaDeTurnos.h"
#include "Flechas.h"
#include "Horarios.h"
#include "ListasDeSeleccion.h"
#include "MensajesVistos.h"
#include "OficinaDePrueba.h"
#include "USeteos.h"

#include <QButtonGroup>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

namespace {

// Reads an integer from Sistema.Ini with -1 as the default, so a key that was never written reads
// -1, while a key stored as 0 reads 0.
int LeerSistema(const QString& seccion, const QString& clave, int porDefecto = -1) {
    return TArchivoIni(Carpetas().SistemaIni()).LeerEntero(seccion, clave, porDefecto);
}
// Returns "<nada>" for an absent key, so a key that was never written compares unequal to a key
// stored as an empty text.
QString LeerZorv(const QString& seccion, const QString& clave) {
    return TArchivoIni(Carpetas().ZorvIni()).LeerTexto(seccion, clave, QStringLiteral("<nada>"));
}
// Builds "HH:MM" from the hour and minute labels of period 1 to 4; Hora(s, 1) reads PanelesHora[0]
// and PanelesMinutos[0], which gives "09:00" for the default Monday.
QString Hora(const TSeteos& s, int periodo) {
    return s.PanelesHora[periodo - 1]->text() + QLatin1Char(':') +
           s.PanelesMinutos[periodo - 1]->text();
}
// A click on a choice's round mark: its middle may lie past its text.
void Pulsar(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}
// The button id is the day's position in DiasEnClaves(), so the name passed must be spelled as it
// is there, for example "Sabado" with no accent.
void ElegirDia(TSeteos& s, const QString& dia) {
    Pulsar(s.Dias->button(DiasEnClaves().indexOf(dia)));
}

// One station with the dialog shown, as "Seteos" shows it.
struct TEscena {
    // Declared before seteos, so the station and its modulo exist when the dialog is built from
    // them, and the dialog is destroyed first.
    TEstacion estacion;
    TSeteos seteos{*estacion.modulo};
    TEscena() {
        seteos.show();
        // Active, so that clicks and keys move the focus as for a user.
        seteos.activateWindow();
        // Waits for the window to become active, so the focus changes that later tests rely on
        // take effect.
        QVERIFY(QTest::qWaitForWindowActive(&seteos));
    }
};

} // namespace

// Each private slot is one test that QTest::qExec runs. A slot ending in _data gives the rows for
// the test of the same name, and that test runs once per row.
class TPruebaSeteos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void TabsYTextos();
    void DiaNuncaFijado();
    void SabadoEscritoYUsadoPorLaAgenda();
    void FlechasDanLaVuelta_data();
    void FlechasDanLaVuelta();
    void Duracion();
    void ActualizarListaYSusEstados();
    void ListaInexistenteSeCreaAlGuardar();
    void FinDeLineaTrasElUltimoElemento_data();
    void FinDeLineaTrasElUltimoElemento();
    void EscrituraFallidaDeSistemaIni();
    void EscrituraFallidaDeZorvIni();
    void CarpetaDeCopiaDelSistemaRechazada();
    void OpcionDeCopia();
    void CarpetasYSuSelector();
    void ProfesionalSeGuardaAlCerrar();
};

// Checks the dialog as it first opens: the order of its pages by object name and tab text, the
// order of the day buttons, and the values taken from the test office's default files.
void TPruebaSeteos::TabsYTextos() {
    TOficinaDePrueba oficina;
    TEscena e;
    const QTabWidget* p = e.seteos.PaginasSeteos;
    QStringList tabs;
    for (int i = 0; i < p->count(); ++i)
        tabs << p->widget(i)->objectName() + QLatin1Char('=') + p->tabText(i);
    QCOMPARE(tabs, (QStringList{"tsProfesional=Profesional", "tsTurnos=Turnos", "tsListas=Listas",
                                "TabSheet1=Carpetas", "TabSheet4=Odontograma",
                                "CopiaDeSeguridad=Copia de seguridad", "tsUsuarios=Usuarios"}));
    QCOMPARE(p->currentWidget(), e.seteos.tsProfesional);
    QStringList dias;
    for (QAbstractButton* b : e.seteos.Dias->buttons())
        dias << b->text();
    QCOMPARE(dias, (QStringList{"Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sabado",
                                "Domingo"}));
    QCOMPARE(e.seteos.DiaElegido(), QStringLiteral("Lunes"));
    // The default Sistema.Ini's Monday, and its slot length.
    QCOMPARE(Hora(e.seteos, 1), QStringLiteral("09:00"));
    QCOMPARE(Hora(e.seteos, 4), QStringLiteral("20:00"));
    // The slot-length buttons have ids equal to the stored Duracion value, as Duracion shows: a
    // stored 1 checks button 1, and clicking button 3 stores 3.
    QVERIFY(e.seteos.cDuracion->button(2)->isChecked());
    QCOMPARE(e.seteos.ListasDisponibles->currentItem()->text(),
             QStringLiteral("Tipos de direcciones"));
    // One entry for each list in ListasDeSeleccion::Todas(), with the first one current.
    QCOMPARE(e.seteos.ListasDisponibles->count(), ListasDeSeleccion::Todas().size());
    // Actualizar stays disabled until the editor's text changes. Cerrar is the default button,
    // which is what lets Enter close the dialog in ProfesionalSeGuardaAlCerrar.
    QVERIFY(!e.seteos.Actualizar->isEnabled());
    QVERIFY(e.seteos.Cerrar->isDefault());
    QCOMPARE(e.seteos.windowTitle(), QStringLiteral("Seteos del sistema"));
}

// Sistema.Ini is removed before the dialog is built, so every day must read as 00:00 in all four
// periods and not fail.
void TPruebaSeteos::DiaNuncaFijado() {
    TOficinaDePrueba oficina;
    QVERIFY(QFile::remove(Carpetas().SistemaIni()));
    TEscena e;
    for (const QString& dia : {QStringLiteral("Domingo"), QStringLiteral("Jueves")}) {
        ElegirDia(e.seteos, dia);
        for (int periodo = 1; periodo <= 4; ++periodo)
            QCOMPARE(Hora(e.seteos, periodo), QStringLiteral("00:00"));
    }
    // Showing and choosing write nothing.
    QVERIFY(!QFile::exists(Carpetas().SistemaIni()));
}

// One click on the hour arrow writes the new value at once under the unaccented key. The accented
// key reading -1 shows it was never written.
void TPruebaSeteos::SabadoEscritoYUsadoPorLaAgenda() {
    TOficinaDePrueba oficina;
    EscribirSistemaIni(Claves::SeccionTurnosHoras, QStringLiteral("Sabado1"), 8);
    TEscena e;
    ElegirDia(e.seteos, QStringLiteral("Sabado"));
    QCOMPARE(Hora(e.seteos, 1), QStringLiteral("08:00"));
    QTest::mouseClick(e.seteos.FlechasHora[0]->Arriba(), Qt::LeftButton);
    QCOMPARE(e.seteos.PanelesHora[0]->text(), QStringLiteral("09"));
    QCOMPARE(LeerSistema(Claves::SeccionTurnosHoras, QStringLiteral("Sabado1")), 9);
    QCOMPARE(LeerSistema(Claves::SeccionTurnosHoras, QStringLiteral("Sábado1")), -1);
    // The afternoon's end minutes go under the same weekday and digit 4.
    QTest::mouseClick(e.seteos.FlechasMinutos[3]->Arriba(), Qt::LeftButton);
    // Minutes step by 5, so one click up from the missing value 0 stores 5. Lunes4 keeps the 0 it
    // already had, so the write went only to the Saturday key.
    QCOMPARE(LeerSistema(Claves::SeccionTurnosMinutos, QStringLiteral("Sabado4")), 5);
    QCOMPARE(LeerSistema(Claves::SeccionTurnosMinutos, QStringLiteral("Lunes4")), 0);

    // A Saturday shown afterwards takes the new bound.
    e.estacion.panel->FijarFecha(QDate(2024, 3, 9));
    QCOMPARE(e.estacion.panel->HoraMananaDesde, QStringLiteral("09:00"));
    // Sabado4's hour was never written and reads 0, and its minutes were just stepped to 5, which
    // gives "00:05".
    QCOMPARE(e.estacion.panel->HoraTardeHasta, QStringLiteral("00:05"));
}

// Each row sets a start value under Martes3, moves it one step, and checks both the two-digit text
// shown and the integer stored. Hours wrap between 23 and 0, and minutes wrap between 55 and 0 in
// steps of 5.
void TPruebaSeteos::FlechasDanLaVuelta_data() {
    QTest::addColumn<bool>("hora");
    QTest::addColumn<int>("inicial");
    QTest::addColumn<bool>("arriba");
    QTest::addColumn<QString>("mostrado");
    QTest::addColumn<int>("escrito");
    QTest::addColumn<int>("tecla"); // 0: a click on the arrow
    QTest::newRow("hora 23 arriba") << true << 23 << true << "00" << 0 << 0;
    QTest::newRow("hora 0 abajo") << true << 0 << false << "23" << 23 << 0;
    QTest::newRow("hora 9 arriba") << true << 9 << true << "10" << 10 << 0;
    QTest::newRow("minutos 55 arriba") << false << 55 << true << "00" << 0 << 0;
    QTest::newRow("minutos 0 abajo") << false << 0 << false << "55" << 55 << 0;
    QTest::newRow("minutos 30 abajo") << false << 30 << false << "25" << 25 << 0;
    // From the keyboard: Tab reaches the pair, the arrow keys move it.
    QTest::newRow("tecla arriba, hora 23") << true << 23 << true << "00" << 0 << int(Qt::Key_Up);
    QTest::newRow("tecla abajo, minutos 0")
        << false << 0 << false << "55" << 55 << int(Qt::Key_Down);
    // Page Down moves one step down, the same as the down arrow: hour 9 becomes 8.
    QTest::newRow("av pag, hora 9") << true << 9 << false << "08" << 8 << int(Qt::Key_PageDown);
}

// Works on index 2 of each arrow and label array, which is the third period. The object names
// checked next confirm that index 2 is the widget named cTDH/pTDH or cTDM/pTDM.
void TPruebaSeteos::FlechasDanLaVuelta() {
    QFETCH(bool, hora);
    QFETCH(int, inicial);
    QFETCH(bool, arriba);
    QFETCH(QString, mostrado);
    QFETCH(int, escrito);
    QFETCH(int, tecla);
    TOficinaDePrueba oficina;
    const QString seccion = hora ? Claves::SeccionTurnosHoras : Claves::SeccionTurnosMinutos;
    EscribirSistemaIni(seccion, QStringLiteral("Martes3"), inicial);
    TEscena e;
    ElegirDia(e.seteos, QStringLiteral("Martes"));
    TFlechas* f = (hora ? e.seteos.FlechasHora : e.seteos.FlechasMinutos)[2];
    QLabel* panel = (hora ? e.seteos.PanelesHora : e.seteos.PanelesMinutos)[2];
    QCOMPARE(f->objectName(), hora ? QStringLiteral("cTDH") : QStringLiteral("cTDM"));
    QCOMPARE(panel->objectName(), hora ? QStringLiteral("pTDH") : QStringLiteral("pTDM"));
    if (tecla) {
        // In keyboard rows the key gives the direction, so arriba is not read.
        Q_UNUSED(arriba);
        // The arrows must take Tab focus and carry an accessible name, so that they can be used
        // without a mouse.
        QVERIFY(f->focusPolicy() & Qt::TabFocus);
        f->setFocus(Qt::TabFocusReason);
        QVERIFY(f->hasFocus());
        QVERIFY(!f->accessibleName().isEmpty());
        QTest::keyClick(f, static_cast<Qt::Key>(tecla));
    } else {
        QTest::mouseClick(arriba ? f->Arriba() : f->Abajo(), Qt::LeftButton);
    }
    QCOMPARE(panel->text(), mostrado);
    // The stored integer is checked on its own, so the wrapped value (for example 0 after 23 up)
    // is shown to reach the file.
    QCOMPARE(LeerSistema(seccion, QStringLiteral("Martes3")), escrito);
}

// Starts from a stored Duracion of 1 and checks that picking button 3 is written immediately and
// is used by the appointment book.
void TPruebaSeteos::Duracion() {
    TOficinaDePrueba oficina;
    EscribirSistemaIni(Claves::SeccionTurnos, Claves::Duracion, 1);
    TEscena e;
    QVERIFY(e.seteos.cDuracion->button(1)->isChecked());
    Pulsar(e.seteos.cDuracion->button(3));
    QCOMPARE(LeerSistema(Claves::SeccionTurnos, Claves::Duracion), 3);
    // A day laid out afterwards has 60-minute slots; the lengths come from
    // the appointment book's own test, this only shows the change reaches it.
    e.estacion.panel->FijarFecha(QDate(2024, 3, 11));
    QCOMPARE(e.estacion.Filas(), 24);
}

// Row 4 shows the EstadoDeTurnos list. The editor holds its items joined by '\n', and any edit
// enables Actualizar.
void TPruebaSeteos::ActualizarListaYSusEstados() {
    TOficinaDePrueba oficina;
    TEscena e;
    const QString archivo = Carpetas().ListaDeSeleccion(ListasDeSeleccion::EstadoDeTurnos);
    const QStringList antes = LeerListaDeSeleccion(archivo);
    e.seteos.ListasDisponibles->setCurrentRow(4);
    QCOMPARE(e.seteos.Elementos->toPlainText(), antes.join(QLatin1Char('\n')));
    QVERIFY(!e.seteos.Actualizar->isEnabled());
    e.seteos.Elementos->setFocus();
    e.seteos.Elementos->moveCursor(QTextCursor::End);
    QTest::keyClick(e.seteos.Elementos, Qt::Key_Return);
    QTest::keyClicks(e.seteos.Elementos, QStringLiteral("Ausente"));
    QVERIFY(e.seteos.Actualizar->isEnabled());
    // Edits not saved are dropped when another list is chosen.
    e.seteos.ListasDisponibles->setCurrentRow(0);
    QVERIFY(!e.seteos.Actualizar->isEnabled());
    // The file still holds the list as it was before the edit.
    QCOMPARE(LeerListaDeSeleccion(archivo), antes);
    // Choosing the list again reloads it from the file, so the new line has to be typed again
    // before saving.
    e.seteos.ListasDisponibles->setCurrentRow(4);
    e.seteos.Elementos->moveCursor(QTextCursor::End);
    QTest::keyClick(e.seteos.Elementos, Qt::Key_Return);
    QTest::keyClicks(e.seteos.Elementos, QStringLiteral("Ausente"));
    QTest::mouseClick(e.seteos.Actualizar, Qt::LeftButton);
    QVERIFY(!e.seteos.Actualizar->isEnabled());
    QCOMPARE(LeerListaDeSeleccion(archivo), antes + QStringList{QStringLiteral("Ausente")});
    // Emptied, the list is an empty file.
    e.seteos.Elementos->clear();
    QVERIFY(e.seteos.Actualizar->isEnabled());
    QTest::mouseClick(e.seteos.Actualizar, Qt::LeftButton);
    // An emptied list is saved as a zero-byte file, not as a file holding a single line end.
    QCOMPARE(Contenido(archivo), QByteArray());
}

// Row 6 shows the SalidasDeCaja list, whose file is removed first. The dialog shows an empty
// editor and reports nothing, and the file is created only when Actualizar is pressed.
void TPruebaSeteos::ListaInexistenteSeCreaAlGuardar() {
    TOficinaDePrueba oficina;
    const QString archivo = Carpetas().ListaDeSeleccion(ListasDeSeleccion::SalidasDeCaja);
    QVERIFY(QFile::remove(archivo));
    TMensajesVistos mensajes;
    TEscena e;
    e.seteos.ListasDisponibles->setCurrentRow(6);
    QCOMPARE(e.seteos.Elementos->toPlainText(), QString());
    QVERIFY(!e.seteos.Actualizar->isEnabled());
    QVERIFY(mensajes.textos.isEmpty());
    e.seteos.Elementos->setFocus();
    QTest::keyClicks(e.seteos.Elementos, QStringLiteral("Alquiler"));
    QTest::keyClick(e.seteos.Elementos, Qt::Key_Return);
    e.seteos.Elementos->insertPlainText(QStringLiteral("Lu\u00e1z"));
    QTest::mouseClick(e.seteos.Actualizar, Qt::LeftButton);
    // Every line, the last one included, ends in CR LF. The character á is written as the single
    // byte E1, one byte per character, not as UTF-8.
    QCOMPARE(Contenido(archivo), QByteArray("Alquiler\r\nLu\xE1z\r\n"));
}

// Rows cover what follows the last item: trailing Enters are dropped, a lone Enter adds nothing,
// and an empty line between typed items is kept as an empty item.
void TPruebaSeteos::FinDeLineaTrasElUltimoElemento_data() {
    QTest::addColumn<QString>("tecleado"); // after the list's last item; | is Enter
    QTest::addColumn<QStringList>("agregados");
    QTest::newRow("Enter tras el último") << "|Ausente|" << QStringList{"Ausente"};
    QTest::newRow("dos Enter") << "|Ausente||" << QStringList{"Ausente"};
    QTest::newRow("sólo Enter") << "|" << QStringList{};
    QTest::newRow("línea vacía en medio") << "||Ausente|" << QStringList{"", "Ausente"};
}

void TPruebaSeteos::FinDeLineaTrasElUltimoElemento() {
    QFETCH(QString, tecleado);
    QFETCH(QStringList, agregados);
    TOficinaDePrueba oficina;
    TEscena e;
    const QString archivo = Carpetas().ListaDeSeleccion(ListasDeSeleccion::EstadoDeTurnos);
    const QStringList antes = LeerListaDeSeleccion(archivo);
    // The list must already have items, so that the first Enter ends an existing line.
    QVERIFY(!antes.isEmpty());
    e.seteos.ListasDisponibles->setCurrentRow(4);
    e.seteos.Elementos->setFocus();
    e.seteos.Elementos->moveCursor(QTextCursor::End);
    // For "|Ausente|" the split gives "", "Ausente" and "". The loop presses Enter before each
    // piece after the first, so the keys sent are Enter, "Ausente", Enter.
    const QStringList trozos = tecleado.split(QLatin1Char('|'));
    for (int i = 0; i < trozos.size(); ++i) {
        if (i > 0) QTest::keyClick(e.seteos.Elementos, Qt::Key_Return);
        QTest::keyClicks(e.seteos.Elementos, trozos[i]);
    }
    QTest::mouseClick(e.seteos.Actualizar, Qt::LeftButton);
    QCOMPARE(LeerListaDeSeleccion(archivo), antes + agregados);
    // The file never ends in an empty line, even after two Enters.
    QVERIFY(!Contenido(archivo).endsWith("\r\n\r\n"));
    // Shown again, the editor holds the items and no empty line after them.
    e.seteos.ListasDisponibles->setCurrentRow(0);
    e.seteos.ListasDisponibles->setCurrentRow(4);
    QCOMPARE(e.seteos.Elementos->toPlainText(), (antes + agregados).join(QLatin1Char('\n')));
}

// A change that cannot be written to Sistema.Ini (here its writers' lock
// cannot be made) is reported by the general handler, and the dialog shows
// the value the file kept, not the one that was lost.
void TPruebaSeteos::EscrituraFallidaDeSistemaIni() {
    TOficinaDePrueba oficina;
    TEscena e;
    TMensajesVistos mensajes;
    QCOMPARE(Hora(e.seteos, 1), QStringLiteral("09:00"));
    QVERIFY(e.seteos.cDuracion->button(2)->isChecked());
    // A byte-for-byte copy of the file, used to show that the failed changes leave it untouched.
    const QByteArray antes = Contenido(Carpetas().SistemaIni());
    // The directory takes the path that the lock file needs.
    QVERIFY(QDir().mkdir(Carpetas().SistemaIni() + QStringLiteral(".lock")));

    QTest::mouseClick(e.seteos.FlechasHora[0]->Arriba(), Qt::LeftButton);
    QTest::mouseClick(e.seteos.FlechasMinutos[0]->Abajo(), Qt::LeftButton);
    Pulsar(e.seteos.cDuracion->button(3));
    // One message for each of the three failed changes: the hour, the minutes and the slot length.
    QCOMPARE(mensajes.textos.size(), 3);
    for (const QString& m : mensajes.textos)
        QVERIFY2(m.startsWith(QStringLiteral("No se puede escribir el archivo")) &&
                     m.contains(Carpetas().SistemaIni()),
                 qPrintable(m));
    QCOMPARE(Contenido(Carpetas().SistemaIni()), antes);
    // The label returns to the stored 09:00, not the 10:00 that failed, and slot length 2 stays
    // checked.
    QCOMPARE(Hora(e.seteos, 1), QStringLiteral("09:00"));
    QVERIFY(e.seteos.cDuracion->button(2)->isChecked());
    QVERIFY(!e.seteos.cDuracion->button(3)->isChecked());

    // The next step goes from the stored value, once the file can be written.
    QVERIFY(QDir().rmdir(Carpetas().SistemaIni() + QStringLiteral(".lock")));
    QTest::mouseClick(e.seteos.FlechasHora[0]->Arriba(), Qt::LeftButton);
    // The step starts from the stored 9, giving 10 and not 11. The message count stays at 3
    // because this write succeeds.
    QCOMPARE(Hora(e.seteos, 1), QStringLiteral("10:00"));
    QCOMPARE(LeerSistema(Claves::SeccionTurnosHoras, QStringLiteral("Lunes1")), 10);
    QCOMPARE(mensajes.textos.size(), 3);
}

// Both folders are written to Zorv.Ini before the dialog is built, so it shows them. The lock
// directory then blocks three writes: the copy option, the backup folder and an image folder.
void TPruebaSeteos::EscrituraFallidaDeZorvIni() {
    TOficinaDePrueba oficina;
    TArchivoIni(Carpetas().ZorvIni())
        .EscribirTexto(Claves::SeccionSarvendos, Claves::CopiaPath, QStringLiteral("/copias"));
    TArchivoIni(Carpetas().ZorvIni())
        .EscribirTexto(Claves::SeccionImagenes, Claves::Path(1), QStringLiteral("/fotos"));
    TEscena e;
    TMensajesVistos mensajes;
    QVERIFY(QDir().mkdir(Carpetas().ZorvIni() + QStringLiteral(".lock")));
    // Replaces the folder chooser with a function that always returns /media/pendrive, so no real
    // dialog opens.
    TCajaDeCarpeta::FijarSelector(
        [](const QString&, const QString&) { return QStringLiteral("/media/pendrive"); });

    e.seteos.PaginasSeteos->setCurrentWidget(e.seteos.CopiaDeSeguridad);
    Pulsar(e.seteos.OpcionesCopia->button(2));
    // The failed write of option 2 leaves option 1 checked and the folder field enabled.
    QVERIFY(e.seteos.OpcionesCopia->button(1)->isChecked());
    QVERIFY(e.seteos.DirectorioDeCopia->isEnabled());
    QTest::mouseClick(e.seteos.DirectorioDeCopia->Boton(), Qt::LeftButton);
    // Moving the focus away from the box is what makes it write the picked folder, as
    // OpcionDeCopia shows.
    e.seteos.Cerrar->setFocus(Qt::TabFocusReason);
    QCOMPARE(e.seteos.DirectorioDeCopia->text(), QStringLiteral("/copias"));

    e.seteos.PaginasSeteos->setCurrentWidget(e.seteos.TabSheet1);
    QTest::mouseClick(e.seteos.CajasDeCarpetas[0]->Boton(), Qt::LeftButton);
    e.seteos.Cerrar->setFocus(Qt::TabFocusReason);
    // The chooser function is cleared here, so later tests do not get this one.
    TCajaDeCarpeta::FijarSelector({});
    QCOMPARE(e.seteos.CajasDeCarpetas[0]->text(), QStringLiteral("/fotos"));

    QCOMPARE(mensajes.textos.size(), 3);
    for (const QString& m : mensajes.textos)
        QVERIFY2(m.contains(Carpetas().ZorvIni()), qPrintable(m));
    // Copia was never written, so it reads "<nada>". The folders keep their seeded values.
    QCOMPARE(LeerZorv(Claves::SeccionSarvendos, Claves::Copia), QStringLiteral("<nada>"));
    QCOMPARE(LeerZorv(Claves::SeccionSarvendos, Claves::CopiaPath), QStringLiteral("/copias"));
    QCOMPARE(LeerZorv(Claves::SeccionImagenes, Claves::Path(1)), QStringLiteral("/fotos"));
}

// Picking the program folder, a folder inside it or the one holding it as
// the backup folder is refused at once; the field and Zorv.Ini keep the
// folder they had. An empty field's chooser starts in the user's home, not
// in the working folder, which is the program's.
void TPruebaSeteos::CarpetaDeCopiaDelSistemaRechazada() {
    TOficinaDePrueba oficina;
    TEscena e;
    TMensajesVistos mensajes;
    const QString programa = Carpetas().CarpetaDelPrograma();
    QStringList inicios;
    QString elegida;
    // Captured by reference, so the loop can change the folder returned. Each call also records
    // the folder the chooser started in.
    TCajaDeCarpeta::FijarSelector([&](const QString&, const QString& inicial) {
        inicios << inicial;
        return elegida;
    });
    e.seteos.PaginasSeteos->setCurrentWidget(e.seteos.CopiaDeSeguridad);
    for (const QString& carpeta :
         {programa, programa + QStringLiteral("Imagenes"), QDir::cleanPath(programa + "..")}) {
        elegida = carpeta;
        QTest::mouseClick(e.seteos.DirectorioDeCopia->Boton(), Qt::LeftButton);
        // Each refused pick leaves the field empty, before the focus ever leaves the box.
        QCOMPARE(e.seteos.DirectorioDeCopia->text(), QString());
    }
    e.seteos.Cerrar->setFocus(Qt::TabFocusReason);
    QCOMPARE(mensajes.textos.size(), 3);
    for (const QString& m : mensajes.textos)
        QVERIFY2(m.startsWith(QStringLiteral("No se puede hacer la copia de seguridad en")),
                 qPrintable(m));
    // The first chooser opens with an empty field, so it starts in the home folder.
    QCOMPARE(inicios.value(0), QDir::homePath());
    QCOMPARE(LeerZorv(Claves::SeccionSarvendos, Claves::CopiaPath), QString());

    // A folder apart from the office is taken.
    QTemporaryDir aparte;
    elegida = aparte.path();
    QTest::mouseClick(e.seteos.DirectorioDeCopia->Boton(), Qt::LeftButton);
    e.seteos.Cerrar->setFocus(Qt::TabFocusReason);
    TCajaDeCarpeta::FijarSelector({});
    QCOMPARE(LeerZorv(Claves::SeccionSarvendos, Claves::CopiaPath), aparte.path());
    QCOMPARE(mensajes.textos.size(), 3);
}

// The inner scope destroys the first dialog before Zorv.Ini gets a folder, so the second dialog is
// built from the updated file.
void TPruebaSeteos::OpcionDeCopia() {
    TOficinaDePrueba oficina;
    {
        // Without a folder, "copy without asking" would copy nothing: the
        // option shown is the reminder.
        TEscena e;
        e.seteos.PaginasSeteos->setCurrentWidget(e.seteos.CopiaDeSeguridad);
        QCOMPARE(e.seteos.DirectorioDeCopia->text(), QString());
        QVERIFY(e.seteos.OpcionesCopia->button(0)->isChecked());
        QVERIFY(!e.seteos.OpcionesCopia->button(1)->isChecked());
    }
    TArchivoIni(Carpetas().ZorvIni())
        .EscribirTexto(Claves::SeccionSarvendos, Claves::CopiaPath, QStringLiteral("/copias"));
    TEscena e;
    e.seteos.PaginasSeteos->setCurrentWidget(e.seteos.CopiaDeSeguridad);
    QCOMPARE(e.seteos.DirectorioDeCopia->text(), QStringLiteral("/copias"));
    // "Copia" absent reads as 1.
    QVERIFY(e.seteos.OpcionesCopia->button(1)->isChecked());
    QVERIFY(e.seteos.DirectorioDeCopia->isEnabled());
    Pulsar(e.seteos.OpcionesCopia->button(2));
    // Option 2 disables the folder field and stores "2" at once. Option 0 enables the field again
    // and stores "0".
    QVERIFY(!e.seteos.DirectorioDeCopia->isEnabled());
    QCOMPARE(LeerZorv(Claves::SeccionSarvendos, Claves::Copia), QStringLiteral("2"));
    Pulsar(e.seteos.OpcionesCopia->button(0));
    QVERIFY(e.seteos.DirectorioDeCopia->isEnabled());
    QCOMPARE(LeerZorv(Claves::SeccionSarvendos, Claves::Copia), QStringLiteral("0"));

    // A folder picked with the browse button is stored when the user moves on.
    QString inicio;
    TCajaDeCarpeta::FijarSelector([&](const QString&, const QString& inicial) {
        inicio = inicial;
        return QStringLiteral("/media/pendrive");
    });
    QTest::mouseClick(e.seteos.DirectorioDeCopia->Boton(), Qt::LeftButton);
    TCajaDeCarpeta::FijarSelector({});
    // The chooser starts from the folder in the field. The value it returns is not stored until
    // the focus leaves the box.
    QCOMPARE(inicio, QStringLiteral("/copias"));
    QCOMPARE(LeerZorv(Claves::SeccionSarvendos, Claves::CopiaPath), QStringLiteral("/copias"));
    e.seteos.Cerrar->setFocus(Qt::TabFocusReason);
    QCOMPARE(LeerZorv(Claves::SeccionSarvendos, Claves::CopiaPath),
             QStringLiteral("/media/pendrive"));
    // Choosing "No hacer copia" leaves the option 2 for the next showing.
    Pulsar(e.seteos.OpcionesCopia->button(2));
    // Hiding and showing the dialog again reads the option back as 2, with the folder field still
    // disabled.
    e.seteos.hide();
    e.seteos.show();
    e.seteos.PaginasSeteos->setCurrentWidget(e.seteos.CopiaDeSeguridad);
    QVERIFY(e.seteos.OpcionesCopia->button(2)->isChecked());
    QVERIFY(!e.seteos.DirectorioDeCopia->isEnabled());
}

// Eight read-only folder boxes: four for images with Tag 11–14 and four for videos with Tag 21–24.
// Box n of each kind shows Path(n) from its section of Zorv.Ini.
void TPruebaSeteos::CarpetasYSuSelector() {
    TOficinaDePrueba oficina;
    TArchivoIni(Carpetas().ZorvIni())
        .EscribirTexto(Claves::SeccionImagenes, Claves::Path(3), QStringLiteral("/fotos/rx"));
    TEscena e;
    e.seteos.PaginasSeteos->setCurrentWidget(e.seteos.TabSheet1);
    QCOMPARE(e.seteos.PaginasCarpetas->currentIndex(), 0);
    QStringList nombres, textos;
    for (TCajaDeCarpeta* c : e.seteos.CajasDeCarpetas) {
        nombres << c->objectName() + QLatin1Char('/') + QString::number(c->Tag());
        textos << c->text();
        QVERIFY(c->isReadOnly());
    }
    QCOMPARE(nombres,
             (QStringList{"iCarpeta1/11", "iCarpeta2/12", "iCarpeta3/13", "iCarpeta4/14",
                          "vCarpeta1/21", "vCarpeta2/22", "vCarpeta3/23", "vCarpeta4/24"}));
    QCOMPARE(textos, (QStringList{"", "", "/fotos/rx", "", "", "", "", ""}));

    QStringList inicios, titulos;
    TCajaDeCarpeta::FijarSelector([&](const QString& titulo, const QString& inicial) {
        titulos << titulo;
        inicios << inicial;
        // The first call returns a folder. Every later call returns an empty text, which the box
        // treats as a cancelled chooser.
        return inicios.size() == 1 ? QStringLiteral("/videos/cirugias") : QString();
    });
    // Switches to the videos subpage, so that the video box's button can be clicked.
    e.seteos.PaginasCarpetas->setCurrentIndex(1);
    QTest::mouseClick(e.seteos.CajasDeCarpetas[5]->Boton(), Qt::LeftButton); // vCarpeta2
    e.seteos.PaginasCarpetas->setCurrentIndex(0);
    QTest::mouseClick(e.seteos.CajasDeCarpetas[2]->Boton(), Qt::LeftButton); // iCarpeta3
    QTest::mouseClick(e.seteos.CajasDeCarpetas[0]->Boton(), Qt::LeftButton); // iCarpeta1
    TCajaDeCarpeta::FijarSelector({});
    QCOMPARE(titulos.value(0), QStringLiteral("Seleccione carpeta"));
    // An empty box's chooser starts in the program folder's Videos or Imagenes folder. A filled
    // box's chooser starts at its own text.
    QCOMPARE(inicios, (QStringList{Carpetas().CarpetaDelPrograma() + "Videos", "/fotos/rx",
                                   Carpetas().CarpetaDelPrograma() + "Imagenes"}));
    // Leaving the video box wrote the folder picked there; a cancelled
    // chooser changes nothing.
    QCOMPARE(LeerZorv(Claves::SeccionVideos, Claves::Path(2)), QStringLiteral("/videos/cirugias"));
    QCOMPARE(LeerZorv(Claves::SeccionImagenes, Claves::Path(3)), QStringLiteral("/fotos/rx"));
}

// A second station adds the professional's record and is destroyed before the dialog opens, so the
// dialog's labels must show what it stored.
void TPruebaSeteos::ProfesionalSeGuardaAlCerrar() {
    TOficinaDePrueba oficina;
    {
        TEstacion otra;
        TTable* t = otra.modulo->tProfesional;
        t->Append();
        t->FieldByName(QStringLiteral("Profesional"))->SetAsString(QStringLiteral("Dra. Núñez"));
        t->FieldByName(QStringLiteral("Matricula"))->SetAsString(QStringLiteral("MP 1234"));
        t->Post();
    }
    TEscena e;
    TTable* t = e.estacion.modulo->tProfesional;
    QCOMPARE(e.seteos.findChild<QLabel*>(QStringLiteral("dbProfesional"))->text(),
             QStringLiteral("Dra. Núñez"));
    QCOMPARE(e.seteos.findChild<QLabel*>(QStringLiteral("dbMatricula"))->text(),
             QStringLiteral("MP 1234"));
    // Closing without a change writes nothing and holds no lock.
    QTest::mouseClick(e.seteos.Cerrar, Qt::LeftButton);
    // After closing, the table is back in Navegacion, so no edit is left pending.
    QCOMPARE(t->State(), TEstado::Navegacion);

    e.seteos.show();
    e.seteos.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&e.seteos));
    auto* calle = e.seteos.findChild<TCajaDeDatos*>(QStringLiteral("dbCalle"));
    calle->setFocus();
    QTest::keyClicks(calle, QStringLiteral("Belgrano"));
    // The first keystroke puts the record into Edicion.
    QCOMPARE(t->State(), TEstado::Edicion);
    // While the record is in edit here, another station cannot edit it.
    TEstacion otra;
    otra.modulo->tProfesional->First();
    // Edit on the other station throws EErrorDeDatos while this station is editing.
    QVERIFY_THROWS_EXCEPTION(EErrorDeDatos, otra.modulo->tProfesional->Edit());
    // Enter presses "Cerrar" while the box still has the focus: what was
    // typed is written all the same.
    QTest::keyClick(calle, Qt::Key_Return);
    QVERIFY(e.seteos.isHidden());
    QCOMPARE(t->State(), TEstado::Navegacion);
    // Refresh is needed for the other station to see the posted street.
    otra.modulo->tProfesional->Refresh();
    QCOMPARE(otra.modulo->tProfesional->FieldByName(QStringLiteral("Calle"))->AsString(),
             QStringLiteral("Belgrano"));
    // Edit now succeeds where it threw before, which shows the record was released. Cancel leaves
    // it unchanged.
    otra.modulo->tProfesional->Edit();
    otra.modulo->tProfesional->Cancel();
}

int main(int argc, char** argv) {
    // Built before the test object, so the program's application object exists for every test and
    // is destroyed after it.
    TAplicacion app(argc, argv);
    TPruebaSeteos prueba;
    return QTest::qExec(&prueba, argc, argv);
}
#include "tst_Seteos.moc"
