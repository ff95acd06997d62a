#pragma once
// A look-up drop-down bound to a number field: it lists the rows of another
// data source by a name column and stores the chosen row's key in the
// field, while showing the name (the record's lookup field). The list is
// the bound grid's lazy model, so only the rows the pop-up shows are read.
#include "EnlaceDeDatos.h"

#include <QComboBox>

class TModeloGrilla;

class TBusquedaDeDatos : public QComboBox {
    Q_OBJECT
public:
    explicit TBusquedaDeDatos(QWidget* padre = nullptr);
    // campoClave of fuente's record gets the lista row's claveLista; the box
    // shows the record's campoMostrado and lists the rows by nombreLista.
    void Enlazar(TDataSource* fuente, const QString& campoClave, const QString& campoMostrado,
                 TDataSource* lista, const QString& claveLista, const QString& nombreLista);
    TEnlaceDeDatos* Enlace() const { return enlace_; }
    // Stores the row of the list at that position, as a choice in the pop-up does.
    void Elegir(int fila);

private:
    TEnlaceDeDatos* enlace_;
    TModeloGrilla* modelo_;
    QString campoClave_, claveLista_;
};
