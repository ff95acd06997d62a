/*
 * Holds incoming change lists and passes them to the apply callback, straight away when no modal
 * window is open, otherwise through a 250 ms timer that retries until none is. Recibir and the
 * timer both go through Entregar, so changes are passed on in the order they arrived.
 */
#include "AvisosEnEspera.h"

#include <QApplication>
#include <QSet>

namespace {
// Past this many held changes, a table's own are worth less than reading
// what it shows again.
constexpr int LimiteRetenidos = 5000;
} // namespace

TAvisosEnEspera::TAvisosEnEspera(Aplicar aplicar, QObject* padre)
    : QObject(padre), aplicar_(std::move(aplicar)) {
    espera_.setInterval(250);
    connect(&espera_, &QTimer::timeout, this, &TAvisosEnEspera::Entregar);
}

void TAvisosEnEspera::Recibir(const TCambios& cambios) {
    pendientes_ << cambios;
    // Past the limit, the held list becomes one entry per distinct table, with 0 and '*'. For
    // example, 5001 changes over two tables become two entries.
    if (pendientes_.size() > LimiteRetenidos) {
        QSet<QString> tablas;
        for (const TCambio& c : std::as_const(pendientes_))
            tablas.insert(c.Tabla);
        pendientes_.clear();
        for (const QString& t : std::as_const(tablas))
            pendientes_.append({t, 0, '*'});
    }
    Entregar();
}

void TAvisosEnEspera::Entregar() {
    if (pendientes_.isEmpty()) {
        espera_.stop();
        return;
    }
    if (QApplication::activeModalWidget()) {
        if (!espera_.isActive()) espera_.start();
        return;
    }
    espera_.stop();
    TCambios c;
    // The swap empties the held list before the callback runs, so changes received during aplicar_
    // are held afresh.
    c.swap(pendientes_);
    aplicar_(c);
}
