#pragma once
// The office's tables: fields in stored order, the orders the program reads
// them in, and the schema version that later versions migrate from.
#include "Campo.h"

#include <QPair>
#include <QStringList>
#include <QVector>

class TConexion;

struct TDefTabla {
    QString Nombre;            // SQL table name
    QVector<TDefCampo> Campos; // stored fields, in stored order
    QStringList Indices;       // each a ";"-separated list of fields kept indexed
    QStringList Unicos;        // ";"-separated lists that identify a record
    // Indexes of only the rows that meet a condition: each the ";"-separated
    // fields (the key Id where it is to go, named) and the condition, a
    // literal of this schema (never input) that both engines take in
    // CREATE INDEX ... WHERE.
    QVector<QPair<QString, QString>> Parciales = {};
};

namespace Esquema {

// 2: lock rows carry their holder's heartbeat counter and lease.
// 3: Cantidades holds each table's row count, kept by triggers.
// 4: every write to a data table tells the other stations (TAvisosDeCambios).
// 5: the Spanish order is ICU's on both engines; SQLite's indexes of texts,
//    built in the order before it, are built again.
// 6: a patient's chart (Odontogramas, EntradasDeOdontograma).
// 7: the accounts' ledger (CuentasCorrientes) and each account's kept
//    balance (SaldosDeCuentas).
// 8: TrazaClinica keeps every change of the clinical tables, kept by
//    triggers and refusing changes of its own rows; Usuarios, the users
//    and roles of an office that signs in.
// 9: the laboratories' orders (Pedidos), indexed for one laboratory's list,
//    the overdue orders of all laboratories and one patient's orders.
// 10: the settlements with insurers and card issuers (Liquidaciones,
//     LineasDeLiquidacion), and the chart's entries indexed by the day a
//     treatment was done, so that a month's work is read alone.
// 11: the ledger's entries are found by their cash movement
//     (CuentasCorrientes by MovimientoDeCaja).
// 12: the accounts that owe have an index of their own (SaldosDeCuentas
//     where Saldo > 0, by kind and newest charge), so that the debtors' list
//     reads only the debtors, already in its order.
constexpr int Version = 12;

// The table of the clinical trace: appended to by the database's triggers,
// never changed nor deleted from.
inline constexpr char TablaDeTraza[] = "TrazaClinica";

// A clinical table whose every insert, change and delete the trace keeps:
// the field that names the patient, and the fields of an entry's content,
// each with the label the trace writes before its value.
struct TTrazada {
    QString Tabla;
    QString Paciente;
    QVector<QPair<QString, QString>> Contenido; // field, label
};
const QVector<TTrazada>& Trazadas();

// An SQL expression, the same on both engines, that writes the content of
// the row `fila` (OLD or NEW inside a trigger) as one text: a line per field,
// "label: value". `salto` is the engine's expression of a line break.
QString ContenidoSql(const TTrazada& t, const QString& fila, const QString& salto);

// The tables whose writes the other stations are told of: every data table
// but the control-number counters, which no list shows.
bool ConAvisos(const TDefTabla& t);

const QVector<TDefTabla>& Tablas();
const TDefTabla& Tabla(const QString& nombre); // throws when unknown

// The number of rows of a table as Cantidades keeps it: one indexed read
// whatever the size of the table.
qint64 Filas(TConexion& c, const QString& tabla);

// Reads the schema version without writing: refuses a database made by a
// newer version of the program, and one with tables that is not ours.
void ComprobarVersion(TConexion& c);

// Creates the tables of an empty database, migrates an older one, and
// refuses one made by a newer version of the program. Writes only when
// there is something to create or migrate, so a station can open while
// others write without pause.
void CrearOMigrar(TConexion& c);

} // namespace Esquema
