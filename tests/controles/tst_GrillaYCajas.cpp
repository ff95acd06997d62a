// The data-bound list and boxes on the patient register: lazy rows on a
// large set, the current record and the selected row in step, striping,
// and the boxes' edit-at-first-key and write-when-left.
#include "Alias.h"
#include "CajaDeDatos.h"
#include "ComboDeDatos.h"
#include "Conexion.h"
#include "DatosDelRegistro.h"
#include "ErrorDeDatos.h"
#include "GrillaDatos.h"
#include "MemoDeDatos.h"
#include "Mensajes.h"
#include "MensajesVistos.h"
#include "Modulo.h"
#include "OficinaDePrueba.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// Patients "Apellido000000, Nombre" to "Apellido<n-1>, Nombre", straight into the table.
void LlenarPacientes(TModulo& m, int n) {
    TConexion& c = *m.Conexion();
    c.EnTransaccion([&] {
        for (int i = 0; i < n; ++i)
            c.Ejecutar(QStringLiteral(
                           "INSERT INTO Pacientes (Control, Apellido, Nombre, FechaDeNacimiento, "
                           "ObraSocial, Direccion, Telefono) VALUES (?, ?, ?, ?, -1, 0, 0)"),
                       {i + 1, QStringLiteral("Apellido%1").arg(i, 6, 10, QLatin1Char('0')),
                        QStringLiteral("Nombre"), QStringLiteral("1980-05-17")})
                .finish();
    });
    m.Parte<TDatosDelRegistro>().tPacientes->Refresh();
    m.Parte<TDatosDelRegistro>().tPacientes->First();
}

QString Apellido(TModulo& m) {
    return m.Parte<TDatosDelRegistro>()
        .tPacientes->FieldByName(QStringLiteral("Apellido"))
        ->AsString();
}

void Activar(QWidget* w) {
    w->show();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
}
} // namespace

class TPruebaGrillaYCajas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { vistos.Olvidar(); }
    void GrillaGrandeLeeSoloLoQueMuestra();
    void GrillaTrasSaltarAlMedio();
    void GrillaYRegistroVanJuntos();
    void SeleccionDeUnLectorDePantalla();
    void CajasEditanAlTeclearYEscribenAlSalir();
    void CajasEditanAlPegarSinTeclado();
    void CajaRechazadaPorElBloqueoDeOtro();
    void DetallesTecnicosDetrasDeSuBoton();

private:
    TMensajesVistos vistos;
    QStringList& mensajes = vistos.textos;
};

void TPruebaGrillaYCajas::GrillaGrandeLeeSoloLoQueMuestra() {
    TOficinaDePrueba oficina;
    TModulo m;
    const int n = 200000;
    LlenarPacientes(m, n);
    TGrillaDatos g;
    g.SetDataSource(m.Parte<TDatosDelRegistro>().dPacientes);
    g.SetColumnas({{QStringLiteral("Paciente"), QStringLiteral("Paciente"), 200},
                   {QStringLiteral("FechaDeNacimiento"), QStringLiteral("Fecha de nacimiento"), 110,
                    Qt::AlignCenter}});
    g.resize(400, 400);
    // Not shown yet, the list gives its view its first rows only: the view
    // keeps an entry per row it is given, megabytes for each list of a
    // large office made at start-up.
    QVERIFY2(g.verticalHeader()->count() <= 1000,
             qPrintable(QString::number(g.verticalHeader()->count())));
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QCOMPARE(g.Modelo()->rowCount(), n);
    QCOMPARE(g.verticalHeader()->count(), n);
    QCOMPARE(g.currentIndex().row(), 0);
    QCOMPARE(g.Modelo()->data(g.Modelo()->index(1, 0)).toString(),
             QStringLiteral("Apellido000001, Nombre"));
    QCOMPARE(g.Modelo()->data(g.Modelo()->index(1, 1)).toString(), QStringLiteral("17/05/1980"));
    // A screenful is some twenty rows; each is read a few times at most.
    QVERIFY2(g.Modelo()->FilasLeidas() < 400,
             qPrintable(QString::number(g.Modelo()->FilasLeidas())));
    const int antes = g.Modelo()->FilasLeidas();
    m.Parte<TDatosDelRegistro>().tPacientes->SetRecNo(n / 2);
    QApplication::processEvents();
    g.viewport()->repaint();
    QCOMPARE(g.currentIndex().row(), n / 2 - 1);
    QVERIFY(g.visualRect(g.currentIndex()).intersects(g.viewport()->rect()));
    QVERIFY2(g.Modelo()->FilasLeidas() - antes < 400,
             qPrintable(QString::number(g.Modelo()->FilasLeidas() - antes)));
    m.Parte<TDatosDelRegistro>().tPacientes->Last();
    QApplication::processEvents();
    QCOMPARE(g.currentIndex().row(), n - 1);
    QCOMPARE(Apellido(m), QStringLiteral("Apellido199999"));
}

