#pragma once
// The preview control: shows one page of a page store at a zoom in percent
// (100 is the sheet's real size on this screen), inside scroll bars.
#include <QPointer>
#include <QScrollArea>

class TAlmacenDePaginas;

class TControlVistaPrevia : public QScrollArea {
    Q_OBJECT
public:
    explicit TControlVistaPrevia(QWidget* padre = nullptr);

    // Shows a store, or none; the store shown before is let go (its layout
    // stops and its report raises AfterPreview).
    void Mostrar(TAlmacenDePaginas* almacen);
    TAlmacenDePaginas* Almacen() const { return almacen_; }

    int PageNumber() const { return pagina_; }
    void SetPageNumber(int n); // 1 to the page count; others are ignored
    int Zoom() const { return zoom_; }
    void SetZoom(int z); // 2 to 2000; others are ignored
    void ZoomToFit();    // the whole page, with a margin around it
    void ZoomToWidth();  // the page's width, with a margin at the sides
    int PageCount() const;

    // Device pixels per millimetre at the present zoom.
    qreal Escala() const;

Q_SIGNALS:
    // More pages are ready.
    void ProgressUpdate();

private:
    void Redimensionar();

    QPointer<TAlmacenDePaginas> almacen_;
    QWidget* hoja_;
    int pagina_ = 1;
    int zoom_ = 100;
};
