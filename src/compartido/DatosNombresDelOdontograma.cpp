/*
 * Turns chart codes into the operator's words. The words come from fixed tables indexed by the
 * side and the state. Side 0 picks the whole tooth's state words; every other side picks the face
 * words. ConceptoDeTratamiento joins side and state into the text a charge or claim carries.
 */
#include "DatosNombresDelOdontograma.h"

namespace Odontograma {

QString NombreDeEstado(int lado, int estado) {
    static const char* const caras[] = {"Sana", "Restaurada", "Trabajo a realizar",
                                        "Restaurada con trabajo a realizar", "Sellador"};
    static const char* const piezas[] = {"Presente", "Ausente", "Corona", "Corona a realizar",
                                         "Extracción"};
    // A state outside 0 to 4 gives an empty string rather than reading past the table.
    if (estado < 0 || estado >= CantidadDeEstados) return QString();
    // Any side other than 0, in range or not, reads the face words.
    return QString::fromUtf8(lado == PiezaEntera ? piezas[estado] : caras[estado]);
}

QString NombreDeLado(int lado) {
    static const char* const lados[] = {"Pieza entera",       "Cara 1 (superior)",
                                        "Cara 2 (derecha)",   "Cara 3 (inferior)",
                                        "Cara 4 (izquierda)", "Cara 5 (centro)"};
    if (lado < 0 || lado >= CantidadDeLados) return QString();
    return QString::fromUtf8(lados[lado]);
}

QString ConceptoDeTratamiento(int pieza, int lado, int estado, const QString& nota) {
    // The side's name is lowered and fills %2, the state fills %3: (36, 0, 4, "") gives "Pieza 36,
    // pieza entera: Extracción".
    QString c = QStringLiteral("Pieza %1, %2: %3")
                    .arg(pieza)
                    .arg(NombreDeLado(lado).toLower(), NombreDeEstado(lado, estado));
    // A note is appended only when it is not empty.
    if (!nota.isEmpty()) c += QStringLiteral(" - ") + nota;
    return c;
}

} // namespace Odontograma
