#pragma once
// The embedded engine: one SQLite file on a local disk, in WAL mode with
// full sync. Locks between stations live in the table Bloqueos, written in
// BEGIN IMMEDIATE transactions. Each lock row carries a heartbeat counter
// that its holder moves on every beat. Whether a holder is gone is judged by
// the station that wants the record, on its own monotonic clock: the counter
// must stand still for the holder's whole lease. No station's wall clock
// takes part, so a station whose clock is ahead or behind never takes a live
// lock. A holder whose process is known dead on this machine is passed over
// at once.
#include "Conexion.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>

class QTimer;

class TConexionSqlite : public TConexion {
    Q_OBJECT
public:
    explicit TConexionSqlite(const QString& archivo);
    ~TConexionSqlite() override;

    QString ExprOrden(const QString& campo, TTipoCampo tipo) const override;
    QString TipoSql(const TDefCampo& def) const override;
    QString ClavePrimaria() const override;
    qint64 UltimoId(QSqlQuery& q, const QString& tabla) override;
    QStringList SqlCuentaDeFilas(const QStringList& tablas) const override;
    QVariant ValorAEnlazar(const QVariant& v) const override;

    void TomarBloqueo(const QString& tabla, qint64 id) override;
    void LiberarBloqueo(const QString& tabla, qint64 id) override;
    int EscribirBajoBloqueo(const QString& tabla, qint64 id, const QString& sql,
                            const QVariantList& valores, bool debeExistir) override;
    void FijarPlazoBloqueo(int segundos) override;
    int SacarNumero(const QString& columna, int limite) override;
    QString Descripcion() const override { return archivo_; }
    void PrepararAvisos() override;
    void PrepararTraza() override;
    void FijarUsuario(const QString& usuario) override;
    void RehacerIndicesDeTextos() override;
    QString Causa(const QSqlError& e) const override;

    // Entries of the change log kept: a station further behind than this
    // re-reads what it shows instead.
    static constexpr int CambiosGuardados = 10000;

    // A lock whose heartbeat stood still for this long stops refusing others.
    static constexpr int PlazoPorDefecto = 30;

    // For tests: this station's wall clock runs desfaseMs ahead (or behind,
    // when negative) of the real one.
    void FijarDesfaseDeReloj(qint64 desfaseMs) { desfaseMs_ = desfaseMs; }
    // For tests: how long a statement waits for another station's write.
    void FijarEspera(int ms);

protected:
    void Empezar() override;

private:
    // One beat: retries the releases that failed, moves the counters of the
    // locks this session holds and looks at the others' counters.
    void Latir();
    void Observar();
    void SinSincronizar(const std::function<void()>& fn);
    void TomarBloqueoSincronizado(const QString& tabla, qint64 id);
    bool TitularMuerto(const QString& estacion, qint64 pid) const;
    // Whether the holder's counter stood still for its whole lease, as
    // this station has watched it.
    bool Abandonado(const QString& clave, qint64 latido, qint64 plazoMs);
    qint64 Ahora() const;
    void ComprobarArchivo(const QString& archivo);

    QString archivo_;
    QString estacion_;
    // Who and where, as the trace's triggers read them through the SQL
    // function sarvendos_autor (owned by the SQLite connection).
    struct TAutor* autor_ = nullptr;
    int plazo_ = PlazoPorDefecto;
    QTimer* latido_ = nullptr;
    qint64 desfaseMs_ = 0;

    using TClave = QPair<QString, qint64>; // table, record
    QSet<TClave> tenidos_;                 // locks this session holds
    QSet<TClave> pendientes_;              // released, but the removal has not committed yet
    struct TVisto {
        qint64 latido;
        qint64 desde; // on reloj_
    };
    QHash<QString, TVisto> vistos_; // others' lock rows, by table, record and session
    QElapsedTimer reloj_;           // monotonic
};
