#include "ConexionPostgres.h"

#include "Alias.h"
#include "CausaDelMotor.h"
#include "ErrorDeDatos.h"
#include "Esquema.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <QThread>
#include <atomic>
#include <memory>

#include <libpq-fe.h>
#include <unistd.h>

namespace {
// Keepalives: a station that vanishes (cable pulled, machine off) is noticed
// by the server after about idle + interval * count = 25 s, and its session,
// with its locks, ends then.
const char* const OpcionesFijas =
    "keepalives=1;keepalives_idle=10;keepalives_interval=5;keepalives_count=3;connect_timeout=10";

constexpr int BitsDeId = 48;

QString NombreDeEstacion() {
    char nombre[256] = {};
    ::gethostname(nombre, sizeof nombre - 1);
    QString n = QString::fromLocal8Bit(nombre);
    // application_name goes into the connection string unquoted.
    n.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")));
    return n.left(40);
}
} // namespace

TConexionPostgres::TConexionPostgres(const TAlias& alias) {
    descripcion_ = QStringLiteral("PostgreSQL");
    if (!alias.servicio.isEmpty()) descripcion_ += QStringLiteral(", servicio ") + alias.servicio;
    if (!alias.baseDeDatos.isEmpty()) descripcion_ += QStringLiteral(", base ") + alias.baseDeDatos;

    base_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nombreConexion_);
    if (!base_.isValid())
        throw EErrorDeDatos(QStringLiteral("Falta el controlador de PostgreSQL en esta estación"));
    QString opciones = QString::fromLatin1(OpcionesFijas);
    if (!alias.servicio.isEmpty()) {
        // A service name goes into the connection string: keep it one word.
        static const QRegularExpression valido(QStringLiteral("^[A-Za-z0-9._-]+$"));
        if (!valido.match(alias.servicio).hasMatch())
            throw EErrorDeDatos(
                QStringLiteral("El nombre de servicio de la base de datos no es válido: ") +
                alias.servicio);
        opciones += QStringLiteral(";service=") + alias.servicio;
    }
    opciones += QStringLiteral(";application_name=Sarvendos@") + NombreDeEstacion();
    // The patients' data never crosses the network in the clear by
    // default: a service that says nothing of TLS gets it with the server's
    // certificate and name checked. libpq takes the connection string first,
    // then the service file, then the environment: a service's own sslmode
    // (a technician's explicit choice) still wins, and so does one the
    // station's environment sets. Unix sockets use no TLS and need none.
    if (qEnvironmentVariableIsEmpty("PGSSLMODE")) qputenv("PGSSLMODE", "verify-full");
    base_.setConnectOptions(opciones);
    datosDeConexion_ = QString(opciones).replace(QLatin1Char(';'), QLatin1Char(' ')).toUtf8();
    if (!alias.baseDeDatos.isEmpty()) {
        base_.setDatabaseName(alias.baseDeDatos);
        // A value of libpq's text in quotes, its quotes and backslashes
        // escaped: the name comes from the alias file.
        QByteArray nombre = alias.baseDeDatos.toUtf8();
        nombre.replace('\\', "\\\\").replace('\'', "\\'");
        datosDeConexion_ += " dbname='" + nombre + "'";
    }
    Conectar();
    // An idle station learns of a lost session when the notices' reading
    // of the socket finds it closed (or the keepalives give up); this look
    // at libpq's state, a read of memory, turns that into the tries to
    // connect again without waiting for the user's next action.
    connect(&vigia_, &QTimer::timeout, this, [this] {
        if (!SinServidor() && !EnTransaccion() && ConexionPerdida()) AvisarPerdida();
    });
    vigia_.start(500);

    // Two stations opening a new database at once: the second waits and
    // then finds the collation and the schema made. Key 0 is no record's
    // (tables count from 1).
    Ejecutar(QStringLiteral("SELECT pg_advisory_lock(0)")).finish();
    try {
        PrepararOrdenYEsquema();
    } catch (...) {
        Ejecutar(QStringLiteral("SELECT pg_advisory_unlock(0)")).finish();
        throw;
    }
    Ejecutar(QStringLiteral("SELECT pg_advisory_unlock(0)")).finish();
}

