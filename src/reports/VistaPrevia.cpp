/*
 * A non-modal preview window: a toolbar with print, save-as-PDF, paging and zoom buttons sits
 * above a TControlVistaPrevia that shows a page store, with page and zoom panels in a status bar.
 * Mostrar binds a report and its store and shows the window above whichever modal dialog is
 * active, else beside the main window. Each button's action runs through Accion, which lets
 * pending non-input events run, acts on the preview control, then refreshes the buttons and panels
 * through ActualizarEstado. Printing and PDF saving first complete the store's layout so they
 * cover the whole report. Closing by the button, the window's close box or Escape goes through
 * CerrarClick.
 */
#include "VistaPrevia.h"

#include "ControlVistaPrevia.h"
#include "Mensajes.h"
#include "Paginas.h"
#include "Reporte.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

// Registers the compiled icon resource so the ":/reportes/iconos" paths resolve. It is kept in a
// free function at global scope, where the macro has to be used.
static void IniciarIconos() {
    Q_INIT_RESOURCE(iconos_reportes);
}

// The layout is built before the size is fixed, and the window is centred using that final size on
// the primary screen's available area.
TVistaPrevia::TVistaPrevia(QWidget* padre) : QDialog(padre) {
    IniciarIconos();
    setObjectName(QStringLiteral("VistaPrevia"));
    setModal(false);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    Construir();
    setFixedSize(787, 562);
    if (const QScreen* pantalla = QApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
}

void TVistaPrevia::Construir() {
    auto* capas = new QVBoxLayout(this);
    capas->setContentsMargins(0, 0, 0, 0);
    capas->setSpacing(0);

    Barra = new QToolBar(this);
    Barra->setObjectName(QStringLiteral("Barra"));
    Barra->setIconSize(QSize(24, 24));
    // Each button also answers a key, named in its hint; the buttons take
    // no focus, so the keys work wherever the focus is in the window.
    auto boton = [&](QToolButton*& b, const char* nombre, const QString& hint,
                     const QString& nombreAccesible, const QList<QKeySequence>& teclas,
                     const char* icono, void (TVistaPrevia::*accion)()) {
        b = new QToolButton(Barra);
        b->setObjectName(QLatin1String(nombre));
        QString tip = hint;
        // The key is appended in the platform's notation. Example: hint "Primera página" with Home
        // gives "Primera página (Home)"; the print button's empty hint gives only "(Ctrl+P)".
        if (!teclas.isEmpty())
            tip += (tip.isEmpty() ? QString() : QStringLiteral(" ")) + QLatin1Char('(') +
                   teclas.first().toString(QKeySequence::NativeText) + QLatin1Char(')');
        b->setToolTip(tip);
        b->setAccessibleName(nombreAccesible);
        b->setIcon(QIcon(QStringLiteral(":/reportes/iconos/%1.png").arg(QLatin1String(icono))));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, accion);
        for (const QKeySequence& t : teclas) {
            // Window-wide shortcuts reach the button whatever has focus. A disabled button ignores
            // its key, so Home on page 1 does nothing, and a key goes through click() just as a
            // mouse press does.
            auto* atajo = new QShortcut(t, this);
            atajo->setContext(Qt::WindowShortcut);
            connect(atajo, &QShortcut::activated, b, [b] {
                if (b->isEnabled()) b->click();
            });
        }
        Barra->addWidget(b);
    };
    using Teclas = QList<QKeySequence>;
    // This button has no hint, so its tooltip is the key alone.
    boton(btnImprimir, "btnImprimir", QString(), QStringLiteral("Imprimir"),
          Teclas{QKeySequence(Qt::CTRL | Qt::Key_P)}, "document-print",
          &TVistaPrevia::btnImprimirClick);
    boton(btnGuardarPDF, "btnGuardarPDF", QStringLiteral("Guardar como PDF"),
          QStringLiteral("Guardar como PDF"), Teclas{QKeySequence(Qt::CTRL | Qt::Key_S)},
          "document-save-as", &TVistaPrevia::btnGuardarPDFClick);
    Barra->addSeparator();
    boton(btnFirstPage, "btnFirstPage", QStringLiteral("Primera página"),
          QStringLiteral("Primera página"), Teclas{QKeySequence(Qt::Key_Home)}, "go-first",
          &TVistaPrevia::btnFirstPageClick);
    boton(btnPrevPage, "btnPrevPage", QStringLiteral("Página anterior"),
          QStringLiteral("Página anterior"), Teclas{QKeySequence(Qt::Key_PageUp)}, "go-previous",
          &TVistaPrevia::btnPrevPageClick);
    boton(btnNextPage, "btnNextPage", QStringLiteral("Página próxima "),
          QStringLiteral("Página próxima"), Teclas{QKeySequence(Qt::Key_PageDown)}, "go-next",
          &TVistaPrevia::btnNextPageClick);
    boton(btnLastPage, "btnLastPage", QStringLiteral("Ultima página"),
          QStringLiteral("Última página"), Teclas{QKeySequence(Qt::Key_End)}, "go-last",
          &TVistaPrevia::btnLastPageClick);
    Barra->addSeparator();
    boton(btnZoomToFit, "btnZoomToFit", QStringLiteral("Zoom a página completa"),
          QStringLiteral("Zoom a página completa"),
          Teclas{QKeySequence(Qt::CTRL | Qt::Key_1)}, "zoom-fit-best",
          &TVistaPrevia::btnZoomToFitClick);
    boton(btnZoomToWidth, "btnZoomToWidth", QStringLiteral("Zoom al ancho de página"),
          QStringLiteral("Zoom al ancho de página"),
          Teclas{QKeySequence(Qt::CTRL | Qt::Key_2), QKeySequence(Qt::CTRL | Qt::Key_Plus)},
          "zoom-in", &TVistaPrevia::btnZoomToWidthClick);
    boton(btnZoom100, "btnZoom100", QStringLiteral("Zoom al 100%"), QStringLiteral("Zoom al 100%"),
          Teclas{QKeySequence(Qt::CTRL | Qt::Key_0)}, "zoom-original",
          &TVistaPrevia::btnZoom100Click);
    Barra->addSeparator();
    // Cerrar gets no key here; Escape reaches it through reject().
    boton(Cerrar, "Cerrar", QStringLiteral("Cerrar Vista previa"),
          QStringLiteral("Cerrar Vista previa"), Teclas{}, "window-close",
          &TVistaPrevia::CerrarClick);
    // Escape closes the window as a dialog's does (QDialog's own reject).
    Cerrar->setToolTip(QStringLiteral("Cerrar Vista previa (Esc)"));
    // In an exclusive group, checking one zoom button unchecks the other two, so the group always
    // shows the single zoom mode in force.
    GrupoZoom = new QButtonGroup(this);
    GrupoZoom->setExclusive(true);
    for (QToolButton* b : {btnZoomToFit, btnZoomToWidth, btnZoom100}) {
        b->setCheckable(true);
        GrupoZoom->addButton(b);
    }
    btnZoomToFit->setChecked(true);
    capas->addWidget(Barra);

    QRPreview1 = new TControlVistaPrevia(this);
    connect(QRPreview1, &TControlVistaPrevia::ProgressUpdate, this,
            &TVistaPrevia::QRPreview1ProgressUpdate);
    capas->addWidget(QRPreview1, 1);

    BarraDeEstado = new QStatusBar(this);
    BarraDeEstado->setObjectName(QStringLiteral("BarraDeEstado"));
    BarraDeEstado->setSizeGripEnabled(false);
    PanelPagina = new QLabel(QStringLiteral("Página:"), BarraDeEstado);
    PanelPagina->setObjectName(QStringLiteral("PanelPagina"));
    PanelZoom = new QLabel(QStringLiteral("Zoom:"), BarraDeEstado);
    PanelZoom->setObjectName(QStringLiteral("PanelZoom"));
    for (QLabel* l : {PanelPagina, PanelZoom}) {
        l->setFixedWidth(150);
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        BarraDeEstado->addWidget(l);
    }
    capas->addWidget(BarraDeEstado);

    // The save dialog is created once and reused by every save.
    GuardarPDF = new QFileDialog(this, QStringLiteral("Guardar como PDF"));
    GuardarPDF->setObjectName(QStringLiteral("GuardarPDF"));
    GuardarPDF->setAcceptMode(QFileDialog::AcceptSave);
    GuardarPDF->setFileMode(QFileDialog::AnyFile);
    GuardarPDF->setNameFilter(QStringLiteral("Documentos PDF (*.pdf)"));
    GuardarPDF->setDefaultSuffix(QStringLiteral("pdf"));
    GuardarPDF->setOption(QFileDialog::DontUseNativeDialog);
}

