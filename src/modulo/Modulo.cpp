#include "Modulo.h"

#include "Alias.h"
#include "Carpetas.h"
#include "Conexion.h"
#include "EnCarpetaDeRed.h"
#include "ErrorDeDatos.h"
#include "Esquema.h"
#include "Importe.h"
#include "Literal.h"
#include "Mensajes.h"
#include "NumeroDeControl.h"
#include "Regional.h"

#include <QDir>

namespace {

TDefCampo Calculado(const char* nombre, TTipoCampo tipo, int tam) {
    TDefCampo d{L(nombre), tipo, tam};
    d.Clase = TClaseCampo::Calculado;
    return d;
}
} // namespace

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
    const auto tabla = [this](TTable*& t, const char* nombre, const char* orden) {
        t = new TTable(nullptr, L(nombre), this);
        if (*orden) t->SetIndexFieldNames(L(orden));
    };
    tabla(tTurnos, "Turnos", "Fecha;Hora");
    tabla(tNotas, "Notas", "Fecha");
    tabla(tPacientes, "Pacientes", "Apellido;Nombre");
    tabla(tObrasSociales, "ObrasSociales", "ObraSocial");
    tabla(tDirecciones, "Direcciones", "Control;Tipo");
    tabla(tProfesional, "Profesional", "");
    tabla(tComunicar, "Comunicar", "Control;Tipo");
    tabla(tHC, "HistoriasClinicas", "Control;Fecha");
    tHC->setObjectName(QStringLiteral("tHC"));
    tabla(tImagenes, "Imagenes", "ControlPaciente;Fecha");
    tabla(tCaja, "MovimientosDeCaja", "Fecha;Control");
    tCaja->setObjectName(QStringLiteral("tCaja"));
    tabla(tCierreDeCaja, "CierresDeCaja", "Fecha");
    tCierreDeCaja->setObjectName(QStringLiteral("tCierreDeCaja"));
    tabla(tLaboratorios, "Laboratorios", "Laboratorio");
    tabla(tProveedores, "Proveedores", "Proveedor");
    tabla(tTarjetas, "Tarjetas", "Tarjeta");
    tabla(tControl, "Control", "");

    const auto fuente = [this](TDataSource*& d, TDataSet* ds, const char* nombre) {
        d = new TDataSource(ds, this);
        d->setObjectName(L(nombre));
    };
    fuente(dTurnos, tTurnos, "dTurnos");
    fuente(dNotas, tNotas, "dNotas");
    fuente(dPacientes, tPacientes, "dPacientes");
    fuente(dObrasSociales, tObrasSociales, "dObrasSociales");
    fuente(dDirecciones, tDirecciones, "dDirecciones");
    fuente(dProfesional, tProfesional, "dProfesional");
    fuente(dComunicar, tComunicar, "dComunicar");
    fuente(dHC, tHC, "dHC");
    fuente(dImagenes, tImagenes, "dImagenes");
    fuente(dCaja, tCaja, "dCaja");
    fuente(dCierreDeCaja, tCierreDeCaja, "dCierreDeCaja");
    fuente(dLaboratorios, tLaboratorios, "dLaboratorios");
    fuente(dProveedores, tProveedores, "dProveedores");
    fuente(dTarjetas, tTarjetas, "dTarjetas");

    // Calculated and lookup fields, never stored.
    TDefCampo fHora = Calculado("fHora", TTipoCampo::Texto, 20);
    tTurnos->AgregarCampos({fHora});
    tTurnos->OnCalcFields = [this](TDataSet& ds) { tTurnosCalcFields(ds); };
    tTurnos->OnFilterRecord = [this](TDataSet& ds) { return tTurnosFilterRecord(ds); };

    TDefCampo nObra{L("nObraSocial"), TTipoCampo::Texto, 50};
    nObra.Clase = TClaseCampo::Busqueda;
    nObra.CampoClave = L("ObraSocial");
    nObra.TablaBusqueda = L("ObrasSociales");
    nObra.ClaveBusqueda = L("Control");
    nObra.ResultadoBusqueda = L("ObraSocial");
    tPacientes->AgregarCampos({Calculado("Paciente", TTipoCampo::Texto, 50), nObra});
    // A birth date typed that cannot be stored is reported by the box's name.
    tPacientes->FieldByName(L("FechaDeNacimiento"))->SetDisplayLabel(L("Fecha de nacimiento"));
    tPacientes->OnCalcFields = [this](TDataSet& ds) { tPacientesCalcFields(ds); };
    tPacientes->OnNewRecord = [this](TDataSet& ds) { tPacientesNewRecord(ds); };
    tPacientes->BeforeScroll = [this](TDataSet& ds) { tPacientesBeforeScroll(ds); };

    tDirecciones->AgregarCampos({Calculado("Direccion", TTipoCampo::Texto, 100)});
    // The address rows keep their own number in ControlDirecciones; the
    // calculated text takes the name Direccion only in lists.
    tDirecciones->OnCalcFields = [this](TDataSet& ds) { tDireccionesCalcFields(ds); };

    TDefCampo fechaHora = Calculado("FechaHora", TTipoCampo::FechaHora, 0);
    fechaHora.Mostrar = [](const QVariant& v) { return TextoFechaHora(v.toDateTime()); };
    tHC->AgregarCampos({fechaHora});
    tHC->OnCalcFields = [this](TDataSet& ds) { tHCCalcFields(ds); };

    tCaja->AgregarCampos({Calculado("Entradas", TTipoCampo::Texto, 15),
                          Calculado("Salidas", TTipoCampo::Texto, 15)});
    tCaja->OnCalcFields = [this](TDataSet& ds) { tCajaCalcFields(ds); };

    for (TTable* t : {tObrasSociales, tLaboratorios, tProveedores, tTarjetas})
        t->OnNewRecord = [this](TDataSet& ds) { NuevoDirectorio(ds); };

    // Details follow the current patient.
    for (TTable* t : {tDirecciones, tComunicar, tHC, tImagenes}) {
        t->SetMasterSource(dPacientes);
        t->SetMasterFields(QStringLiteral("Control"));
    }

    const auto consulta = [this](TQuery*& q, const char* nombre, const QStringList& sql) {
        q = new TQuery(nullptr, this);
        q->setObjectName(L(nombre));
        q->SetSQL(sql);
    };
    consulta(qTurnos, "qTurnos", SqlDeTurnosDelPaciente());
    qTurnos->SetDataSource(dPacientes);
    qTurnos->AgregarCampos(
        {Calculado("Turno", TTipoCampo::Texto, 20), Calculado("Estado", TTipoCampo::Texto, 20)});
    qTurnos->OnCalcFields = [this](TDataSet& ds) { qTurnosCalcFields(ds); };

    consulta(qDirecciones, "qDirecciones",
             {L("Select * from Direcciones where Control = :Control")});
    qDirecciones->SetRequestLive(true);
    qDirecciones->AgregarCampos({Calculado("Direccion", TTipoCampo::Texto, 100)});
    qDirecciones->OnCalcFields = [this](TDataSet& ds) { tDireccionesCalcFields(ds); };

    consulta(qCaja, "qCaja",
             {L("select sum(Importe), Count(Importe) from MovimientosDeCaja "),
              L("Where Importe > 0 "), L("and Fecha = :xFecha"), L("union"),
              L("select sum(Importe), Count(Importe) from MovimientosDeCaja "),
              L("Where Importe < 0"), L("and Fecha = :xFecha")});
    consulta(qConsulta, "qConsulta",
             {L("select sum(Entradas), avg(Entradas), sum(Salidas), avg(Salidas) "),
              L("from CierresDeCaja "), L("Where  Fecha >= :xFechaDesde"),
              L("and Fecha <= :xFechaHasta")});
    consulta(qrCaja, "qrCaja", {L("Select * from MovimientosDeCaja where Fecha = :Fecha")});
    qrCaja->SetDataSource(dCierreDeCaja);

    fuente(dqTurnos, qTurnos, "dqTurnos");
    fuente(dqDirecciones, qDirecciones, "dqDirecciones");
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
            Mensajes::Informar(
                QStringLiteral(
                    "La base de datos %1 está en una carpeta de red (%2). Allí varias "
                    "estaciones pueden dañarla al escribir a la vez. Para trabajar en red, "
                    "instale un servidor PostgreSQL y configure cada estación como indica "
                    "docs/servidor.md.")
                    .arg(alias_->archivo, TipoDeSistemaDeArchivos(alias_->archivo)));
        for (QObject* o : children())
            if (auto* ds = qobject_cast<TDataSet*>(o)) ds->FijarConexion(conexion_.get());
        AbrirTablas();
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
        Mensajes::Informar(e);
    } catch (const std::exception& e) {
        Mensajes::Informar(QString::fromUtf8(e.what()));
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
            if (!Mensajes::ReintentarOSalir(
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
    for (QObject* o : children()) {
        auto* ds = qobject_cast<TDataSet*>(o);
        if (!ds || ds->State() != TEstado::Edicion) continue;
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
        Mensajes::Informar(
            QStringLiteral("Volvió la conexión con el servidor, pero no se pudo conservar esta "
                           "edición:\n") +
            perdidas.join(QLatin1Char('\n')) +
            QStringLiteral("\n\nLo que escribió sigue en pantalla; no se puede grabar. Anótelo "
                           "si lo necesita y cancele para ver el registro como quedó."));
}

void TModulo::AbrirTablas() {
    for (TTable* t :
         {tTurnos, tNotas, tPacientes, tObrasSociales, tDirecciones, tProfesional, tComunicar, tHC,
          tImagenes, tCaja, tCierreDeCaja, tLaboratorios, tProveedores, tTarjetas})
        t->Open();
}

void TModulo::DataModuleDestroy() {
    avisos_.reset();
    if (!conexion_) return;
    // Each table on its own: one table's failed post (a lock that lapsed, a
    // record another station deleted) is shown and must not cost the user
    // the edits of the tables after it.
    const auto cerrar = [](std::initializer_list<TDataSet*> tablas, bool grabar) {
        for (TDataSet* t : tablas) {
            try {
                // A record in edit with changes is written, not lost; a new
                // record still being inserted is not.
                if (grabar && t->State() == TEstado::Edicion) t->Post();
            } catch (const EErrorDeDatos& e) {
                Mensajes::Informar(e);
            }
            try {
                t->Close();
            } catch (const EErrorDeDatos& e) {
                Mensajes::Informar(e);
            }
        }
    };
    cerrar({tTarjetas, tProveedores, tLaboratorios}, true);
    cerrar({tCierreDeCaja, tCaja}, false);
    cerrar({qTurnos}, false);
    cerrar({tComunicar, tProfesional, tDirecciones}, false);
    cerrar({tObrasSociales, tHC, tImagenes, tPacientes, tNotas}, true);
    cerrar({tTurnos}, false);
    for (QObject* o : children())
        if (auto* ds = qobject_cast<TDataSet*>(o)) {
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

// --- Handlers --------------------------------------------------------------

void TModulo::tTurnosCalcFields(TDataSet& ds) {
    ds.FieldByName(QStringLiteral("fHora"))
        ->SetAsString(FormatoCampo::Hora(ds.FieldByName(QStringLiteral("Hora"))->AsTime()));
}

bool TModulo::tTurnosFilterRecord(TDataSet& ds) {
    return ds.FieldByName(QStringLiteral("Paciente1"))->AsString().trimmed().isEmpty();
}

void TModulo::tPacientesCalcFields(TDataSet& ds) {
    ds.FieldByName(QStringLiteral("Paciente"))
        ->SetAsString(ds.FieldByName(QStringLiteral("Apellido"))->AsString().trimmed() +
                      QStringLiteral(", ") +
                      ds.FieldByName(QStringLiteral("Nombre"))->AsString().trimmed());
}

void TModulo::tPacientesNewRecord(TDataSet& ds) {
    const QDate hoy = QDate::currentDate();
    ds.FieldByName(QStringLiteral("Control"))->SetAsInteger(SacarNumeroDeControl(1));
    for (const char* c : {"Apellido", "Nombre", "NroAfiliado", "TipoDeDocumento", "NroDeDocumento",
                          "Observaciones", "Contraindicaciones"})
        ds.FieldByName(L(c))->SetAsString(QString());
    ds.FieldByName(QStringLiteral("FechaDeNacimiento"))->SetAsDate(hoy);
    ds.FieldByName(QStringLiteral("FechaDeAlta"))->SetAsDate(hoy);
    ds.FieldByName(QStringLiteral("ObraSocial"))->SetAsInteger(-1);
    ds.FieldByName(QStringLiteral("Direccion"))->SetAsInteger(0);
    ds.FieldByName(QStringLiteral("Telefono"))->SetAsInteger(0);
}

int TModulo::SacarNumeroDeControl(int clase) {
    try {
        return NumeroDeControl(*tControl, clase);
    } catch (const ENumerosAgotados&) {
        Mensajes::MensajeSimple(QStringLiteral("Game Over"));
        throw;
    }
}

void TModulo::tPacientesBeforeScroll(TDataSet& ds) {
    if (ds.State() == TEstado::Edicion && ds.Modified()) {
        if (Mensajes::Preguntar(
                L("La ficha del paciente ha sido modificada, ¿desea guardar los cambios?")))
            ds.Post();
        else
            ds.Cancel();
    }
}

void TModulo::NuevoDirectorio(TDataSet& ds) {
    ds.FieldByName(QStringLiteral("Control"))->SetAsInteger(SacarNumeroDeControl(1));
    for (const char* c :
         {"Laboratorio", "Proveedor", "Tarjeta", "ObraSocial", "CUIT", "NroDeComercio"})
        if (TField* f = ds.FindField(L(c)); f && f->DataType() == TTipoCampo::Texto)
            f->SetAsString(QString());
    ds.FieldByName(QStringLiteral("Direccion"))->SetAsInteger(0);
    ds.FieldByName(QStringLiteral("Telefono"))->SetAsInteger(0);
}

void TModulo::tDireccionesCalcFields(TDataSet& ds) {
    const auto v = [&](const char* c) { return ds.FieldByName(L(c))->AsString(); };
    ds.FieldByName(QStringLiteral("Direccion"))
        ->SetAsString(
            TextoDireccion(v("Calle"), v("Nro"), v("Piso"), v("Dpto"), v("CP"), v("Localidad")));
}

void TModulo::tHCCalcFields(TDataSet& ds) {
    ds.FieldByName(QStringLiteral("FechaHora"))
        ->SetValue(ds.FieldByName(QStringLiteral("Fecha"))->Value());
}

void TModulo::tCajaCalcFields(TDataSet& ds) {
    const TImporte importe =
        TImporte::DeDouble(ds.FieldByName(QStringLiteral("Importe"))->AsFloat());
    ds.FieldByName(QStringLiteral("Entradas"))
        ->SetAsString(importe.EsNegativo() ? QString() : importe.TextoDeOchoCifras());
    ds.FieldByName(QStringLiteral("Salidas"))
        ->SetAsString(importe.EsNegativo() ? (-importe).TextoDeOchoCifras() : QString());
}

void TModulo::qTurnosCalcFields(TDataSet& ds) {
    const bool turno =
        tPacientes->Active() && ds.FieldByName(QStringLiteral("ControlPaciente1"))->AsInteger() ==
                                    tPacientes->FieldByName(QStringLiteral("Control"))->AsInteger();
    ds.FieldByName(QStringLiteral("Turno"))
        ->SetAsString(turno ? QStringLiteral("Turno") : QStringLiteral("Sobreturno"));
    ds.FieldByName(QStringLiteral("Estado"))
        ->SetAsString(ds.FieldByName(turno ? QStringLiteral("EstadoPaciente1")
                                           : QStringLiteral("EstadoPaciente2"))
                          ->AsString());
}

// A patient's appointments: one indexed select per place, joined, then
// ordered. Overbooking is rare, so the statistics say most slots hold 0 in
// ControlPaciente2; an OR of the two places, or a union ordered as a whole,
// is then planned as a walk of the whole appointment book in date order,
// and even a lone "ControlPaciente2 = ?" is judged to match every slot.
// Ordering the joined result outside keeps each select on an index, and
// "> 0" (a patient's number is never 0, the mark of a free place) gives
// SQLite a bound it can seek by whatever the statistics. The union keeps a
// slot that names the patient in both places once, as the OR did.
QStringList TModulo::SqlDeTurnosDelPaciente() {
    return {L("Select * from ("),
            L("Select * from Turnos Where ControlPaciente1 = :Control and ControlPaciente1 > 0"),
            L("union"),
            L("Select * from Turnos Where ControlPaciente2 = :Control and ControlPaciente2 > 0"),
            L(") as TurnosDelPaciente Order by Fecha, Hora")};
}

// --- Formulas --------------------------------------------------------------

QString TModulo::TextoDireccion(const QString& calle, const QString& nro, const QString& piso,
                                const QString& dpto, const QString& cp, const QString& localidad) {
    QString r;
    const auto agregar = [&r](const QString& valor, const QString& prefijo, const QString& sufijo) {
        const QString t = valor.trimmed();
        if (!t.isEmpty()) r += prefijo + t + sufijo;
    };
    agregar(calle, QString(), QString());
    agregar(nro, QStringLiteral(" nro. "), QString());
    agregar(piso, QStringLiteral(" Piso "), L("º"));
    agregar(dpto, QStringLiteral(" Dpto. "), QString());
    agregar(cp, QStringLiteral(", "), QString());
    agregar(localidad, QStringLiteral(", "), QString());
    return r.left(100);
}

QString TModulo::TextoImporte(double importe) {
    return TImporte::DeDouble(importe).TextoDeOchoCifras();
}

QString TModulo::TextoFechaHora(const QDateTime& fh) {
    if (!fh.isValid()) return {};
    const QLocale& local = LocalEspanol();
    return local.toString(fh, QStringLiteral("dd 'de' MMMM 'del' yyyy', 'HH:mm"));
}

void TModulo::BuscarPacienteCercano(const QString& texto) {
    QString apellido = texto, nombre;
    if (const int coma = texto.indexOf(QLatin1Char(',')); coma >= 0) {
        apellido = texto.left(coma);
        nombre = texto.mid(coma + 1, 50).trimmed();
    }
    if (tPacientes->Active()) tPacientes->FindNearest({apellido.trimmed(), nombre});
}
