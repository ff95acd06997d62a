/*
 * Builds the fixed-size sunken frame and places the chart inside it, taking the chart's background
 * from the frame's own palette.
 */
#include "MarcoOdontograma.h"

#include "Dentadura.h"

TMarcoOdontograma::TMarcoOdontograma(QWidget* padre) : QFrame(padre) {
    setObjectName(QStringLiteral("MarcoOdontograma"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setFixedSize(663, 267);

    dentadura_ = new TDentadura(this);
    dentadura_->setObjectName(QStringLiteral("Dentadura"));
    dentadura_->SetColor(ColorFondo(palette()));
    dentadura_->SetColorSellador(QColor(100, 187, 126));
    // The sizes add up: 4 + 655 + 4 = 663 and 4 + 259 + 4 = 267, so the chart fills the frame
    // inside a four-pixel border on every side.
    dentadura_->setGeometry(4, 4, 655, 259);
}

QColor TMarcoOdontograma::ColorFondo(const QPalette& paleta) {
    return paleta.color(QPalette::Midlight);
}