// A register opened afresh knows no positions between its ends: a search
// lands in the middle by a few seeks, at a place that may be estimated.
// The list shows the record found and its true neighbours there, and
// walking down by keys past what was read around it shows each next one.
void TPruebaGrillaYCajas::GrillaTrasSaltarAlMedio() {
    TOficinaDePrueba oficina;
    TModulo m;
    const int n = 3000;
    LlenarPacientes(m, n);
    TTable& t = *m.Parte<TDatosDelRegistro>().tPacientes;
    t.Close();
    t.Open();
    TGrillaDatos g;
    g.SetDataSource(m.Parte<TDatosDelRegistro>().dPacientes);
    g.SetColumnas({{QStringLiteral("Paciente"), QStringLiteral("Paciente"), 200}});
    g.resize(300, 300);
    Activar(&g);
    const auto fila = [&](int f) { return g.Modelo()->data(g.Modelo()->index(f, 0)).toString(); };
    const auto nombre = [](int i) {
        return QStringLiteral("Apellido%1, Nombre").arg(i, 6, 10, QLatin1Char('0'));
    };
    QVERIFY(t.FindKey({QStringLiteral("Apellido001500")}));
    QApplication::processEvents();
    g.viewport()->repaint();
    QApplication::processEvents();
    const int actual = g.currentIndex().row();
    QCOMPARE(actual, t.PosicionActual());
    QVERIFY(g.visualRect(g.currentIndex()).intersects(g.viewport()->rect()));
    for (int k = -5; k <= 5; ++k)
        QCOMPARE(fila(actual + k), nombre(1500 + k));
    // Down by keys, past the rows read around the record found.
    for (int i = 1; i <= 300; ++i) {
        QTest::keyClick(g.viewport(), Qt::Key_Down);
        QCOMPARE(Apellido(m), QStringLiteral("Apellido%1").arg(1500 + i, 6, 10, QLatin1Char('0')));
    }
    QApplication::processEvents();
    QCOMPARE(fila(g.currentIndex().row()), nombre(1800));
    QCOMPARE(g.currentIndex().row(), t.PosicionActual());
    QCOMPARE(t.RecNo(), 1801);
    QApplication::processEvents();
    QCOMPARE(g.currentIndex().row(), 1800);
    QCOMPARE(fila(1799), nombre(1799));
    QTest::keyClick(g.viewport(), Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    QCOMPARE(Apellido(m), QStringLiteral("Apellido002999"));
    QCOMPARE(g.currentIndex().row(), n - 1);
}

void TPruebaGrillaYCajas::GrillaYRegistroVanJuntos() {
    TOficinaDePrueba oficina;
    TModulo m;
    LlenarPacientes(m, 30);
    TGrillaDatos g;
    g.SetDataSource(m.Parte<TDatosDelRegistro>().dPacientes);
    g.SetColumnas({{QStringLiteral("Paciente"), QStringLiteral("Paciente"), 200}});
    int doble = 0;
    connect(&g, &TGrillaDatos::DobleClic, this, [&] { ++doble; });
    g.resize(300, 300);
    Activar(&g);
    TModeloGrilla* mo = g.Modelo();
    const auto fondo = [&](int f) {
        return mo->data(mo->index(f, 0), Qt::BackgroundRole).value<QColor>();
    };
    const QColor seleccion = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    // Record 1 (current) in the selection colour, then green-grey for even
    // records and white for odd ones.
    QCOMPARE(fondo(0), seleccion);
    QCOMPARE(fondo(1), QColor(225, 230, 225));
    QCOMPARE(fondo(2), QColor(Qt::white));
    QCOMPARE(fondo(3), QColor(225, 230, 225));

    // A click moves the dataset; the colours follow.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(mo->index(3, 0)).center());
    QCOMPARE(m.Parte<TDatosDelRegistro>().tPacientes->RecNo(), 4);
    QCOMPARE(fondo(3), seleccion);
    QCOMPARE(fondo(0), QColor(Qt::white));
    // Keys move it too; the dataset moving selects the row.
    QTest::keyClick(g.viewport(), Qt::Key_Down);
    QCOMPARE(m.Parte<TDatosDelRegistro>().tPacientes->RecNo(), 5);
    m.Parte<TDatosDelRegistro>().tPacientes->SetRecNo(10);
    QCOMPARE(g.currentIndex().row(), 9);
    QVERIFY(g.selectionModel()->isRowSelected(9, {}));
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(mo->index(2, 0)).center());
    QCOMPARE(doble, 1);
    QCOMPARE(m.Parte<TDatosDelRegistro>().tPacientes->RecNo(), 3);

    // A change of a field repaints its row at once; a new record resets the list.
    m.Parte<TDatosDelRegistro>().tPacientes->Edit();
    m.Parte<TDatosDelRegistro>()
        .tPacientes->FieldByName(QStringLiteral("Nombre"))
        ->SetAsString(QStringLiteral("Cambiado"));
    QCOMPARE(mo->data(mo->index(2, 0)).toString(), QStringLiteral("Apellido000002, Cambiado"));
    m.Parte<TDatosDelRegistro>().tPacientes->Post();
    m.Parte<TDatosDelRegistro>().tPacientes->Append();
    m.Parte<TDatosDelRegistro>()
        .tPacientes->FieldByName(QStringLiteral("Apellido"))
        ->SetAsString(QStringLiteral("Zzz"));
    m.Parte<TDatosDelRegistro>().tPacientes->Post();
    QCOMPARE(mo->rowCount(), 31);
    QCOMPARE(g.currentIndex().row(), 30);
    QCOMPARE(mo->data(mo->index(30, 0)).toString(), QStringLiteral("Zzz, "));
}