TConexionPostgres::~TConexionPostgres() {
    // The server drops a session's locks when it ends, but only once it has
    // read the goodbye; releasing them here makes them free before this
    // returns.
    if (base_.isOpen() && !ConexionPerdida()) {
        OlvidarPreparadas();
        QSqlQuery q(base_);
        q.exec(QStringLiteral("SELECT pg_advisory_unlock_all()"));
    }
}

void TConexionPostgres::PrepararOrdenYEsquema() {
    // The collation lives in the database; a role that may not create
    // objects still opens a database where it already exists.
    QSqlQuery& q =
        Ejecutar(QStringLiteral("SELECT count(*) FROM pg_collation WHERE collname = ? AND "
                                "collnamespace = (SELECT oid FROM pg_namespace WHERE "
                                "nspname = current_schema())"),
                 {QString::fromLatin1(Colacion)});
    const bool existe = q.next() && q.value(0).toInt() > 0;
    q.finish();
    if (!existe) {
        QSqlQuery c(base_);
        if (!c.exec(QStringLiteral("CREATE COLLATION IF NOT EXISTS %1 (provider = icu, "
                                   "locale = 'es-u-ks-level1', deterministic = false)")
                        .arg(QString::fromLatin1(Colacion))))
            Fallar(QStringLiteral("No se pudo preparar el orden alfabético de la base de datos"),
                   c.lastError());
    }
    PrepararEsquema();
}

void TConexionPostgres::Conectar() {
    // libpq's own text is English and technical: the operator is told what
    // happened and what the program does about it; libpq's words go to the
    // details.
    QElapsedTimer reloj;
    reloj.start();
    if (!base_.open()) {
        // TLS that this station asks for and cannot have is no server that
        // is down: said in its own words, and never tried again without it.
        if (const QString tls = PorQueNoCifra(base_.lastError()); !tls.isEmpty())
            throw EErrorDeDatos(QStringLiteral("No se pudo conectar con el servidor de la base de "
                                               "datos (") +
                                    descripcion_ + QStringLiteral("): ") + tls,
                                CausaDelMotor::Detalle(base_.lastError()));
        // A server that never answered took the whole connection timeout; a
        // quick failure is asked about, to tell a server that is down from
        // one that refused this station and from a service badly written,
        // which trying again would not mend.
        const PGPing ping =
            reloj.elapsed() > 3000 ? PQPING_NO_RESPONSE : PQping(datosDeConexion_.constData());
        const QString detalle = CausaDelMotor::Detalle(base_.lastError());
        if (ping == PQPING_NO_ATTEMPT || ping == PQPING_OK)
            throw EErrorDeDatos(QStringLiteral("No se pudo conectar con el servidor de la base de "
                                               "datos (") +
                                    descripcion_ + QStringLiteral("): ") + PorQueNoConecta(ping) +
                                    QLatin1Char('.'),
                                detalle);
        throw ESinServidor(QStringLiteral("No se puede conectar con el servidor de la base de "
                                          "datos (") +
                               descripcion_ + QStringLiteral("): ") + PorQueNoConecta(ping) +
                               QLatin1Char('.'),
                           detalle);
    }
    QSqlQuery q(base_);
    // Dates travel as ISO text whatever the server's settings.
    q.exec(QStringLiteral("SET DateStyle = 'ISO, YMD'"));
    q.exec(QStringLiteral("SET client_min_messages = warning"));
}

