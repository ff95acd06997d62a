// Not a test: the whole program as the receptionist sees it. Seeds a small
// office (thirty-odd patients with addresses, phones and history, today's
// bookings, two days of cash with yesterday closed, a few entries in each
// directory), starts the program as main() does, and walks it through its
// own widgets: every section and item, the toolbar's dialogs, the day's
// flows (booking a slot, finding a patient by surname, a history entry, a
// cash movement, closing the day). Each screen is saved as a PNG in the
// folder given, with the appointment and cash reports as PDF files, and what
// each step saw is printed. Meant for a real display (xvfb-run).
//   xvfb-run -s "-screen 0 1280x1024x24" vista_programa carpeta
#include "Aplicacion.h"
#include "Arranque.h"
#include "BarraDeNavegacion.h"
#include "CajaDeDatos.h"
#include "CajaDeImporte.h"
#include "CajaDeNombre.h"
#include "Conexion.h"
#include "ControlVistaPrevia.h"
#include "DatosTurnos.h"
#include "IconoDelPrograma.h"
#include "MemoDeDatos.h"
#include "Modulo.h"
#include "OficinaDePrueba.h"
#include "Paginas.h"
#include "PanelDatosPacientes.h"
#include "PanelTurnos.h"
#include "Sarvendos.h"
#include "SeccionCaja.h"
#include "SeccionPacientes.h"
#include "SeccionTurnos.h"
#include "Tabla.h"
#include "UCargarCaja.h"
#include "UCargarTurnos.h"
#include "UCerrarCaja.h"
#include "UNuevaHC.h"
#include "USeleccionarPaciente.h"
#include "VistaPrevia.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {
// Output folder, set in main from the first argument or "." by default. Every PNG and PDF path is
// built from it.
QString carpeta;

void Guardar(QWidget* w, const QString& nombre) {
    // Pending paints and layout changes are flushed first, so the grab shows the widget's current
    // state rather than the last painted one.
    QApplication::processEvents();
    w->grab().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
    qInfo("%s: %s", qPrintable(nombre), qPrintable(w->windowTitle()));
}

// Runs hacer on the next modal window that opens above the one open now
// (a dialog, a message box), from inside its own loop.
void AlAbrirse(const std::function<void(QWidget*)>& hacer) {
    // The modal open at call time is remembered, so the poll ignores it and fires only on a newer
    // one. When armed inside another dialog's handler, that outer dialog is skipped. Arm this
    // before the action that opens the window: that action blocks in the window's own loop, and
    // the 50 ms timer is served from there.
    QWidget* anterior = QApplication::activeModalWidget();
    auto* t = new QTimer;
    t->setInterval(50);
    QObject::connect(t, &QTimer::timeout, [t, anterior, hacer] {
        QWidget* m = QApplication::activeModalWidget();
        // Keep polling while there is no modal yet, while it is still the earlier one, or while it
        // is not yet visible.
        if (!m || m == anterior || !m->isVisible()) return;
        // Stopped and scheduled for deletion before hacer runs. This makes each call fire at most
        // once, even if hacer opens further windows or waits.
        t->stop();
        t->deleteLater();
        // Gives the window time to finish showing and laying out before it is grabbed or driven.
        QTest::qWait(200);
        hacer(m);
    });
    t->start();
}

// Saves the next modal window and closes it without accepting.
void GuardarYCerrar(const QString& nombre) {
    AlAbrirse([nombre](QWidget* m) {
        Guardar(m, nombre);
        // A dialog is rejected, so the code that opened it sees a cancel. Any other modal widget
        // is just closed.
        if (auto* d = qobject_cast<QDialog*>(m))
            d->reject();
        else
            m->close();
    });
}

