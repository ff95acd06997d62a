#include "Mensajes.h"

#include "Error.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <memory>

namespace Mensajes {
namespace {
Respondedor respondedor;
Testigo testigo;

bool Mostrar(const QString& titulo, const QString& texto, const QString& detalle, bool pregunta,
             bool cancelarPorDefecto, QWidget* padre) {
    if (respondedor) {
        if (testigo) testigo(detalle);
        return respondedor(titulo, texto, pregunta);
    }
    std::unique_ptr<QMessageBox> caja(
        Caja(titulo, texto, detalle, pregunta, cancelarPorDefecto, padre));
    return caja->exec() == QMessageBox::Ok;
}
} // namespace

QMessageBox* Caja(const QString& titulo, const QString& texto, const QString& detalle,
                  bool pregunta, bool cancelarPorDefecto, QWidget* padre) {
    auto* caja = new QMessageBox(
        pregunta ? QMessageBox::Question : QMessageBox::Information, titulo, texto,
        pregunta ? (QMessageBox::Ok | QMessageBox::Cancel) : QMessageBox::Ok, padre);
    caja->setDefaultButton(pregunta && cancelarPorDefecto ? QMessageBox::Cancel
                                                          : QMessageBox::Ok);
    if (!detalle.isEmpty()) {
        caja->setDetailedText(detalle);
        // Qt names the button in the language of its translations, which
        // an office may not have installed, and with dots of its own: it is
        // named here, after Qt's own handler of each click has renamed it.
        for (QAbstractButton* b : caja->buttons()) {
            if (caja->buttonRole(b) != QMessageBox::ActionRole) continue;
            b->setText(MostrarDetalles);
            auto abiertos = std::make_shared<bool>(false);
            QObject::connect(b, &QAbstractButton::clicked, b, [b, abiertos] {
                *abiertos = !*abiertos;
                b->setText(*abiertos ? OcultarDetalles : MostrarDetalles);
            });
        }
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

void MensajeSimple(const QString& texto, QWidget* padre) {
    Mostrar(QApplication::applicationName(), texto, QString(), false, false, padre);
}

void FijarRespondedor(Respondedor r) {
    respondedor = std::move(r);
}

void FijarTestigoDeDetalles(Testigo t) {
    testigo = std::move(t);
}

} // namespace Mensajes
