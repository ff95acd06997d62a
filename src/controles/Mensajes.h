#pragma once
// Every message to the operator goes through here: one caption, one place
// that knows the default button, and one seam where tests answer the boxes.
#include <QString>
#include <functional>

class QWidget;

namespace Mensajes {

inline const QString Titulo = QStringLiteral("Mensaje al operador");

// Box with OK.
void Informar(const QString& texto, QWidget* padre = nullptr);
// Box with OK and Cancel; true on OK. Delete confirmations pass
// cancelarPorDefecto so that a stray Enter does not delete.
bool Preguntar(const QString& texto, bool cancelarPorDefecto = false, QWidget* padre = nullptr);
// Box with "Reintentar" and "Salir"; true on "Reintentar". Answered through
// the test seam as a question (true = "Reintentar").
bool ReintentarOSalir(const QString& texto, QWidget* padre = nullptr);
// Plain box with OK, captioned with the application title (the one exception
// to the operator caption).
void MensajeSimple(const QString& texto, QWidget* padre = nullptr);

// Test seam: when set, no box is shown; the answerer receives the caption,
// the text and whether it is a question, and gives the answer (true = OK).
using Respondedor = std::function<bool(const QString& titulo, const QString& texto, bool pregunta)>;
void FijarRespondedor(Respondedor r);

} // namespace Mensajes
