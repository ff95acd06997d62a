#include "AvisosDeCambios.h"

#include "Conexion.h"
#include "ConexionPostgres.h"
#include "ConexionSqlite.h"
#include "ErrorDeDatos.h"
#include "Esquema.h"

#include <QSocketNotifier>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTimer>

#include <libpq-fe.h>

namespace {

// The schema's own spelling of a table named by the database, which may
// fold it to lower case; empty for a table that is not ours.
QString NombreDeTabla(const QString& nombre) {
    for (const TDefTabla& t : Esquema::Tablas())
        if (t.Nombre.compare(nombre, Qt::CaseInsensitive) == 0) return t.Nombre;
    return {};
}

class TAvisosSqlite : public TAvisosDeCambios {
public:
    // A look costs a few microseconds; five a second keep the delay well
    // under the second promised.
    static constexpr int IntervaloPorDefecto = 200;
    // Entries read at a time, so that a station far behind does not hold
    // them all at once.
    static constexpr int Lote = 2000;

    explicit TAvisosSqlite(TConexion& c) : TAvisosDeCambios(c) {
        version_ = Version();
        QSqlQuery& q = conexion_.Ejecutar(QStringLiteral("SELECT max(Id) FROM Cambios"));
        ultimo_ = q.next() ? q.value(0).toLongLong() : 0;
        q.finish();
        connect(&reloj_, &QTimer::timeout, this, &TAvisosSqlite::Revisar);
        reloj_.start(IntervaloPorDefecto);
    }

    void FijarIntervalo(int ms) override { reloj_.start(ms); }

    void Revisar() override {
        // A nested event loop inside a write (a message shown mid-post) must
        // not read a log that this very transaction is writing.
        if (conexion_.EnTransaccion()) return;
        try {
            const qint64 v = Version();
            if (v == version_) return;
            version_ = v;
            Leer();
        } catch (const EErrorDeDatos&) {
            // Busy or gone for a moment: the next tick looks again, since
            // the version seen was not taken as read.
            version_ = -1;
        }
    }

private:
    qint64 Version() {
        QSqlQuery& q = conexion_.Ejecutar(QStringLiteral("PRAGMA data_version"));
        const qint64 v = q.next() ? q.value(0).toLongLong() : -1;
        q.finish();
        return v;
    }

    // Whatever was read counts only once all of it was: an error half way
    // leaves the last entry seen where it was, and the next tick reads again.
    void Leer() {
        TCambios cambios;
        bool perdidos = false;
        const qint64 antes = ultimo_;
        try {
            LeerDesde(cambios, perdidos);
        } catch (...) {
            ultimo_ = antes;
            throw;
        }
        if (perdidos)
            Q_EMIT Perdidos();
        else if (!cambios.isEmpty())
            Q_EMIT Cambios(cambios);
    }

    void LeerDesde(TCambios& cambios, bool& perdidos) {
        for (;;) {
            QSqlQuery& q = conexion_.Ejecutar(
                QStringLiteral("SELECT Id, Tabla, Clave, Tipo FROM Cambios WHERE Id > ? "
                               "ORDER BY Id LIMIT %1")
                    .arg(Lote),
                {ultimo_});
            int leidos = 0;
            while (q.next()) {
                const qint64 id = q.value(0).toLongLong();
                // Numbers are never skipped but by trimming: a hole means
                // entries this station never read.
                if (id != ultimo_ + 1) perdidos = true;
                ultimo_ = id;
                ++leidos;
                if (perdidos) continue;
                const QString tabla = NombreDeTabla(q.value(1).toString());
                const QString tipo = q.value(3).toString();
                if (tabla.isEmpty() || tipo.isEmpty()) continue;
                cambios.append({tabla, q.value(2).toLongLong(), char(tipo.at(0).toLatin1())});
            }
            q.finish();
            if (leidos < Lote) break;
        }
    }

    QTimer reloj_;
    qint64 version_ = -1;
    qint64 ultimo_ = 0;
};

class TAvisosPostgres : public TAvisosDeCambios {
public:
    // Notifications that arrive while this station runs a statement of its
    // own are read by libpq along with the answer and wait in its queue,
    // where no socket activity will tell of them: the queue is looked at on
    // this tick too (a look at memory, no system call).
    static constexpr int IntervaloPorDefecto = 250;

