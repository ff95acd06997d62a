#include "Esquema.h"

#include "Conexion.h"
#include "ErrorDeDatos.h"
#include "Literal.h"

#include <QSqlQuery>

namespace Esquema {
namespace {

TDefCampo T(const char* n, int tam) {
    return {QString::fromUtf8(n), TTipoCampo::Texto, tam};
}
TDefCampo I(const char* n) {
    return {QString::fromUtf8(n), TTipoCampo::Entero};
}
TDefCampo S(const char* n) {
    return {QString::fromUtf8(n), TTipoCampo::Corto};
}
TDefCampo F(const char* n) {
    return {QString::fromUtf8(n), TTipoCampo::Flotante};
}
// A 64-bit whole number (amounts as cents, which 32 bits cap at some 21
// million); the program reads and writes these columns by SQL only.
TDefCampo L64(const char* n) {
    return {QString::fromUtf8(n), TTipoCampo::Entero, 8};
}
TDefCampo M(const char* n) {
    return {QString::fromUtf8(n), TTipoCampo::Moneda};
}
TDefCampo D(const char* n) {
    return {QString::fromUtf8(n), TTipoCampo::Fecha};
}
TDefCampo H(const char* n) {
    return {QString::fromUtf8(n), TTipoCampo::Hora};
}
TDefCampo DH(const char* n) {
    return {QString::fromUtf8(n), TTipoCampo::FechaHora};
}
TDefCampo Memo(const char* n) {
    return {QString::fromUtf8(n), TTipoCampo::Memo};
}

QVector<TDefTabla> Definir() {
    QVector<TDefTabla> t;
    t.push_back({L("Turnos"),
                 {D("Fecha"), H("Hora"), I("ControlPaciente1"), T("Paciente1", 50),
                  T("TelefonoPaciente1", 20), T("EstadoPaciente1", 20), I("ControlPaciente2"),
                  T("Paciente2", 50), T("TelefonoPaciente2", 20), T("EstadoPaciente2", 20)},
                 {L("ControlPaciente1"), L("ControlPaciente2")},
                 // One row per slot: a second station making the same new
                 // day at once cannot add it twice.
                 {L("Fecha;Hora")}});
    t.push_back({L("Notas"), {D("Fecha"), Memo("Notas")}, {}, {L("Fecha")}});
    t.push_back({L("Pacientes"),
                 {I("Control"), T("Apellido", 25), T("Nombre", 25), D("FechaDeNacimiento"),
                  D("FechaDeAlta"), T("TipoDeDocumento", 10), T("NroDeDocumento", 15),
                  I("ObraSocial"), T("NroAfiliado", 30), Memo("Observaciones"),
                  Memo("Contraindicaciones"), I("Direccion"), I("Telefono")},
                 {L("Apellido;Nombre"), L("Control")},
                 {}});
    t.push_back({L("ObrasSociales"),
                 {I("Control"), T("ObraSocial", 50), T("CUIT", 15), I("Direccion"), I("Telefono")},
                 {L("ObraSocial"), L("Control")},
                 {}});
    t.push_back({L("Laboratorios"),
                 {I("Control"), T("Laboratorio", 50), I("Direccion"), I("Telefono")},
                 {L("Laboratorio"), L("Control")},
                 {}});
    t.push_back({L("Proveedores"),
                 {I("Control"), T("Proveedor", 50), I("Direccion"), I("Telefono")},
                 {L("Proveedor"), L("Control")},
                 {}});
    t.push_back(
        {L("Tarjetas"),
         {I("Control"), T("Tarjeta", 50), T("NroDeComercio", 20), I("Direccion"), I("Telefono")},
         {L("Tarjeta"), L("Control")},
         {}});
    t.push_back({L("Direcciones"),
                 {I("ControlDirecciones"), I("Control"), T("Tipo", 30), T("Calle", 30),
                  T("Nro", 10), T("Piso", 10), T("Dpto", 10), T("CP", 10), T("Localidad", 30),
                  T("Provincia", 30), T("Pais", 30)},
                 {L("Control;Tipo"), L("ControlDirecciones")},
                 {}});
    t.push_back(
        {L("Profesional"),
         {T("Profesional", 50), T("Calle", 30), T("Nro", 10), T("Piso", 10), T("Dpto", 10),
          T("CP", 10), T("Localidad", 30), T("Provincia", 30), T("Pais", 30), T("Matricula", 10),
          T("Telefono", 30), T("Fax", 20), T("Celular", 30), T("Email", 50)},
         {},
         {}});
    t.push_back(
        {L("Comunicar"),
         {I("ControlComunicar"), I("Control"), T("Tipo", 20), T("Detalle", 50), T("Otros", 20)},
         {L("Control;Tipo")},
         {}});
    t.push_back({L("HistoriasClinicas"),
                 {I("Control"), DH("Fecha"), Memo("Texto")},
                 {L("Control;Fecha")},
                 {}});
    t.push_back({L("MovimientosDeCaja"),
                 {I("Control"), D("Fecha"), T("Paciente", 50), T("Detalle", 50), F("Importe")},
                 {L("Fecha;Control")},
                 {}});
    t.push_back({L("CierresDeCaja"),
                 {D("Fecha"), M("SaldoInicial"), M("SaldoFinal"), M("Entradas"),
                  S("CantidadDeEntradas"), M("Salidas"), S("CantidadDeSalidas")},
                 {},
                 // One closing per day, also when two stations close it at once.
                 {L("Fecha")}});
    t.push_back({L("Imagenes"),
                 {I("Control"), I("ControlPaciente"), D("Fecha"), T("Archivo", 250), S("Tipo"),
                  Memo("Descripcion")},
                 {L("ControlPaciente;Fecha")},
                 {}});
    // The accounts of patients and of the four directories: one ledger,
    // the owner told by its kind (TipoDeCuenta) and number (Cuenta).
    // Amounts are whole cents. A charge of the chart names its treatment
    // (Referencia, unique: never charged twice); a payment that settles a
    // charge names it (Imputacion); a payment written to the cash book
    // names its movement (MovimientoDeCaja), by which the cash book finds
    // the entry of a movement it deletes.
    t.push_back({L("CuentasCorrientes"),
                 {S("TipoDeCuenta"), I("Cuenta"), D("Fecha"), T("Concepto", 80), L64("Debe"),
                  L64("Haber"), I("MovimientoDeCaja"), T("Referencia", 40), L64("Imputacion"),
                  T("Usuario", 60), DH("Alta"), T("ModificadoPor", 60), DH("Modificado")},
                 {L("TipoDeCuenta;Cuenta;Fecha"), L("Imputacion"), L("MovimientoDeCaja")},
                 {L("Referencia")}});
    // Each account's balance (Debe minus Haber, in cents), changed in the
    // same transaction as every entry, so that no balance is ever summed
    // over the ledger; UltimoCargo, the date of its newest charge, orders
    // the debtors.
    // The accounts that owe are indexed apart: in an office where most
    // patients have paid, the debtors' list reads its few rows, newest
    // charge first, and nothing of the settled accounts.
    t.push_back({L("SaldosDeCuentas"),
                 {S("TipoDeCuenta"), I("Cuenta"), L64("Saldo"), D("UltimoCargo")},
                 {L("TipoDeCuenta;UltimoCargo")},
                 {L("TipoDeCuenta;Cuenta")},
                 // Cuenta and Saldo in the index too: the list reads the
                 // debtors' few index pages, not a table page per debtor.
                 {{L("TipoDeCuenta;UltimoCargo;Id;Cuenta;Saldo"), L("Saldo > 0")}}});
    // The orders sent to the laboratories: the laboratory's and the
    // patient's Control, the work, teeth and shade, the three dates, the
    // amount in whole cents and the account entry it was charged as (Cargo,
    // 0 while not charged). Llegado (1 once received) is kept with Recibido
    // so that "not received" is an equality every index can seek, the same
    // on both engines (which order nulls differently): a laboratory's list
    // reads its orders not received by due date first, the overdue list of
    // all laboratories reads only the rows not received and past due, and
    // the appointment book one patient's orders.
    t.push_back({L("Pedidos"),
                 {I("Laboratorio"), I("ControlPaciente"), T("Trabajo", 30), T("Piezas", 30),
                  T("Color", 20), D("Enviado"), D("Entrega"), D("Recibido"), S("Llegado"),
                  L64("Importe"), T("Nota", 100), L64("Cargo"), T("Usuario", 60), DH("Alta")},
                 {L("Laboratorio;Llegado;Entrega"), L("Llegado;Entrega"),
                  L("ControlPaciente;Llegado;Entrega")},
                 {}});
    t.push_back(
        {L("Control"), {I("Control"), I("ControlComunicar"), I("ControlDirecciones")}, {}, {}});
    // A patient's chart: one row per patient charted, whose record lock is
    // the chart's while a station charts it, and the entries, never
    // overwritten (face 0 is the whole tooth; Importe in whole cents).
    t.push_back({L("Odontogramas"), {I("Control")}, {}, {L("Control")}});
    t.push_back(
        {L("EntradasDeOdontograma"),
         {I("Control"), DH("Fecha"), S("Pieza"), S("Lado"), S("Estado"), T("Profesional", 50),
          T("Nota", 100), S("Tratamiento"), S("Hecho"), D("Realizado"), I("Importe"), I("Origen")},
         // Realizado: the treatments done in a month, for an insurer's
         // settlement, read without going over every chart.
         {L("Control;Fecha"), L("Realizado")},
         {}});
    // One row per change of a clinical entry, written by the database's
    // triggers (see TConexion::PrepararTraza): the table and Id of the
    // entry, its patient, Alta/Modificación/Baja, the moment, who and from
    // which station, and the content before and after.
    t.push_back({QString::fromLatin1(TablaDeTraza),
                 {T("Tabla", 40), I("Clave"), I("Paciente"), T("Tipo", 15), DH("Momento"),
                  T("Usuario", 50), T("Estacion", 255), Memo("Anterior"), Memo("Nuevo")},
                 {L("Tabla;Clave"), L("Paciente;Momento")},
                 {}});
    // The settlements of a month with an insurer (TipoDeCuenta 3) or a card
    // issuer (5), one row each (Cuenta: the issuer's Control; Mes: the
    // month's first day): the card issuer's commission in hundredths of a
    // percent (Arancel), and once paid, the payment's date, amount in cents,
    // the account entry written for it (Asiento) and its cash movement
    // (indexed: a payment's movement is no patient's card payment).
    t.push_back(
        {L("Liquidaciones"),
         {S("TipoDeCuenta"), I("Cuenta"), D("Mes"), I("Arancel"), D("FechaDePago"), L64("Pagado"),
          L64("Asiento"), I("MovimientoDeCaja"), T("Usuario", 60), DH("Modificado")},
         {L("MovimientoDeCaja")},
         {L("TipoDeCuenta;Cuenta;Mes")}});
    // A settlement's lines: a treatment claimed from an insurer or a card
    // payment, the amount and the card issuer's commission in cents, the
    // state (0 presented, 1 paid, 2 rejected, with its reason). Entrada and
    // Movimiento name the chart entry or the cash movement a line was taken
    // from, each unique so that nothing is settled twice; lines typed by
    // hand have neither.
    t.push_back({L("LineasDeLiquidacion"),
                 {S("TipoDeCuenta"), I("Cuenta"), D("Mes"), D("Fecha"), I("Paciente"),
                  T("Nombre", 50), T("Afiliado", 30), T("Concepto", 80), L64("Importe"),
                  L64("Comision"), S("Estado"), T("Motivo", 80), L64("Entrada"), I("Movimiento")},
                 {L("TipoDeCuenta;Cuenta;Mes;Fecha")},
                 {L("Entrada"), L("Movimiento")}});
    // The office's users when sign-in is on: the name, the password's
    // Argon2id hash (never the password), the role, and the wrong tries in a
    // row with the moment before which no try is taken. No index of texts:
    // the table is small, and an office that forgets its administrator's
    // password empties it with any SQLite or PostgreSQL tool (see
    // docs/privacidad.md), which an index in the Spanish order would stop.
    t.push_back({L("Usuarios"),
                 {T("Usuario", 50), T("Clave", 255), S("Rol"), I("Fallidos"), DH("EsperarHasta")},
                 {},
                 {}});
    return t;
}

QString ListaIndice(const TConexion& c, const TDefTabla& t, const QString& campos) {
    QStringList partes;
    for (const QString& n : campos.split(QLatin1Char(';'))) {
        if (n == QLatin1String("Id")) partes << n; // the key, where a list names it
        for (const TDefCampo& f : t.Campos)
            if (f.Nombre == n) partes << c.ExprOrden(n, f.Tipo);
    }
    return partes.join(QStringLiteral(", "));
}

// Every table of the office has its row count kept by the database, in the
// same transaction as each insert and delete, so that the size of a whole
// table is read, never counted. The triggers are made before the counts are
// taken: in the same write transaction nobody adds a row in between.
void ContarFilas(TConexion& c, const QStringList& tablas) {
    for (const QString& sql : c.SqlCuentaDeFilas(tablas))
        c.Ejecutar(sql);
    for (const QString& t : tablas)
        c.Ejecutar(
             QStringLiteral("INSERT INTO Cantidades (Tabla, Filas) SELECT '%1', COUNT(*) FROM %1")
                 .arg(t))
            .finish();
}

void CrearCantidades(TConexion& c) {
    c.Ejecutar(QStringLiteral("CREATE TABLE Cantidades (Tabla VARCHAR(40) NOT NULL PRIMARY KEY, "
                              "Filas BIGINT NOT NULL)"));
    QStringList tablas;
    for (const TDefTabla& t : Tablas())
        tablas << t.Nombre;
    ContarFilas(c, tablas);
}

// The partial indexes of a table, named <table>_p<n>, on the fields listed
// (Id among them where the list names it); with `siFalta`, those there
// already are left as they are.
void CrearIndicesParciales(TConexion& c, const TDefTabla& t, bool siFalta) {
    int n = 0;
    for (const auto& [campos, donde] : t.Parciales)
        c.Ejecutar(QStringLiteral("CREATE INDEX %1%2_p%3 ON %2 (%4) WHERE %5")
                       .arg(siFalta ? QStringLiteral("IF NOT EXISTS ") : QString(), t.Nombre)
                       .arg(n++)
                       .arg(ListaIndice(c, t, campos), donde));
}

// A table of the schema with its indexes (no counting or notice triggers).
void CrearTabla(TConexion& c, const TDefTabla& t) {
    QStringList columnas{c.ClavePrimaria()};
    for (const TDefCampo& f : t.Campos)
        columnas << f.Nombre + QLatin1Char(' ') + c.TipoSql(f);
    c.Ejecutar(
        QStringLiteral("CREATE TABLE %1 (%2)").arg(t.Nombre, columnas.join(QStringLiteral(", "))));
    int n = 0;
    for (const QString& u : t.Unicos)
        c.Ejecutar(QStringLiteral("CREATE UNIQUE INDEX %1_u%2 ON %1 (%3)")
                       .arg(t.Nombre)
                       .arg(n++)
                       .arg(ListaIndice(c, t, u)));
    n = 0;
    for (const QString& i : t.Indices)
        c.Ejecutar(QStringLiteral("CREATE INDEX %1_i%2 ON %1 (%3, Id)")
                       .arg(t.Nombre)
                       .arg(n++)
                       .arg(ListaIndice(c, t, i)));
    CrearIndicesParciales(c, t, false);
}

// The indexes a later version gave to tables the database already had
// (EntradasDeOdontograma by Realizado, the debtors of SaldosDeCuentas),
// under the names CrearTabla gives them; those there already are left as
// they are.
void CrearIndicesQueFalten(TConexion& c, const QStringList& nuevas) {
    for (const TDefTabla& t : Tablas()) {
        if (nuevas.contains(t.Nombre)) continue;
        int n = 0;
        for (const QString& i : t.Indices)
            c.Ejecutar(QStringLiteral("CREATE INDEX IF NOT EXISTS %1_i%2 ON %1 (%3, Id)")
                           .arg(t.Nombre)
                           .arg(n++)
                           .arg(ListaIndice(c, t, i)));
        CrearIndicesParciales(c, t, true);
    }
}

void Crear(TConexion& c) {
    for (const TDefTabla& t : Tablas())
        CrearTabla(c, t);
    c.Ejecutar(QStringLiteral("INSERT INTO Control (Control, ControlComunicar, ControlDirecciones) "
                              "VALUES (0, 0, 0)"));
    c.Ejecutar(
        QStringLiteral("CREATE TABLE Bloqueos (Tabla VARCHAR(40) NOT NULL, Clave BIGINT NOT NULL, "
                       "Sesion VARCHAR(40) NOT NULL, Estacion VARCHAR(255), Pid BIGINT, "
                       "Vence BIGINT, Latido BIGINT NOT NULL DEFAULT 0, "
                       "Plazo BIGINT NOT NULL DEFAULT 30000, PRIMARY KEY (Tabla, Clave))"));
    CrearCantidades(c);
    c.PrepararAvisos();
    c.PrepararTraza();
    c.Ejecutar(QStringLiteral("CREATE TABLE Esquema (Version INTEGER NOT NULL)"));
    c.Ejecutar(QStringLiteral("INSERT INTO Esquema (Version) VALUES (?)"), {Version});
}

} // namespace

const QVector<TTrazada>& Trazadas() {
    static const QVector<TTrazada> trazadas = {
        {L("HistoriasClinicas"),
         L("Control"),
         {{L("Fecha"), L("Fecha")}, {L("Texto"), L("Texto")}}},
        {L("Imagenes"),
         L("ControlPaciente"),
         {{L("Fecha"), L("Fecha")},
          {L("Archivo"), L("Archivo")},
          {L("Tipo"), L("Tipo")},
          {L("Descripcion"), QStringLiteral("Descripción")}}},
        {L("EntradasDeOdontograma"),
         L("Control"),
         {{L("Fecha"), L("Fecha")},
          {L("Pieza"), L("Pieza")},
          {L("Lado"), L("Cara")},
          {L("Estado"), L("Estado")},
          {L("Profesional"), L("Profesional")},
          {L("Nota"), L("Nota")},
          {L("Tratamiento"), L("Tratamiento")},
          {L("Hecho"), L("Hecho")},
          {L("Realizado"), L("Realizado")},
          {L("Importe"), L("Importe")}}},
    };
    return trazadas;
}

QString ContenidoSql(const TTrazada& t, const QString& fila, const QString& salto) {
    // Names and labels come from the fixed list above, never from input.
    QStringList partes;
    for (const auto& [campo, etiqueta] : t.Contenido)
        partes << QStringLiteral("'%1: ' || coalesce(CAST(%2.%3 AS TEXT), '')")
                      .arg(etiqueta, fila, campo);
    return partes.join(QStringLiteral(" || ") + salto + QStringLiteral(" || "));
}

const QVector<TDefTabla>& Tablas() {
    static const QVector<TDefTabla> tablas = Definir();
    return tablas;
}

bool ConAvisos(const TDefTabla& t) {
    return t.Nombre != QLatin1String("Control");
}

const TDefTabla& Tabla(const QString& nombre) {
    for (const TDefTabla& t : Tablas())
        if (t.Nombre.compare(nombre, Qt::CaseInsensitive) == 0) return t;
    throw EErrorDeDatos(QStringLiteral("No existe la tabla ") + nombre);
}

namespace {

constexpr int BaseVacia = 0;

// The version of the database; BaseVacia for one without tables.
int LeerVersion(TConexion& c) {
    const QStringList tablas = c.Base().tables();
    if (!tablas.contains(QStringLiteral("Esquema"), Qt::CaseInsensitive)) {
        if (tablas.isEmpty()) return BaseVacia;
        throw EErrorDeDatos(QStringLiteral("La base de datos no tiene versión de esquema: no es "
                                           "una base de datos de este programa"));
    }
    QSqlQuery& q = c.Ejecutar(QStringLiteral("SELECT Version FROM Esquema"));
    const int v = q.next() ? q.value(0).toInt() : -1;
    q.finish();
    if (v < 1)
        throw EErrorDeDatos(
            QStringLiteral("La versión de esquema de la base de datos no es válida"));
    if (v > Version)
        throw EErrorDeDatos(QStringLiteral("La base de datos fue creada por una versión más nueva "
                                           "del programa (esquema %1; este programa conoce hasta "
                                           "el %2). Actualice el programa en esta estación.")
                                .arg(v)
                                .arg(Version));
    return v;
}

void Migrar(TConexion& c, int desde) {
    // Tables a later version added are made first, so that the steps below,
    // which go over every table of the schema, find them; then they get
    // what the steps already taken gave the others (counts, notices).
    QStringList nuevas;
    const QStringList hay = c.Base().tables();
    for (const TDefTabla& t : Tablas())
        if (!hay.contains(t.Nombre, Qt::CaseInsensitive)) {
            CrearTabla(c, t);
            nuevas << t.Nombre;
        }
    if (desde < 2) {
        c.Ejecutar(QStringLiteral("ALTER TABLE Bloqueos ADD COLUMN Latido BIGINT NOT NULL "
                                  "DEFAULT 0"));
        c.Ejecutar(QStringLiteral("ALTER TABLE Bloqueos ADD COLUMN Plazo BIGINT NOT NULL "
                                  "DEFAULT 30000"));
    }
    if (desde < 3)
        CrearCantidades(c);
    else if (!nuevas.isEmpty())
        ContarFilas(c, nuevas);
    if (desde < 4 || !nuevas.isEmpty()) c.PrepararAvisos(); // makes only what is missing
    if (desde < 5) c.RehacerIndicesDeTextos();
    // A traced table or the trace itself made now (a database of a version
    // between) gets its triggers too; making them is idempotent.
    if (desde < 8 || !nuevas.isEmpty()) c.PrepararTraza();
    // Indexes a later version added to tables that already existed (the
    // chart's by the day a treatment was done, the ledger's by cash movement,
    // the accounts that owe).
    if (desde < 12) CrearIndicesQueFalten(c, nuevas);
    c.Ejecutar(QStringLiteral("UPDATE Esquema SET Version = ?"), {Version});
}

} // namespace

qint64 Filas(TConexion& c, const QString& tabla) {
    QSqlQuery& q =
        c.Ejecutar(QStringLiteral("SELECT Filas FROM Cantidades WHERE Tabla = ?"), {tabla});
    const bool hay = q.next();
    const qint64 n = hay ? q.value(0).toLongLong() : 0;
    q.finish();
    if (!hay) throw EErrorDeDatos(QStringLiteral("No se lleva la cuenta de filas de ") + tabla);
    return n;
}

void ComprobarVersion(TConexion& c) {
    LeerVersion(c);
}

void CrearOMigrar(TConexion& c) {
    if (LeerVersion(c) == Version) return;
    c.EnTransaccion([&] {
        // Again inside the write: another station may have done it meanwhile.
        const int v = LeerVersion(c);
        if (v == BaseVacia)
            Crear(c);
        else if (v < Version)
            Migrar(c, v);
    });
}

} // namespace Esquema
