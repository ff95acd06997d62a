#include "GrillaDatos.h"

#include "DataSource.h"
#include "ErrorDeDatos.h"
#include "Mensajes.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>

TGrillaDatos::TGrillaDatos(QWidget* padre) : QTableView(padre), modelo_(new TModeloGrilla(this)) {
    setModel(modelo_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false); // the model stripes by record number
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Fixed row heights keep a million-row list as cheap as a short one:
    // the view never asks a row's size.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setMinimumSectionSize(fontMetrics().height() + 4);
    verticalHeader()->hide();
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    modelo_->FijarDormido(true); // until the list is first shown

    // The selection keeps the active colours when the list loses the focus.
    QPalette p = palette();
    for (QPalette::ColorRole rol : {QPalette::Highlight, QPalette::HighlightedText})
        p.setColor(QPalette::Inactive, rol, p.color(QPalette::Active, rol));
    setPalette(p);

    connect(modelo_, &TModeloGrilla::FilaActualCambiada, this, &TGrillaDatos::SeleccionarFila);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& actual, const QModelIndex&) { FilaElegida(actual); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& elegidas, const QItemSelection&) {
                SeleccionCambiada(elegidas);
            });
    // The record in the top row, noted whenever what is in sight changes:
    // when another station's changes come in, the set has already changed
    // and the old top row can no longer be asked for.
    const auto notarArriba = [this] {
        const TDataSet* ds = modelo_->DataSet();
        if (!ds || !ds->RefrescandoCambios()) arriba_ = ds ? ds->BookmarkEn(rowAt(0)) : TBookmark{};
    };
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, notarArriba);
    connect(modelo_, &QAbstractItemModel::modelReset, this, [this] {
        // Another station's changes: the same record stays at the top, as
        // far as it is still there, whatever was added or removed above it.
        const TDataSet* ds = modelo_->DataSet();
        if (ds && ds->RefrescandoCambios() && arriba_.Valido()) {
            const int fila = ds->PosicionLeida(arriba_);
            if (fila >= 0) scrollTo(modelo_->index(fila, 0), QAbstractItemView::PositionAtTop);
        }
        arriba_ = ds ? ds->BookmarkEn(rowAt(0)) : TBookmark{};
        SeleccionarFila(modelo_->FilaActual());
    });
}

void TGrillaDatos::SetColumnas(const QVector<TColumnaGrilla>& columnas) {
    modelo_->SetColumnas(columnas);
    for (int i = 0; i < columnas.size(); ++i)
        setColumnWidth(i, columnas[i].Ancho);
    // Widths are the office's, set for a small face: where a title would be
    // cut, the titles take a smaller face rather than the columns more room.
    QFont titulos = font();
    double escala = 1.0;
    const QFontMetrics medidas(titulos);
    const int relleno = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin) + 2;
    for (const TColumnaGrilla& c : columnas) {
        const int texto = medidas.horizontalAdvance(c.Titulo);
        if (texto + relleno > c.Ancho && texto > 0)
            escala = std::min(escala, double(c.Ancho - relleno) / texto);
    }
    if (escala < 1.0) titulos.setPointSizeF(std::max(6.0, titulos.pointSizeF() * escala));
    horizontalHeader()->setFont(titulos);
    SeleccionarFila(modelo_->FilaActual());
}

