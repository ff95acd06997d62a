// The report engine (bands, page breaks, layout between events) and the
// preview window (toolbar, page and zoom state, printing, PDF), on a plain
// report over a synthetic dataset.
#include "ControlVistaPrevia.h"
#include "LecturaDeReportes.h"
#include "MensajesVistos.h"
#include "OficinaDePrueba.h"
#include "ReporteDePrueba.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

namespace {
// Page 1: 277 mm less header, title and footer (8 mm each) holds 50 lines of
// 5 mm; later pages, without the title, 52.
constexpr int LineasPagina1 = 50, LineasOtras = 52;

// Counts the detail lines of a page by the text prefix that the Nombre field produces.
int Lineas(const TAlmacenDePaginas& a, int pagina) {
    int n = 0;
    for (const QString& t : TextosDePagina(a, pagina))
        if (t.startsWith(QStringLiteral("Paciente número "))) ++n;
    return n;
}
} // namespace

// Tests the report engine and the preview window on TReporteDePrueba over the synthetic dataset.
class TPruebaVistaPrevia : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each test gets a fresh office, module and preview window.
    void init() {
        oficina = std::make_unique<TOficinaDePrueba>();
        modulo = std::make_unique<TModulo>();
        vista = std::make_unique<TVistaPrevia>();
    }
    // Frees the objects in reverse order of creation: the window first, the office last.
    void cleanup() {
        vista.reset();
        modulo.reset();
        oficina.reset();
    }

    // The engine.
    void BandasEnLasPaginas_data();
    void BandasEnLasPaginas();
    void EtiquetaQueAjustaAgrandaSuBanda();
    void PaginasLleganEntreEventos();
    void CerrarDetieneElDiagramado();
    void OtroReporteReemplazaAlMostrado();

    // The window.
    void VentanaYBarra();
    void ReporteDeUnaPagina();
    void BotonesDePagina();
    void Teclado();
    void Zoom();
    void ImprimirDesdeElDialogo_data();
    void ImprimirDesdeElDialogo();
    void GuardarComoPdf();
    void ImprimirMientrasSeDiagrama();
    void PdfConFechaEnElTitulo();
    void NombreDeArchivo_data();
    void NombreDeArchivo();

private:
    // Every report shares the test's module and window. lineas below 0 gives a report with no
    // dataset.
    std::unique_ptr<TReporteDePrueba> Reporte(int lineas) {
        return std::make_unique<TReporteDePrueba>(*modulo, *vista, lineas);
    }
    // Starts the preview and waits up to 20 s for the layout to finish. The wait's result is
    // ignored, so slowness surfaces in the caller's own checks. A null store is returned as is.
    TAlmacenDePaginas* Previsualizar(TReporte& r) {
        r.Preview();
        TAlmacenDePaginas* a = r.Almacen();
        if (a) (void)QTest::qWaitFor([a] { return a->Completo(); }, 20000);
        return a;
    }
    // The page label followed by four digits for first, previous, next and last enabled. For
    // example, "0011" is page 1 of several.
    QString Estado() const {
        return vista->PanelPagina->text() + QStringLiteral(" | ") +
               QString::number(vista->btnFirstPage->isEnabled()) +
               QString::number(vista->btnPrevPage->isEnabled()) +
               QString::number(vista->btnNextPage->isEnabled()) +
               QString::number(vista->btnLastPage->isEnabled());
    }

    std::unique_ptr<TOficinaDePrueba> oficina;
    std::unique_ptr<TModulo> modulo;
    std::unique_ptr<TVistaPrevia> vista;
};