// Seeds the office in one transaction through raw SQL. Each patient, address and phone key comes
// from SacarNumeroDeControl, with the argument differing by kind of row.
void Sembrar(TModulo& m) {
    TConexion* k = m.Conexion();
    const QDate hoy = QDate::currentDate();
    // 36 surnames, one patient each. The 18 first names cycle, so i = 18 (Quiroga) gets Rosa
    // again, like i = 0.
    const QStringList apellidos = {
        "Álvarez",  "Benítez", "Castro",    "Domínguez", "Echeverría", "Fernández",
        "García",   "Giménez", "Hernández", "Ibáñez",    "Juárez",     "López",
        "Martínez", "Muñoz",   "Núñez",     "Ortiz",     "Peña",       "Pérez",
        "Quiroga",  "Ramírez", "Rodríguez", "Sánchez",   "Suárez",     "Torres",
        "Urquiza",  "Vázquez", "Villalba",  "Zárate",    "Acuña",      "Báez",
        "Cáceres",  "Ojeda",   "Ponce",     "Ríos",      "Sosa",       "Toledo"};
    const QStringList nombres = {"Rosa", "Juan",   "Lucía",    "Pedro",   "María Laura", "Ernesto",
                                 "Ana",  "Carlos", "Graciela", "Martín",  "Sofía",       "Ramón",
                                 "Inés", "Tomás",  "Valeria",  "Agustín", "Florencia",   "José"};
    const QStringList calles = {"Av. Corrientes", "Belgrano",  "San Martín", "Mitre",
                                "Rivadavia",      "Sarmiento", "9 de Julio", "Moreno"};
    k->EnTransaccion([&] {
        k->Ejecutar(QStringLiteral(
            "INSERT INTO Profesional (Profesional, Calle, Nro, CP, Localidad, Provincia, Pais, "
            "Matricula, Telefono, Email) VALUES ('Dra. Mónica Ibarra', 'Av. Colón', '1450', "
            "'5000', 'Córdoba', 'Córdoba', 'Argentina', 'MP 4521', '0351-422-1890', "
            "'consultorio@ibarra.com.ar')"));
        QList<int> obras;
        for (const char* o : {"OSDE", "Swiss Medical", "IOMA", "PAMI"}) {
            const int c = m.SacarNumeroDeControl(1);
            obras << c;
            k->Ejecutar(QStringLiteral("INSERT INTO ObrasSociales (Control, ObraSocial, CUIT, "
                                       "Direccion, Telefono) VALUES (?, ?, '30-54674825-5', 0, 0)"),
                        {c, QString::fromUtf8(o)});
        }
        // Per patient i: birth date 1950+i, month 1+i%12, day 1+i%28 (i = 13 gives 1963-02-14).
        // Registration is 30*i days ago, and the document number is 20000000 + 731*i. Health plans
        // cycle over the four just inserted. Every third patient gets a note, and every fourth
        // gets a contraindication.
        for (int i = 0; i < apellidos.size(); ++i) {
            const int c = m.SacarNumeroDeControl(1);
            const int dir = m.SacarNumeroDeControl(3);
            const int tel = m.SacarNumeroDeControl(2);
            k->Ejecutar(
                QStringLiteral(
                    "INSERT INTO Pacientes (Control, Apellido, Nombre, FechaDeNacimiento, "
                    "FechaDeAlta, TipoDeDocumento, NroDeDocumento, ObraSocial, NroAfiliado, "
                    "Observaciones, Contraindicaciones, Direccion, Telefono) VALUES "
                    "(?, ?, ?, ?, ?, 'DNI', ?, ?, ?, ?, ?, ?, ?)"),
                {c, apellidos[i], nombres[i % nombres.size()],
                 QDate(1950 + i, 1 + i % 12, 1 + i % 28).toString(Qt::ISODate),
                 hoy.addDays(-30 * i).toString(Qt::ISODate), QString::number(20000000 + i * 731),
                 obras[i % obras.size()], QStringLiteral("60-%1-01").arg(100000 + i),
                 i % 3 ? QString() : QStringLiteral("Prefiere turnos por la tarde."),
                 i % 4 ? QString() : QStringLiteral("Alergia a la penicilina."), dir, tel});
            // Address row keyed by dir, which is also stored in the patient's Direccion. Odd i get
            // floor 3, flat B. Street numbers run 100 + 37*i.
            k->Ejecutar(
                QStringLiteral("INSERT INTO Direcciones (ControlDirecciones, Control, Tipo, "
                               "Calle, Nro, Piso, Dpto, CP, Localidad, Provincia, Pais) "
                               "VALUES (?, ?, 'Particular', ?, ?, ?, ?, '5000', 'Córdoba', "
                               "'Córdoba', 'Argentina')"),
                {dir, c, calles[i % calles.size()], QString::number(100 + i * 37),
                 i % 2 ? QStringLiteral("3") : QString(), i % 2 ? QStringLiteral("B") : QString()});
            // The landline is keyed by tel, the value in the patient's Telefono column, which
            // ReservarHoy joins on. Even i also get a mobile whose key no patient column refers
            // to.
            k->Ejecutar(
                QStringLiteral("INSERT INTO Comunicar (ControlComunicar, Control, Tipo, "
                               "Detalle, Otros) VALUES (?, ?, 'Teléfono', ?, 'Particular')"),
                {tel, c, QStringLiteral("0351-4%1").arg(200000 + i * 113)});
            if (i % 2 == 0) {
                k->Ejecutar(QStringLiteral("INSERT INTO Comunicar (ControlComunicar, Control, "
                                           "Tipo, Detalle, Otros) VALUES (?, ?, 'Celular', ?, "
                                           "'Personal')"),
                            {m.SacarNumeroDeControl(2), c,
                             QStringLiteral("351-15-5%1").arg(10000 + i * 7)});
            }
            // i%4 entries, so 0 to 3 per patient. For i = 3 (Domínguez) they fall 40, 80 and 120
            // days ago at 9:30, 10:30 and 11:30. The first reads as an initial consultation, and
            // the others name pieces 15 and 16.
            for (int h = 0; h < i % 4; ++h)
                k->Ejecutar(
                    QStringLiteral("INSERT INTO HistoriasClinicas (Control, Fecha, Texto) "
                                   "VALUES (?, ?, ?)"),
                    {c,
                     QDateTime(hoy.addDays(-40 * (h + 1)), QTime(9 + h, 30)).toString(Qt::ISODate),
                     h == 0 ? QStringLiteral("Consulta inicial. Caries en 16 y 26.")
                            : QStringLiteral("Obturación de la pieza %1.").arg(14 + h)});
        }
        // Fills one directory: a row in the given table with a fresh control and address key, plus
        // its commercial address. Table and column names are spliced in with arg, since only
        // values can be bound.
        const auto directorio = [&](const char* tabla, const char* campo,
                                    const QStringList& nombres, const char* calle) {
            for (const QString& n : nombres) {
                const int c = m.SacarNumeroDeControl(1);
                const int dir = m.SacarNumeroDeControl(3);
                k->Ejecutar(QStringLiteral("INSERT INTO %1 (Control, %2, Direccion, Telefono) "
                                           "VALUES (?, ?, ?, 0)")
                                .arg(QLatin1String(tabla), QLatin1String(campo)),
                            {c, n, dir});
                k->Ejecutar(QStringLiteral("INSERT INTO Direcciones (ControlDirecciones, Control, "
                                           "Tipo, Calle, Nro, CP, Localidad) VALUES (?, ?, "
                                           "'Comercial', ?, '250', '5000', 'Córdoba')"),
                            {dir, c, QString::fromUtf8(calle)});
            }
        };
        directorio("Laboratorios", "Laboratorio",
                   {QStringLiteral("Laboratorio Dental Sur"), QStringLiteral("Prótesis Córdoba")},
                   "Deán Funes");
        directorio("Proveedores", "Proveedor",
                   {QStringLiteral("Dental Norte"), QStringLiteral("Insumos Andinos"),
                    QStringLiteral("Odonto Sur")},
                   "Ituzaingó");
        directorio("Tarjetas", "Tarjeta",
                   {QStringLiteral("Visa"), QStringLiteral("Mastercard"), QStringLiteral("Cabal")},
                   "Vélez Sarsfield");
        // Yesterday's and today's cash, yesterday closed.
        const QDate ayer = hoy.addDays(-1);
        // Totals for yesterday's closing only. Negative amounts count as outflows by absolute
        // value. Yesterday gives inflows 8500 + 15250.5 + 9000 = 32750.5 in 3 entries and outflows
        // 4320.75 in 1, so the final balance is 120000 + 32750.5 - 4320.75 = 148429.75.
        double ent = 0, sal = 0;
        int ce = 0, cs = 0;
        // dia is an offset from today. Outflows carry no patient.
        const struct {
            int dia;
            const char* paciente;
            const char* detalle;
            double importe;
        } movimientos[] = {
            {-1, "Álvarez, Rosa", "Consulta", 8500},
            {-1, "Núñez, Pedro", "Extracción", 15250.5},
            {-1, "", "Materiales", -4320.75},
            {-1, "Peña, Graciela", "Limpieza", 9000},
            {0, "Pérez, Martín", "Consulta", 8500},
            {0, "", "Laboratorio", -27800},
            {0, "Ibáñez, Ernesto", "Ortodoncia", 42000},
        };
        for (const auto& mv : movimientos) {
            k->Ejecutar(QStringLiteral("INSERT INTO MovimientosDeCaja (Control, Fecha, Paciente, "
                                       "Detalle, Importe) VALUES (?, ?, ?, ?, ?)"),
                        {m.SacarNumeroDeControl(1), hoy.addDays(mv.dia).toString(Qt::ISODate),
                         QString::fromUtf8(mv.paciente), QString::fromUtf8(mv.detalle),
                         mv.importe});
            // The conditional picks which total and which count the movement adds to.
            if (mv.dia == -1) {
                (mv.importe < 0 ? sal : ent) += std::abs(mv.importe);
                (mv.importe < 0 ? cs : ce) += 1;
            }
        }
        // Only yesterday is closed, so today's movements stay open for the closing that Recorrer
        // performs.
        k->Ejecutar(QStringLiteral("INSERT INTO CierresDeCaja (Fecha, SaldoInicial, SaldoFinal, "
                                   "Entradas, CantidadDeEntradas, Salidas, CantidadDeSalidas) "
                                   "VALUES (?, 120000, ?, ?, ?, ?, ?)"),
                    {ayer.toString(Qt::ISODate), 120000 + ent - sal, ent, ce, sal, cs});
    });
}

