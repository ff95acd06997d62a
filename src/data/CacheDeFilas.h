#pragma once
// A small cache of rows read from the database, keyed by whatever names a
// row to its owner (a record's Id for the store, a row number for the grid
// model). When full it is emptied whole before the next row goes in: rows
// are read in pages around what is painted, so the rows kept are always
// the ones just asked for, and no per-row age needs tracking.
#include <QHash>
#include <QVariant>
#include <QVector>

template <typename TClave> class TCacheDeFilas {
public:
    explicit TCacheDeFilas(int limite) : limite_(limite) {}

    // The row kept under the key, or null.
    const QVector<QVariant>* Buscar(TClave clave) const {
        auto it = filas_.constFind(clave);
        return it == filas_.constEnd() ? nullptr : &*it;
    }
    // Keeps the row, emptying the cache first when it is full.
    void Guardar(TClave clave, QVector<QVariant> fila) {
        if (Lleno() && !filas_.contains(clave)) filas_.clear();
        filas_.insert(clave, std::move(fila));
    }
    // Empties the cache when n more rows would not fit, so that a page read
    // next is kept whole.
    void HacerLugar(int n) {
        if (Cantidad() + n > limite_) filas_.clear();
    }
    void Quitar(TClave clave) { filas_.remove(clave); }
    void Vaciar() { filas_.clear(); }
    bool Lleno() const { return filas_.size() >= limite_; }
    int Cantidad() const { return int(filas_.size()); }

private:
    int limite_;
    QHash<TClave, QVector<QVariant>> filas_;
};
