#pragma once
// Change notices between stations. Every write to a data table is told by
// the database itself (the tables' triggers, in the writer's transaction);
// this object, one per station, learns of the other stations' writes and
// hands them out as (table, key, kind), so that each list re-reads only the
// records that changed.
//
//  - SQLite: a look at PRAGMA data_version a few times a second (answered
//    from shared memory, no disk read when nothing changed); when it moved,
//    one range read of the change log after the last entry seen.
//  - PostgreSQL: LISTEN on the triggers' channel; the server sends each
//    notification at its transaction's commit, and the payload is the change.
//
// The notices arrive on the thread that owns the connection, from its event
// loop, never while the connection is inside a write transaction.
#include <QObject>
#include <QVector>
#include <memory>

class TConexion;

struct TCambio {
    QString Tabla; // as the schema names it
    qint64 Clave = 0;
    char Tipo = 'U'; // 'I' added, 'U' changed, 'D' deleted
};
using TCambios = QVector<TCambio>;

class TAvisosDeCambios : public QObject {
    Q_OBJECT
public:
    // The notifier of the connection's engine, watching from now on.
    static std::unique_ptr<TAvisosDeCambios> Crear(TConexion& conexion);
    ~TAvisosDeCambios() override;

    // How often the check runs, in milliseconds (the benchmark tries others).
    virtual void FijarIntervalo(int ms) = 0;
    // Checks now rather than at the next tick.
    virtual void Revisar() = 0;

Q_SIGNALS:
    // Other stations' changes, in the order they were committed.
    void Cambios(const TCambios& cambios);
    // Changes may have been missed (the log was trimmed past this station,
    // or the connection to the server was made again): whatever is shown
    // must be read again.
    void Perdidos();

protected:
    explicit TAvisosDeCambios(TConexion& conexion);
    TConexion& conexion_;
};