// libpq's words for what TLS refused (fe-secure-openssl.c, fe-connect.c of
// PostgreSQL 15), told as what the office can do about it; empty when the
// failure is not TLS's.
QString TConexionPostgres::PorQueNoCifra(const QSqlError& e) {
    const QString t = e.databaseText() + QLatin1Char(' ') + e.driverText();
    if (t.contains(QLatin1String("server does not support SSL")))
        return QStringLiteral("el servidor no ofrece conexiones cifradas (TLS), y esta estación no "
                              "se conecta sin cifrar: los datos de los pacientes viajarían "
                              "legibles por la red. Active TLS en el servidor como explica la guía "
                              "del servidor (\"El certificado del servidor\")");
    if (t.contains(QLatin1String("root certificate file")))
        return QStringLiteral("falta en esta estación la copia del certificado del servidor "
                              "(~/.postgresql/root.crt), con la que comprueba que habla con el "
                              "servidor del consultorio. Cópiela como explica la guía del "
                              "servidor");
    if (t.contains(QLatin1String("certificate verify failed")) ||
        t.contains(QLatin1String("does not match host name")))
        return QStringLiteral("el certificado del servidor no es el que esta estación conoce, o "
                              "no es el de ese nombre de servidor: podría ser otra máquina "
                              "haciéndose pasar por el servidor. No se envió ningún dato. Llame a "
                              "su servicio técnico");
    return QString();
}

// libpq says why in English, and in words that change between versions; a
// ping with the same settings tells apart the cases an office can act on.
QString TConexionPostgres::PorQueNoConecta(int ping) {
    switch (ping) {
    case PQPING_OK:
        return QStringLiteral("el servidor rechazó la conexión. Compruebe el usuario, la "
                              "contraseña y el nombre de la base de datos de esta estación en los "
                              "archivos de servicios y de contraseñas de PostgreSQL");
    case PQPING_REJECT:
        return QStringLiteral("el servidor no acepta conexiones en este momento (puede estar "
                              "arrancando o deteniéndose). Repita en unos minutos");
    case PQPING_NO_ATTEMPT:
        return QStringLiteral("los datos de conexión de esta estación no son válidos. Compruebe "
                              "el servicio en el archivo de servicios de PostgreSQL");
    default:
        return QStringLiteral("el servidor no responde. Compruebe que esté encendido y que esta "
                              "estación llegue a él por la red");
    }
}

QString TConexionPostgres::Causa(const QSqlError& e) const {
    return CausaDelMotor::Postgres(e.nativeErrorCode());
}

