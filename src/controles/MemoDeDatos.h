#pragma once
// A multi-line text box bound to a memo field.
#include "EnlaceDeDatos.h"

#include <QPlainTextEdit>

class TMemoDeDatos : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemoDeDatos(QWidget* padre = nullptr);
    void Enlazar(TDataSource* fuente, const QString& campo) { enlace_->Enlazar(fuente, campo); }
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