// The store is handed to the preview control before the window shows, so the first paint already
// has it.
void TVistaPrevia::Mostrar(TReporte* reporte, const QString& caption, TAlmacenDePaginas* almacen) {
    Reporte = reporte;
    setWindowTitle(caption);
    QRPreview1->Mostrar(almacen);
    // A report asked for from a modal dialog (the closing, the report
    // choice) shows over that dialog and must take the user's clicks, as it
    // does beside the main window. Qt blocks every window outside the modal
    // dialog's family, so the window becomes the dialog's transient child
    // for this showing, and the main window's again otherwise. A window's
    // blocked state is settled when it is shown, hence the hide first when
    // it is already open.
    QWidget* modal = QApplication::activeModalWidget();
    // This window being the active modal widget is not a dialog to sit above.
    if (modal == this) modal = nullptr;
    QWidget* principal = parentWidget() ? parentWidget()->window() : nullptr;
    QWidget* sobre = modal ? modal : principal;
    // create() makes sure there is a native window whose transient parent can be set before the
    // first show.
    if (!windowHandle()) create();
    if (windowHandle()->transientParent() != (sobre ? sobre->windowHandle() : nullptr)) {
        if (isVisible()) hide();
        windowHandle()->setTransientParent(sobre ? sobre->windowHandle() : nullptr);
    }
    // Already open beside the main window or not, every showing starts on
    // page 1.
    show();
    raise();
    activateWindow();
    // FormShow runs after show so that the reset to page 1 and the status text apply to the
    // visible window.
    FormShow();
}