// The dataset moved: the list follows without moving it back.
void TGrillaDatos::SeleccionarFila(int fila) {
    if (sincronizando_) return;
    sincronizando_ = true;
    if (fila < 0) {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else {
        const QModelIndex i = modelo_->index(fila, std::max(0, currentIndex().column()));
        // Another station's changes never scroll the list to the current
        // row (the view's own scroll on a new current index included): the
        // user may be looking elsewhere in it.
        const TDataSet* ds = modelo_->DataSet();
        const bool quieta = ds && ds->RefrescandoCambios();
        const bool desplazar = hasAutoScroll();
        if (quieta) setAutoScroll(false);
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
        setAutoScroll(desplazar);
        if (!quieta) scrollTo(i);
    }
    sincronizando_ = false;
}

// The user chose a row: the dataset follows to the record shown in it.
// The move may first post the record in edit, and a post can re-sort the
// set (a surname changed after the save question): the record chosen is
// then at another position, so it is reached by its key, not its row.
void TGrillaDatos::FilaElegida(const QModelIndex& actual) {
    if (sincronizando_ || !actual.isValid()) return;
    TDataSet* ds = modelo_->DataSet();
    if (!ds || !ds->Active() || actual.row() == modelo_->FilaActual()) return;
    sincronizando_ = true;
    try {
        // A query's rows may repeat a key; those keep going by row.
        const TBookmark elegido = ds->BookmarkEn(actual.row());
        if (elegido.Valido() && ds->PosicionLeida(elegido) == actual.row())
            ds->GotoBookmark(elegido);
        else
            ds->SetRecNo(actual.row() + 1);
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, this);
    }
    sincronizando_ = false;
    // The dataset may have refused or moved elsewhere (a save question
    // answered, a post that failed): show where it really is.
    SeleccionarFila(modelo_->FilaActual());
}

// A screen reader selects a row through the accessibility interface
// without making it the view's current one: the dataset follows all the
// same, or "Agregar" would act on another record than the one highlighted.
// A click or a key makes the row current before selecting it, and is
// followed through the current-row change alone.
void TGrillaDatos::SeleccionCambiada(const QItemSelection& elegidas) {
    if (sincronizando_ || raton_ || elegidas.isEmpty()) return;
    const QModelIndex elegida = elegidas.first().topLeft();
    if (elegida.row() == currentIndex().row()) return;
    FilaElegida(elegida);
}

void TGrillaDatos::MostrarActualArriba() {
    arribaPendiente_ = true;
    if (isVisible()) AplicarArriba();
}

void TGrillaDatos::AplicarArriba() {
    if (!arribaPendiente_) return;
    arribaPendiente_ = false;
    const int fila = modelo_->FilaActual();
    if (fila >= 0) scrollTo(modelo_->index(fila, 0), QAbstractItemView::PositionAtTop);
}

void TGrillaDatos::showEvent(QShowEvent* e) {
    modelo_->FijarDormido(false);
    QTableView::showEvent(e);
    AplicarArriba();
}

void TGrillaDatos::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    if (isVisible()) AplicarArriba();
}

// A press makes the row under the mouse current, and the dataset moves to
// the record shown there; when that move re-sorted the list (a patient
// saved with a new name), the view then selects whatever row is now under
// the mouse, another record. That selection is not a choice of the user's:
// the list shows the dataset's record instead.
void TGrillaDatos::mousePressEvent(QMouseEvent* e) {
    raton_ = true;
    QTableView::mousePressEvent(e);
    raton_ = false;
    SeleccionarFila(modelo_->FilaActual());
}

void TGrillaDatos::mouseReleaseEvent(QMouseEvent* e) {
    raton_ = true;
    QTableView::mouseReleaseEvent(e);
    raton_ = false;
    SeleccionarFila(modelo_->FilaActual());
}

bool TGrillaDatos::viewportEvent(QEvent* e) {
    // The view would answer with the cell's text and hide the list's hint
    // (how to reach its right-click menu) wherever there are rows.
    if (e->type() == QEvent::ToolTip && !toolTip().isEmpty()) {
        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), toolTip(), viewport());
        return true;
    }
    return QTableView::viewportEvent(e);
}

void TGrillaDatos::keyPressEvent(QKeyEvent* e) {
    if (borrarConCtrlSupr_ && e->key() == Qt::Key_Delete && e->modifiers() == Qt::ControlModifier) {
        e->accept();
        TDataSet* t = DataSource() ? DataSource()->DataSet() : nullptr;
        if (!t || !t->Active() || t->IsEmpty() ||
            !Mensajes::Preguntar(QStringLiteral("Delete record?"), true, this))
            return;
        try {
            t->Delete();
        } catch (const EErrorDeDatos& error) {
            Mensajes::Informar(error, this);
        }
        return;
    }
    QTableView::keyPressEvent(e);
}

void TGrillaDatos::mouseDoubleClickEvent(QMouseEvent* e) {
    QTableView::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid())
        Q_EMIT DobleClic();
}
