#pragma once
// An editable drop-down list bound to a text field; its items are a pick
// list that the owner loads.
#include "EnlaceDeDatos.h"

#include <QComboBox>

class TComboDeDatos : public QComboBox {
    Q_OBJECT
public:
    explicit TComboDeDatos(QWidget* padre = nullptr);
    void Enlazar(TDataSource* fuente, const QString& campo);
    TEnlaceDeDatos* Enlace() const { return enlace_; }

Q_SIGNALS:
    void Salida(); // after the field was written

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TEnlaceDeDatos* enlace_;
};
