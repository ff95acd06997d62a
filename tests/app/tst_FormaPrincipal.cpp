// The main window driven through its own widgets on a temporary office:
// start-up and first show, sections and items, the selection line, the
// toolbar's dispatch, closing, the about box and the general error handler.
#include "AbrirOficina.h"
#include "Alias.h"
#include "Aplicacion.h"
#include "ArchivoIni.h"
#include "Arranque.h"
#include "BarraDeNavegacion.h"
#include "CajaDeCarpeta.h"
#include "CajaDeDatos.h"
#include "ComboDeDatos.h"
#include "Conexion.h"
#include "ControlVistaPrevia.h"
#include "DatosCaja.h"
#include "DatosDelRegistro.h"
#include "DatosDirectorios.h"
#include "DatosPacientes.h"
#include "DatosTurnos.h"
#include "ErrorDeDatos.h"
#include "GrillaDatos.h"
#include "ListasDeSeleccion.h"
#include "Literal.h"
#include "Mensajes.h"
#include "MensajesVistos.h"
#include "Modulo.h"
#include "OficinaDePrueba.h"
#include "Paginas.h"
#include "PanelCuentaCorriente.h"
#include "PanelDatosPacientes.h"
#include "PanelLiquidacion.h"
#include "PanelTurnos.h"
#include "Sarvendos.h"
#include "SeccionPacientes.h"
#include "Textos.h"
#include "UAyuda.h"
#include "UElegirOficina.h"
#include "UPrimerInicio.h"
#include "VistaPrevia.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {
// What the office sees in the navigation bar: sections, items, their
// numbers and the panel each shows.
struct TEntradaDeNavegacion {
    // Seccion counts headers from 1, and EncabezadosDeNavegacion is read at Seccion - 1. Item
    // counts from 1 within its section and is the value the bar's Tag() must show once that item
    // is chosen.
    int Seccion;
    int Item;
    const char16_t* Caption;
    const char16_t* Panel;
};

// The headers in the order the bar shows them. Items_data builds each title from the entry at
// Seccion - 1.
constexpr const char16_t* EncabezadosDeNavegacion[] = {
    u"Turnos",         u"Pacientes",   u"Libro diario de caja", u"Laboratorios",
    u"Obras sociales", u"Proveedores", u"Tarjetas de credito",
};

// Holds one row per item. Two rows may share a panel, as both cash items do with pMovimientosCaja,
// which is why PanelesVisibles drops repeated names.
constexpr TEntradaDeNavegacion TablaDeNavegacion[] = {
    {1, 1, u"Turnos", u"pTurnos"},
    {2, 1, u"Datos", u"pDatosPacientes"},
    {2, 2, u"Historia", u"pHistoriaPacientes"},
    {2, 3, u"Odontograma", u"pOdontogramaPacientes"},
    {2, 4, u"Imagenes y video", u"pImagenesPacientes"},
    {2, 5, u"Cuenta corriente", u"pCtaCtePacientes"},
    {3, 1, u"Movimientos", u"pMovimientosCaja"},
    {3, 2, u"Cierre de caja", u"pMovimientosCaja"},
    {4, 1, u"Datos", u"pDatosLaboratorios"},
    {4, 2, u"Pedidos", u"pPedidosLaboratorios"},
    {4, 3, u"Cuenta corriente", u"pCtaCteLaboratorios"},
    {5, 1, u"Datos", u"pDatosObrasSociales"},
    {5, 2, u"Liquidaciones", u"pLiquidacionesObrasSociales"},
    {5, 3, u"Cuenta corriente", u"pCtaCteObrasSociales"},
    {6, 1, u"Datos", u"pDatosProveedores"},
    {6, 2, u"Cuenta corriente", u"pCtaCteProveedores"},
    {7, 1, u"Datos", u"pDatosTarjetas"},
    {7, 2, u"Liquidaciones", u"pLiquidacionesTarjetas"},
    {7, 3, u"Cuenta corriente", u"pCtaCteTarjetas"},
};

// A section that writes down what the window asks of it.
class TSeccionDePrueba : public TSeccion {
public:
    // Makes the panels Uno and Dos, each named by header and item (such as "AlfaUno" or "BetaDos")
    // so the tests can find them through Panel(). Each panel is a child of the work area, which
    // owns it.
    TSeccionDePrueba(const QString& encabezado, QWidget* area) : encabezado_(encabezado) {
        for (const char* c : {"Uno", "Dos"}) {
            auto* p = new QFrame(area);
            p->setObjectName(encabezado + QLatin1String(c));
            items_.append({QLatin1String(c), QStringLiteral("datos"), p});
        }
    }
    QString Encabezado() const override { return encabezado_; }
    QList<TItem> Items() const override { return items_; }
    // visto keeps every call in the order it came. ContratoDeSeccion and Atajos compare that list
    // with what they expect.
    void EntrarItem(int item) override { visto << QStringLiteral("item %1").arg(item); }
    // Entrar also emits SeleccionCambiada, so a test can see whether the window takes the
    // selection line from the section shown.
    void Entrar() override {
        visto << QStringLiteral("entrar");
        Q_EMIT SeleccionCambiada(QStringLiteral(" dentro de ") + encabezado_);
    }
    // The action is written as its number. The toolbar buttons clicked in the order Agregar,
    // Modificar, Eliminar, Imprimir record 0 to 3, so "accion 2 1" is Eliminar on item 1.
    void Accion(TAccion accion, int item) override {
        visto << QStringLiteral("accion %1 %2").arg(accion).arg(item);
    }
    void Mostrar() override { visto << QStringLiteral("mostrar"); }
    QStringList visto;

private:
    QString encabezado_;
    QList<TItem> items_;
};

// Runs accion, and answers whatever modal window it opens with responder;
// gives the title of that window, or empty when none opened.
QString ConModal(
    const std::function<void()>& accion,
    const std::function<void(QWidget*)>& responder = [](QWidget* w) {
        // The default answer rejects a dialog. A modal widget that is no QDialog is left open.
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    }) {
    QString titulo;
    // A timer polls every 20 ms. Because a modal window runs its own event loop inside accion, the
    // timer still fires there and can answer it. While the window stays open the responder is
    // called again on each tick, which is why PrimerInicio counts its passes.
    QTimer espera;
    espera.setInterval(20);
    QObject::connect(&espera, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            titulo = w->windowTitle();
            responder(w);
        }
    });
    espera.start();
    accion();
    // One more round of events after accion returns, while the timer can still answer, so that
    // work accion posted is handled before the timer stops.
    QCoreApplication::processEvents();
    espera.stop();
    return titulo;
}
} // namespace

// Each slot starts on a new temporary office made by init. cleanup closes a window left shown,
// then destroys the program before the office it runs on.
class TPruebaFormaPrincipal : public QObject {
    Q_OBJECT

    std::unique_ptr<TOficinaDePrueba> oficina;
    // Stays null until Arrancar, or a slot, builds the program; cleanup and the helpers below
    // depend on it being set.
    std::unique_ptr<TArranque> programa;
    // vistos records what the operator was shown (textos) and holds the answer given to questions
    // (respuesta). The two references below let a slot set respuesta before an action, as Cerrar
    // does with false to keep the window open.
    TMensajesVistos vistos;
    QStringList& mensajes = vistos.textos;
    bool& respuesta = vistos.respuesta;

