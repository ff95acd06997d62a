#pragma once
// The full chart: 32 permanent and 20 deciduous teeth, each with its FDI
// number beside it, split into quadrants by four lines and labelled with the
// patient's right and left. It passes its colours down to every tooth and
// relays a press on any face as one event; it stores no tooth states.
//
// The parts are child widgets laid out by hand on every resize (no Qt
// layout), so that their pixels are those of the chart's own rule.
#include "PiezaDental.h"

#include <QColor>
#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class TDentadura;
class TFiguraRectangulo;

// Raised when a tooth reports a press: the chart, the tooth and its face
// (0 to 5, as the tooth reports it).
using TClickPieza = std::function<void(TDentadura* Sender, TPiezaDental* Pieza, int Lado)>;

// One tooth of the chart with its number and the label that shows it.
struct TEntradaPieza {
    TPiezaDental* Pieza = nullptr;
    int Numero = 0;
    QLabel* Etiqueta = nullptr;
};

class TDentadura : public QWidget {
    Q_OBJECT

public:
    static constexpr int CantidadPiezas = 52;
    // FDI numbers in table order: upper and lower permanent, then upper and
    // lower deciduous, each row from the patient's right to left.
    static constexpr std::array<int, CantidadPiezas> NumerosFDI = {
        18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28, 48, 47,
        46, 45, 44, 43, 42, 41, 31, 32, 33, 34, 35, 36, 37, 38, 55, 54, 53, 52,
        51, 61, 62, 63, 64, 65, 85, 84, 83, 82, 81, 71, 72, 73, 74, 75};

    explicit TDentadura(QWidget* padre = nullptr);

    // Single-cast, like an event property; without one a press does nothing.
    TClickPieza OnClickPieza;

    QColor ColorBuena() const { return colores_[0]; }
    QColor ColorArreglada() const { return colores_[1]; }
    QColor ColorTrabajo() const { return colores_[2]; }
    QColor ColorBorde() const { return colores_[3]; }
    QColor ColorSellador() const { return colores_[4]; }
    void SetColorBuena(const QColor& c);
    void SetColorArreglada(const QColor& c);
    void SetColorTrabajo(const QColor& c);
    void SetColorBorde(const QColor& c);
    void SetColorSellador(const QColor& c);

    // Background of the chart.
    QColor Color() const;
    void SetColor(const QColor& c);

    const std::array<TEntradaPieza, CantidadPiezas>& Piezas() const { return piezas_; }

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void Acomodar();
    void ClickLado(TPiezaDental* pieza, int lado);

    std::array<QColor, 5> colores_;
    TFiguraRectangulo* marco_;
    TFiguraRectangulo* lineaHorizontalSuperior_;
    TFiguraRectangulo* lineaVerticalSuperior_;
    TFiguraRectangulo* lineaHorizontalInferior_;
    TFiguraRectangulo* lineaVerticalInferior_;
    std::array<TEntradaPieza, CantidadPiezas> piezas_;
    QLabel* derecha_;
    QLabel* izquierda_;
};