// With header, title and summary at 8 mm each and 5 mm lines, 49 lines take 8 + 8 + 245 + 8 = 269
// mm; with the footer this is exactly 277. With 50 lines the summary would end at 282, so it goes
// to page 2.
void TPruebaVistaPrevia::BandasEnLasPaginas_data() {
    QTest::addColumn<int>("lineas");
    QTest::addColumn<QList<int>>("porPagina"); // detail lines on each page
    QTest::addColumn<int>("paginaDelResumen");
    // Without a dataset the detail band prints once, but it produces no texts with the "Paciente
    // número " prefix.
    QTest::newRow("sin dataset: el detalle una vez") << -1 << QList<int>{0} << 1;
    QTest::newRow("dataset vacío") << 0 << QList<int>{0} << 1;
    QTest::newRow("una línea") << 1 << QList<int>{1} << 1;
    QTest::newRow("el resumen cabe justo")
        << LineasPagina1 - 1 << QList<int>{LineasPagina1 - 1} << 1;
    QTest::newRow("el resumen pasa a la 2") << LineasPagina1 << QList<int>{LineasPagina1, 0} << 2;
    QTest::newRow("una más pasa a la 2") << LineasPagina1 + 1 << QList<int>{LineasPagina1, 1} << 2;
    QTest::newRow("el resumen solo en la 3")
        << LineasPagina1 + LineasOtras << QList<int>{LineasPagina1, LineasOtras, 0} << 3;
}

void TPruebaVistaPrevia::BandasEnLasPaginas() {
    QFETCH(int, lineas);
    QFETCH(QList<int>, porPagina);
    QFETCH(int, paginaDelResumen);
    auto r = Reporte(lineas);
    // Diagramar lays out the whole report at once and returns the finished store.
    const auto a = r->Diagramar();
    QCOMPARE(a->CantidadDePaginas(), porPagina.size());
    // The next expected record number runs across pages, so order is also checked across page
    // breaks.
    int siguiente = 1;
    for (int p = 1; p <= a->CantidadDePaginas(); ++p) {
        const QStringList t = TextosDePagina(*a, p);
        QCOMPARE(Lineas(*a, p), porPagina[p - 1]);
        QCOMPARE(t.count(QStringLiteral("Encabezado")), 1);
        QCOMPARE(t.count(QStringLiteral("Pie de página")), 1);
        QCOMPARE(t.count(QStringLiteral("Título del reporte")), p == 1 ? 1 : 0);
        QCOMPARE(t.count(QStringLiteral("Fin del reporte")), p == paginaDelResumen ? 1 : 0);
        // The footer at the bottom margin; no band reaches into it; the
        // records in their order.
        QCOMPARE(TrazoDe(*a, p, QStringLiteral("Pie de página")).Area.top(), 297.0 - 10 - 8);
        for (const TTrazo& z : a->Pagina(p - 1).Trazos) {
            if (z.Texto.startsWith(QStringLiteral("Paciente número "))) {
                QCOMPARE(z.Texto, QStringLiteral("Paciente número %1").arg(siguiente++));
                QVERIFY(z.Area.bottom() <= 297.0 - 10 - 8 + 1e-6);
            }
        }
    }
    // Without a dataset the detail printed once, with empty data texts.
    if (lineas < 0) {
        // The two data fields, Numero and Nombre, print empty when there is no record.
        int vacios = 0;
        for (const TTrazo& z : a->Pagina(0).Trazos)
            if (z.Tipo == TTrazo::Letras && z.Texto.isEmpty()) ++vacios;
        QCOMPARE(vacios, 2);
    }
}

void TPruebaVistaPrevia::EtiquetaQueAjustaAgrandaSuBanda() {
    auto r = Reporte(0);
    TEtiqueta* nota = r->Resumen.AgregarEtiqueta(
        QStringLiteral("Nota"), QRectF(0, 0, 40, 5),
        QStringLiteral("Una observación larga que no cabe en una sola línea de cuarenta "
                       "milímetros y debe seguir abajo"),
        FuenteDeReporte(10));
    nota->AjusteDeLinea = true;
    // The caption may change until the band prints.
    r->Resumen.BeforePrint = [nota](TBanda&) { nota->Caption += QStringLiteral(" del todo."); };
    const auto a = r->Diagramar();
    const TTrazo t = TrazoDe(*a, 1, nota->Caption);
    QVERIFY(t.Area.height() > 10); // three lines or more at 10 pt
    QVERIFY(t.Banderas & Qt::TextWordWrap);
    QVERIFY(nota->Caption.endsWith(QLatin1String("del todo.")));
}