// A screen reader selects through the accessibility interface, which
// leaves the view's current index alone: the record must follow anyway.
void TPruebaGrillaYCajas::SeleccionDeUnLectorDePantalla() {
    TOficinaDePrueba oficina;
    TModulo m;
    LlenarPacientes(m, 30);
    TGrillaDatos g;
    g.SetDataSource(m.Parte<TDatosDelRegistro>().dPacientes);
    g.SetColumnas({{QStringLiteral("Paciente"), QStringLiteral("Paciente"), 200},
                   {QStringLiteral("NroAfiliado"), QStringLiteral("Nro. de afiliado"), 100}});
    g.resize(350, 300);
    Activar(&g);
    QAccessibleInterface* lista = QAccessible::queryAccessibleInterface(&g);
    QVERIFY(lista && lista->tableInterface());
    QAccessibleTableInterface* tabla = lista->tableInterface();
    QVERIFY(tabla->selectRow(6));
    QCOMPARE(m.Parte<TDatosDelRegistro>().tPacientes->RecNo(), 7);
    QCOMPARE(g.currentIndex().row(), 6);
    QCOMPARE(tabla->selectedRows(), QList<int>{6});
    // A row far below, out of sight, comes into view as it does by keyboard.
    QVERIFY(tabla->selectRow(25));
    QCOMPARE(Apellido(m), QStringLiteral("Apellido000025"));
    QVERIFY(g.viewport()->rect().intersects(g.visualRect(g.Modelo()->index(25, 0))));
    // The keyboard goes on from there.
    QTest::keyClick(g.viewport(), Qt::Key_Up);
    QCOMPARE(m.Parte<TDatosDelRegistro>().tPacientes->RecNo(), 25);
    QVERIFY(mensajes.isEmpty());
}

