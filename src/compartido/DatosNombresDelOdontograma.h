#pragma once
// The chart's words for a face and for a state of a face or of the whole
// tooth: the chart draws and lists them, and an insurer's settlement names
// the treatments it claims with them.
#include <QString>

namespace Odontograma {

// Face 0 is the whole tooth; 1 top, 2 right, 3 bottom, 4 left, 5 centre.
constexpr int PiezaEntera = 0;
constexpr int CantidadDeLados = 6;
// States of a face (as the tooth draws them): healthy, restored, work to be
// done, restored and needing work, sealant. Of the whole tooth: present,
// missing, crown, crown to be made, to be extracted. Both 0 to 4.
constexpr int CantidadDeEstados = 5;
enum { Buena, Arreglada, Trabajo, ArregladaTrabajo, Sellador };
enum { Esta, NoEsta, Corona, CoronaNueva, Extraer };

// The operator's words for a state of a face or of the whole tooth.
QString NombreDeEstado(int lado, int estado);
QString NombreDeLado(int lado);
// A treatment as a charge or a claim names it:
// "Pieza 36, cara 5 (centro): Trabajo a realizar - nota".
QString ConceptoDeTratamiento(int pieza, int lado, int estado, const QString& nota);

} // namespace Odontograma
