#pragma once
// The plan the engine makes for a statement of the store, with its values,
// so that a test can make sure a look-up stays an index search.
#include "Conexion.h"
#include "OficinaDePrueba.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>

// Lines of the plan: SQLite's EXPLAIN QUERY PLAN details, or PostgreSQL's
// EXPLAIN text. PostgreSQL is asked with sequential scans discouraged: on a
// test's few rows it would rightly prefer one, and the question is whether
// the statement can be answered from an index at all. With `sinOrdenar`,
// sorts are discouraged too: on a few rows a sort after a bitmap scan is
// cheaper, and the question is whether an index gives the rows in order.
inline QStringList PlanDeConsulta(TConexion& c, const QString& sql, const QVariantList& valores,
                                  bool sinOrdenar = false) {
    QStringList plan;
    if (!TOficinaDePrueba::EnPostgres()) {
        QSqlQuery& q = c.Ejecutar(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, valores);
        while (q.next())
            plan << q.value(3).toString();
        q.finish();
        return plan;
    }
    // The server does not prepare EXPLAIN: the test's own values are
    // written in as literals.
    QString texto;
    int n = 0;
    for (const QChar ch : sql) {
        if (ch != QLatin1Char('?')) {
            texto += ch;
            continue;
        }
        const QVariant v = valores.value(n++);
        if (v.isNull())
            texto += QStringLiteral("NULL");
        else if (v.typeId() == QMetaType::QString)
            texto += QLatin1Char('\'') +
                     v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) +
                     QLatin1Char('\'');
        else
            texto += v.toString();
    }
    c.Ejecutar(QStringLiteral("SET enable_seqscan = off")).finish();
    if (sinOrdenar) c.Ejecutar(QStringLiteral("SET enable_sort = off")).finish();
    QSqlQuery& q = c.Ejecutar(QStringLiteral("EXPLAIN ") + texto);
    while (q.next())
        plan << q.value(0).toString();
    q.finish();
    c.Ejecutar(QStringLiteral("RESET enable_seqscan")).finish();
    if (sinOrdenar) c.Ejecutar(QStringLiteral("RESET enable_sort")).finish();
    return plan;
}

// Whether the plan reads the table through an index only (no full scan).
inline bool PlanPorIndice(const QStringList& plan, const QString& tabla) {
    const QString todo = plan.join(QLatin1Char('\n'));
    if (TOficinaDePrueba::EnPostgres())
        return todo.contains(QStringLiteral("Index Cond")) &&
               !todo.contains(QStringLiteral("Seq Scan"));
    // The table by its whole name: "SCAN TurnosDelPaciente" walks a
    // subquery's few rows, not the table Turnos.
    const QRegularExpression escanea(QStringLiteral("^SCAN %1( |$)").arg(tabla));
    const QRegularExpression busca(QStringLiteral("^SEARCH %1( |$)").arg(tabla));
    bool buscada = false;
    for (const QString& l : plan) {
        if (escanea.match(l).hasMatch()) return false;
        if (busca.match(l).hasMatch()) buscada = true;
    }
    return buscada;
}
