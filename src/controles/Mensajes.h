#pragma once
// Every message to the operator goes through here: one caption, one place
// that knows the default button, and one seam where tests answer the boxes.
// A message is Spanish; technical words (an engine's, the system's) go
// behind the box's "Mostrar detalles" button, never into its text.
#include <QString>
#include <functional>

class EError;
class TOperador;
class QMessageBox;
class QWidget;

namespace Mensajes {

inline const QString Titulo = QStringLiteral("Mensaje al operador");
inline const QString MostrarDetalles = QStringLiteral("Mostrar detalles");
inline const QString OcultarDetalles = QStringLiteral("Ocultar detalles");

// Box with OK.
void Informar(const QString& texto, QWidget* padre = nullptr);
// Box with OK and, when detalle is not empty, the details button.
void Informar(const QString& texto, const QString& detalle, QWidget* padre);
// An error of the program: its message, and its detail behind the button.
void Informar(const EError& error, QWidget* padre = nullptr);
// Box with OK and Cancel; true on OK. Delete confirmations pass
// cancelarPorDefecto so that a stray Enter does not delete.
bool Preguntar(const QString& texto, bool cancelarPorDefecto = false, QWidget* padre = nullptr);
// Box with "Reintentar" and "Salir"; true on "Reintentar". Answered through
// the test seam as a question (true = "Reintentar").
bool ReintentarOSalir(const QString& texto, QWidget* padre = nullptr);
// Plain box with OK, captioned with the application title (the one exception
// to the operator caption).
void MensajeSimple(const QString& texto, QWidget* padre = nullptr);

// The box as it is shown, not yet shown; the caller owns it.
QMessageBox* Caja(const QString& titulo, const QString& texto, const QString& detalle,
                  bool pregunta, bool cancelarPorDefecto, QWidget* padre);

// The operator of the data layer (Operador.h) as these boxes: what the data
// module and the sections' data classes ask or tell the person, shown here.
TOperador& OperadorConCajas();

// Test seam: when set, no box is shown; the answerer receives the caption,
// the text and whether it is a question, and gives the answer (true = OK).
using Respondedor = std::function<bool(const QString& titulo, const QString& texto, bool pregunta)>;
void FijarRespondedor(Respondedor r);
// Beside the answerer: told each box's detail (empty for most), just before
// the answerer is asked.
using Testigo = std::function<void(const QString& detalle)>;
void FijarTestigoDeDetalles(Testigo t);

} // namespace Mensajes
