#pragma once
// A one-line text box bound to a field (the "db" boxes of every window).
#include "EnlaceDeDatos.h"

#include <QLineEdit>

class TCajaDeDatos : public QLineEdit {
    Q_OBJECT
public:
    explicit TCajaDeDatos(QWidget* padre = nullptr);
    // Also limits the text to the field's size.
    void Enlazar(TDataSource* fuente, const QString& campo);
    TEnlaceDeDatos* Enlace() const { return enlace_; }

Q_SIGNALS:
    void Entrada();
    void Salida(); // after the field was written

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    TEnlaceDeDatos* enlace_;
};
