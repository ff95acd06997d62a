#include "Mensajes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace Mensajes {
namespace {
Respondedor respondedor;

bool Mostrar(const QString& titulo, const QString& texto, bool pregunta, bool cancelarPorDefecto,
             QWidget* padre) {
    if (respondedor) return respondedor(titulo, texto, pregunta);
    QMessageBox caja(pregunta ? QMessageBox::Question : QMessageBox::Information, titulo, texto,
                     pregunta ? (QMessageBox::Ok | QMessageBox::Cancel) : QMessageBox::Ok, padre);
    caja.setDefaultButton(pregunta && cancelarPorDefecto ? QMessageBox::Cancel : QMessageBox::Ok);
    return caja.exec() == QMessageBox::Ok;
}
} // namespace

void Informar(const QString& texto, QWidget* padre) {
    Mostrar(Titulo, texto, false, false, padre);
}

bool Preguntar(const QString& texto, bool cancelarPorDefecto, QWidget* padre) {
    return Mostrar(Titulo, texto, true, cancelarPorDefecto, padre);
}

bool ReintentarOSalir(const QString& texto, QWidget* padre) {
    if (respondedor) return respondedor(Titulo, texto, true);
    QMessageBox caja(QMessageBox::Warning, Titulo, texto, QMessageBox::NoButton, padre);
    QPushButton* reintentar = caja.addButton(QStringLiteral("Reintentar"), QMessageBox::AcceptRole);
    caja.addButton(QStringLiteral("Salir"), QMessageBox::RejectRole);
    caja.setDefaultButton(reintentar);
    caja.exec();
    return caja.clickedButton() == reintentar;
}

void MensajeSimple(const QString& texto, QWidget* padre) {
    Mostrar(QApplication::applicationName(), texto, false, false, padre);
}

void FijarRespondedor(Respondedor r) {
    respondedor = std::move(r);
}

} // namespace Mensajes