    // Receives what AbrirOficina returned; it is written inside a ConModal lambda and read after
    // it.
    bool elegida = false;
    TFormaPrincipal* Forma() { return programa->FormaPrincipal(); }
    TModulo* Modulo() { return programa->Modulo(); }
    TBarraDeNavegacion* Barra() { return Forma()->Navegacion(); }
    // Finds a toolbar button anywhere under the window by its object name, or gives null.
    QToolButton* Boton(const char* nombre) {
        return Forma()->findChild<QToolButton*>(QString::fromLatin1(nombre));
    }
    void ElegirSeccion(int seccion) {
        QTest::mouseClick(Barra()->BotonDeEncabezado(seccion), Qt::LeftButton);
    }
    void ElegirItem(const QString& caption) {
        QAbstractButton* b = Barra()->BotonDeItem(caption);
        QVERIFY2(b, qPrintable(caption));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Gives the object names of the table's panels that are visible, each name once, in table
    // order.
    QStringList PanelesVisibles() {
        QStringList r;
        for (const TEntradaDeNavegacion& e : TablaDeNavegacion) {
            QWidget* p = Forma()->Panel(L(e.Panel));
            if (p && p->isVisible() && !r.contains(p->objectName())) r << p->objectName();
        }
        return r;
    }
    // Builds the whole program on the office init made, shows the main window and waits until it
    // is exposed, so clicks reach real widgets.
    void Arrancar() {
        programa = std::make_unique<TArranque>();
        Forma()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Forma()));
    }
    // Appends a record, sets each named field and posts it, as a user adding an entry would.
    void Agregar(TTable* t, const QList<QPair<QString, QVariant>>& valores) {
        t->Append();
        for (const auto& [campo, valor] : valores)
            t->FieldByName(campo)->SetValue(valor);
        t->Post();
    }

