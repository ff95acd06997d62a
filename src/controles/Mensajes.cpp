/*
 * Builds and shows the message boxes, or, once a test answerer is set, shows none and returns its
 * answer. Informar, Preguntar and MensajeSimple go through Mostrar, which gets its box from Caja;
 * ReintentarOSalir builds a box of its own. The first box with details installs a translator that
 * names the details button. OperadorConCajas gives the data layer these same functions.
 */
#include "Mensajes.h"

#include "Error.h"
#include "Operador.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <memory>

namespace Mensajes {
namespace {
// Both are empty until the test seam sets them; the witness is called only when an answerer is set
// too.
Respondedor respondedor;
Testigo testigo;

// Qt names the details button in the language of its translations, which an
// office may not have installed, and with dots of its own, and names it
// again on each click: the box asks its translators for both names, and
// this one, installed last, is asked first.
class TNombresDeDetalles : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* contexto, const char* texto, const char*, int) const override {
        // An empty answer lets Qt ask the next translator, so every other text keeps its usual
        // translation.
        if (qstrcmp(contexto, "QMessageBox") != 0) return {};
        if (qstrcmp(texto, "Show Details...") == 0) return MostrarDetalles;
        if (qstrcmp(texto, "Hide Details...") == 0) return OcultarDetalles;
        return {};
    }
};

// Parented to the application, so it lives until the application ends.
bool NombrarBotonDeDetalles() {
    return QCoreApplication::installTranslator(
        new TNombresDeDetalles(QCoreApplication::instance()));
}

bool Mostrar(const QString& titulo, const QString& texto, const QString& detalle, bool pregunta,
             bool cancelarPorDefecto, QWidget* padre) {
    // With an answerer no box is built: the witness sees the detail first, then the answerer's
    // true stands for OK.
    if (respondedor) {
        if (testigo) testigo(detalle);
        return respondedor(titulo, texto, pregunta);
    }
    std::unique_ptr<QMessageBox> caja(
        Caja(titulo, texto, detalle, pregunta, cancelarPorDefecto, padre));
    // The box is deleted here once exec returns.
    return caja->exec() == QMessageBox::Ok;
}
} // namespace

QMessageBox* Caja(const QString& titulo, const QString& texto, const QString& detalle,
                  bool pregunta, bool cancelarPorDefecto, QWidget* padre) {
    auto* caja = new QMessageBox(
        pregunta ? QMessageBox::Question : QMessageBox::Information, titulo, texto,
        pregunta ? (QMessageBox::Ok | QMessageBox::Cancel) : QMessageBox::Ok, padre);
    // Cancel becomes the default only for a question that asks for it.
    caja->setDefaultButton(pregunta && cancelarPorDefecto ? QMessageBox::Cancel : QMessageBox::Ok);
    if (!detalle.isEmpty()) {
        // The static makes the install happen once, on the first box that has details.
        static const bool nombrado = NombrarBotonDeDetalles();
        Q_UNUSED(nombrado);
        caja->setDetailedText(detalle);
    }
    return caja;
}

void Informar(const QString& texto, QWidget* padre) {
    Mostrar(Titulo, texto, QString(), false, false, padre);
}

void Informar(const QString& texto, const QString& detalle, QWidget* padre) {
    Mostrar(Titulo, texto, detalle, false, false, padre);
}

void Informar(const EError& error, QWidget* padre) {
    Mostrar(Titulo, error.Mensaje(), error.Detalle(), false, false, padre);
}

bool Preguntar(const QString& texto, bool cancelarPorDefecto, QWidget* padre) {
    return Mostrar(Titulo, texto, QString(), true, cancelarPorDefecto, padre);
}

bool ReintentarOSalir(const QString& texto, QWidget* padre) {
    if (respondedor) return respondedor(Titulo, texto, true);
    // Built here rather than by Caja because its buttons carry their own captions; the answer is
    // which button was clicked.
    QMessageBox caja(QMessageBox::Warning, Titulo, texto, QMessageBox::NoButton, padre);
    QPushButton* reintentar = caja.addButton(QStringLiteral("Reintentar"), QMessageBox::AcceptRole);
    caja.addButton(QStringLiteral("Salir"), QMessageBox::RejectRole);
    caja.setDefaultButton(reintentar);
    caja.exec();
    return caja.clickedButton() == reintentar;
}

void MensajeSimple(const QString& texto, QWidget* padre) {
    Mostrar(QApplication::applicationName(), texto, QString(), false, false, padre);
}

// One static operator, made on the first call, forwards to the functions above, so a test answerer
// also answers the data layer's questions.
TOperador& OperadorConCajas() {
    class TOperadorConCajas : public TOperador {
    public:
        void Informar(const QString& texto, const QString& detalle) override {
            Mensajes::Informar(texto, detalle, nullptr);
        }
        bool Preguntar(const QString& texto) override { return Mensajes::Preguntar(texto); }
        bool ReintentarOSalir(const QString& texto) override {
            return Mensajes::ReintentarOSalir(texto);
        }
        void MensajeSimple(const QString& texto) override { Mensajes::MensajeSimple(texto); }
    };
    static TOperadorConCajas operador;
    return operador;
}

void FijarRespondedor(Respondedor r) {
    respondedor = std::move(r);
}

void FijarTestigoDeDetalles(Testigo t) {
    testigo = std::move(t);
}

} // namespace Mensajes
