#include "Modulo.h"

#include "Alias.h"
#include "Carpetas.h"
#include "Conexion.h"
#include "EnCarpetaDeRed.h"
#include "ErrorDeDatos.h"
#include "Esquema.h"
#include "Literal.h"
#include "NumeroDeControl.h"
#include "Operador.h"

#include <QDir>

TModulo::TModulo(QObject* padre) : QObject(padre) {
    Construir();
    DataModuleCreate();
}

TModulo::TModulo(const TAlias& alias, QObject* padre)
    : QObject(padre), alias_(std::make_unique<TAlias>(alias)) {
    Construir();
    DataModuleCreate();
}

TModulo::~TModulo() {
    DataModuleDestroy();
}

void TModulo::Construir() {
    setObjectName(QStringLiteral("Modulo"));
    tProfesional = new TTable(nullptr, QStringLiteral("Profesional"), this);
    tControl = new TTable(nullptr, QStringLiteral("Control"), this);
    dProfesional = new TDataSource(tProfesional, this);
    dProfesional->setObjectName(QStringLiteral("dProfesional"));
}

void TModulo::Agregar(TParteDeDatos* parte) {
    parte->setParent(this);
    partes_.push_back(parte);
    if (!conexion_) return;
    for (TDataSet* ds : parte->findChildren<TDataSet*>())
        ds->FijarConexion(conexion_.get());
    try {
        parte->Abrir();
    } catch (const EErrorDeDatos& e) {
        Operador().Informar(e);
    }
}

void TModulo::DataModuleCreate() {
    try {
        // 1-3: the folders. Locks between stations live in the database, so
        // the network control folder is only recorded.
        carpetaBase_ = Carpetas().CarpetaDelPrograma();
        carpetaWindows_ = Carpetas().CarpetaDeMaquina();
        carpetaControl_ = carpetaBase_;
        // 4: the private folder. Unlike a Windows folder, the per-machine
        // folder of a fresh account may not exist yet, so the whole path is made.
        carpetaPrivada_ = Carpetas().CarpetaPrivada();
        if (!QDir(carpetaPrivada_).exists() && !QDir().mkpath(carpetaPrivada_))
            throw EErrorDeDatos(QStringLiteral("No se pudo crear la carpeta privada ") +
                                carpetaPrivada_);
        // 5: the database the alias names, then the tables in order.
        if (!alias_) alias_ = std::make_unique<TAlias>(TAlias::Leer());
        AbrirConexion();
        if (!conexion_) return;
        // SQLite's locks are not reliable on a shared folder: the office
        // works on, but is told to move to a server.
        if (alias_->motor == TAlias::Motor::Sqlite && EnCarpetaDeRed(alias_->archivo))
            Operador().Informar(
                QStringLiteral(
                    "La base de datos %1 está en una carpeta de red (%2). Allí varias "
                    "estaciones pueden dañarla al escribir a la vez. Para trabajar en red, "
                    "instale un servidor PostgreSQL y configure cada estación como indica "
                    "docs/servidor.md.")
                    .arg(alias_->archivo, TipoDeSistemaDeArchivos(alias_->archivo)));
        for (TDataSet* ds : findChildren<TDataSet*>())
            ds->FijarConexion(conexion_.get());
        tProfesional->Open();
        avisos_ = TAvisosDeCambios::Crear(*conexion_);
        connect(avisos_.get(), &TAvisosDeCambios::Cambios, this, &TModulo::CambiosDeOtraEstacion);
        connect(avisos_.get(), &TAvisosDeCambios::Perdidos, this, [this] {
            TCambios todo;
            for (const TDefTabla& t : Esquema::Tablas())
                todo.append({t.Nombre, 0, '*'});
            Q_EMIT CambiosDeOtraEstacion(todo);
        });
        connect(conexion_.get(), &TConexion::ServidorPerdido, this, &TModulo::ServidorPerdido);
        // Queued: a session made again by a statement's own retry must let
        // that statement finish before the edits are looked at.
        connect(conexion_.get(), &TConexion::ServidorRecuperado, this, &TModulo::RecuperarEdiciones,
                Qt::QueuedConnection);
    } catch (const EErrorDeDatos& e) {
        Operador().Informar(e);
    } catch (const std::exception& e) {
        Operador().Informar(QString::fromUtf8(e.what()));
    }
}

void TModulo::AbrirConexion() {
    // A server that is down or out of reach at start: one box naming it,
    // until it answers or the operator leaves.
    for (;;) {
        try {
            conexion_ = TConexion::Abrir(*alias_);
            return;
        } catch (const ESinServidor& e) {
            if (!Operador().ReintentarOSalir(
                    e.Mensaje() +
                    QStringLiteral("\n\nCompruebe que el servidor esté encendido y que esta "
                                   "estación esté conectada a la red."))) {
                salirAlEmpezar_ = true;
                return;
            }
        }
    }
}

bool TModulo::SinServidor() const {
    return conexion_ && conexion_->SinServidor();
}

QString TModulo::TextoSinServidor() const {
    return QStringLiteral("No se puede conectar con el servidor de la base de datos (%1). "
                          "Reintentando…")
        .arg(conexion_ ? conexion_->NombreDelServidor() : QString());
}

void TModulo::RecuperarEdiciones() {
    if (!conexion_ || conexion_->SinServidor()) return;
    QStringList perdidas;
    for (TDataSet* ds : findChildren<TDataSet*>()) {
        if (ds->State() != TEstado::Edicion) continue;
        try {
            const QString motivo = ds->RecuperarEdicion();
            if (motivo.isEmpty()) continue;
            auto* t = qobject_cast<TTable*>(ds);
            perdidas
                << QStringLiteral("• %1: %2").arg(t ? t->TableName() : ds->objectName(), motivo);
        } catch (const EErrorDeDatos&) {
            // Gone again: the next session looks again.
            return;
        }
    }
    Q_EMIT ServidorRecuperado();
    if (!perdidas.isEmpty())
        Operador().Informar(
            QStringLiteral("Volvió la conexión con el servidor, pero no se pudo conservar esta "
                           "edición:\n") +
            perdidas.join(QLatin1Char('\n')) +
            QStringLiteral("\n\nLo que escribió sigue en pantalla; no se puede grabar. Anótelo "
                           "si lo necesita y cancele para ver el registro como quedó."));
}

void TModulo::DataModuleDestroy() {
    avisos_.reset();
    if (!conexion_) return;
    // Newest part first: a section's details close before the register
    // they follow.
    for (auto p = partes_.rbegin(); p != partes_.rend(); ++p)
        (*p)->Cerrar();
    try {
        tProfesional->Close();
    } catch (const EErrorDeDatos& e) {
        Operador().Informar(e);
    }
    for (TDataSet* ds : findChildren<TDataSet*>()) {
        try {
            if (ds->State() == TEstado::Edicion) ds->Cancel();
        } catch (const EErrorDeDatos&) {
            // The server is gone: so are this session's locks.
        }
        ds->FijarConexion(nullptr);
    }
    conexion_.reset();
}

void TModulo::Refrescar(TTable* t, const TCambios& cambios) {
    TCambios suyos;
    for (const TCambio& c : cambios)
        if (c.Tabla == t->TableName()) suyos.append(c);
    t->CambiosDeOtros(suyos);
}

int TModulo::SacarNumeroDeControl(int clase) {
    try {
        return NumeroDeControl(*tControl, clase);
    } catch (const ENumerosAgotados&) {
        Operador().MensajeSimple(QStringLiteral("Game Over"));
        throw;
    }
}
