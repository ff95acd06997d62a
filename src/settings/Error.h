#pragma once
// The base of the program's own errors (the table store's, the settings
// files'): a Spanish message, kept as given and as UTF-8 for what(). The
// general error handler shows Mensaje() of any of them.
#include <QByteArray>
#include <QString>
#include <exception>

class EError : public std::exception {
public:
    explicit EError(QString mensaje) : mensaje_(std::move(mensaje)), utf8_(mensaje_.toUtf8()) {}
    const QString& Mensaje() const { return mensaje_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString mensaje_;
    QByteArray utf8_;
};
