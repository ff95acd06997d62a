/*
 * Lets child rows be added only when the patients data set is open and has at least one row.
 */
#include "PacienteParaCargar.h"

#include "DataSet.h"
#include "Mensajes.h"

bool PacienteParaCargar(const TDataSet& pacientes, const QString& que, QWidget* padre) {
    if (pacientes.Active() && !pacientes.IsEmpty()) return true;
    Mensajes::Informar(QStringLiteral("Primero agregue un paciente para cargarle ") + que, padre);
    return false;
}