// Books a few of today's slots, once the program has built the day.
void ReservarHoy(TModulo& m) {
    TConexion* k = m.Conexion();
    const QString hoy = QDate::currentDate().toString(Qt::ISODate);
    QStringList horas;
    // Today's slot times from 9:00 on, in order. The slot numbers in reservas index this list, so
    // slot 0 is the first slot at or after 9:00. The Turnos rows for today must already exist.
    QSqlQuery& q = k->Ejecutar(
        QStringLiteral("SELECT Hora FROM Turnos WHERE Fecha = ? AND Hora >= '09:00:00' ORDER BY "
                       "Hora"),
        {hoy});
    while (q.next())
        horas << q.value(0).toString();
    // An empty state books as "Confirmado". An overbooking surname goes into Paciente2 with ",
    // Ana" appended. An empty surname books the unregistered placeholder with control 0.
    const struct {
        int slot;
        const char* apellido;
        const char* estado;
        const char* sobreturno;
    } reservas[] = {{0, "Álvarez", "Asistio", ""},
                    {1, "Fernández", "Asistio", "Quiroga"},
                    {2, "Muñoz", "", ""},
                    {4, "Núñez", "", ""},
                    {5, "", "", ""},
                    {8, "Sánchez", "", "Toledo"},
                    {16, "Ríos", "", ""}};
    for (const auto& r : reservas) {
        // Entries are in rising slot order, so once one is past the end, every later one is too.
        // With 8 slots from 9:00, slots 8 and 16 are dropped.
        if (r.slot >= horas.size()) break;
        QString paciente = QStringLiteral("Gutiérrez, Nora"); // not registered
        int control = 0;
        QString telefono;
        if (*r.apellido) {
            // Exact-surname lookup. The LEFT JOIN still finds a patient with no phone row, leaving
            // the phone empty. With no match, the placeholder name and control 0 stay.
            QSqlQuery& p = k->Ejecutar(
                QStringLiteral("SELECT p.Control, p.Apellido || ', ' || p.Nombre, c.Detalle FROM "
                               "Pacientes p LEFT JOIN Comunicar c ON c.ControlComunicar = "
                               "p.Telefono WHERE p.Apellido = ?"),
                {QString::fromUtf8(r.apellido)});
            if (p.next()) {
                control = p.value(0).toInt();
                paciente = p.value(1).toString();
                telefono = p.value(2).toString();
            }
        }
        QString sobre;
        if (*r.sobreturno) sobre = QString::fromUtf8(r.sobreturno) + QStringLiteral(", Ana");
        k->Ejecutar(QStringLiteral("UPDATE Turnos SET ControlPaciente1 = ?, Paciente1 = ?, "
                                   "TelefonoPaciente1 = ?, EstadoPaciente1 = ?, Paciente2 = ? "
                                   "WHERE Fecha = ? AND Hora = ?"),
                    {control, paciente, telefono,
                     *r.estado ? QString::fromUtf8(r.estado) : QStringLiteral("Confirmado"), sobre,
                     hoy, horas[r.slot]});
    }
    // The bookings were written behind the module's back by SQL; the refresh makes the
    // appointments table show them.
    m.Parte<TDatosTurnos>().tTurnos->Refresh();
}

