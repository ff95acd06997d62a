#include "Conexion.h"

#include "CausaDelMotor.h"
#include "ErrorDeDatos.h"
#include "Esquema.h"

#include <QSqlError>
#include <QUuid>
#include <algorithm>

TConexion::TConexion() : sesion_(QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    nombreConexion_ = QStringLiteral("sarvendos-") + sesion_;
    reintento_.setSingleShot(true);
    connect(&reintento_, &QTimer::timeout, this, &TConexion::Reintentar);
}

TConexion::~TConexion() {
    preparadas_.clear();
    if (base_.isValid()) {
        base_.close();
        base_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(nombreConexion_);
    }
}

void TConexion::Fallar(const QString& que, const QSqlError& e) const {
    const QString causa = Causa(e);
    throw EErrorDeDatos(causa.isEmpty() ? que + QLatin1Char('.')
                                        : que + QStringLiteral(": ") + causa + QLatin1Char('.'),
                        CausaDelMotor::Detalle(e));
}

QSqlQuery& TConexion::Ejecutar(const QString& sql, const QVariantList& valores) {
    if (ConexionPerdida()) {
        // Inside a transaction the work done so far went with the session.
        if (nivelTransaccion_ > 0) {
            AvisarPerdida();
            throw ESinServidor(
                QStringLiteral("Se perdió la conexión con el servidor de la base de datos; "
                               "los cambios en curso no se grabaron"));
        }
        VolverAConectar();
    }
    ComprobarValores(valores);
    const bool preparar = !valores.isEmpty() || PuedePreparar(sql);
    auto it = preparadas_.find(sql);
    if (it == preparadas_.end()) {
        QSqlQuery q(base_);
        q.setForwardOnly(true);
        if (preparar && !q.prepare(sql)) {
            if (ConexionPerdida()) FallarPorConexionPerdida();
            Fallar(QStringLiteral("Error al preparar una consulta"), q.lastError());
        }
        it = preparadas_.insert(sql, q);
    }
    QSqlQuery& q = *it;
    q.finish();
    if (AlEjecutar) AlEjecutar(sql, valores);
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, ValorAEnlazar(valores[i]));
    if (!(preparar ? q.exec() : q.exec(sql))) {
        const QSqlError e = q.lastError();
        q.finish();
        if (ConexionPerdida()) FallarPorConexionPerdida();
        Fallar(QStringLiteral("Error de la base de datos"), e);
    }
    return q;
}

void TConexion::VolverAConectar() {
    if (sinRespuesta_) {
        // The user wants the server now: the next look comes at once rather
        // than at the end of the wait, without this action waiting for it.
        reintento_.start(0);
        FallarPorConexionPerdida();
    }
    try {
        Reconectar();
    } catch (const EErrorDeDatos&) {
        FallarPorConexionPerdida();
    }
}

void TConexion::FallarPorConexionPerdida() {
    AvisarPerdida();
    throw ESinServidor(
        QStringLiteral("Se perdió la conexión con el servidor de la base de datos (") +
        NombreDelServidor() +
        QStringLiteral("). El programa vuelve a conectarse solo; lo que está en pantalla se "
                       "conserva. Repita la operación cuando vuelva la conexión."));
}

namespace {
// The first try comes at once (a restart is often over by then), the
// later ones further apart, never more than a few seconds.
constexpr int PrimerReintento = 200;
constexpr int UltimoReintento = 4000;
} // namespace

void TConexion::AvisarPerdida() {
    if (sinServidor_) return;
    sinServidor_ = true;
    esperaReintento_ = PrimerReintento;
    reintento_.start(esperaReintento_);
    Q_EMIT ServidorPerdido();
}

void TConexion::Reintentar() {
    if (!sinServidor_ || probando_) return;
    probando_ = true;
    // The look runs away from this thread: over a network that is down it
    // waits out libpq's connection timeout, and the window must not stop
    // for it.
    ProbarServidor([this](bool responde) {
        probando_ = false;
        if (!sinServidor_) return;
        sinRespuesta_ = !responde;
        // A message box shown inside a write runs this loop: the write's
        // session, or its failure, is still being dealt with.
        if (responde && nivelTransaccion_ == 0) {
            try {
                Reconectar();
                return;
            } catch (const EErrorDeDatos&) {
            }
        }
        esperaReintento_ = std::min(esperaReintento_ * 2, UltimoReintento);
        reintento_.start(esperaReintento_);
    });
}

void TConexion::Recuperada() {
    ++generacion_;
    sinServidor_ = false;
    sinRespuesta_ = false;
    reintento_.stop();
    Q_EMIT ServidorRecuperado();
}

