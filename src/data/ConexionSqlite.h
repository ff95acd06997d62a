#pragma once
// The embedded engine: one SQLite file on a local disk, in WAL mode with
// full sync. Locks between stations live in the table Bloqueos, written in
// BEGIN IMMEDIATE transactions; every session renews its leases on a
// heartbeat, and a lease that lapsed (or whose process is known dead on this
// machine) is taken over.
#include "Conexion.h"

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

    void TomarBloqueo(const QString& tabla, qint64 id) override;
    void LiberarBloqueo(const QString& tabla, qint64 id) override;
    void EscribirBajoBloqueo(const QString& tabla, qint64 id,
                             const std::function<void()>& fn) override;
    void FijarPlazoBloqueo(int segundos) override;
    int SacarNumero(const QString& columna, int limite) override;
    QString Descripcion() const override { return archivo_; }

    // A lock not renewed for this long stops refusing others.
    static constexpr int PlazoPorDefecto = 30;

protected:
    void Empezar() override;

private:
    void Renovar();
    void SinSincronizar(const std::function<void()>& fn);
    void TomarBloqueoSincronizado(const QString& tabla, qint64 id);
    bool TitularMuerto(const QString& estacion, qint64 pid) const;

    QString archivo_;
    QString estacion_;
    int plazo_ = PlazoPorDefecto;
    QTimer* latido_ = nullptr;
    int bloqueosTomados_ = 0;
};
