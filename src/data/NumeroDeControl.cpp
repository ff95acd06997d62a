/*
 * Maps a counter kind to its Control column and draws the next number through the table's
 * connection. A store error is rethrown with a retry hint, and a negative draw raises
 * ENumerosAgotados.
 */
#include "NumeroDeControl.h"

#include "Conexion.h"
#include "ErrorDeDatos.h"
#include "Tabla.h"

int NumeroDeControl(TTable& tabla, int clase) {
    // The table is closed first, even for an unknown kind that then returns -1.
    tabla.Close();
    QString columna;
    switch (clase) {
    case 1:
        columna = QStringLiteral("Control");
        break;
    case 2:
        columna = QStringLiteral("ControlComunicar");
        break;
    case 3:
        columna = QStringLiteral("ControlDirecciones");
        break;
    default:
        return -1;
    }
    int n = -1;
    try {
        n = tabla.Conexion()->SacarNumero(columna, LimiteDeControl);
    } catch (const EErrorDeDatos& e) {
        throw EErrorDeDatos(QStringLiteral("No se pudo obtener un número de control nuevo: ") +
                                e.Mensaje() + QStringLiteral(". Intente nuevamente."),
                            e.Detalle());
    }
    // SacarNumero gives a negative number when the counter has reached LimiteDeControl.
    if (n < 0) {
        throw ENumerosAgotados(
            QStringLiteral("Se agotaron los números de control: no se puede agregar el registro"));
    }
    return n;
}