void TConexion::InsertarFilas(const QString& tabla, const QStringList& campos,
                              const QList<QVariantList>& filas) {
    if (filas.isEmpty()) return;
    QStringList marcas(campos.size(), QStringLiteral("?"));
    const QString fila = QLatin1Char('(') + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
    QStringList grupos;
    QVariantList valores;
    for (const QVariantList& f : filas) {
        if (f.size() != campos.size())
            throw EErrorDeDatos(QStringLiteral("Fila con %1 valores para %2 campos en %3")
                                    .arg(f.size())
                                    .arg(campos.size())
                                    .arg(tabla));
        grupos << fila;
        valores << f;
    }
    Ejecutar(QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                     .arg(tabla, campos.join(QStringLiteral(", "))) +
                 grupos.join(QStringLiteral(", ")),
             valores)
        .finish();
}

void TConexion::EnTransaccion(const std::function<void()>& fn) {
    if (nivelTransaccion_ > 0) {
        fn();
        return;
    }
    // The hook hears the transaction's ends too: each is a round trip to a
    // server.
    if (AlEjecutar) AlEjecutar(QStringLiteral("BEGIN"), {});
    Empezar();
    nivelTransaccion_ = 1;
    try {
        fn();
    } catch (...) {
        nivelTransaccion_ = 0;
        for (auto& q : preparadas_)
            q.finish();
        if (AlEjecutar) AlEjecutar(QStringLiteral("ROLLBACK"), {});
        QSqlQuery r(base_);
        r.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    nivelTransaccion_ = 0;
    for (auto& q : preparadas_)
        q.finish();
    if (AlEjecutar) AlEjecutar(QStringLiteral("COMMIT"), {});
    QSqlQuery c(base_);
    if (!c.exec(QStringLiteral("COMMIT"))) {
        const QSqlError e = c.lastError();
        QSqlQuery r(base_);
        r.exec(QStringLiteral("ROLLBACK"));
        Fallar(QStringLiteral("No se pudieron grabar los cambios"), e);
    }
}

QVariant TConexion::ValorParaSql(const QVariant& v, TTipoCampo tipo) const {
    // Text is never stored as null: an empty surname must sort as the
    // lowest text on both engines (SQLite puts nulls first, PostgreSQL
    // last) and be found by a search that starts at the empty text.
    if ((tipo == TTipoCampo::Texto || tipo == TTipoCampo::Memo) &&
        (v.isNull() || v.typeId() == QMetaType::QString)) {
        const QString t = v.toString();
        return t.isNull() ? QStringLiteral("") : t;
    }
    if (v.isNull()) return v;
    // The last guard before the database: a date it cannot hold would be
    // written as an empty text that no day ever finds again.
    switch (tipo) {
    case TTipoCampo::Fecha:
        ComprobarFechaGuardable(v.toDate());
        return v.toDate().toString(Qt::ISODate);
    case TTipoCampo::Hora:
        if (!v.toTime().isValid())
            throw EErrorDeDatos(QStringLiteral("La hora \"%1\" no se puede guardar: no es una "
                                               "hora válida")
                                    .arg(v.toString()));
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case TTipoCampo::FechaHora:
        ComprobarFechaGuardable(v.toDateTime().date());
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return v;
    }
}

QVariant TConexion::ValorDesdeSql(const QVariant& v, TTipoCampo tipo) const {
    if (v.isNull()) return QVariant();
    switch (tipo) {
    case TTipoCampo::Fecha:
        if (v.typeId() == QMetaType::QDate) return v;
        return QDate::fromString(v.toString().left(10), Qt::ISODate);
    case TTipoCampo::Hora:
        if (v.typeId() == QMetaType::QTime) return v;
        return QTime::fromString(v.toString().left(8), QStringLiteral("HH:mm:ss"));
    case TTipoCampo::FechaHora:
        if (v.typeId() == QMetaType::QDateTime) return v;
        return QDateTime::fromString(
            v.toString().left(19).replace(QLatin1Char('T'), QLatin1Char(' ')),
            QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case TTipoCampo::Entero:
    case TTipoCampo::Corto:
        return v.toInt();
    case TTipoCampo::Flotante:
    case TTipoCampo::Moneda:
        return v.toDouble();
    default:
        return v.toString();
    }
}

void TConexion::PrepararEsquema() {
    Esquema::CrearOMigrar(*this);
}

#include "Alias.h"
#include "ConexionPostgres.h"
#include "ConexionSqlite.h"

std::unique_ptr<TConexion> TConexion::Abrir(const TAlias& alias) {
    if (alias.motor == TAlias::Motor::Postgres) return std::make_unique<TConexionPostgres>(alias);
    return std::make_unique<TConexionSqlite>(alias.archivo);
}