void TPruebaGrillaYCajas::CajasEditanAlTeclearYEscribenAlSalir() {
    TOficinaDePrueba oficina;
    TModulo m;
    LlenarPacientes(m, 3);
    QWidget ventana;
    auto* caja = new TCajaDeDatos(&ventana);
    auto* memo = new TMemoDeDatos(&ventana);
    auto* combo = new TComboDeDatos(&ventana);
    auto* otra = new QLineEdit(&ventana);
    auto* l = new QVBoxLayout(&ventana);
    for (QWidget* w : {static_cast<QWidget*>(caja), static_cast<QWidget*>(memo),
                       static_cast<QWidget*>(combo), static_cast<QWidget*>(otra)})
        l->addWidget(w);
    caja->Enlazar(m.Parte<TDatosDelRegistro>().dPacientes, QStringLiteral("Apellido"));
    memo->Enlazar(m.Parte<TDatosDelRegistro>().dPacientes, QStringLiteral("Observaciones"));
    combo->addItems({QStringLiteral("DNI"), QStringLiteral("LE"), QStringLiteral("Pasaporte")});
    combo->Enlazar(m.Parte<TDatosDelRegistro>().dPacientes, QStringLiteral("TipoDeDocumento"));
    Activar(&ventana);
    QCOMPARE(caja->text(), QStringLiteral("Apellido000000"));
    QCOMPARE(caja->maxLength(), 25);

    // Focus alone changes nothing; the first key puts the record into edit.
    caja->setFocus();
    QCOMPARE(m.Parte<TDatosDelRegistro>().tPacientes->State(), TEstado::Navegacion);
    QTest::keyClick(caja, Qt::Key_End);
    QCOMPARE(m.Parte<TDatosDelRegistro>().tPacientes->State(), TEstado::Navegacion);
    QTest::keyClicks(caja, QStringLiteral("X"));
    QCOMPARE(m.Parte<TDatosDelRegistro>().tPacientes->State(), TEstado::Edicion);
    QCOMPARE(Apellido(m), QStringLiteral("Apellido000000")); // not yet written
    memo->setFocus();                                        // leaving writes the field
    QCOMPARE(Apellido(m), QStringLiteral("Apellido000000X"));
    QTest::keyClicks(memo, QStringLiteral("Alergia"));
    combo->setFocus();
    QCOMPARE(m.Parte<TDatosDelRegistro>()
                 .tPacientes->FieldByName(QStringLiteral("Observaciones"))
                 ->AsString(),
             QStringLiteral("Alergia"));
    QTest::keyClicks(combo, QStringLiteral("Libreta"));
    otra->setFocus();
    QCOMPARE(m.Parte<TDatosDelRegistro>()
                 .tPacientes->FieldByName(QStringLiteral("TipoDeDocumento"))
                 ->AsString(),
             QStringLiteral("Libreta"));
    m.Parte<TDatosDelRegistro>().tPacientes->Post();
    QCOMPARE(m.Parte<TDatosDelRegistro>().tPacientes->State(), TEstado::Navegacion);

    // The boxes follow the record.
    m.Parte<TDatosDelRegistro>().tPacientes->Next();
    QCOMPARE(caja->text(), QStringLiteral("Apellido000001"));
    QCOMPARE(memo->toPlainText(), QString());
    m.Parte<TDatosDelRegistro>().tPacientes->Prior();
    QCOMPARE(caja->text(), QStringLiteral("Apellido000000X"));
    QCOMPARE(memo->toPlainText(), QStringLiteral("Alergia"));
    QCOMPARE(combo->currentText(), QStringLiteral("Libreta"));
    QVERIFY(mensajes.isEmpty());
}

void TPruebaGrillaYCajas::CajasEditanAlPegarSinTeclado() {
    // The context menu's paste changes a box without a key: the record goes
    // into edit all the same, and the pasted text is written when left.
    TOficinaDePrueba oficina;
    TModulo m;
    LlenarPacientes(m, 3);
    QWidget ventana;
    auto* caja = new TCajaDeDatos(&ventana);
    auto* memo = new TMemoDeDatos(&ventana);
    auto* combo = new TComboDeDatos(&ventana);
    auto* otra = new QLineEdit(&ventana);
    auto* l = new QVBoxLayout(&ventana);
    for (QWidget* w : {static_cast<QWidget*>(caja), static_cast<QWidget*>(memo),
                       static_cast<QWidget*>(combo), static_cast<QWidget*>(otra)})
        l->addWidget(w);
    caja->Enlazar(m.Parte<TDatosDelRegistro>().dPacientes, QStringLiteral("Apellido"));
    memo->Enlazar(m.Parte<TDatosDelRegistro>().dPacientes, QStringLiteral("Observaciones"));
    combo->Enlazar(m.Parte<TDatosDelRegistro>().dPacientes, QStringLiteral("TipoDeDocumento"));
    Activar(&ventana);
    const auto campo = [&](const char* nombre) {
        return m.Parte<TDatosDelRegistro>()
            .tPacientes->FieldByName(QString::fromLatin1(nombre))
            ->AsString();
    };

    QGuiApplication::clipboard()->setText(QStringLiteral("Pegado"));
    caja->setFocus();
    caja->selectAll();
    caja->paste();
    QCOMPARE(m.Parte<TDatosDelRegistro>().tPacientes->State(), TEstado::Edicion);
    memo->setFocus();
    QCOMPARE(campo("Apellido"), QStringLiteral("Pegado"));
    m.Parte<TDatosDelRegistro>().tPacientes->Post();
    memo->paste();
    QCOMPARE(m.Parte<TDatosDelRegistro>().tPacientes->State(), TEstado::Edicion);
    combo->setFocus();
    QCOMPARE(campo("Observaciones"), QStringLiteral("Pegado"));
    m.Parte<TDatosDelRegistro>().tPacientes->Post();
    combo->lineEdit()->paste();
    QCOMPARE(m.Parte<TDatosDelRegistro>().tPacientes->State(), TEstado::Edicion);
    otra->setFocus();
    QCOMPARE(campo("TipoDeDocumento"), QStringLiteral("Pegado"));
    m.Parte<TDatosDelRegistro>().tPacientes->Post();
    QVERIFY(mensajes.isEmpty());

    // Another station holds the record: the paste is refused as a key would
    // be, and the box shows the field again.
    TAlias a;
    a.archivo = oficina.Base();
    TModulo estacion(a);
    estacion.Parte<TDatosDelRegistro>().tPacientes->Last(); // "Pegado" sorts after the others
    estacion.Parte<TDatosDelRegistro>().tPacientes->Edit();
    QGuiApplication::clipboard()->setText(QStringLiteral("Otro"));
    caja->setFocus();
    caja->selectAll();
    caja->paste();
    QCOMPARE(mensajes.size(), 1);
    QCOMPARE(caja->text(), QStringLiteral("Pegado"));
    QCOMPARE(m.Parte<TDatosDelRegistro>().tPacientes->State(), TEstado::Navegacion);
    otra->setFocus();
    QCOMPARE(campo("Apellido"), QStringLiteral("Pegado"));
    estacion.Parte<TDatosDelRegistro>().tPacientes->Cancel();
}

