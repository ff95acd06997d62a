/*
 * The combo shows the record's shown field through TEnlaceDeDatos and lists another source's rows
 * through TModeloGrilla. Choosing a row (activated, then Elegir) copies that row's key into the
 * record's key field and shows the row's name.
 */
#include "BusquedaDeDatos.h"

#include "DataSet.h"
#include "ErrorDeDatos.h"
#include "Mensajes.h"
#include "ModeloGrilla.h"

#include <QLineEdit>

TBusquedaDeDatos::TBusquedaDeDatos(QWidget* padre)
    : QComboBox(padre), enlace_(new TEnlaceDeDatos(this,
                                                   [this](const QString& t) {
                                                       // The index is cleared before the text is set, so no
                                                       // list row appears chosen while the box shows the
                                                       // record's value.
                                                       setCurrentIndex(-1);
                                                       setEditText(t);
                                                   })),
      modelo_(new TModeloGrilla(this)) {
    // Editable only to show a name that no row of the list has selected;
    // the text itself cannot be typed.
    setEditable(true);
    lineEdit()->setReadOnly(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, &TBusquedaDeDatos::Elegir);
}

void TBusquedaDeDatos::Enlazar(TDataSource* fuente, const QString& campoClave,
                               const QString& campoMostrado, TDataSource* lista,
                               const QString& claveLista, const QString& nombreLista) {
    campoClave_ = campoClave;
    claveLista_ = claveLista;
    modelo_->SetDataSource(lista);
    modelo_->SetColumnas({{nombreLista, QString(), 100}});
    setModel(modelo_);
    setModelColumn(0);
    enlace_->Enlazar(fuente, campoMostrado);
}

void TBusquedaDeDatos::Elegir(int fila) {
    TDataSet* lista = modelo_->DataSet();
    TDataSet* ds = enlace_->DataSet();
    // Returns without a word when either set is missing or the row is out of range, for example -1
    // or rowCount().
    if (!lista || !ds || fila < 0 || fila >= modelo_->rowCount()) return;
    const QString nombre = modelo_->Texto(modelo_->Registro(fila), 0);
    const QVariant clave = modelo_->Registro(fila)[lista->FieldByName(claveLista_)->Indice()];
    // When the record cannot go into edit, the box shows the field again and the key is left
    // unchanged.
    if (!enlace_->ComenzarEdicion()) {
        enlace_->Refrescar();
        return;
    }
    try {
        ds->FieldByName(campoClave_)->SetValue(clave);
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, this);
    }
    // After the store, or its error message, the box shows the chosen row's name with no list row
    // current.
    setCurrentIndex(-1);
    setEditText(nombre);
}
