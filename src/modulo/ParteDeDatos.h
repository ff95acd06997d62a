#pragma once
// One section's share of the office's data: its tables, queries and data
// sources, their handlers and the section's rules over them, with no window.
// The data module makes each part the first time it is asked for it
// (TModulo::Parte), gives its datasets the connection, opens its tables and,
// at the end, closes the parts newest first, each in its own order.
#include "Campo.h"

#include <QObject>
#include <QStringList>
#include <initializer_list>
#include <utility>
#include <vector>

class TDataSet;
class TDataSource;
class TModulo;
class TQuery;
class TTable;

class TParteDeDatos : public QObject {
    Q_OBJECT
public:
    explicit TParteDeDatos(TModulo& modulo);

    TModulo& Modulo() const { return modulo_; }

    // Opens the tables made with abrir, in the order they were made.
    void Abrir();
    // Closes what AlCerrar listed, in its order. A record in edit with
    // changes is written first where the list says so (a new record still
    // being inserted is not); one table's failure is shown and does not
    // cost the tables after it their edits.
    void Cerrar();

protected:
    // A field worked out on each read (OnCalcFields), never stored.
    static TDefCampo Calculado(const char* nombre, TTipoCampo tipo, int tamano);
    TTable* NuevaTabla(const char* nombre, const char* orden, bool abrir = true);
    TDataSource* NuevaFuente(TDataSet* ds, const char* nombre);
    TQuery* NuevaConsulta(const char* nombre, const QStringList& sql);
    void AlCerrar(std::initializer_list<TDataSet*> datos, bool grabar);

private:
    TModulo& modulo_;
    std::vector<TTable*> abrir_;
    std::vector<std::pair<TDataSet*, bool>> cierre_;
};