void TPruebaVistaPrevia::PaginasLleganEntreEventos() {
    // 2000 lines give 39 pages, enough that the layout is still running when Preview returns.
    auto r = Reporte(2000);
    QList<int> avisos;
    bool dentro = false;
    // Replaces the report's own handler, so previews is not counted. Instead, each Progreso notice
    // records the page count.
    r->OnPreview = [&](TAlmacenDePaginas& a) {
        // OnPreview comes before any page is laid out.
        QCOMPARE(a.CantidadDePaginas(), 0);
        connect(&a, &TAlmacenDePaginas::Progreso, this,
                [&avisos, &a] { avisos << a.CantidadDePaginas(); });
        dentro = true;
        vista->Mostrar(r.get(), QStringLiteral("Prueba"), &a);
    };
    r->Preview();
    QVERIFY(dentro);
    TAlmacenDePaginas* a = r->Almacen();
    // Preview returns before the layout ends; the rest of the pages come in through the event
    // loop.
    QVERIFY(!a->Completo());
    QVERIFY(QTest::qWaitFor([&] { return !avisos.isEmpty(); }, 5000));
    // The first notice comes with the first page and the window counts it.
    QCOMPARE(avisos.first(), 1);
    QVERIFY(QTest::qWaitFor([&] { return a->Completo(); }, 20000));
    QVERIFY(avisos.size() > 1);
    // (2000 − 50 + 51) / 52 = 38 in integer division, so there are 39 pages. 50 + 37 × 52 = 1974
    // lines fill 38 pages, and the last 26 lines go on page 39.
    QCOMPARE(a->CantidadDePaginas(), 1 + (2000 - LineasPagina1 + LineasOtras - 1) / LineasOtras);
    // The label keeps page 1 shown while the total grows to the final count.
    QCOMPARE(vista->PanelPagina->text(),
             QStringLiteral("Página: 1 de %1").arg(a->CantidadDePaginas()));
}

void TPruebaVistaPrevia::CerrarDetieneElDiagramado() {
    auto r = Reporte(2000);
    r->Preview();
    // A QPointer turns null when the store is deleted, which is how the freeing is observed.
    QPointer<TAlmacenDePaginas> a = r->Almacen();
    QVERIFY(QTest::qWaitFor([&] { return a->CantidadDePaginas() > 0; }, 5000));
    QVERIFY(!a->Completo());
    int avisos = 0;
    // Notices counted from the moment of closing on; none may arrive once the window is closed.
    connect(a, &TAlmacenDePaginas::Progreso, this, [&] { ++avisos; });
    vista->Cerrar->click();
    QVERIFY(!vista->isVisible());
    QCOMPARE(r->despuesDePreview, 1);
    QCOMPARE(vista->QRPreview1->Almacen(), nullptr);
    // Gives the event loop 200 ms to run any further layout steps and deferred deletions.
    QTest::qWait(200);
    QCOMPARE(avisos, 0);
    QVERIFY(a.isNull()); // the store was freed
    // AfterPreview still ran only once, even after the store was freed.
    QCOMPARE(r->despuesDePreview, 1);
}

void TPruebaVistaPrevia::OtroReporteReemplazaAlMostrado() {
    auto primero = Reporte(2000);
    auto segundo = Reporte(3);
    // The first report is still laying out its 2000 lines when the second one is shown.
    primero->Preview();
    QPointer<TAlmacenDePaginas> a = primero->Almacen();
    TAlmacenDePaginas* b = Previsualizar(*segundo);
    // The replaced report got AfterPreview once; the second is still shown, so it has had none.
    QCOMPARE(primero->despuesDePreview, 1);
    QCOMPARE(segundo->despuesDePreview, 0);
    QCOMPARE(vista->Reporte.data(), segundo.get());
    QCOMPARE(vista->QRPreview1->Almacen(), b);
    // The first report's store is freed, within 2 s.
    QVERIFY(QTest::qWaitFor([&] { return a.isNull(); }, 2000));
    // The label now counts the second report's single page, with no count from the first left
    // over.
    QCOMPARE(vista->PanelPagina->text(), QStringLiteral("Página: 1 de 1"));
}