// Types as the keyboard would, accents and ñ included (QTest's own key
// clicks take ASCII only).
void Teclear(QWidget* w, const QString& texto) {
    for (const QChar ch : texto) {
        // Each character goes straight to the widget as a press and release carrying its text,
        // whatever has focus. sendEvent delivers it before returning.
        QKeyEvent abajo(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent arriba(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &abajo);
        QApplication::sendEvent(w, &arriba);
    }
}

QString TextosDe(QWidget* w) {
    // Collects the non-empty label texts of a box, used to log what a message box said.
    QStringList t;
    for (auto* l : w->findChildren<QLabel*>())
        if (!l->text().isEmpty()) t << l->text();
    return t.join(QStringLiteral(" | "));
}

// The keyboard's order through a window's controls, from its focus on.
QString OrdenDeTabulacion(QWidget* ventana) {
    // Walks the focus chain from the focused control, or the window if none, skipping hidden,
    // disabled and non-tab controls. It stops on returning to the start or after 20 stops. The
    // inner loop also halts at the start, so a start that takes no tab ends the walk there.
    QWidget* inicio = ventana->focusWidget() ? ventana->focusWidget() : ventana;
    QStringList orden;
    QWidget* w = inicio;
    for (int i = 0; i < 20; ++i) {
        w = w->nextInFocusChain();
        while (w != inicio &&
               !(w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)))
            w = w->nextInFocusChain();
        orden << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                            : w->objectName());
        if (w == inicio) break;
    }
    return orden.join(QStringLiteral(", "));
}

