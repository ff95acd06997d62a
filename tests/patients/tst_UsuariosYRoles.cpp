// Users and roles, on either engine: sign-in is off until the first
// administrator is made in the settings, then each start asks; each role
// reaches only what it may, through the windows and through the patients'
// data class alike; wrong passwords make the next tries wait, on every
// station; and a forgotten administrator's password is mended from the
// database, as docs/privacidad.md tells.
#include "Conexion.h"
#include "DatosDeUsuarios.h"
#include "DatosDelRegistro.h"
#include "DatosOdontograma.h"
#include "DatosPacientes.h"
#include "ErrorDeDatos.h"
#include "MensajesVistos.h"
#include "Modulo.h"
#include "OficinaDePrueba.h"
#include "PanelHistoria.h"
#include "SeccionPacientes.h"
#include "UIngreso.h"
#include "USeteos.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QtTest>
#include <memory>
#include <sqlite3.h>

namespace {
QString L(const char* s) {
    return QString::fromUtf8(s);
}
const QString ClaveAdmin = L("la clave del jefe");

// One station: the data module, signed in as `usuario` when given, then
// the patient section made for that role, as start-up makes it.
struct TEstacion {
    explicit TEstacion(const QString& usuario = {}, const QString& clave = {}) {
        modulo = std::make_unique<TModulo>();
        if (!usuario.isEmpty()) {
            const auto r = Usuarios().Ingresar(usuario, clave);
            QCOMPARE(int(r.resultado), int(TDatosDeUsuarios::TResultado::Hecho));
        }
        ventana = std::make_unique<QWidget>();
        seccion = std::make_unique<TSeccionPacientes>(*modulo, ventana.get());
    }
    ~TEstacion() {
        seccion.reset();
        ventana.reset();
        modulo.reset();
    }
    TDatosDeUsuarios& Usuarios() { return modulo->Parte<TDatosDeUsuarios>(); }
    TDatosPacientes& Pacientes() { return modulo->Parte<TDatosPacientes>(); }
    int Contar(const QString& tabla) {
        QSqlQuery& q = modulo->Conexion()->Ejecutar(L("SELECT COUNT(*) FROM ") + tabla);
        q.next();
        const int n = q.value(0).toInt();
        q.finish();
        return n;
    }
    std::unique_ptr<TModulo> modulo;
    std::unique_ptr<QWidget> ventana;
    std::unique_ptr<TSeccionPacientes> seccion;
};

// An office with a patient, one entry of history and, unless told not to,
// a user of each role.
void PrepararOficina(bool conUsuarios = true) {
    TEstacion e;
    TTable* p = e.modulo->Parte<TDatosDelRegistro>().tPacientes;
    p->Append();
    p->FieldByName(L("Apellido"))->SetAsString(L("Oliva"));
    p->Post();
    TTable* hc = e.Pacientes().tHC;
    hc->Append();
    hc->FieldByName(L("Control"))->SetAsInteger(p->FieldByName(L("Control"))->AsInteger());
    hc->FieldByName(L("Fecha"))->SetAsDateTime(QDateTime(QDate(2026, 1, 2), QTime(10, 0)));
    hc->FieldByName(L("Texto"))->SetAsString(L("Alergia a la penicilina"));
    hc->Post();
    if (!conUsuarios) return;
    e.Usuarios().CrearUsuario(L("jefe"), ClaveAdmin, TRol::Administrador);
    QCOMPARE(int(e.Usuarios().Ingresar(L("jefe"), ClaveAdmin).resultado),
             int(TDatosDeUsuarios::TResultado::Hecho));
    e.Usuarios().CrearUsuario(L("recepcion"), L("clave de recepcion"), TRol::Recepcion);
    e.Usuarios().CrearUsuario(L("dra"), L("clave de la doctora"), TRol::Clinico);
}
} // namespace

class TPruebaUsuariosYRoles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void RolesYAcciones_data();
    void RolesYAcciones();
    void IngresoEncendidoYApagadoDesdeLosSeteos();
    void ContrasenasEquivocadasHacenEsperar();
    void ElAdministradorOlvidadoSeRecuperaDesdeLaBase();
};

void TPruebaUsuariosYRoles::RolesYAcciones_data() {
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("clave");
    QTest::addColumn<bool>("clinica"); // history, chart, pictures
    QTest::addColumn<bool>("seteos");
    QTest::newRow("sin usuarios") << QString() << QString() << true << true;
    QTest::newRow("recepción") << L("recepcion") << L("clave de recepcion") << false << false;
    QTest::newRow("profesional") << L("dra") << L("clave de la doctora") << true << false;
    QTest::newRow("administrador") << L("jefe") << ClaveAdmin << true << true;
}