void TPruebaVistaPrevia::VentanaYBarra() {
    // Fixed size of the window before any report is shown.
    QCOMPARE(vista->size(), QSize(787, 562));
    QVERIFY(!vista->isModal());
    QStringList orden;
    for (QAction* accion : vista->Barra->actions()) {
        if (accion->isSeparator()) {
            orden << QStringLiteral("|");
            continue;
        }
        const QWidget* w = vista->Barra->widgetForAction(accion);
        // Each toolbar entry is recorded as objectName=toolTip, with "|" for separators, so both
        // order and hints are compared.
        orden << w->objectName() + QLatin1Char('=') + w->toolTip();
    }
    // Each hint names its key, as the system writes it.
    const auto k = [](QKeyCombination c) {
        return QStringLiteral(" (") + QKeySequence(c).toString(QKeySequence::NativeText) +
               QLatin1Char(')');
    };
    QCOMPARE(orden,
             (QStringList{"btnImprimir=" + k(Qt::CTRL | Qt::Key_P).mid(1),
                          "btnGuardarPDF=Guardar como PDF" + k(Qt::CTRL | Qt::Key_S), "|",
                          "btnFirstPage=Primera página" + k(QKeyCombination(Qt::Key_Home)),
                          "btnPrevPage=Página anterior" + k(QKeyCombination(Qt::Key_PageUp)),
                          "btnNextPage=Página próxima " + k(QKeyCombination(Qt::Key_PageDown)),
                          "btnLastPage=Ultima página" + k(QKeyCombination(Qt::Key_End)), "|",
                          "btnZoomToFit=Zoom a página completa" + k(Qt::CTRL | Qt::Key_1),
                          "btnZoomToWidth=Zoom al ancho de página" + k(Qt::CTRL | Qt::Key_2),
                          "btnZoom100=Zoom al 100%" + k(Qt::CTRL | Qt::Key_0), "|",
                          "Cerrar=Cerrar Vista previa (Esc)"}));
    // A name for screen readers on every button, the print one included.
    for (QAction* accion : vista->Barra->actions())
        if (QWidget* b = vista->Barra->widgetForAction(accion); b && !accion->isSeparator())
            QVERIFY2(!b->accessibleName().isEmpty(), qPrintable(b->objectName()));
    // The print button's hint holds no word, so its accessible name is checked separately.
    QCOMPARE(vista->btnImprimir->accessibleName(), QStringLiteral("Imprimir"));
    QVERIFY(vista->btnZoomToFit->isChecked());
    // Before any report, the labels hold only their captions.
    QCOMPARE(vista->PanelPagina->text(), QStringLiteral("Página:"));
    QCOMPARE(vista->PanelZoom->text(), QStringLiteral("Zoom:"));
    QCOMPARE(vista->PanelPagina->width(), 150);
}

void TPruebaVistaPrevia::ReporteDeUnaPagina() {
    auto r = Reporte(3);
    Previsualizar(*r);
    QVERIFY(vista->isVisible());
    QCOMPARE(Estado(), QStringLiteral("Página: 1 de 1 | 0000"));
    QCOMPARE(vista->PanelZoom->text(), QStringLiteral("Zoom: %1%").arg(vista->QRPreview1->Zoom()));
    // The pages of a one-page report go nowhere.
    for (QToolButton* b : {vista->btnPrevPage, vista->btnNextPage}) {
        // Emits clicked directly, because the disabled buttons would ignore a real click. The
        // handlers must still stay on page 1.
        QMetaObject::invokeMethod(b, "clicked");
        QCOMPARE(Estado(), QStringLiteral("Página: 1 de 1 | 0000"));
    }
}

