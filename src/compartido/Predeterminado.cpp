/*
 * Stores a default child's number in a record and saves it at once, whether or not the record was
 * already open for editing.
 */
#include "Predeterminado.h"

#include "DataSet.h"
#include "ErrorDeDatos.h"
#include "Mensajes.h"

bool MarcarPredeterminado(TDataSet& registro, const QString& campo, int numero, QWidget* padre) {
    const bool enEdicion = registro.State() == TEstado::Edicion;
    try {
        if (!enEdicion) registro.Edit();
        registro.FieldByName(campo)->SetAsInteger(numero);
        registro.Post();
        if (enEdicion) registro.Edit();
    } catch (const EErrorDeDatos& e) {
        // Only an edit this call opened is cancelled.
        if (!enEdicion && registro.State() == TEstado::Edicion) registro.Cancel();
        Mensajes::Informar(e, padre);
        return false;
    }
    return true;
}