void TPruebaUsuariosYRoles::RolesYAcciones() {
    QFETCH(QString, usuario);
    QFETCH(QString, clave);
    QFETCH(bool, clinica);
    QFETCH(bool, seteos);
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    PrepararOficina(!usuario.isEmpty());
    TEstacion e(usuario, clave);
    TDatosDeUsuarios& u = e.Usuarios();
    QCOMPARE(u.Puede(TPermiso::Seteos), seteos);
    QCOMPARE(u.Puede(TPermiso::Usuarios), seteos);
    // Every role keeps the front desk's work.
    for (TPermiso p :
         {TPermiso::Turnos, TPermiso::DatosPersonales, TPermiso::Caja, TPermiso::Directorios})
        QVERIFY(u.Puede(p));

    // The windows: the clinical items are offered only to who may use them,
    // and their toolbar actions are refused otherwise.
    const QList<TSeccion::TItem> items = e.seccion->Items();
    QCOMPARE(items[0].Habilitado, true);
    for (int i : {1, 2, 3})
        QCOMPARE(items[i].Habilitado, clinica);
    QCOMPARE(items[4].Habilitado, true);
    const int antes = e.Contar(L("HistoriasClinicas"));
    // A role that may add an entry is shown the date dialog: cancelled.
    QTimer::singleShot(0, qApp, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    e.seccion->Accion(TSeccion::Agregar, 2);
    if (!clinica) {
        QCOMPARE(mensajes.textos,
                 QStringList{L("Su usuario no tiene permiso para usar \"Historia\".")});
        QCOMPARE(e.Contar(L("HistoriasClinicas")), antes);
    }

    // The data class, whatever window asks: the clinical tables stay
    // closed, and opening or reading their trace is refused.
    TDatosPacientes& d = e.Pacientes();
    QCOMPARE(d.tHC->Active(), clinica);
    QCOMPARE(d.tImagenes->Active(), clinica);
    TDatosOdontograma& o = d.Modulo().Parte<TDatosOdontograma>();
    QCOMPARE(o.tEntradasOdontograma->Active(), clinica);
    if (clinica) {
        QCOMPARE(d.tHC->RecordCount(), 1);
        d.LeerTraza();
    } else {
        d.tHC->Close();
        for (const auto& intento : std::initializer_list<std::function<void()>>{
                 [&] { d.tHC->Open(); }, [&] { d.tImagenes->Open(); }, [&] { d.LeerTraza(); },
                 [&] { d.MostrarCambios(L("HistoriasClinicas"), 1); },
                 [&] { d.EliminarPaciente(); }, [&] { o.tEntradasOdontograma->Open(); },
                 [&] { o.tOdontogramas->Open(); }}) {
            QString error;
            try {
                intento();
            } catch (const EErrorDeDatos& err) {
                error = err.Mensaje();
            }
            QVERIFY2(error.startsWith(L("Su usuario (Recepción) no tiene permiso para")),
                     qPrintable(error));
        }
        QVERIFY(!d.tHC->Active());
        QCOMPARE(e.Contar(L("Pacientes")), 1);
    }
}

// Off for a one-person office; the settings' first user, an administrator,
// turns it on; the next start asks; the administrator turns it off again.
void TPruebaUsuariosYRoles::IngresoEncendidoYApagadoDesdeLosSeteos() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    {
        TEstacion e;
        QVERIFY(!e.Usuarios().IngresoActivo());
        QVERIFY(TIngreso::Pedir(*e.modulo)); // nothing asked
        TSeteos s(*e.modulo);
        s.show();
        s.PaginasSeteos->setCurrentWidget(s.tsUsuarios);
        QVERIFY(s.EstadoDeIngreso->text().startsWith(L("El programa no pide usuario")));
        QCOMPARE(s.RolDeUsuario->currentData().toInt(), int(TRol::Administrador));
        QVERIFY(!s.RolDeUsuario->isEnabled());
        s.NuevoUsuario->setText(L("jefe"));
        s.ClaveDeUsuario->setText(ClaveAdmin);
        s.RepetirClaveDeUsuario->setText(ClaveAdmin);
        mensajes.Olvidar();
        QTest::mouseClick(s.AgregarUsuario, Qt::LeftButton);
        QCOMPARE(mensajes.textos.size(), 1);
        QVERIFY(e.Usuarios().IngresoActivo());
        QVERIFY(s.EstadoDeIngreso->text().startsWith(L("El programa pide usuario")));
    }
    // Only the hash is kept, Argon2id's.
    {
        TEstacion e;
        QSqlQuery& q = e.modulo->Conexion()->Ejecutar(L("SELECT Clave, Rol FROM Usuarios"));
        QVERIFY(q.next());
        QVERIFY2(q.value(0).toString().startsWith(L("$argon2id$")),
                 qPrintable(q.value(0).toString()));
        QVERIFY(!q.value(0).toString().contains(ClaveAdmin));
        QCOMPARE(q.value(1).toInt(), int(TRol::Administrador));
        q.finish();
    }
    // The next start asks; a wrong password is said and asked again.
    TModulo modulo;
    mensajes.Olvidar();
    int intentos = 0;
    std::function<void()> responder = [&] {
        auto* d = qobject_cast<TIngreso*>(QApplication::activeModalWidget());
        if (!d) {
            QTimer::singleShot(10, qApp, responder);
            return;
        }
        d->Usuario->setText(L("jefe"));
        d->Clave->setText(intentos++ == 0 ? L("otra clave cualquiera") : ClaveAdmin);
        QTest::mouseClick(d->Ingresar, Qt::LeftButton);
        if (d->isVisible()) QTimer::singleShot(0, qApp, responder);
    };
    QTimer::singleShot(0, qApp, responder);
    QVERIFY(TIngreso::Pedir(modulo));
    QCOMPARE(mensajes.textos, QStringList{L("El usuario o la contraseña no son correctos.")});
    QVERIFY(modulo.Parte<TDatosDeUsuarios>().Ingresado());
    QCOMPARE(modulo.Conexion()->Usuario(), L("jefe"));

    // The administrator turns it off.
    TSeteos s(modulo);
    s.show();
    s.PaginasSeteos->setCurrentWidget(s.tsUsuarios);
    mensajes.Olvidar();
    QTest::mouseClick(s.QuitarIngreso, Qt::LeftButton);
    QCOMPARE(mensajes.textos.size(), 1); // the question, answered yes
    QVERIFY(!modulo.Parte<TDatosDeUsuarios>().IngresoActivo());
    QVERIFY(s.EstadoDeIngreso->text().startsWith(L("El programa no pide usuario")));
}

