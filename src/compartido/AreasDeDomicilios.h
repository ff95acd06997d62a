#pragma once
// The "Domicilios y teléfonos" layout shared by the patient record and the
// directory entries: two titled areas, addresses above communications, with
// the splitter that keeps the addresses between 100 and 280 pixels high.
#include "ModeloGrilla.h"

#include <QVector>

class QSplitter;
class QString;
class QWidget;
class TDataSource;
class TGrillaDatos;

// A title strip in the button colour above contenido.
QWidget* AreaConTitulo(const QString& titulo, QWidget* contenido, QWidget* padre);

// The splitter holding both areas; its initial sizes are the caller's.
QSplitter* DivisorDeDomicilios(QWidget* direcciones, QWidget* comunicaciones, QWidget* padre);

// A list of a record's children: no header, no frame, the hint and the
// right-click menu request of both address tabs.
TGrillaDatos* ListaDeHijos(const QString& nombre, TDataSource* fuente,
                           const QVector<TColumnaGrilla>& columnas, QWidget* padre);
