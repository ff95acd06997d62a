/*
 * Makes a section's tables, queries and data sources as children of the part, and records which
 * tables to open and which datasets to close. Abrir opens the recorded tables in creation order;
 * Cerrar walks the close list in the order AlCerrar added them, posting where asked.
 */
#include "ParteDeDatos.h"

#include "Consulta.h"
#include "DataSource.h"
#include "ErrorDeDatos.h"
#include "Literal.h"
#include "Operador.h"
#include "Tabla.h"

TParteDeDatos::TParteDeDatos(TModulo& modulo) : modulo_(modulo) {}

TDefCampo TParteDeDatos::Calculado(const char* nombre, TTipoCampo tipo, int tamano) {
    TDefCampo d{L(nombre), tipo, tamano};
    d.Clase = TClaseCampo::Calculado;
    return d;
}

TTable* TParteDeDatos::NuevaTabla(const char* nombre, const char* orden, bool abrir) {
    auto* t = new TTable(nullptr, L(nombre), this);
    // An empty orden leaves the index unset; orden is dereferenced, so it must not be null.
    if (*orden) t->SetIndexFieldNames(L(orden));
    if (abrir) abrir_.push_back(t);
    return t;
}

TDataSource* TParteDeDatos::NuevaFuente(TDataSet* ds, const char* nombre) {
    auto* d = new TDataSource(ds, this);
    d->setObjectName(L(nombre));
    return d;
}

TQuery* TParteDeDatos::NuevaConsulta(const char* nombre, const QStringList& sql) {
    auto* q = new TQuery(nullptr, this);
    q->setObjectName(L(nombre));
    q->SetSQL(sql);
    return q;
}

void TParteDeDatos::AlCerrar(std::initializer_list<TDataSet*> datos, bool grabar) {
    for (TDataSet* d : datos)
        cierre_.emplace_back(d, grabar);
}

void TParteDeDatos::Abrir() {
    for (TTable* t : abrir_)
        t->Open();
}

void TParteDeDatos::Cerrar() {
    // Post and Close each have their own try, so a failed post still closes the table, and no
    // failure stops the entries after it.
    for (auto [t, grabar] : cierre_) {
        try {
            if (grabar && t->State() == TEstado::Edicion) t->Post();
        } catch (const EErrorDeDatos& e) {
            Operador().Informar(e);
        }
        try {
            t->Close();
        } catch (const EErrorDeDatos& e) {
            Operador().Informar(e);
        }
    }
}