PGconn* TConexionPostgres::Manejador() const {
    const QVariant h = base_.driver()->handle();
    // The driver names the handle by libpq's struct, not by its typedef.
    if (!h.isValid() ||
        (qstrcmp(h.typeName(), "pg_conn*") != 0 && qstrcmp(h.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(h.data());
}

bool TConexionPostgres::ConexionPerdida() const {
    if (!base_.isOpen()) return true;
    PGconn* c = Manejador();
    return !c || PQstatus(c) == CONNECTION_BAD;
}

void TConexionPostgres::Reconectar() {
    OlvidarPreparadas();
    // The old session's locks went with it; the records in edit take them
    // back, each checking that nobody wrote the record meanwhile.
    porRecuperar_ += bloqueos_;
    bloqueos_.clear();
    base_.close();
    Conectar();
    // The new session names the same user in the trace.
    if (!usuario_.isEmpty()) FijarUsuario(usuario_);
    Recuperada();
}

void TConexionPostgres::ProbarServidor(std::function<void(bool)> listo) {
    auto responde = std::make_shared<std::atomic<bool>>(false);
    auto* hilo = QThread::create([responde, datos = datosDeConexion_] {
        *responde = PQping(datos.constData()) == PQPING_OK;
    });
    // The answer comes back on this object's thread once the look ended; a
    // connection closed meanwhile hears nothing, and the thread goes alone.
    connect(hilo, &QThread::finished, hilo, &QObject::deleteLater);
    connect(hilo, &QThread::finished, this,
            [responde, listo = std::move(listo)] { listo(responde->load()); });
    hilo->start();
}

bool TConexionPostgres::RecuperarBloqueo(const QString& tabla, qint64 id) {
    const qint64 clave = ClaveDeBloqueo(tabla, id);
    if (bloqueos_.contains(clave)) return true;
    if (!porRecuperar_.remove(clave)) return false;
    QSqlQuery& q = Ejecutar(QStringLiteral("SELECT pg_try_advisory_lock(?)"), {clave});
    const bool tomado = q.next() && q.value(0).toBool();
    q.finish();
    if (tomado) bloqueos_.insert(clave);
    return tomado;
}

// The driver decodes text from UTF-8 with a decoder that skips a leading
// byte-order mark: a text that starts with U+FEFF would come back without
// it. libpq still holds the bytes the server sent; the mark is put back
// from them.
QVariant TConexionPostgres::ValorLeido(const QSqlQuery& q, int columna) const {
    QVariant v = q.value(columna);
    if (v.typeId() != QMetaType::QString || v.isNull()) return v;
    const QSqlResult* r = q.result();
    const QVariant h = r ? r->handle() : QVariant();
    if (!h.isValid() ||
        (qstrcmp(h.typeName(), "pg_result*") != 0 && qstrcmp(h.typeName(), "PGresult*") != 0))
        return v;
    const PGresult* resultado = *static_cast<PGresult* const*>(h.data());
    // A forward-only result holds one row at a time (single-row mode).
    const int fila = q.isForwardOnly() ? 0 : q.at();
    if (!resultado || fila < 0 || fila >= PQntuples(resultado) || columna >= PQnfields(resultado))
        return v;
    const char* crudo = PQgetvalue(resultado, fila, columna);
    if (PQgetlength(resultado, fila, columna) >= 3 && qstrncmp(crudo, "\xEF\xBB\xBF", 3) == 0)
        return QString(QChar(0xFEFF)) + v.toString();
    return v;
}

QString TConexionPostgres::ExprOrden(const QString& campo, TTipoCampo tipo) const {
    if (tipo == TTipoCampo::Texto || tipo == TTipoCampo::Memo)
        return campo + QStringLiteral(" COLLATE ") + QString::fromLatin1(Colacion);
    return campo;
}

QString TConexionPostgres::TipoSql(const TDefCampo& def) const {
    switch (def.Tipo) {
    case TTipoCampo::Entero:
        // A size of 8 asks for 64 bits (amounts kept as cents); SQLite's
        // INTEGER has them always.
        return def.Tamano == 8 ? QStringLiteral("bigint") : QStringLiteral("integer");
    case TTipoCampo::Corto:
        return QStringLiteral("smallint");
    case TTipoCampo::Flotante:
    case TTipoCampo::Moneda:
        return QStringLiteral("double precision");
    case TTipoCampo::Fecha:
        return QStringLiteral("date");
    case TTipoCampo::Hora:
        return QStringLiteral("time(0)");
    case TTipoCampo::FechaHora:
        return QStringLiteral("timestamp(0)");
    case TTipoCampo::Texto:
        if (def.Tamano > 0) return QStringLiteral("varchar(%1)").arg(def.Tamano);
        return QStringLiteral("text");
    default:
        return QStringLiteral("text");
    }
}

QString TConexionPostgres::ClavePrimaria() const {
    return QStringLiteral("Id BIGSERIAL PRIMARY KEY");
}

QVariant TConexionPostgres::ValorParaSql(const QVariant& v, TTipoCampo tipo) const {
    switch (tipo) {
    case TTipoCampo::Fecha:
    case TTipoCampo::Hora:
    case TTipoCampo::FechaHora: {
        if (v.isNull()) return QVariant();
        // An empty date is no date: the server refuses '' for a date.
        const QVariant t = TConexion::ValorParaSql(v, tipo);
        return t.toString().isEmpty() ? QVariant() : t;
    }
    default:
        return TConexion::ValorParaSql(v, tipo);
    }
}

QVariant TConexionPostgres::ValorDesdeSql(const QVariant& v, TTipoCampo tipo) const {
    // A timestamp without time zone is the wall-clock time that was written:
    // keep it local, whatever zone the driver gave it.
    if (tipo == TTipoCampo::FechaHora && v.typeId() == QMetaType::QDateTime) {
        const QDateTime d = v.toDateTime();
        return QDateTime(d.date(), d.time());
    }
    return TConexion::ValorDesdeSql(v, tipo);
}

QStringList TConexionPostgres::SqlCuentaDeFilas(const QStringList& tablas) const {
    // One update per statement, not per row: a new day's multi-row insert
    // counts its rows at once. The counting row of a table stays locked
    // until the writer commits, so two stations adding to one table take
    // turns at that moment only.
    QStringList r;
    for (const auto& [cuando, signo] : {std::pair{"Altas", "+"}, std::pair{"Bajas", "-"}})
        r << QStringLiteral("CREATE OR REPLACE FUNCTION Cantidades%1() RETURNS trigger LANGUAGE plpgsql AS "
                            "$$DECLARE n bigint; BEGIN SELECT count(*) INTO n FROM filas; "
                            "IF n > 0 THEN UPDATE Cantidades SET Filas = Filas %2 n "
                            "WHERE Tabla = TG_ARGV[0]; END IF; RETURN NULL; END$$")
                 .arg(QLatin1String(cuando), QLatin1String(signo));
    for (const QString& t : tablas) {
        r << QStringLiteral("CREATE TRIGGER %1_alta AFTER INSERT ON %1 REFERENCING NEW TABLE AS "
                            "filas FOR EACH STATEMENT EXECUTE FUNCTION CantidadesAltas('%1')")
                 .arg(t);
        r << QStringLiteral("CREATE TRIGGER %1_baja AFTER DELETE ON %1 REFERENCING OLD TABLE AS "
                            "filas FOR EACH STATEMENT EXECUTE FUNCTION CantidadesBajas('%1')")
                 .arg(t);
    }
    return r;
}

qint64 TConexionPostgres::UltimoId(QSqlQuery& q, const QString& tabla) {
    if (!q.next())
        throw EErrorDeDatos(QStringLiteral("No se obtuvo la clave del registro nuevo de ") + tabla);
    return q.value(0).toLongLong();
}

QString TConexionPostgres::AjustarConsulta(const QString& sql) const {
    // The server names an aggregate column after its function alone ("sum");
    // naming it as written ("sum(Importe)") keeps the names the reports use.
    // Only items of a select list are named: they end at a comma or at FROM.
    static const QRegularExpression seleccion(QStringLiteral("\\bselect\\b(.*?)\\bfrom\\b"),
                                              QRegularExpression::CaseInsensitiveOption |
                                                  QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression agregado(
        QStringLiteral("\\b(sum|count|avg|min|max)\\s*\\(\\s*(\\w+)\\s*\\)(?=\\s*(,|$))"),
        QRegularExpression::CaseInsensitiveOption);
    QString salida;
    qsizetype ultimo = 0;
    auto it = seleccion.globalMatch(sql);
    while (it.hasNext()) {
        const auto m = it.next();
        QString lista = m.captured(1);
        QString nueva;
        qsizetype u = 0;
        auto a = agregado.globalMatch(lista);
        while (a.hasNext()) {
            const auto x = a.next();
            const QString texto =
                x.captured(1) + QLatin1Char('(') + x.captured(2) + QLatin1Char(')');
            nueva += lista.mid(u, x.capturedStart() - u) + texto + QStringLiteral(" AS \"") +
                     texto + QLatin1Char('"');
            u = x.capturedEnd();
        }
        nueva += lista.mid(u);
        salida += sql.mid(ultimo, m.capturedStart(1) - ultimo) + nueva;
        ultimo = m.capturedEnd(1);
    }
    salida += sql.mid(ultimo);
    return salida;
}

bool TConexionPostgres::PuedePreparar(const QString& sql) const {
    // The server prepares only statements that read or write rows.
    static const QRegularExpression dml(
        QStringLiteral("^\\s*(select|insert|update|delete|values|with)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return dml.match(sql).hasMatch();
}

void TConexionPostgres::ComprobarValores(const QVariantList& valores) const {
    // The server refuses a NUL in text with an error that repeats the
    // whole value; say it plainly instead, without the data.
    for (const QVariant& v : valores)
        if (v.typeId() == QMetaType::QString && v.toString().contains(QChar(0)))
            throw EErrorDeDatos(
                QStringLiteral("El texto contiene un carácter nulo (código 0), que la base de "
                               "datos no admite. Quítelo y repita la operación."));
}

qint64 TConexionPostgres::ClaveDeBloqueo(const QString& tabla, qint64 id) {
    // Tables are numbered by their place in the schema, which only ever
    // grows at the end, so every version of the program agrees.
    qint64 numero = 0x7FFF;
    const auto& tablas = Esquema::Tablas();
    for (int i = 0; i < tablas.size(); ++i)
        if (tablas[i].Nombre.compare(tabla, Qt::CaseInsensitive) == 0) numero = i + 1;
    if (id < 0 || id >= (qint64(1) << BitsDeId))
        throw EErrorDeDatos(QStringLiteral("Clave de registro fuera de rango en ") + tabla);
    return (numero << BitsDeId) | id;
}

void TConexionPostgres::Empezar() {
    if (ConexionPerdida()) VolverAConectar();
    QSqlQuery q(base_);
    if (!q.exec(QStringLiteral("BEGIN")))
        Fallar(QStringLiteral("No se pudo empezar a grabar en la base de datos"), q.lastError());
}

void TConexionPostgres::TomarBloqueo(const QString& tabla, qint64 id) {
    const qint64 clave = ClaveDeBloqueo(tabla, id);
    if (bloqueos_.contains(clave)) return;
    QSqlQuery& q = Ejecutar(QStringLiteral("SELECT pg_try_advisory_lock(?)"), {clave});
    const bool tomado = q.next() && q.value(0).toBool();
    q.finish();
    if (tomado) {
        bloqueos_.insert(clave);
        return;
    }
    // Name the holder as the other engine does, by its station.
    QString estacion;
    QSqlQuery& h = Ejecutar(
        QStringLiteral(
            "SELECT a.application_name FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid "
            "WHERE l.locktype = 'advisory' AND l.objsubid = 1 AND l.granted "
            "AND l.classid::bigint = ? AND l.objid::bigint = ?"),
        {clave >> 32, clave & 0xFFFFFFFFLL});
    if (h.next()) estacion = h.value(0).toString().section(QLatin1Char('@'), 1);
    h.finish();
    if (estacion.isEmpty()) estacion = QStringLiteral("otra estación");
    throw EErrorDeDatos(QStringLiteral("El registro está siendo usado por otro usuario (") +
                        estacion + QStringLiteral(")"));
}

void TConexionPostgres::LiberarBloqueo(const QString& tabla, qint64 id) {
    const qint64 clave = ClaveDeBloqueo(tabla, id);
    porRecuperar_.remove(clave);
    if (!bloqueos_.remove(clave)) return;
    // A lost session's locks went with it; the other records' locks stay
    // noted, to be taken back when the server answers again.
    if (ConexionPerdida()) return;
    try {
        Ejecutar(QStringLiteral("SELECT pg_advisory_unlock(?)"), {clave}).finish();
    } catch (const ESinServidor&) {
        // Found gone by this very statement: nothing is left to release.
    }
}

void TConexionPostgres::BloquearTabla(const QString& tabla) {
    // A mode that excludes itself and every write, while plain reads go on.
    Ejecutar(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(tabla));
}

namespace {
// Whether this session holds the advisory lock of key: a session that was
// lost and made again no longer does.
const char* const BloqueoPropio =
    "EXISTS (SELECT 1 FROM pg_locks WHERE locktype = 'advisory' AND objsubid = 1 AND granted "
    "AND pid = pg_backend_pid() AND classid::bigint = ? AND objid::bigint = ?)";

[[noreturn]] void BloqueoPerdido() {
    throw EErrorDeDatos(
        QStringLiteral("Se perdió el bloqueo del registro: otra estación pudo haberlo modificado"));
}
} // namespace

int TConexionPostgres::EscribirBajoBloqueo(const QString& tabla, qint64 id, const QString& sql,
                                           const QVariantList& valores, bool debeExistir) {
    const qint64 clave = ClaveDeBloqueo(tabla, id);
    if (!bloqueos_.contains(clave)) BloqueoPerdido();
    // The lock is checked by the write itself, and one statement outside a
    // transaction commits alone, synced: two round trips with the release,
    // where a check, BEGIN, the write and COMMIT took four.
    const QVariantList partes{clave >> 32, clave & 0xFFFFFFFFLL};
    QSqlQuery& q = Ejecutar(sql + QStringLiteral(" AND ") + QLatin1String(BloqueoPropio),
                            QVariantList(valores) << partes);
    const int n = q.numRowsAffected();
    q.finish();
    if (n == 0) {
        // Gone, or the lock lost with its session: only now is it asked which.
        QSqlQuery& p = Ejecutar(QStringLiteral("SELECT ") + QLatin1String(BloqueoPropio), partes);
        const bool propio = p.next() && p.value(0).toBool();
        p.finish();
        if (!propio) {
            bloqueos_.remove(clave);
            BloqueoPerdido();
        }
        if (debeExistir) throw EErrorDeDatos(RegistroBorrado());
    }
    // Released after the commit, so that whoever locks it next reads the
    // written record.
    LiberarBloqueo(tabla, id);
    return n;
}

// The server delivers a notification at the commit of the transaction that
// sent it, and never for one rolled back, so the payload itself can carry
// the change: no log to read, and no numbering whose commits could arrive
// out of order.
void TConexionPostgres::PrepararAvisos() {
    Ejecutar(QStringLiteral("CREATE OR REPLACE FUNCTION sarvendos_aviso() RETURNS trigger "
                            "LANGUAGE plpgsql AS $$ BEGIN PERFORM pg_notify('%1', TG_TABLE_NAME "
                            "|| ' ' || left(TG_OP, 1) || ' ' || CASE WHEN TG_OP = 'DELETE' THEN "
                            "OLD.Id ELSE NEW.Id END); RETURN NULL; END $$")
                 .arg(QLatin1String(CanalDeCambios)));
    for (const TDefTabla& t : Esquema::Tablas()) {
        if (!Esquema::ConAvisos(t)) continue;
        // Table names come from the fixed schema, never from input.
        Ejecutar(QStringLiteral("DROP TRIGGER IF EXISTS %1_cambios ON %1").arg(t.Nombre));
        Ejecutar(QStringLiteral("CREATE TRIGGER %1_cambios AFTER INSERT OR UPDATE OR DELETE ON %1 "
                                "FOR EACH ROW EXECUTE FUNCTION sarvendos_aviso()")
                     .arg(t.Nombre));
    }
}

void TConexionPostgres::FijarUsuario(const QString& usuario) {
    TConexion::FijarUsuario(usuario);
    // A value of this session only, read by the trace's triggers.
    Ejecutar(QStringLiteral("SELECT set_config('sarvendos.usuario', ?, false)"), {usuario})
        .finish();
}

// The trace's rows are written by the server itself, one trigger function
// per clinical table, in the writer's transaction; the station is the
// application_name each station connects with (Sarvendos@<host>). A trigger
// refuses every change and deletion of the trace, TRUNCATE included, whoever
// the role: the program's own role can only add to it.
void TConexionPostgres::PrepararTraza() {
    const QString traza = QString::fromLatin1(Esquema::TablaDeTraza);
    Ejecutar(QStringLiteral("CREATE OR REPLACE FUNCTION sarvendos_traza_fija() RETURNS trigger "
                            "LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'La traza de cambios "
                            "clínicos no se puede modificar ni borrar' USING ERRCODE = "
                            "'insufficient_privilege'; END $$"));
    Ejecutar(QStringLiteral("DROP TRIGGER IF EXISTS %1_fija ON %1").arg(traza));
    Ejecutar(QStringLiteral("CREATE TRIGGER %1_fija BEFORE UPDATE OR DELETE ON %1 FOR EACH ROW "
                            "EXECUTE FUNCTION sarvendos_traza_fija()")
                 .arg(traza));
    Ejecutar(QStringLiteral("DROP TRIGGER IF EXISTS %1_fija_vaciar ON %1").arg(traza));
    Ejecutar(QStringLiteral("CREATE TRIGGER %1_fija_vaciar BEFORE TRUNCATE ON %1 FOR EACH "
                            "STATEMENT EXECUTE FUNCTION sarvendos_traza_fija()")
                 .arg(traza));
    const QString salto = QStringLiteral("chr(10)");
    const QString insertar = QStringLiteral(
        "INSERT INTO %1 (Tabla, Clave, Paciente, Tipo, Momento, Usuario, Estacion, Anterior, "
        "Nuevo) VALUES ('%7', %2.Id, %2.%3, '%4', LOCALTIMESTAMP(0), "
        "coalesce(current_setting('sarvendos.usuario', true), ''), "
        "replace(current_setting('application_name'), 'Sarvendos@', ''), %5, %6);");
    for (const Esquema::TTrazada& t : Esquema::Trazadas()) {
        // Names come from the fixed schema, never from input.
        const QString viejo = Esquema::ContenidoSql(t, QStringLiteral("OLD"), salto);
        const QString nuevo = Esquema::ContenidoSql(t, QStringLiteral("NEW"), salto);
        const QString vacio = QStringLiteral("''");
        // The table's name as the schema spells it: TG_TABLE_NAME would
        // give the server's folded lower case.
        const QString alta = insertar.arg(traza, QStringLiteral("NEW"), t.Paciente,
                                          QStringLiteral("Alta"), vacio, nuevo, t.Tabla);
        const QString cambio = insertar.arg(traza, QStringLiteral("NEW"), t.Paciente,
                                            QStringLiteral("Modificación"), viejo, nuevo, t.Tabla);
        const QString baja = insertar.arg(traza, QStringLiteral("OLD"), t.Paciente,
                                          QStringLiteral("Baja"), viejo, vacio, t.Tabla);
        Ejecutar(QStringLiteral("CREATE OR REPLACE FUNCTION %1_traza() RETURNS trigger LANGUAGE "
                                "plpgsql AS $$ BEGIN IF TG_OP = 'INSERT' THEN %2 ELSIF TG_OP = "
                                "'UPDATE' THEN IF (%5) IS DISTINCT FROM (%6) OR OLD.%7 IS "
                                "DISTINCT FROM NEW.%7 THEN %3 END IF; ELSE %4 END IF; RETURN "
                                "NULL; END $$")
                     .arg(t.Tabla, alta, cambio, baja, viejo, nuevo, t.Paciente));
        Ejecutar(QStringLiteral("DROP TRIGGER IF EXISTS %1_traza ON %1").arg(t.Tabla));
        Ejecutar(QStringLiteral("CREATE TRIGGER %1_traza AFTER INSERT OR UPDATE OR DELETE ON %1 "
                                "FOR EACH ROW EXECUTE FUNCTION %1_traza()")
                     .arg(t.Tabla));
    }
}

int TConexionPostgres::SacarNumero(const QString& columna, int limite) {
    // One statement: the row lock makes two stations' draws follow each other.
    // The column name comes from the fixed table of counters, never from input.
    QSqlQuery& q = Ejecutar(
        QStringLiteral("UPDATE Control SET %1 = %1 + 1 WHERE %1 + 1 < ? RETURNING %1").arg(columna),
        {limite});
    const int n = q.next() ? q.value(0).toInt() : -1;
    q.finish();
    if (n >= 0) return n;
    QSqlQuery& c = Ejecutar(QStringLiteral("SELECT count(*) FROM Control"));
    const bool vacia = c.next() && c.value(0).toInt() == 0;
    c.finish();
    if (vacia) throw EErrorDeDatos(QStringLiteral("La tabla de números de control está vacía"));
    return -1;
}
