#pragma once
// The page store: the laid-out pages of one run of a report, each a list of
// strokes placed in millimetres on an A4 sheet, and the drawing of a page on
// any device (the preview, a PDF file, a printer) at any scale.
//
// A preview's store also carries the layout still running for it: the store
// grows page by page and says so (Progreso); letting it go (Soltar) stops
// that layout.
#include <QColor>
#include <QFont>
#include <QObject>
#include <QPicture>
#include <QRectF>
#include <QString>
#include <QTimer>
#include <QVector>
#include <memory>

class QPainter;
class QPagedPaintDevice;
class TDiagramador;

struct TTrazo {
    enum TTipo { Letras, Relleno, Linea, Dibujo };
    TTipo Tipo = Letras;
    QRectF Area; // on the sheet, mm; a line runs from Area.topLeft() to Area.bottomRight()
    QString Texto;
    QFont Fuente;
    int Banderas = 0; // Qt alignment and word-wrap flags
    QColor Color;
    qreal Grosor = 0; // lines, mm
    QPicture Figura;  // a drawing, fitted into Area (see TDibujo)
};

struct TPagina {
    QVector<TTrazo> Trazos;
};

// A4 portrait, in millimetres.
constexpr qreal AnchoDeHoja = 210.0, AltoDeHoja = 297.0;

class TAlmacenDePaginas : public QObject {
    Q_OBJECT
public:
    explicit TAlmacenDePaginas(QObject* padre = nullptr);
    ~TAlmacenDePaginas() override;

    int CantidadDePaginas() const { return int(paginas_.size()); }
    const TPagina& Pagina(int indice) const { return paginas_[indice]; } // from 0
    void AgregarPagina(TPagina pagina);
    // Every page is laid out.
    bool Completo() const { return completo_; }

    // Lays the pages out in short slices between the window's events;
    // Progreso after each slice that added pages, Terminado at the end.
    void Diagramar(std::unique_ptr<TDiagramador> diagramador);
    // Runs what is left of the layout at once (a PDF of what is shown).
    void Completar();
    // Stops a layout still running; the pages made stay.
    void Detener();
    // Frees the pages (the preview was closed).
    void Vaciar();
    // The preview lets this store go: stops the layout and raises Soltado,
    // on which the report raises AfterPreview.
    void Soltar();

    // Draws page `indice` with the sheet's top left corner at `origen` (device
    // pixels) and `escala` device pixels per millimetre; only what meets
    // `visible` when it is given. A page not laid out yet draws nothing.
    void DibujarPagina(QPainter& p, int indice, QPointF origen, qreal escala,
                       const QRectF& visible = QRectF()) const;
    // Writes pages desde..hasta (from 1) to a paged device whose page is A4
    // with no margins, one new page between each; copias times. False when
    // the device could not be opened or written.
    bool Imprimir(QPagedPaintDevice& dispositivo, int desde, int hasta, int copias = 1) const;
    // Writes every page to a PDF file; false when it cannot be written.
    bool GuardarComoPdf(const QString& archivo, const QString& titulo);

Q_SIGNALS:
    void Progreso();
    void Terminado();
    void Soltado();

private:
    void Rebanada();

    QVector<TPagina> paginas_;
    bool completo_ = false;
    std::unique_ptr<TDiagramador> diagramador_;
    QTimer reloj_;
};
