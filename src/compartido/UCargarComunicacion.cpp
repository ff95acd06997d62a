/*
 * Builds the communication dialog: two combos filled from pick lists at construction and a
 * 50-character detail box, all in a two-column grid with each field under its label, and the
 * shared dialog buttons at the foot. When the program shows the dialog, the focus goes to the
 * kind.
 */
#include "UCargarComunicacion.h"

#include "ListasDeSeleccion.h"
#include "PartesDeDialogo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

TCargarComunicacion::TCargarComunicacion(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("CargarComunicacion"));
    setWindowTitle(QStringLiteral("Carga de Comunicaciones"));
    setFixedSize(409, 159);

    eTipo = ComboDeLista(ListasDeSeleccion::Comunicaciones, 20, this);
    eTipo->setObjectName(QStringLiteral("eTipo"));
    eOtros = ComboDeLista(ListasDeSeleccion::TiposDeComunicaciones, 20, this);
    eOtros->setObjectName(QStringLiteral("eOtros"));
    eDetalle = new QLineEdit(this);
    eDetalle->setObjectName(QStringLiteral("eDetalle"));
    eDetalle->setMaxLength(50);

    auto* rejilla = new QGridLayout;
    rejilla->setVerticalSpacing(2);
    rejilla->setHorizontalSpacing(12);
    const auto poner = [&](const QString& rotulo, QWidget* w, int fila, int col, int ancho) {
        auto* l = new QLabel(rotulo, this);
        l->setBuddy(w);
        // Each logical row uses two grid rows, label above field, so row 1 takes grid rows 2 and
        // 3.
        rejilla->addWidget(l, fila * 2, col, 1, ancho);
        rejilla->addWidget(w, fila * 2 + 1, col, 1, ancho);
    };
    poner(QStringLiteral("Tipo de comunicación"), eTipo, 0, 0, 1);
    poner(QStringLiteral("Detalle de comunicación"), eOtros, 0, 1, 1);
    // The detail spans both columns (ancho 2), so it lies under both combos.
    poner(QStringLiteral("Número/Dirección/Página"), eDetalle, 1, 0, 2);

    auto* todo = new QVBoxLayout(this);
    todo->addLayout(rejilla);
    todo->addStretch(1);
    todo->addWidget(BotoneraDeDialogo(this));
}

void TCargarComunicacion::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A spontaneous show, such as a restore after a minimise, leaves the focus where the user had
    // it.
    if (!e->spontaneous()) eTipo->setFocus();
}