void TPruebaVistaPrevia::BotonesDePagina() {
    // 300 lines: 1 + (300 − 50 + 51) / 52 = 1 + 5 = 6 pages.
    auto r = Reporte(300);
    TAlmacenDePaginas* a = Previsualizar(*r);
    const int n = a->CantidadDePaginas();
    QCOMPARE(n, 6);
    QCOMPARE(Estado(), QStringLiteral("Página: 1 de 6 | 0011"));
    // Each handler straight (a disabled button ignores clicks, the handler
    // must still hold its bound).
    const struct {
        void (TVistaPrevia::*accion)();
        const char* estado;
    } pasos[] = {
        {&TVistaPrevia::btnPrevPageClick, "Página: 1 de 6 | 0011"},
        {&TVistaPrevia::btnNextPageClick, "Página: 2 de 6 | 1111"},
        {&TVistaPrevia::btnLastPageClick, "Página: 6 de 6 | 1100"},
        {&TVistaPrevia::btnNextPageClick, "Página: 6 de 6 | 1100"},
        {&TVistaPrevia::btnPrevPageClick, "Página: 5 de 6 | 1111"},
        {&TVistaPrevia::btnFirstPageClick, "Página: 1 de 6 | 0011"},
    };
    for (const auto& p : pasos) {
        (vista.get()->*p.accion)();
        QCOMPARE(Estado(), QString::fromUtf8(p.estado));
    }
    // The control ignores pages out of range.
    vista->QRPreview1->SetPageNumber(0);
    vista->QRPreview1->SetPageNumber(7);
    QCOMPARE(vista->QRPreview1->PageNumber(), 1);
    // A new showing starts on page 1.
    vista->btnLastPage->click();
    // Shows the same report again after moving to its last page.
    Previsualizar(*r);
    QCOMPARE(Estado(), QStringLiteral("Página: 1 de 6 | 0011"));
}

void TPruebaVistaPrevia::Teclado() {
    // Pages and zoom from the keyboard, wherever the focus is in the window.
    auto r = Reporte(300);
    Previsualizar(*r);
    // Key clicks reach the window only once it is active, so the test waits for that.
    vista->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(vista.get()));
    vista->QRPreview1->setFocus();
    const struct {
        QKeyCombination tecla;
        const char* pagina;
        QToolButton* TVistaPrevia::*zoom;
    } pasos[] = {
        {QKeyCombination(Qt::Key_PageDown), "Página: 2 de 6", &TVistaPrevia::btnZoomToFit},
        {QKeyCombination(Qt::Key_End), "Página: 6 de 6", &TVistaPrevia::btnZoomToFit},
        {QKeyCombination(Qt::Key_PageDown), "Página: 6 de 6", &TVistaPrevia::btnZoomToFit},
        {QKeyCombination(Qt::Key_PageUp), "Página: 5 de 6", &TVistaPrevia::btnZoomToFit},
        {QKeyCombination(Qt::Key_Home), "Página: 1 de 6", &TVistaPrevia::btnZoomToFit},
        {Qt::CTRL | Qt::Key_0, "Página: 1 de 6", &TVistaPrevia::btnZoom100},
        {Qt::CTRL | Qt::Key_2, "Página: 1 de 6", &TVistaPrevia::btnZoomToWidth},
        {Qt::CTRL | Qt::Key_1, "Página: 1 de 6", &TVistaPrevia::btnZoomToFit},
    };
    for (const auto& p : pasos) {
        // Each key goes to whichever widget has focus, so the shortcuts must work across the whole
        // window.
        QTest::keyClick(QApplication::focusWidget(), p.tecla.key(), p.tecla.keyboardModifiers());
        QCOMPARE(vista->PanelPagina->text(), QString::fromUtf8(p.pagina));
        // The member pointer picks which zoom button must be checked after each key.
        QVERIFY((vista.get()->*p.zoom)->isChecked());
    }
    // Escape closes the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!vista->isVisible());
}

