/*
 * Builds the pieces of the shared addresses-and-communications layout: a titled area around any
 * widget, the vertical splitter holding two such areas, and the borderless, headerless
 * child-record grid. Each function returns a new widget parented to padre, and the caller places
 * it and connects its signals.
 */
#include "AreasDeDomicilios.h"

#include "GrillaDatos.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QSplitter>
#include <QVBoxLayout>

QWidget* AreaConTitulo(const QString& titulo, QWidget* contenido, QWidget* padre) {
    auto* p = new QWidget(padre);
    auto* cabecera = new QLabel(titulo, p);
    cabecera->setAutoFillBackground(true);
    QPalette pal = cabecera->palette();
    // Setting the Window colour to the Button colour, together with autofill, makes the strip
    // paint as a band in the button colour.
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    cabecera->setPalette(pal);
    cabecera->setContentsMargins(4, 1, 4, 1);
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(cabecera);
    // A stretch factor of 1 gives the content all the area's height beyond the title strip.
    l->addWidget(contenido, 1);
    return p;
}

QSplitter* DivisorDeDomicilios(QWidget* direcciones, QWidget* comunicaciones, QWidget* padre) {
    auto* s = new QSplitter(Qt::Vertical, padre);
    s->setHandleWidth(3);
    s->setChildrenCollapsible(false);
    s->setStyleSheet(QStringLiteral("QSplitter::handle { background: palette(highlight); }"));
    s->addWidget(direcciones);
    s->addWidget(comunicaciones);
    // Extra height from resizing goes to the communications area, the splitter's second widget.
    s->setStretchFactor(1, 1);
    // The splitter refuses any height of the addresses area outside 100..280
    // by these two bounds.
    direcciones->setMinimumHeight(100);
    direcciones->setMaximumHeight(280);
    return s;
}

TGrillaDatos* ListaDeHijos(const QString& nombre, TDataSource* fuente,
                           const QVector<TColumnaGrilla>& columnas, QWidget* padre) {
    auto* g = new TGrillaDatos(padre);
    g->setObjectName(nombre);
    g->SetDataSource(fuente);
    g->SetColumnas(columnas);
    g->horizontalHeader()->hide();
    g->setFrameShape(QFrame::NoFrame);
    g->setToolTip(QStringLiteral(
        "Cliquee con el boton derecho para \ndesplegar el menu de opciones de la lista"));
    // With a custom context-menu policy, a right click only emits customContextMenuRequested, so
    // the caller must connect a handler to show a menu.
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    return g;
}