    explicit TAvisosPostgres(TConexion& c) : TAvisosDeCambios(c) {
        Escuchar();
        connect(&reloj_, &QTimer::timeout, this, &TAvisosPostgres::Revisar);
        reloj_.start(IntervaloPorDefecto);
        entrega_.setSingleShot(true);
        connect(&entrega_, &QTimer::timeout, this, &TAvisosPostgres::Entregar);
    }

    void FijarIntervalo(int ms) override { reloj_.start(ms); }

    void Revisar() override {
        PGconn* c = Conexion();
        if (!Vigente(c)) {
            // A connection made again listens on nothing, and whatever was
            // sent meanwhile went to the old session.
            if (!c || PQstatus(c) != CONNECTION_OK) return;
            try {
                Escuchar();
            } catch (const EErrorDeDatos&) {
                return;
            }
            Q_EMIT Perdidos();
            return;
        }
        Recoger(false);
    }

private:
    PGconn* Conexion() const { return static_cast<TConexionPostgres&>(conexion_).Manejador(); }

    // Whether c is still the session this station listens on: a connection
    // made again may even reuse the old one's address.
    bool Vigente(PGconn* c) const {
        return c && c == pg_ && PQstatus(c) == CONNECTION_OK && PQbackendPID(c) == pid_;
    }

    void Escuchar() {
        lector_.reset();
        pg_ = nullptr;
        pid_ = 0;
        conexion_
            .Ejecutar(QStringLiteral("LISTEN ") + QLatin1String(TConexionPostgres::CanalDeCambios))
            .finish();
        pg_ = Conexion();
        if (!pg_) return;
        pid_ = PQbackendPID(pg_);
        lector_ = std::make_unique<QSocketNotifier>(PQsocket(pg_), QSocketNotifier::Read);
        connect(lector_.get(), &QSocketNotifier::activated, this, [this] { Recoger(true); });
    }

    void Recoger(bool leerSocket) {
        if (!Vigente(Conexion())) {
            // The socket watched belongs to a session that is gone.
            lector_.reset();
            return;
        }
        // A broken read leaves the session BAD: the check above stops
        // watching its socket on the next wake, and the tick listens again
        // once the connection is made again.
        if (leerSocket && !PQconsumeInput(pg_)) return;
        Descartar();
        while (PGnotify* n = PQnotifies(pg_)) {
            if (n->be_pid != pid_) {
                const QList<QByteArray> partes = QByteArray(n->extra).split(' ');
                const QString tabla =
                    partes.size() == 3 ? NombreDeTabla(QString::fromLatin1(partes[0])) : QString();
                if (!tabla.isEmpty() && !partes[1].isEmpty())
                    pendientes_.append({tabla, partes[2].toLongLong(), partes[1].at(0)});
            }
            PQfreemem(n);
        }
        if (!pendientes_.isEmpty() && !entrega_.isActive()) entrega_.start(0);
    }

    // QtSql reads a forward-only result row by row and leaves the rest of a
    // finished query on the wire until its next statement; until then libpq
    // parses nothing after it, notifications included, and an idle station
    // would hear nothing. Whatever is left of a finished query is of no use
    // to anyone: it is read and dropped here, without ever waiting for it
    // (the next statement would drop it too). Never inside a transaction of
    // this station's own, whose statements are still being read.
    void Descartar() {
        if (conexion_.EnTransaccion()) return;
        while (PQtransactionStatus(pg_) == PQTRANS_ACTIVE && !PQisBusy(pg_)) {
            PGresult* r = PQgetResult(pg_);
            if (!r) break;
            PQclear(r);
        }
    }

    // One batch per pass of the event loop: a thousand rows of one
    // transaction arrive as one batch, not a thousand.
    void Entregar() {
        if (conexion_.EnTransaccion()) {
            entrega_.start(50);
            return;
        }
        TCambios cambios;
        cambios.swap(pendientes_);
        if (!cambios.isEmpty()) Q_EMIT Cambios(cambios);
    }

    QTimer reloj_, entrega_;
    PGconn* pg_ = nullptr;
    int pid_ = 0;
    std::unique_ptr<QSocketNotifier> lector_;
    TCambios pendientes_;
};

} // namespace

TAvisosDeCambios::TAvisosDeCambios(TConexion& conexion) : conexion_(conexion) {}

TAvisosDeCambios::~TAvisosDeCambios() = default;

std::unique_ptr<TAvisosDeCambios> TAvisosDeCambios::Crear(TConexion& conexion) {
    if (dynamic_cast<TConexionPostgres*>(&conexion))
        return std::make_unique<TAvisosPostgres>(conexion);
    return std::make_unique<TAvisosSqlite>(conexion);
}
