#pragma once
// The server engine: PostgreSQL through libpq, for offices whose stations
// share a database over the network. The alias names a libpq service; the
// host, port, database, TLS mode and login come from the service file and
// the password from the password file, never from the program.
//
// Record locks are session-level advisory locks: another session is refused
// at once, and the server drops them when the session ends, also when its
// process dies or its machine stops answering (short TCP keepalives).
#include "Conexion.h"

#include <QSet>

struct TAlias;
typedef struct pg_conn PGconn;

class TConexionPostgres : public TConexion {
    Q_OBJECT
public:
    explicit TConexionPostgres(const TAlias& alias);
    ~TConexionPostgres() override;

    QString ExprOrden(const QString& campo, TTipoCampo tipo) const override;
    QVariant ValorLeido(const QSqlQuery& q, int columna) const override;
    QString TipoSql(const TDefCampo& def) const override;
    QString ClavePrimaria() const override;
    QVariant ValorParaSql(const QVariant& v, TTipoCampo tipo) const override;
    QVariant ValorDesdeSql(const QVariant& v, TTipoCampo tipo) const override;
    qint64 UltimoId(QSqlQuery& q, const QString& tabla) override;
    QString SufijoInsertar() const override { return QStringLiteral(" RETURNING Id"); }
    QStringList SqlCuentaDeFilas(const QStringList& tablas) const override;
    QString AjustarConsulta(const QString& sql) const override;
    bool PuedePreparar(const QString& sql) const override;

    void ComprobarValores(const QVariantList& valores) const override;

    void TomarBloqueo(const QString& tabla, qint64 id) override;
    void LiberarBloqueo(const QString& tabla, qint64 id) override;
    void BloquearTabla(const QString& tabla) override;
    int EscribirBajoBloqueo(const QString& tabla, qint64 id, const QString& sql,
                            const QVariantList& valores, bool debeExistir) override;
    int SacarNumero(const QString& columna, int limite) override;
    QString Descripcion() const override { return descripcion_; }
    void PrepararAvisos() override;
    void PrepararTraza() override;
    void FijarUsuario(const QString& usuario) override;
    QString Causa(const QSqlError& e) const override;
    bool RecuperarBloqueo(const QString& tabla, qint64 id) override;

    // The channel the data tables' triggers notify on; each payload is
    // "<table> <I|U|D> <Id>".
    static constexpr const char* CanalDeCambios = "sarvendos_cambios";

    // The collation that gives the Spanish order: primary strength (case
    // and accents do not separate), ñ its own letter after n.
    static constexpr const char* Colacion = "es_primaria";

    // libpq's handle of the session; null when the driver has none.
    PGconn* Manejador() const;

    // The advisory-lock key of a record: the table's number in the high
    // bits, the Id in the low 48.
    static qint64 ClaveDeBloqueo(const QString& tabla, qint64 id);

protected:
    void Empezar() override;
    bool ConexionPerdida() const override;
    void Reconectar() override;
    void ProbarServidor(std::function<void(bool)> listo) override;

private:
    void Conectar();
    static QString PorQueNoCifra(const QSqlError& e);
    static QString PorQueNoConecta(int ping);
    void PrepararOrdenYEsquema();

    QString descripcion_;
    QByteArray datosDeConexion_; // the same options as libpq's text, for a look
    QSet<qint64> bloqueos_;      // keys this session holds
    QSet<qint64> porRecuperar_;  // keys a lost session held, not yet taken back
    QTimer vigia_;
};