private Q_SLOTS:
    // A new office for every slot, and the record of messages cleared, so no slot sees what an
    // earlier one left behind.
    void init() {
        oficina = std::make_unique<TOficinaDePrueba>();
        vistos.Olvidar();
    }
    void cleanup() {
        // Closing asks for confirmation, so the answer is set to yes first; a window never shown
        // is not closed.
        if (programa && Forma()->isVisible()) {
            respuesta = true;
            Forma()->close();
        }
        // The program is released before the office whose files it has open.
        programa.reset();
        oficina.reset();
    }

    // On a new office the start makes the Imagenes and Videos folders. With no professional
    // recorded, the caption ends in its bare blank, as LeyendaConElProfesional shows by contrast.
    void PrimerArranque() {
        const QDir carpeta(oficina->Programa());
        QVERIFY(!carpeta.exists(QStringLiteral("Imagenes")));
        Arrancar();
        QVERIFY(carpeta.exists(QStringLiteral("Imagenes")));
        QVERIFY(carpeta.exists(QStringLiteral("Videos")));
        QCOMPARE(Forma()->windowTitle(), QStringLiteral("Consultorio Odontológico "));
        QCOMPARE(Forma()->size(), QSize(790, 569));
        // Section 1 on today, with today's slots made at the default length.
        QCOMPARE(Barra()->ActiveTab(), 1);
        QCOMPARE(Barra()->Tag(), 1);
        QCOMPARE(Forma()->TextoDeTitulo(), QStringLiteral(" Turnos"));
        QCOMPARE(Forma()->TextoDeSeleccionActiva(), FechaEnLetras(QDate::currentDate()));
        QCOMPARE(PanelesVisibles(), QStringList{QStringLiteral("pTurnos")});
        QVERIFY(qobject_cast<TPanelTurnos*>(Forma()->Panel(QStringLiteral("pTurnos"))));
        TTable* turnos = Modulo()->Parte<TDatosTurnos>().tTurnos;
        QCOMPARE(turnos->RecordCount(), 48);
        QCOMPARE(turnos->FieldByName(QStringLiteral("Fecha"))->AsDate(), QDate::currentDate());
        // The patient record's document kinds, sorted, and an empty search box.
        const TPanelDatosPacientes* datos = programa->Seccion<TSeccionPacientes>()->pDatosPacientes;
        QStringList tipos;
        for (int i = 0; i < datos->dbTipoDeDocumento->count(); ++i)
            tipos << datos->dbTipoDeDocumento->itemText(i);
        // The expected document kinds are the office's pick list read from its file and sorted
        // without regard to case; the combo must show exactly those, in that order.
        QStringList esperados = LeerListaDeSeleccion(
            Carpetas().ListaDeSeleccion(QStringLiteral("TiposDeDocumento.Txt")));
        esperados.sort(Qt::CaseInsensitive);
        QVERIFY(!tipos.isEmpty());
        QCOMPARE(tipos, esperados);
        QCOMPARE(datos->PacienteBuscado->text(), QString());
        QVERIFY(mensajes.isEmpty());
    }

    void LeyendaConElProfesional() {
        // The professional's record is there before the window shows.
        programa = std::make_unique<TArranque>();
        Agregar(Modulo()->tProfesional,
                {{QStringLiteral("Profesional"), QStringLiteral("Dra. Ana Núñez")}});
        Forma()->show();
        QCOMPARE(Forma()->windowTitle(), QStringLiteral("Consultorio Odontológico Dra. Ana Núñez"));
    }

    void PacientesNuevosDesdeLaConfiguracion() {
        // The flag is written to the system settings before the program starts, so the box reads
        // it unchecked at start-up.
        TArchivoIni(Carpetas().SistemaIni())
            .EscribirBandera(QStringLiteral("Turnos"), QStringLiteral("PacientesNuevos"), false);
        Arrancar();
        auto* casilla = Forma()->findChild<QCheckBox*>(QStringLiteral("PacientesNuevos"));
        QVERIFY(casilla);
        QVERIFY(!casilla->isChecked());
    }

    // One row per table entry. Section 1 titles carry the item alone (" Turnos"); the others carry
    // header and item, so {2, 2, Historia} gives " Pacientes - Historia", tag 2 and panel
    // pHistoriaPacientes.
    void Items_data() {
        QTest::addColumn<int>("seccion");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("panel");
        for (const TEntradaDeNavegacion& e : TablaDeNavegacion) {
            const QString encabezado = L(EncabezadosDeNavegacion[e.Seccion - 1]);
            const QString titulo = e.Seccion == 1
                                       ? QStringLiteral(" ") + L(e.Caption)
                                       : QStringLiteral(" %1 - %2").arg(encabezado, L(e.Caption));
            QTest::addRow("%d %s", e.Seccion, qPrintable(L(e.Caption)))
                << e.Seccion << L(e.Caption) << titulo << e.Item << L(e.Panel);
        }
    }
    void Items() {
        QFETCH(int, seccion);
        QFETCH(QString, item);
        QFETCH(QString, titulo);
        QFETCH(int, tag);
        QFETCH(QString, panel);
        Arrancar();
        ElegirSeccion(seccion);
        QCOMPARE(Barra()->ActiveTab(), seccion);
        // "Cierre de caja" opens the daily closing as a modal dialog; every
        // other item opens nothing.
        const QString modal = ConModal([&] { ElegirItem(item); });
        QCOMPARE(modal, item == QStringLiteral("Cierre de caja")
                            ? QStringLiteral("Cierre de Caja Diaria")
                            : QString());
        QCOMPARE(Forma()->TextoDeTitulo(), titulo);
        QCOMPARE(Barra()->Tag(), tag);
        QCOMPARE(PanelesVisibles(), QStringList{panel});
        // Every item's panel fills the same rectangle of the work area: 680 by 446 at (0, 54).
        QCOMPARE(Forma()->Panel(panel)->geometry(), QRect(0, 54, 680, 446));
    }

    // The five account items show the account, not a caption.
    void PanelesDeCuentaCorriente_data() {
        QTest::addColumn<int>("seccion");
        QTest::addColumn<QString>("caption");
        QTest::newRow("pacientes") << 2 << "CtaCtePacientes";
        QTest::newRow("laboratorios") << 4 << "CtaCteLaboratorios";
        QTest::newRow("obras") << 5 << "CtaCteObrasSociales";
        QTest::newRow("proveedores") << 6 << "CtaCteProveedores";
        QTest::newRow("tarjetas") << 7 << "CtaCteTarjetas";
    }
    // The account view may be the panel itself or one of its children. No label may show the raw
    // caption such as "CtaCtePacientes".
    void PanelesDeCuentaCorriente() {
        QFETCH(int, seccion);
        QFETCH(QString, caption);
        Arrancar();
        ElegirSeccion(seccion);
        ElegirItem(QStringLiteral("Cuenta corriente"));
        QCOMPARE(PanelesVisibles(), QStringList{QStringLiteral("p") + caption});
        QWidget* panel = Forma()->Panel(PanelesVisibles().first());
        auto* cuenta = qobject_cast<TPanelCuentaCorriente*>(panel);
        if (!cuenta) cuenta = panel->findChild<TPanelCuentaCorriente*>();
        QVERIFY(cuenta);
        QVERIFY(cuenta->GrillaCuenta->isVisible());
        QVERIFY(cuenta->SaldoCuenta->isVisible());
        for (const QLabel* l : panel->findChildren<QLabel*>())
            QVERIFY(l->text() != caption);
    }
    // The closings are written out of date order, yet the line shows 05/03/2024, the later one, in
    // FechaCortaEspanol's form.
    void UltimoCierreDeCaja() {
        Arrancar();
        ElegirSeccion(3);
        QCOMPARE(Forma()->TextoDeSeleccionActiva(),
                 QStringLiteral(" Fecha del último cierre: No existen registros"));
        QCOMPARE(Forma()->TextoDeTitulo(), QStringLiteral(" Libro diario de caja - Movimientos"));
        // The last closing by date, whatever order they were written in.
        Agregar(Modulo()->Parte<TDatosCaja>().tCierreDeCaja,
                {{QStringLiteral("Fecha"), QDate(2024, 3, 5)}});
        Agregar(Modulo()->Parte<TDatosCaja>().tCierreDeCaja,
                {{QStringLiteral("Fecha"), QDate(2024, 2, 28)}});
        Agregar(Modulo()->Parte<TDatosCaja>().tCaja,
                {{QStringLiteral("Fecha"), QDate(2024, 3, 1)},
                 {QStringLiteral("Detalle"), QStringLiteral("a")}});
        Agregar(Modulo()->Parte<TDatosCaja>().tCaja,
                {{QStringLiteral("Fecha"), QDate(2024, 3, 6)},
                 {QStringLiteral("Detalle"), QStringLiteral("b")}});
        // The cash table is moved to its first record; the check below shows where re-entering the
        // section leaves it.
        Modulo()->Parte<TDatosCaja>().tCaja->First();
        // The line is built on entering the section, so leaving and coming back shows the closings
        // just added.
        ElegirSeccion(1);
        ElegirSeccion(3);
        QCOMPARE(Forma()->TextoDeSeleccionActiva(),
                 QStringLiteral(" Fecha del último cierre: 05/03/2024"));
        // After First, re-entering section 3 leaves the cash table on movement "b", the one dated
        // 2024-03-06, after the last closing.
        QCOMPARE(
            Modulo()->Parte<TDatosCaja>().tCaja->FieldByName(QStringLiteral("Detalle"))->AsString(),
            QStringLiteral("b"));
    }

    // Once in the patient section the line reads " Apellido, Nombre". First lands on Alvarez and
    // Last on Pérez, so the table runs by surname. A move made from Historia still updates the
    // line.
    void LineaSigueAlRegistro() {
        Arrancar();
        TTable* pacientes = Modulo()->Parte<TDatosDelRegistro>().tPacientes;
        Agregar(pacientes, {{QStringLiteral("Apellido"), QStringLiteral("Pérez")},
                            {QStringLiteral("Nombre"), QStringLiteral("Juan")}});
        Agregar(pacientes, {{QStringLiteral("Apellido"), QStringLiteral("Alvarez")},
                            {QStringLiteral("Nombre"), QStringLiteral("Rosa")}});
        Agregar(Modulo()->Parte<TDatosDirectorios>().tLaboratorios,
                {{QStringLiteral("Laboratorio"), QStringLiteral("Dental Sur")}});
        pacientes->First();
        // Outside the patient section the line is left alone.
        const QString dia = Forma()->TextoDeSeleccionActiva();
        // In section 1 the patient moves leave the day's text in place.
        pacientes->Last();
        QCOMPARE(Forma()->TextoDeSeleccionActiva(), dia);

        ElegirSeccion(2);
        QCOMPARE(Forma()->TextoDeSeleccionActiva(), QStringLiteral(" Pérez, Juan"));
        pacientes->First();
        QCOMPARE(Forma()->TextoDeSeleccionActiva(), QStringLiteral(" Alvarez, Rosa"));
        ElegirItem(QStringLiteral("Historia"));
        pacientes->Next();
        QCOMPARE(Forma()->TextoDeSeleccionActiva(), QStringLiteral(" Pérez, Juan"));

        // A laboratory's move speaks only in its own section.
        Modulo()->Parte<TDatosDirectorios>().tLaboratorios->First();
        // The laboratory move above, made while patients are shown, did not touch the line.
        QCOMPARE(Forma()->TextoDeSeleccionActiva(), QStringLiteral(" Pérez, Juan"));
        ElegirSeccion(4);
        QCOMPARE(Forma()->TextoDeSeleccionActiva(), QStringLiteral(" Dental Sur"));
        pacientes->First();
        // With laboratories shown, a patient move leaves the line alone.
        QCOMPARE(Forma()->TextoDeSeleccionActiva(), QStringLiteral(" Dental Sur"));
        QVERIFY(mensajes.isEmpty());
    }

    void DirectorioVacio() {
        // An empty register leaves the line with only its blank.
        Arrancar();
        ElegirSeccion(7);
        // With no card recorded, the line keeps only its leading blank.
        QCOMPARE(Forma()->TextoDeSeleccionActiva(), QStringLiteral(" "));
        QCOMPARE(Forma()->TextoDeTitulo(), QStringLiteral(" Tarjetas de credito - Datos"));
    }

    // Each row names a section, an item and the toolbar buttons that must do nothing there. The
    // loop adds Imprimir on the Datos item of sections 2, 4, 5, 6 and 7.
    void BotonesQueNoHacenNada_data() {
        QTest::addColumn<int>("seccion");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("botones");
        // Charting is done on the chart; "Eliminar" and "Imprimir" act there.
        QTest::newRow("odontograma")
            << 2 << "Odontograma" << QStringList{"sbAgregar", "sbModificar"};
        QTest::newRow("pedidos") << 4 << "Pedidos" << QStringList{"sbImprimir"};
        // Sections 2, 4, 5, 6 and 7 are the ones whose first item is named "Datos".
        for (int s : {2, 4, 5, 6, 7})
            QTest::addRow("imprimir %d", s) << s << "Datos" << QStringList{"sbImprimir"};
    }
    // A patient is added first, so the patient items have a record to act on. No button may open a
    // window or show a message, change the title or the patient count, or leave patients or slots
    // in edit.
    void BotonesQueNoHacenNada() {
        QFETCH(int, seccion);
        QFETCH(QString, item);
        QFETCH(QStringList, botones);
        Arrancar();
        Agregar(Modulo()->Parte<TDatosDelRegistro>().tPacientes,
                {{QStringLiteral("Apellido"), QStringLiteral("Pérez")}});
        ElegirSeccion(seccion);
        ElegirItem(item);
        const QString titulo = Forma()->TextoDeTitulo();
        const int pacientes = Modulo()->Parte<TDatosDelRegistro>().tPacientes->RecordCount();
        for (const QString& b : botones) {
            QToolButton* boton = Forma()->findChild<QToolButton*>(b);
            QVERIFY(boton);
            QCOMPARE(ConModal([&] { QTest::mouseClick(boton, Qt::LeftButton); }), QString());
        }
        QVERIFY(mensajes.isEmpty());
        QCOMPARE(Forma()->TextoDeTitulo(), titulo);
        QCOMPARE(Modulo()->Parte<TDatosDelRegistro>().tPacientes->RecordCount(), pacientes);
        QCOMPARE(Modulo()->Parte<TDatosDelRegistro>().tPacientes->State(), TEstado::Navegacion);
        QCOMPARE(Modulo()->Parte<TDatosTurnos>().tTurnos->State(), TEstado::Navegacion);
    }

    // The account items act: Agregar opens the entry's dialog on the
    // current patient, and says so when the directory has no entry.
    void BotonesDeCuentaCorriente() {
        Arrancar();
        Agregar(Modulo()->Parte<TDatosDelRegistro>().tPacientes,
                {{QStringLiteral("Apellido"), QStringLiteral("Pérez")}});
        ElegirSeccion(2);
        ElegirItem(QStringLiteral("Cuenta corriente"));
        QCOMPARE(ConModal([&] { QTest::mouseClick(Boton("sbAgregar"), Qt::LeftButton); }),
                 QStringLiteral("Movimiento de cuenta corriente"));
        QVERIFY(mensajes.isEmpty());
        ElegirSeccion(6);
        ElegirItem(QStringLiteral("Cuenta corriente"));
        QTest::mouseClick(Boton("sbAgregar"), Qt::LeftButton);
        QCOMPARE(mensajes, QStringList{QStringLiteral("No hay ninguna cuenta elegida")});
    }

    // The settlement items act on their issuer's month: Agregar says so
    // when the directory has no entry, and opens the line's dialog when it
    // has one.
    void BotonesDeLiquidaciones() {
        Arrancar();
        for (int seccion : {5, 7}) {
            mensajes.clear();
            ElegirSeccion(seccion);
            ElegirItem(QStringLiteral("Liquidaciones"));
            QWidget* panel = Forma()->Panel(PanelesVisibles().first());
            QVERIFY(panel->findChild<TPanelLiquidacion*>());
            QTest::mouseClick(Boton("sbAgregar"), Qt::LeftButton);
            QCOMPARE(mensajes, QStringList{QStringLiteral("No hay ninguna cuenta elegida")});
        }
        mensajes.clear();
        // The loop's last pass left section 7's settlements shown, so adding a card gives that
        // panel an issuer to act on.
        Agregar(Modulo()->Parte<TDatosDirectorios>().tTarjetas,
                {{QStringLiteral("Tarjeta"), QStringLiteral("Visa")}});
        QCOMPARE(ConModal([&] { QTest::mouseClick(Boton("sbAgregar"), Qt::LeftButton); }),
                 QStringLiteral("Línea de liquidación"));
        QVERIFY(mensajes.isEmpty());
    }

    // Eliminar's question is rejected by ConModal, so the count stays 1. Agregar appends a blank
    // patient left in edit, whose line reads " , ". Historia's Agregar opens the clinical history
    // dialog, which is rejected, leaving no history record.
    void BotonesDePacientes() {
        Arrancar();
        Agregar(Modulo()->Parte<TDatosDelRegistro>().tPacientes,
                {{QStringLiteral("Apellido"), QStringLiteral("Pérez")}});
        ElegirSeccion(2);
        QCOMPARE(ConModal([&] { QTest::mouseClick(Boton("sbEliminar"), Qt::LeftButton); }),
                 QStringLiteral("Eliminar registro del paciente"));
        QCOMPARE(Modulo()->Parte<TDatosDelRegistro>().tPacientes->RecordCount(), 1);
        QTest::mouseClick(Boton("sbAgregar"), Qt::LeftButton);
        QCOMPARE(Modulo()->Parte<TDatosDelRegistro>().tPacientes->RecordCount(), 2);
        QCOMPARE(Modulo()->Parte<TDatosDelRegistro>().tPacientes->State(), TEstado::Edicion);
        QCOMPARE(Forma()->TextoDeSeleccionActiva(), QStringLiteral(" , "));
        ElegirItem(QStringLiteral("Historia"));
        QCOMPARE(Forma()->TextoDeTitulo(), QStringLiteral(" Pacientes - Historia"));
        QCOMPARE(Barra()->Tag(), 2);
        QCOMPARE(ConModal([&] { QTest::mouseClick(Boton("sbAgregar"), Qt::LeftButton); }),
                 QStringLiteral("Nueva Historia Clínica"));
        QCOMPARE(Modulo()->Parte<TDatosPacientes>().tHC->RecordCount(), 0);
        QVERIFY(mensajes.isEmpty());
    }

    // An empty first slot cannot be deleted, which only shows the message. Modificar opens the
    // slot dialog, titled "Turno del día: " and more, and rejecting it leaves the table browsing.
    // Agregar opens the same dialog.
    void BotonesDeTurnos() {
        Arrancar();
        // The day's first slot, empty: delete refuses, modify opens the slot.
        Modulo()->Parte<TDatosTurnos>().tTurnos->First();
        QCOMPARE(ConModal([&] { QTest::mouseClick(Boton("sbEliminar"), Qt::LeftButton); }),
                 QString());
        QCOMPARE(mensajes,
                 QStringList{QStringLiteral("El Turno y el Sobreturno se encuentran vacios")});
        const QString titulo =
            ConModal([&] { QTest::mouseClick(Boton("sbModificar"), Qt::LeftButton); });
        QVERIFY2(titulo.startsWith(QStringLiteral("Turno del día: ")), qPrintable(titulo));
        QCOMPARE(Modulo()->Parte<TDatosTurnos>().tTurnos->State(), TEstado::Navegacion);
        const QString otro =
            ConModal([&] { QTest::mouseClick(Boton("sbAgregar"), Qt::LeftButton); });
        QCOMPARE(otro, titulo);
    }

    void ImprimirTurnos() {
        // "Imprimir" in the appointment book previews the day shown, booked
        // slot included, in the one preview window.
        Arrancar();
        TTable* turnos = Modulo()->Parte<TDatosTurnos>().tTurnos;
        turnos->First();
        // The first slot is booked with a name, so the printed page can be checked for it.
        turnos->Edit();
        turnos->FieldByName(QStringLiteral("Paciente1"))
            ->SetAsString(QStringLiteral("Pérez, Juan"));
        turnos->Post();
        TVistaPrevia* vista = programa->VistaPrevia();
        QVERIFY(vista && !vista->isVisible());
        QTest::mouseClick(Boton("sbImprimir"), Qt::LeftButton);
        QVERIFY(vista->isVisible());
        // The preview is titled "Turnos -" followed by the selection line, which brings its own
        // leading blank: " Lunes 5 de Enero del 2004" gives "Turnos - Lunes 5 de Enero del 2004".
        QCOMPARE(vista->windowTitle(),
                 QStringLiteral("Turnos -") + Forma()->TextoDeSeleccionActiva());
        TAlmacenDePaginas* a = vista->QRPreview1->Almacen();
        QVERIFY(a);
        // Pages may still be in the making when the preview shows, so the slot waits up to ten
        // seconds for the store to report itself complete before reading page 0.
        QVERIFY(QTest::qWaitFor([a] { return a->Completo(); }, 10000));
        bool reservado = false, titulo = false;
        for (const TTrazo& t : a->Pagina(0).Trazos) {
            reservado |= t.Texto == QStringLiteral("Pérez, Juan");
            titulo |= t.Texto == Forma()->TextoDeSeleccionActiva();
        }
        QVERIFY(reservado && titulo);
        QCOMPARE(Modulo()->Parte<TDatosTurnos>().tTurnos->State(), TEstado::Navegacion);
        QVERIFY(mensajes.isEmpty());
        vista->Cerrar->click();
        QVERIFY(!vista->isVisible());
    }

    // The window is built bare, with no TArranque. The first section gets item 1, Entrar and
    // Mostrar at the first show, while the other only gets Mostrar.
    void ContratoDeSeccion() {
        // The window knows sections only through the contract: it lays out
        // what they say, forwards choices and actions to the one shown, and
        // takes the selection line only from that one.
        TFormaPrincipal forma;
        TSeccionDePrueba a(QStringLiteral("Alfa"), forma.AreaDeTrabajo());
        TSeccionDePrueba b(QStringLiteral("Beta"), forma.AreaDeTrabajo());
        forma.FijarSecciones({&a, &b});
        forma.show();
        QVERIFY(QTest::qWaitForWindowExposed(&forma));
        QCOMPARE(a.visto, (QStringList{"item 1", "entrar", "mostrar"}));
        QCOMPARE(b.visto, QStringList{"mostrar"});
        QCOMPARE(forma.TextoDeTitulo(), QStringLiteral(" Alfa - Uno"));
        QCOMPARE(forma.TextoDeSeleccionActiva(), QStringLiteral(" dentro de Alfa"));
        a.visto.clear();
        b.visto.clear();

        // Choosing header 2 gives b item 1 and Entrar; the item "Dos" then gives item 2, and the
        // buttons act on item 2.
        QTest::mouseClick(forma.Navegacion()->BotonDeEncabezado(2), Qt::LeftButton);
        QTest::mouseClick(forma.Navegacion()->BotonDeItem(QStringLiteral("Dos")), Qt::LeftButton);
        QCOMPARE(forma.TextoDeTitulo(), QStringLiteral(" Beta - Dos"));
        QVERIFY(forma.Panel(QStringLiteral("BetaDos"))->isVisible());
        QVERIFY(!forma.Panel(QStringLiteral("BetaUno"))->isVisible());
        QVERIFY(!forma.Panel(QStringLiteral("AlfaUno"))->isVisible());
        // The buttons are clicked in this order so that they record actions 0 to 3 in turn.
        for (const char* boton : {"sbAgregar", "sbModificar", "sbEliminar", "sbImprimir"})
            QTest::mouseClick(forma.findChild<QToolButton*>(QLatin1String(boton)), Qt::LeftButton);
        QCOMPARE(b.visto, (QStringList{"item 1", "entrar", "item 2", "accion 0 2", "accion 1 2",
                                       "accion 2 2", "accion 3 2"}));
        QVERIFY(a.visto.isEmpty());
        // A section not shown does not change the line.
        Q_EMIT a.SeleccionCambiada(QStringLiteral(" de Alfa"));
        // The line still shows what b's Entrar emitted: a's signal was ignored.
        QCOMPARE(forma.TextoDeSeleccionActiva(), QStringLiteral(" dentro de Beta"));
        Q_EMIT b.SeleccionCambiada(QStringLiteral(" de Beta"));
        QCOMPARE(forma.TextoDeSeleccionActiva(), QStringLiteral(" de Beta"));
        respuesta = true;
        forma.close();
    }

    // Answered Cancel, the close button asks once and leaves the window shown. Answered yes, the
    // question comes again as the second message and the backup notice as the third.
    void Cerrar() {
        Arrancar();
        respuesta = false;
        QTest::mouseClick(Boton("sbCerrar"), Qt::LeftButton);
        QCOMPARE(mensajes,
                 QStringList{QStringLiteral("¿Esta seguro que desea cerrar el sistema?")});
        QVERIFY(Forma()->isVisible());
        respuesta = true;
        QTest::mouseClick(Boton("sbCerrar"), Qt::LeftButton);
        // No backup folder in a new office: closing says so.
        QCOMPARE(mensajes.size(), 3);
        QVERIFY(mensajes[2].startsWith(QStringLiteral("No se hizo la copia de seguridad")));
        QVERIFY(!Forma()->isVisible());
    }

    // The settings dialog opens and is rejected. The backup destination is then written to the
    // Zorv settings. A cancelled close copies nothing, and a confirmed one copies Sistema.Ini and
    // the database below the destination.
    void SeteosYCopiaAlCerrar() {
        Arrancar();
        QCOMPARE(ConModal([&] { QTest::mouseClick(Boton("sbSeteos"), Qt::LeftButton); }),
                 QStringLiteral("Seteos del sistema"));
        QTemporaryDir copias;
        // "Respaldo" does not exist inside the temporary folder beforehand, so its presence
        // afterwards proves the copy reached it.
        const QString destino = copias.path() + QStringLiteral("/Respaldo");
        TArchivoIni(Carpetas().ZorvIni())
            .EscribirTexto(QStringLiteral("Sarvendos"), QStringLiteral("CopiaPath"), destino);
        // Cancelling the closing copies nothing; confirming it copies.
        respuesta = false;
        Forma()->close();
        QVERIFY(!QFile::exists(destino));
        respuesta = true;
        Forma()->close();
        QVERIFY(!Forma()->isVisible());
        QVERIFY(QFile::exists(destino + QStringLiteral("/Sistema.Ini")));
        QVERIFY(QFile::exists(destino + QStringLiteral("/Datos/Sarvendo.db")));
    }

    // A name typed into a register's box and not yet left: each toolbar
    // action, and closing, keeps it (the toolbar takes no focus, so the box
    // is never left before the action runs).
    void AccionesGuardanLoTipeado_data() {
        QTest::addColumn<QString>("boton");
        QTest::newRow("otro Agregar") << "sbAgregar";
        QTest::newRow("Modificar") << "sbModificar";
        QTest::newRow("Eliminar, cancelado") << "sbEliminar";
        QTest::newRow("Imprimir") << "sbImprimir";
        QTest::newRow("Cerrar") << "sbCerrar";
    }
    // The window must be active for the box to take focus. Agregar in section 4 puts focus on
    // dbLaboratorio, and the name is typed there without leaving the box before the button is
    // clicked.
    void AccionesGuardanLoTipeado() {
        QFETCH(QString, boton);
        Arrancar();
        QApplication::setActiveWindow(Forma());
        QVERIFY(QTest::qWaitForWindowActive(Forma()));
        ElegirSeccion(4);
        QTest::mouseClick(Boton("sbAgregar"), Qt::LeftButton);
        auto* nombre = Forma()->findChild<TCajaDeDatos*>(QStringLiteral("dbLaboratorio"));
        QVERIFY(nombre);
        QCOMPARE(QApplication::focusWidget(), nombre);
        QTest::keyClicks(nombre, QStringLiteral("Dental Norte"));
        // Only Cerrar is answered yes, so Eliminar's question is cancelled and the record stays.
        respuesta = boton == QLatin1String("sbCerrar"); // Eliminar is cancelled
        QTest::mouseClick(Boton(qPrintable(boton)), Qt::LeftButton);
        if (boton == QLatin1String("sbCerrar")) {
            QVERIFY(!Forma()->isVisible());
            // The program is destroyed so that everything it holds is written before the file is
            // opened again.
            programa.reset();
        } else {
            TTable* t = Modulo()->Parte<TDatosDirectorios>().tLaboratorios;
            // A second Agregar makes a second record: the typed one, then the new blank one. Every
            // other button leaves one record.
            QCOMPARE(t->RecordCount(), boton == QLatin1String("sbAgregar") ? 2 : 1);
            // A record still in edit is posted, so that the file read below holds it.
            if (t->State() == TEstado::Edicion) t->Post();
        }
        TAlias alias;
        alias.archivo = oficina->Base();
        // A second module opened on the same database file reads through its own connection what
        // was actually stored; the name must be there exactly once.
        TModulo otra(alias);
        QSqlQuery& q = otra.Conexion()->Ejecutar(
            QStringLiteral("SELECT count(*) FROM Laboratorios WHERE Laboratorio = ?"),
            {QStringLiteral("Dental Norte")});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        // The query is released before the module that owns its connection goes out of scope.
        q.finish();
    }

    // The name is set in edit and never posted here. Closing and destroying the program, then
    // reading through a new module, must still show it.
    void CierreGuardaLaEdicion() {
        // A patient left in edit is written when the program ends.
        Arrancar();
        TTable* pacientes = Modulo()->Parte<TDatosDelRegistro>().tPacientes;
        Agregar(pacientes, {{QStringLiteral("Apellido"), QStringLiteral("Pérez")}});
        pacientes->Edit();
        pacientes->FieldByName(QStringLiteral("Nombre"))->SetAsString(QStringLiteral("Juan"));
        Forma()->close();
        programa.reset();
        TAlias alias;
        alias.archivo = oficina->Base();
        TModulo otra(alias);
        QCOMPARE(otra.Parte<TDatosDelRegistro>()
                     .tPacientes->FieldByName(QStringLiteral("Nombre"))
                     ->AsString(),
                 QStringLiteral("Juan"));
    }

    // The about box must show the name in bold italic, and a version line of "Version " and the
    // project version, optionally followed by a new line holding ten lowercase hex digits and an
    // optional "-modificado" in brackets. OK must leave no modal window behind.
    void AcercaDe() {
        Arrancar();
        bool bien = false;
        const QString titulo = ConModal(
            [&] { QTest::mouseClick(Boton("sbAcercaDe"), Qt::LeftButton); },
            [&](QWidget* w) {
                auto* nombre = w->findChild<QLabel*>(QStringLiteral("ProductName"));
                auto* version = w->findChild<QLabel*>(QStringLiteral("Version"));
                bien =
                    nombre && nombre->text() == QStringLiteral("Sarvendos") &&
                    nombre->font().bold() && nombre->font().italic() && version &&
                    QRegularExpression(
                        QStringLiteral("^Version %1(\\n\\([0-9a-f]{10}(-modificado)?\\))?$")
                            .arg(QRegularExpression::escape(QStringLiteral(VERSION_DEL_PROYECTO))))
                        .match(version->text())
                        .hasMatch() &&
                    // The whole line is in view, not cut at the box's edge.
                    version->fontMetrics()
                            .boundingRect(version->contentsRect(), Qt::AlignCenter, version->text())
                            .width() <= version->contentsRect().width();
                QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("OKButton")),
                                  Qt::LeftButton);
            });
        QCOMPARE(titulo, QStringLiteral("Acerca de Sarvendos"));
        QVERIFY(bien);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Each key is stored as an int through toCombined so that it fits a plain column. desde is the
    // header clicked before the key; 1 means none is clicked and the key goes to the list.
    void Atajos_data() {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("hecho"); // what the test sections or the window noted
        QTest::addColumn<int>("desde");     // the section shown before the key
        const auto fila = [](const char* nombre, QKeyCombination k, const char* hecho,
                             int desde = 1) {
            QTest::newRow(nombre) << int(k.toCombined()) << QString::fromUtf8(hecho) << desde;
        };
        // Starts from section 2, so the move back to section 1 shows.
        fila("Ctrl+1: primera sección", QKeyCombination(Qt::CTRL, Qt::Key_1), "seccion 1", 2);
        fila("Insert: Agregar", QKeyCombination(Qt::Key_Insert), "accion 0 1");
        fila("F2: Modificar", QKeyCombination(Qt::Key_F2), "accion 1 1");
        fila("Supr: Eliminar", QKeyCombination(Qt::Key_Delete), "accion 2 1");
        fila("Ctrl+P: Imprimir", QKeyCombination(Qt::CTRL, Qt::Key_P), "accion 3 1");
        fila("Ctrl+2: segunda sección", QKeyCombination(Qt::CTRL, Qt::Key_2), "seccion 2");
        // A key past the last section does nothing.
        fila("Ctrl+7 sin séptima sección", QKeyCombination(Qt::CTRL, Qt::Key_7), "seccion 1");
        fila("Ctrl+Av Pág: ítem siguiente", QKeyCombination(Qt::CTRL, Qt::Key_PageDown), "item 2");
        // From item 1, Ctrl+PageUp goes round to the last item, which here is item 2.
        fila("Ctrl+Re Pág: vuelve al último", QKeyCombination(Qt::CTRL, Qt::Key_PageUp), "item 2");
        fila("F1: guía", QKeyCombination(Qt::Key_F1), "ayuda");
        fila("Ctrl+Q: cerrar", QKeyCombination(Qt::CTRL, Qt::Key_Q), "cerrar");
    }

    void Atajos() {
        // Every key through the window as the user presses it, on two
        // sections that note what reaches them; the focus is on a list, as
        // when the receptionist moves through the day.
        QFETCH(int, tecla);
        QFETCH(QString, hecho);
        QFETCH(int, desde);
        TFormaPrincipal forma;
        TSeccionDePrueba a(QStringLiteral("Alfa"), forma.AreaDeTrabajo());
        TSeccionDePrueba b(QStringLiteral("Beta"), forma.AreaDeTrabajo());
        forma.FijarSecciones({&a, &b});
        auto* lista = new QListWidget(forma.Panel(QStringLiteral("AlfaUno")));
        forma.show();
        forma.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&forma));
        lista->setFocus();
        QTRY_VERIFY(lista->hasFocus());
        QWidget* destino = lista;
        // The list sits on Alfa's panel, which is hidden once Beta is shown, so the key is sent to
        // the window itself.
        if (desde != 1) {
            QTest::mouseClick(forma.Navegacion()->BotonDeEncabezado(desde), Qt::LeftButton);
            destino = &forma;
        }
        a.visto.clear();
        b.visto.clear();
        respuesta = false; // the closing question is answered Cancel
        const QKeyCombination k = QKeyCombination::fromCombined(tecla);
        QTest::keyClick(destino, k.key(), k.keyboardModifiers());
        QStringList notado = a.visto + b.visto;
        // Changing section calls Entrar, so those entries are dropped and only items and actions
        // are compared.
        notado.removeAll(QStringLiteral("entrar"));
        if (hecho == QLatin1String("ayuda")) {
            QVERIFY(forma.Ayuda()->isVisible());
            QVERIFY(forma.Ayuda()->Texto->toPlainText().contains(QStringLiteral("Dar un turno")));
            forma.Ayuda()->close();
        } else if (hecho == QLatin1String("cerrar")) {
            QCOMPARE(mensajes,
                     QStringList{QStringLiteral("¿Esta seguro que desea cerrar el sistema?")});
        } else if (hecho.startsWith(QLatin1String("seccion"))) {
            QCOMPARE(QStringLiteral("seccion %1").arg(forma.Navegacion()->ActiveTab()), hecho);
        } else {
            // The first entry left must be the expected one, such as "item 2" for Ctrl+PageDown.
            QCOMPARE(notado.value(0), hecho);
        }
        // A key that is no action must reach no section as one; for example, Ctrl+Q answered
        // Cancel must not reach a section.
        if (!hecho.startsWith(QLatin1String("accion")))
            for (const QString& n : notado)
                QVERIFY2(!n.startsWith(QLatin1String("accion")), qPrintable(n));
        respuesta = true;
        forma.close();
    }

    // Home and then Supr remove the "a" of "abc", leaving "bc". Insert and F2 record nothing in
    // the section.
    void AtajosNoLeQuitanTeclasAlTexto() {
        // In a box being typed in, Supr deletes a character and Insert and
        // F2 stay the box's: none of them reaches the toolbar.
        TFormaPrincipal forma;
        TSeccionDePrueba a(QStringLiteral("Alfa"), forma.AreaDeTrabajo());
        forma.FijarSecciones({&a});
        auto* caja = new QLineEdit(forma.Panel(QStringLiteral("AlfaUno")));
        forma.show();
        forma.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&forma));
        caja->setFocus();
        QTRY_VERIFY(caja->hasFocus());
        a.visto.clear();
        QTest::keyClicks(caja, QStringLiteral("abc"));
        QTest::keyClick(caja, Qt::Key_Home);
        for (Qt::Key k : {Qt::Key_Delete, Qt::Key_Insert, Qt::Key_F2})
            QTest::keyClick(caja, k);
        QCOMPARE(caja->text(), QStringLiteral("bc"));
        QCOMPARE(a.visto.join(QLatin1Char(',')), QString());
        // Ctrl+P is no typing key: it prints from the box too.
        QTest::keyClick(caja, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(a.visto, QStringList{QStringLiteral("accion 3 1")});
        // A read-only box is no text box: Supr deletes the record.
        caja->setReadOnly(true);
        QTest::keyClick(caja, Qt::Key_Delete);
        QCOMPARE(a.visto.last(), QStringLiteral("accion 2 1"));
        respuesta = true;
        forma.close();
    }

    // A hint is checked by its start only, up to the "(" where the key text begins, because that
    // text follows the platform's native form. The empty start given for sbAcercaDe accepts any
    // hint.
    void BotonesPorTecladoYConNombre() {
        // Tab reaches the toolbar and the navigation bar, the space bar
        // presses them; every button has a name for screen readers and its
        // key in its hint.
        TFormaPrincipal forma;
        TSeccionDePrueba a(QStringLiteral("Alfa"), forma.AreaDeTrabajo());
        TSeccionDePrueba b(QStringLiteral("Beta"), forma.AreaDeTrabajo());
        forma.FijarSecciones({&a, &b});
        forma.show();
        forma.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&forma));
        a.visto.clear();
        const struct {
            const char* boton;
            const char* hint;
        } barra[] = {{"sbAgregar", "Agregar elemento ("},
                     {"sbModificar", "Modificar elemento (F2)"},
                     {"sbImprimir", "Imprimir elemento ("},
                     {"sbEliminar", "Eliminar elemento ("},
                     {"sbCerrar", "Cerrar el sistema ("},
                     {"sbSeteos", "Seteos del sistema"},
                     {"sbAcercaDe", ""}};
        for (const auto& f : barra) {
            auto* boton = forma.findChild<QToolButton*>(QLatin1String(f.boton));
            // Each button takes focus by Tab but not by click, so clicking it never takes focus
            // from the box being typed in.
            QVERIFY2(boton->focusPolicy() & Qt::TabFocus, f.boton);
            QVERIFY2(!(boton->focusPolicy() & Qt::ClickFocus), f.boton);
            QVERIFY2(!boton->accessibleName().isEmpty(), f.boton);
            QVERIFY2(boton->toolTip().startsWith(QString::fromUtf8(f.hint)),
                     qPrintable(boton->toolTip()));
        }
        // The Ctrl+P in the print hint must be written as the platform writes it.
        QVERIFY(
            forma.findChild<QToolButton*>(QStringLiteral("sbImprimir"))
                ->toolTip()
                .contains(QKeySequence(Qt::CTRL | Qt::Key_P).toString(QKeySequence::NativeText)));
        auto* agregar = forma.findChild<QToolButton*>(QStringLiteral("sbAgregar"));
        agregar->setFocus(Qt::TabFocusReason);
        QTest::keyClick(agregar, Qt::Key_Space);
        QCOMPARE(a.visto, QStringList{QStringLiteral("accion 0 1")});

        QAbstractButton* beta = forma.Navegacion()->BotonDeEncabezado(2);
        QVERIFY(beta->focusPolicy() & Qt::TabFocus);
        QVERIFY(!beta->accessibleName().isEmpty());
        beta->setFocus(Qt::TabFocusReason);
        QTest::keyClick(beta, Qt::Key_Space);
        QCOMPARE(forma.Navegacion()->ActiveTab(), 2);
        QAbstractButton* dos = forma.Navegacion()->BotonDeItem(QStringLiteral("Dos"));
        QVERIFY(dos->focusPolicy() & Qt::TabFocus);
        QCOMPARE(dos->accessibleName(), QStringLiteral("Dos"));
        dos->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dos, Qt::Key_Space);
        QCOMPARE(forma.TextoDeTitulo(), QStringLiteral(" Beta - Dos"));
        respuesta = true;
        forma.close();
    }

    // The first pass clicks Aceptar with nothing filled in, which gives one message and leaves the
    // dialog open. The second fills the name and registration, is refused once for a backup folder
    // inside the office, and is then accepted with a temporary folder.
    void PrimerInicioEscribeNombreYMatriculaUnaVez() {
        programa = std::make_unique<TArranque>();
        TPrimerInicio* primero = programa->PrimerInicio();
        QVERIFY(primero->HaceFalta());
        QTemporaryDir copias;
        bool sinNombreRechazado = false, oficinaRechazada = false;
        int vueltas = 0;
        const QString titulo =
            ConModal([&] { QVERIFY(primero->PreguntarSiHaceFalta()); },
                     [&](QWidget* w) {
                         auto* d = qobject_cast<TPrimerInicio*>(w);
                         if (!d) return;
                         auto* aceptar = d->findChild<QPushButton*>(QStringLiteral("Aceptar"));
                         // The responder is called on each timer tick while the dialog stays open,
                         // so vueltas tells the first pass from the later ones.
                         if (vueltas++ == 0) {
                             // Without a name the dialog says so and stays.
                             QTest::mouseClick(aceptar, Qt::LeftButton);
                             sinNombreRechazado = d->isVisible() && mensajes.size() == 1;
                             return;
                         }
                         // Typed as the user types; the ñ and ú as a keyboard layout gives them.
                         QTest::keyClicks(d->Profesional, QStringLiteral("Dra. Ana N"));
                         d->Profesional->insert(QStringLiteral("úñ"));
                         QTest::keyClicks(d->Profesional, QStringLiteral("ez"));
                         QTest::keyClicks(d->Matricula, QStringLiteral("MN 4521"));
                         // The office's own folder is no place for its backup: the
                         // dialog says why, stays, and writes nothing yet.
                         d->CarpetaDeCopia->setText(Carpetas().CarpetaDelPrograma() +
                                                    QStringLiteral("Copias"));
                         QTest::mouseClick(aceptar, Qt::LeftButton);
                         oficinaRechazada = d->isVisible() && mensajes.size() == 2 &&
                                            Modulo()->tProfesional->IsEmpty();
                         d->CarpetaDeCopia->setText(copias.path());
                         QTest::mouseClick(aceptar, Qt::LeftButton);
                     });
        QCOMPARE(titulo, QStringLiteral("Primer inicio del consultorio"));
        QVERIFY(sinNombreRechazado);
        QVERIFY(oficinaRechazada);
        TTable* profesional = Modulo()->tProfesional;
        QCOMPARE(profesional->RecordCount(), 1);
        QCOMPARE(profesional->FieldByName(QStringLiteral("Profesional"))->AsString(),
                 QStringLiteral("Dra. Ana Núñez"));
        QCOMPARE(profesional->FieldByName(QStringLiteral("Matricula"))->AsString(),
                 QStringLiteral("MN 4521"));
        const TArchivoIni zorv(Carpetas().ZorvIni());
        QCOMPARE(
            zorv.LeerTexto(QStringLiteral("Sarvendos"), QStringLiteral("CopiaPath"), QString()),
            copias.path());
        // Besides the path, the accepted dialog leaves the Copia entry at 1; -1 would mean the
        // entry is missing.
        QCOMPARE(zorv.LeerEntero(QStringLiteral("Sarvendos"), QStringLiteral("Copia"), -1), 1);
        Forma()->show();
        QCOMPARE(Forma()->windowTitle(), QStringLiteral("Consultorio Odontológico Dra. Ana Núñez"));
        // Written once: the next start asks nothing and adds nothing.
        QCOMPARE(ConModal([&] { QVERIFY(!primero->PreguntarSiHaceFalta()); }), QString());
        respuesta = true;
        Forma()->close();
        programa.reset();
        // A new start on the same office finds the record and asks nothing, and the professional
        // table still holds one record.
        programa = std::make_unique<TArranque>();
        QVERIFY(!programa->PrimerInicio()->HaceFalta());
        QCOMPARE(ConModal([&] { QVERIFY(!programa->PrimerInicio()->PreguntarSiHaceFalta()); }),
                 QString());
        QCOMPARE(Modulo()->tProfesional->RecordCount(), 1);
    }

    // ConModal's default answer rejects the dialog. The "<nada>" default shows that no CopiaPath
    // entry was written at all.
    void PrimerInicioCancelado() {
        // Cancelled: nothing written, the program starts all the same with
        // no name in its caption, and the next start asks again.
        programa = std::make_unique<TArranque>();
        QCOMPARE(ConModal([&] { QVERIFY(!programa->PrimerInicio()->PreguntarSiHaceFalta()); }),
                 QStringLiteral("Primer inicio del consultorio"));
        QVERIFY(Modulo()->tProfesional->IsEmpty());
        QCOMPARE(TArchivoIni(Carpetas().ZorvIni())
                     .LeerTexto(QStringLiteral("Sarvendos"), QStringLiteral("CopiaPath"),
                                QStringLiteral("<nada>")),
                 QStringLiteral("<nada>"));
        Forma()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Forma()));
        QCOMPARE(Forma()->windowTitle(), QStringLiteral("Consultorio Odontológico "));
        QVERIFY(programa->PrimerInicio()->HaceFalta());
    }

    void ElegirLaCarpetaDelConsultorio() {
        // A program that is not in an office and knows none asks; the
        // folder chosen is made from the template, opened and stored.
        QTemporaryDir documentos;
        const QString nueva = documentos.path() + QStringLiteral("/Mi consultorio");
        // Each call opens the office from an empty command line and answers the folder dialog with
        // the new path, then with Aceptar or Cancelar.
        const auto elegir = [&](bool aceptar) {
            return ConModal([&] { elegida = AbrirOficina(TLineaDeOrdenes{}); },
                            [&, aceptar](QWidget* w) {
                                auto* d = qobject_cast<TElegirOficina*>(w);
                                if (!d) return;
                                d->CarpetaDeOficina->setText(nueva);
                                QTest::mouseClick(d->findChild<QPushButton*>(
                                                      aceptar ? QStringLiteral("Aceptar")
                                                              : QStringLiteral("Cancelar")),
                                                  Qt::LeftButton);
                            });
        };
        const QString antes = Carpetas().CarpetaDelPrograma();
        // Cancelled, the program folder stays as it was and no folder is made.
        QCOMPARE(elegir(false), QStringLiteral("Carpeta del consultorio"));
        QVERIFY(!elegida);
        QCOMPARE(Carpetas().CarpetaDelPrograma(), antes);
        QVERIFY(!QFile::exists(nueva));

        QCOMPARE(elegir(true), QStringLiteral("Carpeta del consultorio"));
        QVERIFY(elegida);
        // Accepted, the folder becomes the program folder, with a trailing '/', filled from the
        // template and stored under Oficina in the Zorv settings.
        QCOMPARE(Carpetas().CarpetaDelPrograma(), nueva + QLatin1Char('/'));
        QVERIFY(QFile::exists(nueva + QStringLiteral("/Sistema.Ini")));
        QVERIFY(QFile::exists(nueva + QStringLiteral("/Datos/TiposDeDocumento.Txt")));
        QCOMPARE(TArchivoIni(Carpetas().ZorvIni())
                     .LeerTexto(QStringLiteral("Sarvendos"), QStringLiteral("Oficina"), QString()),
                 nueva);
        // The next start opens it without asking.
        Carpetas().Fijar(antes, Carpetas().CarpetaDeMaquina(), Carpetas().CarpetaPrivada());
        QCOMPARE(ConModal([&] { elegida = AbrirOficina(TLineaDeOrdenes{}); }), QString());
        QVERIFY(elegida);
        QCOMPARE(Carpetas().CarpetaDelPrograma(), nueva + QLatin1Char('/'));
        Carpetas().Fijar(antes, Carpetas().CarpetaDeMaquina(), Carpetas().CarpetaPrivada());
    }

    // Both a data error and a standard exception thrown from a clicked handler end up as their own
    // text in the messages. The pressed counter shows that the second button still received its
    // click.
    void ManejadorGeneral() {
        // An error nobody caught, raised in a click handler: its own text in
        // a box, and the next click is handled as usual.
        QWidget ventana;
        auto* falla = new QPushButton(&ventana);
        auto* otra = new QPushButton(&ventana);
        otra->move(0, 40);
        connect(falla, &QPushButton::clicked,
                [] { throw EErrorDeDatos(QStringLiteral("El registro esta bloqueado")); });
        connect(otra, &QPushButton::clicked, [] { throw std::runtime_error("Falta el archivo"); });
        int clics = 0;
        connect(otra, &QPushButton::pressed, [&] { ++clics; });
        ventana.show();
        QTest::mouseClick(falla, Qt::LeftButton);
        QCOMPARE(mensajes, QStringList{QStringLiteral("El registro esta bloqueado")});
        QTest::mouseClick(otra, Qt::LeftButton);
        QCOMPARE(mensajes, (QStringList{QStringLiteral("El registro esta bloqueado"),
                                        QStringLiteral("Falta el archivo")}));
        QCOMPARE(clics, 1);
        QVERIFY(ventana.isVisible());
    }
};

// The application object exists before the test object, and its name is set before qExec, so every
// slot runs under it.
int main(int argc, char** argv) {
    TAplicacion app(argc, argv);
    app.setApplicationName(QStringLiteral("Sarvendos"));
    TPruebaFormaPrincipal prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "tst_FormaPrincipal.moc"