void TPruebaVistaPrevia::Zoom() {
    auto r = Reporte(3);
    Previsualizar(*r);
    TControlVistaPrevia* c = vista->QRPreview1;
    // Pixels per millimetre from the control's logical DPI, to size the 210 × 297 mm sheet on
    // screen.
    const qreal mm = c->logicalDpiX() / 25.4;
    const QSize v = c->maximumViewportSize();
    // Fit page: the whole sheet in about 95 % of the room.
    const int pagina = c->Zoom();
    // The share of the viewport that the sheet fills at the current zoom, taking the tighter of
    // height and width.
    const qreal ocupado =
        qMax(297 * mm * pagina / 100 / v.height(), 210 * mm * pagina / 100 / v.width());
    QVERIFY2(ocupado > 0.93 && ocupado <= 0.95, qPrintable(QString::number(ocupado)));
    vista->btnZoom100->click();
    QCOMPARE(vista->PanelZoom->text(), QStringLiteral("Zoom: 100%"));
    QVERIFY(vista->btnZoom100->isChecked() && !vista->btnZoomToFit->isChecked());
    vista->btnZoomToWidth->click();
    QVERIFY(vista->btnZoomToWidth->isChecked());
    // At width zoom, only the sheet's width share is measured, and it must fall in (0.85, 0.9].
    const qreal ancho = 210 * mm * c->Zoom() / 100 / v.width();
    QVERIFY2(ancho > 0.85 && ancho <= 0.9, qPrintable(QString::number(ancho)));
    QCOMPARE(vista->PanelZoom->text(), QStringLiteral("Zoom: %1%").arg(c->Zoom()));
    // The page's size follows the zoom; zooms out of 2 to 2000 are ignored.
    const QWidget* hoja = c->widget();
    // The sheet widget is 210 mm wide at the current zoom, rounded to whole pixels.
    QCOMPARE(hoja->width(), qRound(210 * mm * c->Zoom() / 100));
    // Each value outside 2 to 2000 leaves the zoom where it was. The bounds themselves are
    // accepted below.
    for (int z : {1, 2001, 0, -5}) {
        const int antes = c->Zoom();
        c->SetZoom(z);
        QCOMPARE(c->Zoom(), antes);
    }
    c->SetZoom(2);
    QCOMPARE(c->Zoom(), 2);
    c->SetZoom(2000);
    QCOMPARE(c->Zoom(), 2000);
}

// Rows choose a print range in the dialog; paginas lists the pages expected in the printed file.
void TPruebaVistaPrevia::ImprimirDesdeElDialogo_data() {
    QTest::addColumn<QString>("opcion"); // the dialog's radio button
    QTest::addColumn<int>("desde");
    QTest::addColumn<int>("hasta");
    QTest::addColumn<int>("copias");
    QTest::addColumn<QList<int>>("paginas"); // pages printed, in order
    // Page 3 is shown when the dialog opens.
    QTest::newRow("selección: la página 3") << "printSelection" << 0 << 0 << 1 << QList<int>{3};
    QTest::newRow("selección, dos copias") << "printSelection" << 0 << 0 << 2 << QList<int>{3, 3};
    QTest::newRow("rango 2 a 4") << "printRange" << 2 << 4 << 1 << QList<int>{2, 3, 4};
    QTest::newRow("todas") << "printAll" << 0 << 0 << 1 << QList<int>{1, 2, 3, 4, 5, 6};
}

