#pragma once
// One station's connection to the office database, neutral of the engine:
// statements with bound values, write transactions, record locks between
// stations, the control-number counters and the schema. Each engine
// derives from it.
#include "Campo.h"

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <functional>
#include <memory>

struct TAlias; // where the database lives

class TConexion : public QObject {
    Q_OBJECT
public:
    ~TConexion() override;

    // Opens the connection named by the alias, creating or migrating the
    // schema. Throws EErrorDeDatos with a Spanish message on any failure.
    static std::unique_ptr<TConexion> Abrir(const TAlias& alias);

    QSqlDatabase& Base() { return base_; }
    const QString& Sesion() const { return sesion_; }

    // A prepared statement run with its values bound; throws on failure.
    QSqlQuery& Ejecutar(const QString& sql, const QVariantList& valores = {});
    // Adds rows to a table in one statement, so that a server takes them in
    // one round trip; every value is bound, each row gives one value per
    // field, in the order of `campos`, already made ready with ValorParaSql.
    void InsertarFilas(const QString& tabla, const QStringList& campos,
                       const QList<QVariantList>& filas);
    // Told of every statement run, with its values: a query plan can then
    // be checked, and round trips to a server counted.
    std::function<void(const QString& sql, const QVariantList& valores)> AlEjecutar;
    // Runs fn inside one write transaction; commits on return, rolls back
    // and rethrows on an exception. Nested calls join the outer one.
    void EnTransaccion(const std::function<void()>& fn);
    bool EnTransaccion() const { return nivelTransaccion_ > 0; }

    // Dialect.
    virtual QString ExprOrden(const QString& campo, TTipoCampo tipo) const = 0;
    virtual QString TipoSql(const TDefCampo& def) const = 0;
    virtual QString ClavePrimaria() const = 0;
    virtual QVariant ValorParaSql(const QVariant& v, TTipoCampo tipo) const;
    virtual QVariant ValorDesdeSql(const QVariant& v, TTipoCampo tipo) const;
    // A column of the current row of q as the database holds it (text
    // verbatim); what ValorDesdeSql then takes.
    virtual QVariant ValorLeido(const QSqlQuery& q, int columna) const { return q.value(columna); }
    virtual qint64 UltimoId(QSqlQuery& q, const QString& tabla) = 0;
    virtual QString SufijoInsertar() const { return {}; } // e.g. RETURNING Id
    // The statements that make the database keep the row count of each
    // table in Cantidades as rows are added and deleted, in the same
    // transaction as the change.
    virtual QStringList SqlCuentaDeFilas(const QStringList& tablas) const = 0;
    // A query's text as this engine must run it to give the same columns.
    virtual QString AjustarConsulta(const QString& sql) const { return sql; }
    // Whether a statement may be prepared; one that may not (a server's
    // DDL) can have no values to bind.
    virtual bool PuedePreparar(const QString& sql) const {
        Q_UNUSED(sql);
        return true;
    }

    // Refuses, with the store's error, values this engine cannot keep;
    // called before any statement is run with them.
    virtual void ComprobarValores(const QVariantList& valores) const { Q_UNUSED(valores); }
    // A value as it is handed to the driver, so that the database receives
    // it verbatim.
    virtual QVariant ValorAEnlazar(const QVariant& v) const { return v; }

    // Record locks. Tomar throws EErrorDeDatos at once while another session
    // holds the record. EscribirBajoBloqueo runs sql, an UPDATE or DELETE of
    // the record whose text ends in its WHERE condition, making sure in the
    // same write that the lock is still ours, and releases the lock once the
    // write is committed; it gives the rows written. A record found gone
    // when debeExistir throws, writes nothing and keeps the lock.
    virtual void TomarBloqueo(const QString& tabla, qint64 id) = 0;
    virtual void LiberarBloqueo(const QString& tabla, qint64 id) = 0;
    virtual int EscribirBajoBloqueo(const QString& tabla, qint64 id, const QString& sql,
                                    const QVariantList& valores, bool debeExistir) = 0;
    // Inside a write transaction: no other station writes the table until
    // it ends, so that what the transaction read of it stays true until the
    // commit (the cash book's closed days). SQLite's write transaction
    // already excludes every other writer; a server engine locks the table.
    // The name comes from the program, never from input.
    virtual void BloquearTabla(const QString& tabla) { Q_UNUSED(tabla); }
    // Lease of a lock whose holder stopped renewing it, in seconds.
    virtual void FijarPlazoBloqueo(int segundos) { Q_UNUSED(segundos); }