void TPruebaUsuariosYRoles::ContrasenasEquivocadasHacenEsperar() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    PrepararOficina();
    TModulo a, b;
    QDateTime ahora(QDate(2026, 5, 4), QTime(9, 0));
    for (TModulo* m : {&a, &b})
        m->Parte<TDatosDeUsuarios>().Reloj = [&ahora] { return ahora; };
    TDatosDeUsuarios& ua = a.Parte<TDatosDeUsuarios>();
    TDatosDeUsuarios& ub = b.Parte<TDatosDeUsuarios>();
    using R = TDatosDeUsuarios::TResultado;
    QCOMPARE(int(ua.Ingresar(L("dra"), L("mal 1")).resultado), int(R::Incorrecto));
    QCOMPARE(int(ua.Ingresar(L("dra"), L("mal 2")).resultado), int(R::Incorrecto));
    const auto tercera = ua.Ingresar(L("dra"), L("mal 3"));
    QCOMPARE(int(tercera.resultado), int(R::Esperar));
    QCOMPARE(tercera.segundos, 5);
    // Meanwhile not even the right password is taken, on any station.
    QCOMPARE(int(ub.Ingresar(L("dra"), L("clave de la doctora")).resultado), int(R::Esperar));
    QVERIFY(!ub.Ingresado());
    ahora = ahora.addSecs(5);
    const auto cuarta = ub.Ingresar(L("dra"), L("mal 4"));
    QCOMPARE(int(cuarta.resultado), int(R::Esperar));
    QCOMPARE(cuarta.segundos, 10);
    ahora = ahora.addSecs(10);
    QCOMPARE(int(ua.Ingresar(L("dra"), L("clave de la doctora")).resultado), int(R::Hecho));
    // A success starts the count again; another user never waited.
    QCOMPARE(int(ub.Ingresar(L("dra"), L("mal 5")).resultado), int(R::Incorrecto));
    QCOMPARE(int(ub.Ingresar(L("recepcion"), L("clave de recepcion")).resultado), int(R::Hecho));
    // The waits grow up to five minutes.
    QCOMPARE(TDatosDeUsuarios::Espera(2), 0);
    QCOMPARE(TDatosDeUsuarios::Espera(6), 40);
    QCOMPARE(TDatosDeUsuarios::Espera(40), 300);
    // An unknown user is no different from a wrong password.
    QCOMPARE(int(ua.Ingresar(L("nadie"), L("algo")).resultado), int(R::Incorrecto));
}

// The recovery docs/privacidad.md gives: emptying Usuarios with the
// engine's own tool (here SQLite's library without the program's
// collation or functions, as the sqlite3 tool is) turns sign-in off.
void TPruebaUsuariosYRoles::ElAdministradorOlvidadoSeRecuperaDesdeLaBase() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    PrepararOficina();
    if (TOficinaDePrueba::EnPostgres()) {
        TModulo m;
        m.Conexion()->Ejecutar(L("DELETE FROM Usuarios")).finish();
    } else {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(oficina.Programa() + L("Datos/Sarvendo.db")), &db),
                 SQLITE_OK);
        char* error = nullptr;
        const int r = sqlite3_exec(db, "DELETE FROM Usuarios", nullptr, nullptr, &error);
        const QString texto = QString::fromUtf8(error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
        QVERIFY2(r == SQLITE_OK, qPrintable(texto));
    }
    TEstacion e;
    QVERIFY(!e.Usuarios().IngresoActivo());
    QVERIFY(e.Pacientes().tHC->Active());
}

QTEST_MAIN(TPruebaUsuariosYRoles)
#include "tst_UsuariosYRoles.moc"
