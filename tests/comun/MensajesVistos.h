#pragma once
// Answers the operator's boxes for a test and keeps what they said: the
// texts in order, with their captions and their details (what the box keeps
// behind its details button, empty for most) beside them. OK unless told
// otherwise.
#include "Mensajes.h"

#include <QStringList>

struct TMensajesVistos {
    QStringList textos;   // what each box said
    QStringList titulos;  // the caption of each
    QStringList detalles; // the detail of each
    bool respuesta = true;

    TMensajesVistos() {
        Mensajes::FijarTestigoDeDetalles([this](const QString& detalle) { detalles << detalle; });
        Mensajes::FijarRespondedor([this](const QString& titulo, const QString& texto, bool) {
            titulos << titulo;
            textos << texto;
            return respuesta;
        });
    }
    ~TMensajesVistos() {
        Mensajes::FijarRespondedor({});
        Mensajes::FijarTestigoDeDetalles({});
    }
    void Olvidar() {
        textos.clear();
        titulos.clear();
        detalles.clear();
        respuesta = true;
    }
};