void TPruebaVistaPrevia::ImprimirDesdeElDialogo() {
    QFETCH(QString, opcion);
    QFETCH(int, desde);
    QFETCH(int, hasta);
    QFETCH(int, copias);
    QFETCH(QList<int>, paginas);
    auto r = Reporte(300);
    Previsualizar(*r);
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("impreso.pdf"));
    QPrinter& impresora = r->Impresora();
    // The printer writes a PDF to a temporary file, so the printed pages can be read back with
    // pdftotext.
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(archivo);
    vista->btnNextPage->click();
    vista->btnNextPage->click();
    // Two clicks on next reach page 3, the page that the selection rows print.
    QCOMPARE(vista->QRPreview1->PageNumber(), 3);
    bool visto = false;
    // Queued to run once clicking print has entered the dialog's modal loop. A failed check there
    // only leaves the lambda, so visto is checked afterwards.
    QTimer::singleShot(0, this, [&] {
        auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        QVERIFY(d);
        QCOMPARE(d->objectName(), QStringLiteral("SetearImprimir"));
        QCOMPARE(d->minPage(), 1);
        QCOMPARE(d->maxPage(), 6);
        QCOMPARE(d->fromPage(), 1);
        QCOMPARE(d->toPage(), 6);
        // The radio buttons and spin boxes are found by their object names inside Qt's print
        // dialog.
        auto* boton = d->findChild<QAbstractButton*>(opcion);
        QVERIFY(boton && boton->isEnabled());
        boton->click();
        if (desde) {
            d->findChild<QSpinBox*>(QStringLiteral("from"))->setValue(desde);
            d->findChild<QSpinBox*>(QStringLiteral("to"))->setValue(hasta);
        }
        d->findChild<QSpinBox*>(QStringLiteral("copies"))->setValue(copias);
        visto = true;
        d->accept();
    });
    vista->btnImprimir->click();
    QVERIFY(visto);
    // Each printed page told by its first line: page 1 starts at line 1,
    // page p after it at 51 + 52 (p - 2).
    QList<int> impresas;
    static const QRegularExpression linea(QStringLiteral("Paciente número (\\d+)"));
    for (const QString& pagina : TextoDePdf(archivo)) {
        const auto m = linea.match(pagina);
        QVERIFY(m.hasMatch());
        const int primera = m.captured(1).toInt();
        impresas << (primera == 1 ? 1 : 2 + (primera - 51) / 52);
        QVERIFY(pagina.contains(QStringLiteral("Pie de página")));
    }
    QCOMPARE(impresas, paginas);
}

void TPruebaVistaPrevia::GuardarComoPdf() {
    auto r = Reporte(300);
    Previsualizar(*r);
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("reporte.pdf"));
    QTimer::singleShot(0, this, [&] {
        // Runs while the save dialog is open: it picks the temporary file and accepts.
        QFileDialog* d = vista->GuardarPDF;
        QVERIFY(d->isVisible());
        d->selectFile(archivo);
        QMetaObject::invokeMethod(d, "accept");
    });
    vista->btnGuardarPDF->click();
    const QStringList paginas = TextoDePdf(archivo);
    // 300 lines give 6 pages, and the last one holds both the final record and the summary.
    QCOMPARE(paginas.size(), 6);
    QVERIFY(paginas[0].contains(QStringLiteral("Título del reporte")));
    QVERIFY(paginas[5].contains(QStringLiteral("Paciente número 300")));
    QVERIFY(paginas[5].contains(QStringLiteral("Fin del reporte")));

    // A file that cannot be written is reported, not taken for done.
    QVERIFY(
        !r->Almacen()->GuardarComoPdf(dir.filePath(QStringLiteral("no/existe/r.pdf")), r->Titulo));
}

// "Imprimir" pressed while the pages are still coming in offers and prints
// the whole report, not the pages laid out so far.
void TPruebaVistaPrevia::ImprimirMientrasSeDiagrama() {
    const int lineas = 2000;
    // 2000 lines: 1 + 2001 / 52 = 39 pages.
    const int paginas = 1 + (lineas - LineasPagina1 + LineasOtras - 1) / LineasOtras;
    auto r = Reporte(lineas);
    r->Preview();
    TAlmacenDePaginas* a = r->Almacen();
    QVERIFY(QTest::qWaitFor([a] { return a->CantidadDePaginas() > 0; }, 5000));
    QVERIFY(!a->Completo());
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("impreso.pdf"));
    r->Impresora().setOutputFormat(QPrinter::PdfFormat);
    r->Impresora().setOutputFileName(archivo);
    int ofrecidas = 0;
    QTimer::singleShot(0, this, [&] {
        auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        QVERIFY(d);
        // Records the highest page that the dialog offers, to compare with the full count.
        ofrecidas = d->maxPage();
        d->findChild<QAbstractButton*>(QStringLiteral("printAll"))->click();
        d->accept();
    });
    vista->btnImprimir->click();
    // All 39 pages were offered, even though the layout was incomplete when print was pressed.
    QCOMPARE(ofrecidas, paginas);
    // After printing, the label shows the complete count.
    QCOMPARE(vista->PanelPagina->text(), QStringLiteral("Página: 1 de %1").arg(paginas));
    const QStringList impresas = TextoDePdf(archivo);
    QCOMPARE(impresas.size(), paginas);
    QVERIFY(impresas.last().contains(QStringLiteral("Paciente número 2000")));
}

