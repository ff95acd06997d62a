#pragma once
// A section whose own windows are not built yet, described by data: its
// header, its items with their panels (a plain frame, or a raised panel that
// shows only its name), and optionally a data source whose current record
// names the selection line (" " and the field), following it as it moves.
// Every toolbar action does nothing.
#include "Seccion.h"

#include <QPointer>

class TDataSource;

struct TDatosDeSeccion {
    struct TItemDeDatos {
        QString Caption;
        QString Icono;
        QString Panel; // objectName; items naming the same panel share it
        bool Vacio;    // a raised panel with only its name, for good
    };
    QString Encabezado;
    QList<TItemDeDatos> Items;
    TDataSource* Fuente = nullptr;
    QString Campo;
};

class TSeccionProvisional : public TSeccion {
    Q_OBJECT
public:
    // The panels are made at once as children of area, hidden.
    TSeccionProvisional(TDatosDeSeccion datos, QWidget* area, QObject* padre = nullptr);
    ~TSeccionProvisional() override;

    QString Encabezado() const override { return datos_.Encabezado; }
    QList<TItem> Items() const override { return items_; }
    void Entrar() override;

protected:
    // " " and the source's field on its current record; only the blank when
    // the table is closed or empty.
    QString NombreActual() const;

private:
    TDatosDeSeccion datos_;
    QList<TItem> items_;
    // The area may be gone first, taking the panels with it.
    QList<QPointer<QWidget>> paneles_;
};