    // Draws the next number of a counter column of Control; -1 when the
    // counter is at its limit (nothing is written then).
    virtual int SacarNumero(const QString& columna, int limite) = 0;

    // Engine's description for messages.
    virtual QString Descripcion() const = 0;

    // Inside the schema's write transaction: makes every write to the data
    // tables tell the other stations, from the database itself (triggers),
    // so that no write of any program path goes untold. See TAvisosDeCambios.
    virtual void PrepararAvisos() = 0;

    // Inside the schema's write transaction: makes every insert, change and
    // delete of a clinical table (Esquema::Trazadas) add a row to
    // TrazaClinica, from the database itself and in the writer's own
    // transaction, so that no path of the program (nor any other client)
    // changes clinical data without trace; and makes TrazaClinica refuse
    // every change and deletion of its rows.
    virtual void PrepararTraza() = 0;
    // Who the trace names for this session's changes: the signed-in user,
    // or nobody (empty) while sign-in is off, when the station alone says
    // where the change came from.
    virtual void FijarUsuario(const QString& usuario) { usuario_ = usuario; }
    const QString& Usuario() const { return usuario_; }

    // Inside the schema's write transaction: builds again every index kept
    // in the Spanish order, after that order changed. An index left in the
    // old order would make look-ups miss records that are there. The server
    // engine's collation was ICU's from the start: nothing to build there.
    virtual void RehacerIndicesDeTextos() {}

    // The operator's words for an error of this engine (see CausaDelMotor);
    // empty when its code is not one we know.
    virtual QString Causa(const QSqlError& e) const = 0;

    // A server connection that broke is made again by itself: the first
    // statement or watch that finds it gone says so once (ServidorPerdido)
    // and tries again at growing intervals, up to a few seconds; the next
    // statement also tries at once. Each session made again counts one
    // generation: a record lock of an older one must be taken back
    // (RecuperarBloqueo) before a write may trust it.
    bool SinServidor() const { return sinServidor_; }
    int Generacion() const { return generacion_; }
    // Takes back, on the session made again, a lock the lost session held;
    // true when it is this session's (it was free or already taken back),
    // false when another station holds it now.
    virtual bool RecuperarBloqueo(const QString& tabla, qint64 id) {
        Q_UNUSED(tabla);
        Q_UNUSED(id);
        return true;
    }
    // The server, as the messages name it.
    virtual QString NombreDelServidor() const { return Descripcion(); }

    static QString RegistroBorrado() {
        return QStringLiteral("El registro fue eliminado por otro usuario");
    }

Q_SIGNALS:
    // The server stopped answering; said once until it answers again.
    void ServidorPerdido();
    // A new session is open (Generacion moved): listen again, take back the
    // locks of the records in edit, read again what is shown.
    void ServidorRecuperado();

protected:
    TConexion();
    virtual void Empezar() = 0; // BEGIN a write transaction
    void PrepararEsquema();
    // Throws the store's error: what failed and, when known, why, in
    // Spanish; the engine's own words go into the error's detail.
    [[noreturn]] void Fallar(const QString& que, const QSqlError& e) const;
    // A server engine whose connection broke: the statement that found it
    // fails with a store error, the next one connects again.
    virtual bool ConexionPerdida() const { return false; }
    virtual void Reconectar() {}
    void OlvidarPreparadas() { preparadas_.clear(); }
    [[noreturn]] void FallarPorConexionPerdida();
    // A statement that finds the session gone connects again at once,
    // unless the server was found silent; throws ESinServidor otherwise.
    void VolverAConectar();
    // Starts the tries to connect again, telling of the loss once.
    void AvisarPerdida();
    // A new session is open: counts the generation, stops the tries and
    // tells.
    void Recuperada();
    // Looks, without stopping this thread, whether the server answers, and
    // calls listo on this object's thread with the answer.
    virtual void ProbarServidor(std::function<void(bool)> listo) { listo(true); }

    QSqlDatabase base_;
    QString nombreConexion_;
    QString sesion_;
    QString usuario_;

private:
    void Reintentar();

    QHash<QString, QSqlQuery> preparadas_;
    int nivelTransaccion_ = 0;
    bool sinServidor_ = false;
    int generacion_ = 0;
    int esperaReintento_ = 0;
    bool probando_ = false;
    // A look found the server silent: a statement fails at once instead of
    // waiting out a connection timeout of its own, until a look finds it.
    bool sinRespuesta_ = false;
    QTimer reintento_;
};
