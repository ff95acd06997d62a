#pragma once
// Answers the operator's boxes for a test and keeps what they said: the
// texts in order, with their captions beside them. OK unless told otherwise.
#include "Mensajes.h"

#include <QStringList>

struct TMensajesVistos {
    QStringList textos;  // what each box said
    QStringList titulos; // the caption of each
    bool respuesta = true;

    TMensajesVistos() {
        Mensajes::FijarRespondedor([this](const QString& titulo, const QString& texto, bool) {
            titulos << titulo;
            textos << texto;
            return respuesta;
        });
    }
    ~TMensajesVistos() { Mensajes::FijarRespondedor({}); }
    void Olvidar() {
        textos.clear();
        titulos.clear();
        respuesta = true;
    }
};
