#pragma once
// The one error class of the table store. Callers catch it around a whole
// edit and show their own message; uncaught, the general handler shows
// Mensaje() as it stands.
#include <QString>
#include <exception>

class EErrorDeDatos : public std::exception {
public:
    explicit EErrorDeDatos(QString mensaje)
        : mensaje_(std::move(mensaje)), utf8_(mensaje_.toUtf8()) {}
    const QString& Mensaje() const { return mensaje_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString mensaje_;
    QByteArray utf8_;
};

// The control numbers ran out. The store shows nothing: the caller above it
// tells the operator "Game Over" and lets the error go on.
class ENumerosAgotados : public EErrorDeDatos {
public:
    using EErrorDeDatos::EErrorDeDatos;
};