void TPruebaGrillaYCajas::CajaRechazadaPorElBloqueoDeOtro() {
    TOficinaDePrueba oficina;
    TModulo m;
    LlenarPacientes(m, 3);
    TAlias a;
    a.archivo = oficina.Base();
    TModulo otra(a);
    otra.Parte<TDatosDelRegistro>().tPacientes->First();
    otra.Parte<TDatosDelRegistro>().tPacientes->Edit();
    QWidget ventana;
    auto* caja = new TCajaDeDatos(&ventana);
    auto* l = new QVBoxLayout(&ventana);
    l->addWidget(caja);
    caja->Enlazar(m.Parte<TDatosDelRegistro>().dPacientes, QStringLiteral("Apellido"));
    Activar(&ventana);
    caja->setFocus();
    QTest::keyClicks(caja, QStringLiteral("Q"));
    QCOMPARE(mensajes.size(), 1);
    QCOMPARE(caja->text(), QStringLiteral("Apellido000000"));
    QCOMPARE(m.Parte<TDatosDelRegistro>().tPacientes->State(), TEstado::Navegacion);
    otra.Parte<TDatosDelRegistro>().tPacientes->Cancel();
    QTest::keyClicks(caja, QStringLiteral("Q"));
    QCOMPARE(m.Parte<TDatosDelRegistro>().tPacientes->State(), TEstado::Edicion);
    QCOMPARE(mensajes.size(), 1);
}

// The box as the operator gets it: the Spanish text alone, the engine's
// words behind a Spanish "Mostrar detalles" that opens and closes them.
void TPruebaGrillaYCajas::DetallesTecnicosDetrasDeSuBoton() {
    const QString texto = QStringLiteral("Error de la base de datos: el disco está lleno.");
    const QString detalle = QStringLiteral("database or disk is full\nCódigo: 13");
    std::unique_ptr<QMessageBox> caja(
        Mensajes::Caja(Mensajes::Titulo, texto, detalle, false, false, nullptr));
    QCOMPARE(caja->text(), texto);
    QCOMPARE(caja->detailedText(), detalle);
    QAbstractButton* boton = nullptr;
    for (QAbstractButton* b : caja->buttons())
        if (caja->buttonRole(b) == QMessageBox::ActionRole) boton = b;
    QVERIFY(boton);
    caja->show();
    QVERIFY(QTest::qWaitForWindowExposed(caja.get()));
    QCOMPARE(boton->text(), Mensajes::MostrarDetalles);
    QTest::mouseClick(boton, Qt::LeftButton);
    QCOMPARE(boton->text(), Mensajes::OcultarDetalles);
    QTest::mouseClick(boton, Qt::LeftButton);
    QCOMPARE(boton->text(), Mensajes::MostrarDetalles);
    caja->close();
    // No detail, no button.
    std::unique_ptr<QMessageBox> simple(
        Mensajes::Caja(Mensajes::Titulo, texto, QString(), false, false, nullptr));
    QVERIFY(simple->detailedText().isEmpty());
    for (QAbstractButton* b : simple->buttons())
        QVERIFY(simple->buttonRole(b) != QMessageBox::ActionRole);
    // An error's detail goes with it to the box.
    Mensajes::Informar(EErrorDeDatos(texto, detalle));
    QCOMPARE(vistos.textos, QStringList{texto});
    QCOMPARE(vistos.detalles, QStringList{detalle});
}

QTEST_MAIN(TPruebaGrillaYCajas)
#include "tst_GrillaYCajas.moc"
