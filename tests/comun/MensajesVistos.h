#pragma once
// Answers the operator's boxes for a test and keeps what they said: the
// texts in order, with their captions and their details (what the box keeps
// behind its details button, empty for most) beside them. OK unless told
// otherwise. It is also the data layer's operator while it lives: a
// recorder that keeps what the data module and the sections' data classes
// ask and tell, in the same lists, with the captions the boxes would have.
#include "Mensajes.h"
#include "Operador.h"

#include <QCoreApplication>
#include <QStringList>

struct TMensajesVistos : TOperador {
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
        FijarOperador(this);
    }
    ~TMensajesVistos() override {
        FijarOperador(nullptr);
        Mensajes::FijarRespondedor({});
        Mensajes::FijarTestigoDeDetalles({});
    }
    TMensajesVistos(const TMensajesVistos&) = delete;
    TMensajesVistos& operator=(const TMensajesVistos&) = delete;

    using TOperador::Informar;
    void Informar(const QString& texto, const QString& detalle) override {
        Anotar(Mensajes::Titulo, texto, detalle);
    }
    bool Preguntar(const QString& texto) override {
        Anotar(Mensajes::Titulo, texto, QString());
        return respuesta;
    }
    bool ReintentarOSalir(const QString& texto) override { return Preguntar(texto); }
    void MensajeSimple(const QString& texto) override {
        Anotar(QCoreApplication::applicationName(), texto, QString());
    }
    void Anotar(const QString& titulo, const QString& texto, const QString& detalle) {
        titulos << titulo;
        textos << texto;
        detalles << detalle;
    }
    void Olvidar() {
        textos.clear();
        titulos.clear();
        detalles.clear();
        respuesta = true;
    }
};