// Presses a box's button by its text, as the user would: a message box
// answers by the button, not by accept().
void Pulsar(QWidget* caja, const QString& texto) {
    for (auto* b : caja->findChildren<QAbstractButton*>())
        if (b->text().remove(QLatin1Char('&')) == texto) {
            b->click();
            return;
        }
    qInfo("no button '%s'", qPrintable(texto));
    // With no match the box is dismissed as a QDialog, so the flow that opened it can go on.
    static_cast<QDialog*>(caja)->reject();
}

// The preview is a window of its own beside the main one, not modal.
void GuardarVistaPrevia(TVistaPrevia* v, const QString& nombre, const QString& pdf) {
    // Waits up to 5 s for the preview to show, then 1.5 s for its pages to draw before the grab.
    // The PDF is written only when the preview holds a store. It is closed through its own close
    // handler.
    if (!QTest::qWaitFor([v] { return v->isVisible(); }, 5000)) {
        qInfo("%s: the preview did not open", qPrintable(nombre));
        return;
    }
    QTest::qWait(1500);
    Guardar(v, nombre);
    if (v->QRPreview1->Almacen())
        v->QRPreview1->Almacen()->GuardarComoPdf(
            carpeta + QLatin1Char('/') + pdf + QStringLiteral(".pdf"), pdf);
    v->CerrarClick();
}

