#include "MarcoOdontograma.h"

#include "Dentadura.h"

TMarcoOdontograma::TMarcoOdontograma(QWidget* padre) : QFrame(padre) {
    setObjectName(QStringLiteral("MarcoOdontograma"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setFixedSize(663, 267);

    FDentadura = new TDentadura(this);
    FDentadura->setObjectName(QStringLiteral("Dentadura"));
    FDentadura->SetColor(ColorFondo(palette()));
    FDentadura->SetColorSellador(QColor(100, 187, 126));
    FDentadura->setGeometry(4, 4, 655, 259);
}

QColor TMarcoOdontograma::ColorFondo(const QPalette& paleta) {
    return paleta.color(QPalette::Midlight);
}