// Events other than user input are run here, so the page paints and the panels update before
// control returns, without letting a click in between.
void TVistaPrevia::FormShow() {
    QRPreview1->SetPageNumber(1);
    QRPreview1->viewport()->update();
    ActualizarEstado();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Example: page 1 of 1 disables all four paging buttons; page 2 of 5 enables all four; page 5 of 5
// enables only first and previous.
void TVistaPrevia::ActualizarEstado() {
    const int pagina = QRPreview1->PageNumber(), total = QRPreview1->PageCount();
    btnFirstPage->setEnabled(pagina > 1);
    btnPrevPage->setEnabled(pagina > 1);
    btnNextPage->setEnabled(pagina < total);
    btnLastPage->setEnabled(pagina < total);
    PanelPagina->setText(QStringLiteral("Página: %1 de %2").arg(pagina).arg(total));
    PanelZoom->setText(QStringLiteral("Zoom: %1%").arg(QRPreview1->Zoom()));
}

// Pending non-input events, such as a paint or a layout slice's progress, are handled before the
// action, so it sees the current page count.
void TVistaPrevia::Accion(const std::function<void()>& hacer) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    hacer();
    ActualizarEstado();
}

void TVistaPrevia::btnFirstPageClick() {
    Accion([this] { QRPreview1->SetPageNumber(1); });
}
void TVistaPrevia::btnPrevPageClick() {
    Accion([this] {
        if (QRPreview1->PageNumber() > 1) QRPreview1->SetPageNumber(QRPreview1->PageNumber() - 1);
    });
}
void TVistaPrevia::btnNextPageClick() {
    Accion([this] {
        if (QRPreview1->PageNumber() < QRPreview1->PageCount())
            QRPreview1->SetPageNumber(QRPreview1->PageNumber() + 1);
    });
}
void TVistaPrevia::btnLastPageClick() {
    Accion([this] { QRPreview1->SetPageNumber(QRPreview1->PageCount()); });
}
void TVistaPrevia::btnZoomToFitClick() {
    Accion([this] {
        // Checked here as well, so the group stays right whichever way the slot is reached.
        btnZoomToFit->setChecked(true);
        QRPreview1->ZoomToFit();
    });
}
void TVistaPrevia::btnZoomToWidthClick() {
    Accion([this] {
        btnZoomToWidth->setChecked(true);
        QRPreview1->ZoomToWidth();
    });
}
void TVistaPrevia::btnZoom100Click() {
    Accion([this] {
        btnZoom100->setChecked(true);
        QRPreview1->SetZoom(100);
    });
}

// Each progress report returns the view to fit-to-page and checks its button, so a zoom chosen
// while the layout is still running gives way at the next update.
void TVistaPrevia::QRPreview1ProgressUpdate() {
    btnZoomToFit->setChecked(true);
    QRPreview1->ZoomToFit();
    ActualizarEstado();
}

