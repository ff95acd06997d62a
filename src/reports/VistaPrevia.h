#pragma once
// The one preview window of the program, made at start-up and reused by
// every report: not modal, a fixed 787 by 562, the toolbar to print, save as
// PDF, page and zoom, the preview control and a status bar with the page
// and the zoom.
#include <QDialog>
#include <QPointer>
#include <functional>

class QButtonGroup;
class QFileDialog;
class QLabel;
class QStatusBar;
class QToolBar;
class QToolButton;
class TAlmacenDePaginas;
class TControlVistaPrevia;
class TReporte;

class TVistaPrevia : public QDialog {
    Q_OBJECT
public:
    explicit TVistaPrevia(QWidget* padre = nullptr);

    // The report whose pages are shown; printing prints it. Not owned.
    QPointer<TReporte> Reporte;

    // What a report's OnPreview does once its labels are set: takes the
    // report, the caption and the store, and shows the window.
    void Mostrar(TReporte* reporte, const QString& caption, TAlmacenDePaginas* almacen);

    // The name "Guardar como PDF" proposes for a caption: one that every
    // system takes as a file name ("14/12/2026" becomes 14-12-2026).
    static QString NombreDeArchivo(const QString& titulo);

    // Handlers.
    void FormShow();
    void btnImprimirClick();
    void btnGuardarPDFClick();
    void btnFirstPageClick();
    void btnPrevPageClick();
    void btnNextPageClick();
    void btnLastPageClick();
    void btnZoomToFitClick();
    void btnZoomToWidthClick();
    void btnZoom100Click();
    void CerrarClick();
    void QRPreview1ProgressUpdate();
    void ActualizarEstado();

    // Controls, named as the objects are.
    QToolBar* Barra = nullptr;
    QToolButton *btnImprimir = nullptr, *btnGuardarPDF = nullptr, *btnFirstPage = nullptr,
                *btnPrevPage = nullptr, *btnNextPage = nullptr, *btnLastPage = nullptr,
                *btnZoomToFit = nullptr, *btnZoomToWidth = nullptr, *btnZoom100 = nullptr,
                *Cerrar = nullptr;
    QButtonGroup* GrupoZoom = nullptr;
    TControlVistaPrevia* QRPreview1 = nullptr;
    QStatusBar* BarraDeEstado = nullptr;
    QLabel *PanelPagina = nullptr, *PanelZoom = nullptr;
    QFileDialog* GuardarPDF = nullptr; // where the PDF copy goes

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void Construir();
    // The pending window messages run first, ActualizarEstado last.
    void Accion(const std::function<void()>& hacer);
};