// The daily cash report's caption holds a date: the name proposed for its
// PDF is one the file can be saved under, and the file gets every page even
// while the layout is still running.
void TPruebaVistaPrevia::PdfConFechaEnElTitulo() {
    // Collects any message boxes shown; an empty list means the save raised none.
    TMensajesVistos vistos;
    auto r = Reporte(2000);
    r->OnPreview = [&](TAlmacenDePaginas& a) {
        // Shows a title with a colon and slashes, characters that cannot appear in a file name on
        // every platform.
        vista->Mostrar(r.get(), QStringLiteral("Reporte diario de Caja del día: 14/12/2026"), &a);
    };
    r->Preview();
    QVERIFY(!r->Almacen()->Completo());
    QTemporaryDir dir;
    QString propuesto;
    QTimer::singleShot(0, this, [&] {
        QFileDialog* d = vista->GuardarPDF;
        QVERIFY(d->isVisible());
        // fileNameEdit is the name field of Qt's own file dialog, which holds the proposed name.
        auto* nombre = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(nombre);
        propuesto = nombre->text();
        d->selectFile(dir.filePath(propuesto));
        QMetaObject::invokeMethod(d, "accept");
    });
    vista->btnGuardarPDF->click();
    // The colon is dropped, the slashes become dashes, and ".pdf" is added.
    QCOMPARE(propuesto, QStringLiteral("Reporte diario de Caja del día 14-12-2026.pdf"));
    QCOMPARE(vistos.textos, QStringList());
    const QStringList paginas = TextoDePdf(dir.filePath(propuesto));
    // The saved file holds all 39 pages, although the layout was still running when saving began.
    QCOMPARE(paginas.size(), 1 + (2000 - LineasPagina1 + LineasOtras - 1) / LineasOtras);
    QVERIFY(paginas.last().contains(QStringLiteral("Paciente número 2000")));
}

void TPruebaVistaPrevia::NombreDeArchivo_data() {
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("nombre");
    // A colon is dropped and the slashes in a date become dashes.
    QTest::newRow("fecha") << "Turnos del día: 05/01/2004"
                           << "Turnos del día 05-01-2004";
    // The colon and the double space that follows it become one space.
    QTest::newRow("entre fechas") << "Reporte de caja - Del:  Lunes 5 de Enero del 2004"
                                  << "Reporte de caja - Del Lunes 5 de Enero del 2004";
    // The backslash becomes a dash; the other reserved characters and the tab are removed.
    QTest::newRow("reservados") << "a\\b*c?d\"e<f>g|h\ti"
                                << "a-bcdefghi";
    // A trailing full stop and space are removed.
    QTest::newRow("punto final") << "Caja del mes. "
                                 << "Caja del mes";
    // When nothing is left after cleaning, the name is "Reporte".
    QTest::newRow("nada que quede") << ":?*"
                                    << "Reporte";
}

void TPruebaVistaPrevia::NombreDeArchivo() {
    QFETCH(QString, titulo);
    QFETCH(QString, nombre);
    QCOMPARE(TVistaPrevia::NombreDeArchivo(titulo), nombre);
}

// QTEST_MAIN creates the application and runs each test slot, with init and cleanup around each
// one.
QTEST_MAIN(TPruebaVistaPrevia)
#include "tst_VistaPrevia.moc"
