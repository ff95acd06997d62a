#include "Dentadura.h"

#include "FiguraRectangulo.h"
#include "Redondeo.h"

#include <QLabel>
#include <algorithm>

using Odontograma::DividirAlPar;

namespace {

constexpr int AltoEtiqueta = 20;

QLabel* EtiquetaLateral(const QString& texto, QWidget* padre) {
    auto* e = new QLabel(texto, padre);
    e->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont f = e->font();
    f.setPointSize(12);
    f.setBold(true);
    e->setFont(f);
    // Shown by the first layout, with the teeth.
    e->hide();
    return e;
}

// One row and half of the chart: entries [primera, primera + cantidad) sit
// at positions desde, desde + 1, ... of their half.
struct TTramo {
    int primera;
    int cantidad;
    int desde;
    bool derecha;
};

constexpr std::array<TTramo, 8> Tramos = {{
    {0, 8, 0, false},  // 18 to 11
    {8, 8, 0, true},   // 21 to 28
    {16, 8, 0, false}, // 48 to 41
    {24, 8, 0, true},  // 31 to 38
    {32, 5, 3, false}, // 55 to 51, under 15 to 11
    {37, 5, 0, true},  // 61 to 65, under 21 to 25
    {42, 5, 3, false}, // 85 to 81
    {47, 5, 0, true},  // 71 to 75
}};

} // namespace

TDentadura::TDentadura(QWidget* padre) : QWidget(padre) {
    colores_ = {QColor(255, 255, 255), QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 0, 0),
                QColor(0, 128, 0)};
    setAutoFillBackground(true);

    // Creation order is stacking order: the frame and lines lie under the
    // teeth, and where narrow teeth overlap the later one is on top.
    marco_ = new TFiguraRectangulo(true, this);
    lineaHorizontalSuperior_ = new TFiguraRectangulo(false, this);
    lineaVerticalSuperior_ = new TFiguraRectangulo(false, this);
    lineaHorizontalInferior_ = new TFiguraRectangulo(false, this);
    lineaVerticalInferior_ = new TFiguraRectangulo(false, this);
    marco_->setObjectName(QStringLiteral("Marco"));
    lineaHorizontalSuperior_->setObjectName(QStringLiteral("LineaHorizontalSuperior"));
    lineaVerticalSuperior_->setObjectName(QStringLiteral("LineaVerticalSuperior"));
    lineaHorizontalInferior_->setObjectName(QStringLiteral("LineaHorizontalInferior"));
    lineaVerticalInferior_->setObjectName(QStringLiteral("LineaVerticalInferior"));

    for (int i = 0; i < CantidadPiezas; ++i) {
        TEntradaPieza& e = piezas_[i];
        e.Numero = NumerosFDI[i];
        e.Pieza = new TPiezaDental(this);
        e.Pieza->setObjectName(QStringLiteral("Pieza%1").arg(e.Numero));
        e.Pieza->setGeometry(10, 10, 28, 28);
        e.Pieza->hide();
        e.Pieza->OnClickLado = [this](TPiezaDental* pieza, int lado) { ClickLado(pieza, lado); };
        e.Etiqueta = new QLabel(QString::number(e.Numero), this);
        e.Etiqueta->setObjectName(QStringLiteral("Etiqueta%1").arg(e.Numero));
        e.Etiqueta->setAlignment(Qt::AlignCenter);
        e.Etiqueta->resize(e.Pieza->width(), AltoEtiqueta);
        e.Etiqueta->hide();
    }

    derecha_ = EtiquetaLateral(QStringLiteral("DERECHA"), this);
    izquierda_ = EtiquetaLateral(QStringLiteral("IZQUIERDA"), this);
    derecha_->setObjectName(QStringLiteral("Derecha"));
    izquierda_->setObjectName(QStringLiteral("Izquierda"));
}

void TDentadura::SetColorBuena(const QColor& c) {
    colores_[0] = c;
    for (auto& e : piezas_)
        e.Pieza->SetColorBuena(c);
}

void TDentadura::SetColorArreglada(const QColor& c) {
    colores_[1] = c;
    for (auto& e : piezas_)
        e.Pieza->SetColorArreglada(c);
}

void TDentadura::SetColorTrabajo(const QColor& c) {
    colores_[2] = c;
    for (auto& e : piezas_)
        e.Pieza->SetColorTrabajo(c);
}

void TDentadura::SetColorBorde(const QColor& c) {
    colores_[3] = c;
    for (auto& e : piezas_)
        e.Pieza->SetColorBorde(c);
}

void TDentadura::SetColorSellador(const QColor& c) {
    colores_[4] = c;
    for (auto& e : piezas_)
        e.Pieza->SetColorSellador(c);
}

QColor TDentadura::Color() const {
    return palette().color(QPalette::Window);
}

void TDentadura::SetColor(const QColor& c) {
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
}

void TDentadura::ClickLado(TPiezaDental* pieza, int lado) {
    if (OnClickPieza) OnClickPieza(this, pieza, lado);
}

void TDentadura::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    Acomodar();
}

void TDentadura::Acomodar() {
    const int W = width();
    const int H = height();
    const int slot = DividirAlPar(W - 8, 16); // each half has 8 positions
    const int half = DividirAlPar(W, 2);
    const int q = DividirAlPar(H, 4);
    const int m = DividirAlPar(H, 2);
    // A chart too small for its own margins gets empty parts, not negative ones.
    const auto largo = [](int n) { return std::max(0, n); };

    marco_->setGeometry(0, 0, W, H);
    lineaHorizontalSuperior_->setGeometry(4, q, largo(W - 8), 1);
    lineaVerticalSuperior_->setGeometry(half, 4, 1, largo(m - 8));
    lineaHorizontalInferior_->setGeometry(3 * slot + 4, m + q, largo(W - 8 - 6 * slot), 1);
    lineaVerticalInferior_->setGeometry(half, m + 4, 1, largo(m - 8));

    derecha_->setGeometry(4, m + q, largo(3 * slot), 24);
    izquierda_->setGeometry(W - 4 - 3 * slot, m + q, largo(3 * slot), 24);
    derecha_->show();
    izquierda_->show();

    // Tooth top of each row; a label sits above the upper rows of each jaw
    // and below the lower ones.
    const std::array<int, 4> alturas = {24, q + 4, m + 24, m + q + 4};
    for (int t = 0; t < static_cast<int>(Tramos.size()); ++t) {
        const TTramo& tramo = Tramos[t];
        const int y = alturas[t / 2];
        const bool etiquetaArriba = (t / 2) % 2 == 0;
        const int inicioMitad = tramo.derecha ? half + 4 : 4;
        for (int i = 0; i < tramo.cantidad; ++i) {
            const TEntradaPieza& e = piezas_[tramo.primera + i];
            // Centres the tooth in its position; negative when the positions
            // are narrower than the teeth, which then overlap.
            const int c = DividirAlPar(slot - e.Pieza->width(), 2);
            const int x = inicioMitad + (tramo.desde + i) * slot + c;
            e.Pieza->move(x, y);
            const int yEtiqueta = etiquetaArriba ? y - AltoEtiqueta : y + 28;
            e.Etiqueta->move(x, yEtiqueta);
            e.Pieza->show();
            e.Etiqueta->show();
        }
    }
}