void Recorrer(TArranque& a) {
    TFormaPrincipal* f = a.FormaPrincipal();
    TModulo& m = *a.Modulo();
    TBarraDeNavegacion* barra = f->Navegacion();
    // Bookings go in before the first grab, so 01_turnos shows them.
    ReservarHoy(m);
    QTest::qWait(300);
    Guardar(f, QStringLiteral("01_turnos"));

    // Every section and item.
    int n = 2;
    for (int s = 1; s <= barra->CantidadDeSecciones(); ++s) {
        const QString encabezado = barra->Encabezado(s);
        barra->BotonDeEncabezado(s)->click();
        QTest::qWait(200);
        // The items of the open section are the bar's visible buttons that are not the header of
        // any section.
        for (QAbstractButton* b : barra->findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || b == barra->BotonDeEncabezado(s)) continue;
            bool esEncabezado = false;
            for (int o = 1; o <= barra->CantidadDeSecciones(); ++o)
                esEncabezado |= b == barra->BotonDeEncabezado(o);
            if (esEncabezado) continue;
            const QString item = b->text();
            // This item opens a modal dialog, so the grab and close are armed before the click,
            // which blocks until that dialog ends.
            if (item == QStringLiteral("Cierre de caja")) GuardarYCerrar(QStringLiteral("cierre"));
            b->click();
            QTest::qWait(200);
            Guardar(f, QStringLiteral("%1_%2_%3")
                           .arg(n++, 2, 10, QLatin1Char('0'))
                           .arg(s)
                           .arg(QString(item).replace(QLatin1Char(' '), QLatin1Char('_'))));
            qInfo("  title '%s' selection '%s'", qPrintable(f->TextoDeTitulo()),
                  qPrintable(f->TextoDeSeleccionActiva()));
        }
    }

    // Patient section: every tab of the patient with the longest history.
    barra->BotonDeEncabezado(2)->click();
    auto* pacientes = a.Seccion<TSeccionPacientes>();
    TPanelDatosPacientes* datos = pacientes->pDatosPacientes;
    // The ñ goes through Teclear, since key clicks take only ASCII. The log shows which patient
    // the search selected.
    Teclear(datos->PacienteBuscado, QStringLiteral("ibañ"));
    QTest::qWait(300);
    qInfo("search 'ibañ' -> %s", qPrintable(f->TextoDeSeleccionActiva()));
    Guardar(f, QStringLiteral("30_busqueda_ibanez"));
    datos->PacienteBuscado->clear();
    Teclear(datos->PacienteBuscado, QStringLiteral("Hernan"));
    QTest::qWait(300);
    qInfo("search 'Hernan' -> %s", qPrintable(f->TextoDeSeleccionActiva()));
    // Every tab of the current patient, each saved as 31_paciente_pagina_N, then back to the
    // first.
    for (int i = 0; i < datos->PaginasPacientes->count(); ++i) {
        datos->PaginasPacientes->setCurrentIndex(i);
        QTest::qWait(150);
        Guardar(f, QStringLiteral("31_paciente_pagina_%1").arg(i + 1));
    }
    datos->PaginasPacientes->setCurrentIndex(0);

    // A history entry through the toolbar.
    barra->BotonDeItem(QStringLiteral("Historia"))->click();
    QTest::qWait(200);
    // Armed before sbAgregar, which opens the new-entry dialog. It accepts through an "Aceptar" or
    // "OK" button; failing both, it lists the buttons and rejects.
    AlAbrirse([](QWidget* d) {
        Guardar(d, QStringLiteral("40_nueva_hc"));
        for (auto* b : d->findChildren<QPushButton*>())
            if (b->text().contains(QStringLiteral("Aceptar")) ||
                b->text() == QStringLiteral("OK")) {
                b->click();
                return;
            }
        qInfo("nueva HC: no accept button; buttons:");
        for (auto* b : d->findChildren<QAbstractButton*>())
            qInfo("   '%s'", qPrintable(b->text()));
        static_cast<QDialog*>(d)->reject();
    });
    f->findChild<QAbstractButton*>(QStringLiteral("sbAgregar"))->click();
    QTest::qWait(300);
    if (auto* memo = f->focusWidget())
        qInfo("focus after new HC: %s", memo->metaObject()->className());
    // The entry's text is typed into whatever holds focus once the dialog closes.
    Teclear(f->focusWidget(), QStringLiteral("Control. Sin novedades."));
    Guardar(f, QStringLiteral("41_historia_con_entrada"));

    // Appointment dialog: book the first free slot with the picker.
    barra->BotonDeEncabezado(1)->click();
    QTest::qWait(200);
    auto* turnos = a.Seccion<TSeccionTurnos>();
    TGrillaDatos* grilla = turnos->Panel()->GrillaTurnos;
    Q_UNUSED(grilla);
    // First then twelve Next moves to an early slot, before the 9:00 bookings, which the dialog
    // below books.
    m.Parte<TDatosTurnos>().tTurnos->First();
    for (int i = 0; i < 12; ++i)
        m.Parte<TDatosTurnos>().tTurnos->Next(); // 06:00 or so with the default slot length
    AlAbrirse([](QWidget* d) {
        auto* c = static_cast<TCargarTurno*>(d);
        Guardar(d, QStringLiteral("50_turno"));
        qInfo("tab order: %s", qPrintable(OrdenDeTabulacion(d)));
        // Armed inside the appointment dialog, so that dialog is the one to skip: only the patient
        // picker opened by PacienteButtonClick triggers it. It accepts through the default, "OK"
        // or "Aceptar" button, or accept() otherwise.
        AlAbrirse([](QWidget* p) {
            auto* s = static_cast<TSeleccionarPaciente*>(p);
            Teclear(s->PacienteBuscado, QStringLiteral("Suar"));
            QTest::qWait(300);
            Guardar(p, QStringLiteral("51_seleccionar_paciente"));
            for (auto* b : p->findChildren<QPushButton*>())
                if (b->isDefault() || b->text() == QStringLiteral("OK") ||
                    b->text() == QStringLiteral("Aceptar")) {
                    b->click();
                    return;
                }
            s->accept();
        });
        c->PacienteButtonClick(1);
        QTest::qWait(200);
        Guardar(d, QStringLiteral("52_turno_con_paciente"));
        c->Aceptar->click();
    });
    f->findChild<QAbstractButton*>(QStringLiteral("sbAgregar"))->click();
    QTest::qWait(300);
    // Logs the slot the cursor ended on and its first patient, to show the booking took.
    qInfo(
        "slot now: %s %s",
        qPrintable(
            m.Parte<TDatosTurnos>().tTurnos->FieldByName(QStringLiteral("Hora"))->AsString()),
        qPrintable(
            m.Parte<TDatosTurnos>().tTurnos->FieldByName(QStringLiteral("Paciente1"))->AsString()));
    Guardar(f, QStringLiteral("53_turnos_reservado"));

    // "Eliminar" on the slot with a booking and an overbooking: the
    // booking cancelled, the overbooked patient moves up.
    m.Parte<TDatosTurnos>().tTurnos->First();
    // Moves to the first slot with an overbooking. Only slots 1 and 8 got one, and only if they
    // fall inside the day.
    while (!m.Parte<TDatosTurnos>().tTurnos->Eof() &&
           m.Parte<TDatosTurnos>()
               .tTurnos->FieldByName(QStringLiteral("Paciente2"))
               ->AsString()
               .isEmpty())
        m.Parte<TDatosTurnos>().tTurnos->Next();
    // sbEliminar opens the appointment dialog. AnularTurno there clears the booking, and Aceptar
    // saves it.
    AlAbrirse([](QWidget* d) {
        auto* c = static_cast<TCargarTurno*>(d);
        Guardar(d, QStringLiteral("56_anular"));
        c->AnularTurno->click();
        QTest::qWait(100);
        Guardar(d, QStringLiteral("57_anulado"));
        c->Aceptar->click();
    });
    f->findChild<QAbstractButton*>(QStringLiteral("sbEliminar"))->click();
    QTest::qWait(300);
    qInfo(
        "after cancelling: %s / %s",
        qPrintable(
            m.Parte<TDatosTurnos>().tTurnos->FieldByName(QStringLiteral("Paciente1"))->AsString()),
        qPrintable(
            m.Parte<TDatosTurnos>().tTurnos->FieldByName(QStringLiteral("Paciente2"))->AsString()));
    Guardar(f, QStringLiteral("58_turnos_anulado"));
    // And on an empty slot: the message alone.
    m.Parte<TDatosTurnos>().tTurnos->Last();
    GuardarYCerrar(QStringLiteral("59_turno_vacio"));
    f->findChild<QAbstractButton*>(QStringLiteral("sbEliminar"))->click();
    QTest::qWait(200);

    // Day notes tab.
    turnos->Panel()->PaginasTurnos->setCurrentIndex(1);
    QTest::qWait(150);
    Teclear(turnos->Panel()->NotasDelDia, QStringLiteral("Llamar al laboratorio."));
    Guardar(f, QStringLiteral("54_notas"));
    turnos->Panel()->PaginasTurnos->setCurrentIndex(0);

    // The day's appointments report: preview and PDF.
    f->findChild<QAbstractButton*>(QStringLiteral("sbImprimir"))->click();
    GuardarVistaPrevia(a.VistaPrevia(), QStringLiteral("55_vista_previa_turnos"),
                       QStringLiteral("turnos"));

    // Cash: a movement, the report choice, the closing of today.
    barra->BotonDeEncabezado(3)->click();
    QTest::qWait(200);
    // The movement dialog's fields are set directly, not typed, then saved with Aceptar.
    AlAbrirse([](QWidget* d) {
        auto* c = static_cast<TCargarCaja*>(d);
        c->Detalle->setEditText(QStringLiteral("Consulta"));
        c->Paciente->setText(QStringLiteral("Suárez, Valeria"));
        c->Importe->setValue(9500.5);
        Guardar(d, QStringLiteral("60_movimiento"));
        qInfo("tab order: %s", qPrintable(OrdenDeTabulacion(d)));
        c->Aceptar->click();
    });
    f->findChild<QAbstractButton*>(QStringLiteral("sbAgregar"))->click();
    QTest::qWait(300);
    Guardar(f, QStringLiteral("61_caja_con_movimiento"));
    TVistaPrevia* vista = a.VistaPrevia();
    // The report choice dialog: a button starting with "Imprimir" opens the preview. The preview
    // is saved while still inside this handler, and the dialog is rejected if it stayed open.
    AlAbrirse([vista](QWidget* d) {
        Guardar(d, QStringLiteral("62_imprimir_caja"));
        for (auto* b : d->findChildren<QPushButton*>())
            if (b->text().startsWith(QStringLiteral("Imprimir")) ||
                b->text().startsWith(QStringLiteral("&Imprimir"))) {
                b->click();
                break;
            }
        GuardarVistaPrevia(vista, QStringLiteral("63_vista_previa_caja"), QStringLiteral("caja"));
        if (d->isVisible()) static_cast<QDialog*>(d)->reject();
    });
    f->findChild<QAbstractButton*>(QStringLiteral("sbImprimir"))->click();
    QTest::qWait(300);
    // The closing dialog for today. The confirmation box it raises is armed before
    // ConfirmarCierre, answered "Aceptar", and then the dialog is left through Cerrar.
    AlAbrirse([](QWidget* d) {
        auto* c = static_cast<TCerrarCaja*>(d);
        c->FechaDeCierre->setDate(QDate::currentDate());
        QTest::qWait(300);
        Guardar(d, QStringLiteral("64_cierre_hoy"));
        qInfo("tab order: %s", qPrintable(OrdenDeTabulacion(d)));
        AlAbrirse([](QWidget* box) {
            Guardar(box, QStringLiteral("65_cierre_confirmacion"));
            qInfo("box: %s", qPrintable(TextosDe(box)));
            Pulsar(box, QStringLiteral("Aceptar"));
        });
        c->ConfirmarCierre->click();
        QTest::qWait(300);
        Guardar(d, QStringLiteral("66_cierre_hecho"));
        c->Cerrar->click();
    });
    // The closing is reached through its bar item, which opens the dialog armed above.
    barra->BotonDeItem(QStringLiteral("Cierre de caja"))->click();
    QTest::qWait(300);
    qInfo("selection after closing: %s", qPrintable(f->TextoDeSeleccionActiva()));
    Guardar(f, QStringLiteral("67_caja_cerrada"));

    // A new patient typed in, left by moving to another one: the save
    // question, then the patient found again by surname.
    barra->BotonDeEncabezado(2)->click();
    QTest::qWait(200);
    f->findChild<QAbstractButton*>(QStringLiteral("sbAgregar"))->click();
    QTest::qWait(200);
    // Focus moves only within the active window, so the main window is activated before focusing
    // the surname box.
    QApplication::setActiveWindow(f);
    QTest::qWait(100);
    datos->dbApellido->setFocus(Qt::OtherFocusReason);
    Teclear(datos->dbApellido, QStringLiteral("Gutiérrez"));
    datos->dbNombre->setFocus(Qt::TabFocusReason);
    Teclear(datos->dbNombre, QStringLiteral("Nora"));
    // The keyboard's order through the record, from the surname on.
    QStringList orden;
    QWidget* w = datos->dbApellido;
    // Up to 14 tab stops from the surname. A null in the chain ends the walk early.
    for (int i = 0; i < 14; ++i) {
        w = w->nextInFocusChain();
        while (w && !(w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)))
            w = w->nextInFocusChain();
        if (!w) break;
        orden << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                            : w->objectName());
    }
    qInfo("tab order from dbApellido: %s", qPrintable(orden.join(QStringLiteral(", "))));
    Guardar(f, QStringLiteral("80_paciente_nuevo"));
    // Armed before leaving the new record: the save question is answered "Aceptar", so Gutiérrez,
    // Nora is written.
    AlAbrirse([](QWidget* box) {
        Guardar(box, QStringLiteral("81_guardar_cambios"));
        qInfo("box: %s", qPrintable(TextosDe(box)));
        Pulsar(box, QStringLiteral("Aceptar"));
    });
    qInfo("focus before leaving the record: %s",
          QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName())
                                      : "none");
    // The user clicks into the search box, which leaves the name box.
    QTest::mouseClick(datos->PacienteBuscado, Qt::LeftButton);
    datos->PacienteBuscado->setFocus(Qt::MouseFocusReason);
    QTest::qWait(100);
    datos->PacienteBuscado->selectAll();
    Teclear(datos->PacienteBuscado, QStringLiteral("Sosa"));
    QTest::qWait(300);
    datos->PacienteBuscado->selectAll();
    // Lower case and no accent, to show the search still finds "Gutiérrez".
    Teclear(datos->PacienteBuscado, QStringLiteral("gutierrez"));
    QTest::qWait(300);
    qInfo("search 'gutierrez' -> %s", qPrintable(f->TextoDeSeleccionActiva()));
    Guardar(f, QStringLiteral("82_paciente_guardado"));
    // The delete question is only grabbed and dismissed, so the patient stays.
    GuardarYCerrar(QStringLiteral("83_borrar_paciente"));
    f->findChild<QAbstractButton*>(QStringLiteral("sbEliminar"))->click();
    QTest::qWait(200);

    // A directory's addresses.
    barra->BotonDeEncabezado(6)->click();
    QTest::qWait(200);
    // The domicile tab is grabbed only when the section has a tab widget by that name.
    if (auto* paginas = f->findChild<QTabWidget*>(QStringLiteral("PaginasProveedores"))) {
        paginas->setCurrentIndex(1);
        QTest::qWait(200);
        Guardar(f, QStringLiteral("84_proveedores_domicilios"));
    }

    // Settings, about box, and the closing question (answered No).
    AlAbrirse([](QWidget* d) {
        // Every tab of the settings dialog is grabbed, then the dialog is rejected so nothing is
        // saved.
        if (auto* paginas = d->findChild<QTabWidget*>()) {
            for (int i = 0; i < paginas->count(); ++i) {
                paginas->setCurrentIndex(i);
                Guardar(d, QStringLiteral("70_seteos_%1").arg(i + 1));
            }
        }
        static_cast<QDialog*>(d)->reject();
    });
    f->findChild<QAbstractButton*>(QStringLiteral("sbSeteos"))->click();
    GuardarYCerrar(QStringLiteral("71_acerca_de"));
    f->findChild<QAbstractButton*>(QStringLiteral("sbAcercaDe"))->click();
    // Armed before close(): the closing question is rejected, so the program does not go on to
    // close.
    AlAbrirse([](QWidget* box) {
        Guardar(box, QStringLiteral("72_cerrar_pregunta"));
        for (auto* b : box->findChildren<QAbstractButton*>())
            qInfo("   button '%s'", qPrintable(b->text()));
        static_cast<QDialog*>(box)->reject();
    });
    f->close();
    QTest::qWait(200);
}
} // namespace

int main(int argc, char** argv) {
    // The application object comes first, since the office, modules and widgets below need it.
    TAplicacion app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sarvendos"));
    QApplication::setWindowIcon(IconoDelPrograma());
    carpeta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    TOficinaDePrueba oficina;
    {
        // The seeding module is scoped so it is gone before the program builds its own, as main()
        // does.
        TModulo m;
        Sembrar(m);
    }
    TArranque programa;
    programa.FormaPrincipal()->show();
    // Recorrer runs once the event loop is up and the window has had half a second to show.
    // exit(0) ends that loop directly.
    QTimer::singleShot(500, [&] {
        Recorrer(programa);
        // The window stays: ending here, as the office would by "Cerrar",
        // also runs the backup question; the tool leaves that alone.
        QApplication::exit(0);
    });
    return app.exec();
}
