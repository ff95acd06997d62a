#pragma once
// Other stations' changes held while a dialog or message box is open here,
// so that nothing changes under the user (a confirmation names the current
// record; moving it meanwhile would make the answer apply to another one).
// They are handed on, in order, once no modal window is open.
#include "AvisosDeCambios.h"

#include <QObject>
#include <QTimer>
#include <functional>

class TAvisosEnEspera : public QObject {
public:
    using Aplicar = std::function<void(const TCambios&)>;
    TAvisosEnEspera(Aplicar aplicar, QObject* padre);

    void Recibir(const TCambios& cambios);

private:
    void Entregar();

    Aplicar aplicar_;
    TCambios pendientes_;
    QTimer espera_;
};