void TVistaPrevia::btnImprimirClick() {
    if (!Reporte) return;
    // The pages still being laid out are laid out first: the dialog offers,
    // and "all pages" prints, the whole report, not what was ready so far.
    if (TAlmacenDePaginas* almacen = QRPreview1->Almacen()) {
        almacen->Completar();
        ActualizarEstado();
    }
    // Read after Completar, so the count is the whole report's.
    const int total = QRPreview1->PageCount();
    QPrinter& impresora = Reporte->Impresora();
    QPrintDialog SetearImprimir(&impresora, this);
    SetearImprimir.setObjectName(QStringLiteral("SetearImprimir"));
    SetearImprimir.setOptions(
        QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection |
        QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    SetearImprimir.setPrintRange(QAbstractPrintDialog::AllPages);
    // qMax keeps a valid range of 1..1 even when the report has no pages.
    SetearImprimir.setMinMax(1, qMax(1, total));
    SetearImprimir.setFromTo(1, qMax(1, total));
    // Reporte is checked again after the dialog's own event loop has run.
    if (SetearImprimir.exec() != QDialog::Accepted || !Reporte) return;
    // The copy count stays in the report's printer, which the dialog set.
    switch (SetearImprimir.printRange()) {
    case QAbstractPrintDialog::Selection:
    case QAbstractPrintDialog::CurrentPage:
        Reporte->PrimeraPagina = Reporte->UltimaPagina = QRPreview1->PageNumber();
        break;
    case QAbstractPrintDialog::PageRange:
        Reporte->PrimeraPagina = SetearImprimir.fromPage();
        Reporte->UltimaPagina = SetearImprimir.toPage();
        break;
    default:
        Reporte->PrimeraPagina = 1;
        Reporte->UltimaPagina = total;
    }
    // Print lays the report out again from its dataset rather than printing this store's pages.
    if (!Reporte->Print())
        Mensajes::Informar(QStringLiteral("No se pudo imprimir el reporte."), this);
}

// The layout is completed before the dialog so the file gets every page and the page count shown
// is final; GuardarComoPdf's own Completar then finds nothing left to run.
void TVistaPrevia::btnGuardarPDFClick() {
    TAlmacenDePaginas* almacen = QRPreview1->Almacen();
    if (!almacen) return;
    almacen->Completar();
    ActualizarEstado();
    // The suggested name comes from the window title, cleaned by NombreDeArchivo.
    GuardarPDF->selectFile(NombreDeArchivo(windowTitle()) + QStringLiteral(".pdf"));
    if (GuardarPDF->exec() != QDialog::Accepted || GuardarPDF->selectedFiles().isEmpty()) return;
    const QString archivo = GuardarPDF->selectedFiles().constFirst();
    const QString titulo = Reporte ? Reporte->Titulo : windowTitle();
    if (!almacen->GuardarComoPdf(archivo, titulo))
        Mensajes::Informar(QStringLiteral("No se pudo guardar el archivo %1").arg(archivo), this);
    ActualizarEstado();
}

// Example: "Stock: a/b?" gives "Stock a-b"; a title made only of dots and blanks gives "Reporte".
QString TVistaPrevia::NombreDeArchivo(const QString& titulo) {
    // What any system the office may copy the file to refuses in a name:
    // the separators of folders and drives, the wildcards, quotes, pipes and
    // control characters. A date's slashes become dashes, the rest go.
    QString r;
    for (const QChar c : titulo) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            r += QLatin1Char('-');
        else if (c.unicode() < 32 || QStringLiteral(":*?\"<>|").contains(c))
            continue;
        else
            r += c;
    }
    // simplified collapses runs of blanks left by removed characters and trims both ends before
    // the trailing dots and blanks are chopped.
    r = r.simplified();
    // Nor may a name end in a dot or a blank.
    while (r.endsWith(QLatin1Char('.')) || r.endsWith(QLatin1Char(' ')))
        r.chop(1);
    return r.isEmpty() ? QStringLiteral("Reporte") : r;
}

// The report stops its layout and frees the pages, then the control lets go of the store. The
// window is only hidden, so the same object can be shown again by Mostrar.
void TVistaPrevia::CerrarClick() {
    if (Reporte) Reporte->PreviewCerrado();
    QRPreview1->Mostrar(nullptr);
    hide();
}

void TVistaPrevia::closeEvent(QCloseEvent* e) {
    // The window's own close box does what the close button does.
    if (QRPreview1->Almacen()) CerrarClick();
    e->accept();
}

// Escape and any other reject go through CerrarClick, so they stop the layout and free the pages
// as the close button does.
void TVistaPrevia::reject() {
    CerrarClick();
}
