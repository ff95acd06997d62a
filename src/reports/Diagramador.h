#pragma once
// The layout of one run of a report: bands placed down the pages, a page
// broken before a band that does not fit above the footer (a band never
// splits), the footer at the bottom of every page, the last one included.
// It advances in steps so that a preview can lay out between events.
#include "Reporte.h"

#include <QDeadlineTimer>

class TDiagramador {
public:
    TDiagramador(TReporte& reporte, TFilasDeReporte filas);

    // Lays out until the deadline passes or, with hastaUnaPagina, until a
    // page is complete; true when the report is finished.
    bool Avanzar(TAlmacenDePaginas& destino, QDeadlineTimer limite, bool hastaUnaPagina = false);
    bool Terminado() const { return fase_ == TFase::Fin; }

private:
    enum class TFase { Empezar, Detalle, Resumen, Fin };
    void AbrirPagina();
    void CerrarPagina(TAlmacenDePaginas& destino);
    // Makes room for a band of that height, breaking the page when needed;
    // true when a page was closed.
    bool Ubicar(qreal alto, TAlmacenDePaginas& destino);
    qreal AltoDe(const TBanda& b) const;
    void Imprimir(const TBanda& b, qreal y, qreal alto);
    void Fijar(int fila);

    TReporte& reporte_;
    TFilasDeReporte filas_;
    TFase fase_ = TFase::Empezar;
    int siguiente_ = 0;
    int paginas_ = 0;
    TPagina pagina_;
    bool conBandas_ = false; // the open page holds a detail or summary band
    qreal y_ = 0, tope_ = 0;
};

// Millimetres of the report's margins.
constexpr qreal MargenDeReporte = 10.0;
constexpr qreal AnchoUtil = AnchoDeHoja - 2 * MargenDeReporte;
