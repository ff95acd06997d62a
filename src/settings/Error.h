#pragma once
// The base of the program's own errors (the table store's, the settings
// files'): a Spanish message, kept as given and as UTF-8 for what(), and
// apart from it the technical detail (an engine's or the system's own
// words, often English) that the operator's box keeps behind its
// "Mostrar detalles" button. The general error handler shows both.
#include <QByteArray>
#include <QString>
#include <exception>

class EError : public std::exception {
public:
    explicit EError(QString mensaje, QString detalle = QString())
        : mensaje_(std::move(mensaje)), detalle_(std::move(detalle)), utf8_(mensaje_.toUtf8()) {}
    const QString& Mensaje() const { return mensaje_; }
    const QString& Detalle() const { return detalle_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString mensaje_;
    QString detalle_;
    QByteArray utf8_;
};
