/*
 * Shows a source's dataset as a table model: columns find their fields by name, rows are read only
 * as the view asks, and the current record's row gets the highlight colours. A set change resets
 * the model; a data change repaints only the rows it touches and reports a moved current row
 * through FilaActualCambiada. filaAnterior_ keeps the last reported row, so a move repaints both
 * the row left and the row reached.
 */
#include "ModeloGrilla.h"

#include "DataSource.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>

const QColor TModeloGrilla::ColorPar = QColor(225, 230, 225);

namespace {
// Rows kept between two paints; a screen never shows more than this.
} // namespace

TModeloGrilla::TModeloGrilla(QObject* padre) : QAbstractTableModel(padre) {}

TDataSet* TModeloGrilla::DataSet() const {
    return fuente_ ? fuente_->DataSet() : nullptr;
}

void TModeloGrilla::SetDataSource(TDataSource* fuente) {
    beginResetModel();
    // The old source is cut off first, so it can no longer reset or repaint this model.
    disconnect(c1_);
    disconnect(c2_);
    fuente_ = fuente;
    if (fuente_) {
        c1_ =
            connect(fuente_, &TDataSource::ConjuntoCambiado, this, &TModeloGrilla::ConjuntoCambio);
        c2_ = connect(fuente_, &TDataSource::DataChange, this, &TModeloGrilla::DatosCambio);
    }
    cache_.Vaciar();
    RecalcularIndices();
    endResetModel();
    // Read after the reset, so listeners get the row the new set actually shows.
    filaAnterior_ = FilaActual();
    Q_EMIT FilaActualCambiada(filaAnterior_);
}

void TModeloGrilla::SetColumnas(const QVector<TColumnaGrilla>& columnas) {
    beginResetModel();
    columnas_ = columnas;
    RecalcularIndices();
    endResetModel();
}

void TModeloGrilla::RecalcularIndices() {
    indices_.clear();
    const TDataSet* ds = DataSet();
    for (const TColumnaGrilla& c : columnas_) {
        const TField* f = ds ? ds->FindField(c.Campo) : nullptr;
        // A column whose field is not found keeps -1 and shows empty cells.
        indices_ << (f ? f->Indice() : -1);
    }
}

int TModeloGrilla::IndiceCampo(int columna) const {
    return indices_.value(columna, -1);
}

int TModeloGrilla::FilaActual() const {
    const TDataSet* ds = DataSet();
    if (!ds || !ds->Active() || ds->State() == TEstado::Insercion) return -1;
    const int p = ds->PosicionActual();
    // A position past the rows given also counts as none: a dormant model giving 1000 rows returns
    // -1 for record position 1500.
    return p >= 0 && p < rowCount() ? p : -1;
}

TRegistro TModeloGrilla::Registro(int fila) const {
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active()) return {};
    // The current record comes from the dataset's own buffer, so what is
    // being typed shows at once; other rows are read once per paint.
    if (fila == FilaActual()) {
        ++filasLeidas_;
        return ds->RegistroEn(fila);
    }
    // Cached rows stay until Repintar, a reset or a change to that row empties them.
    if (const TRegistro* r = cache_.Buscar(fila)) return *r;
    ++filasLeidas_;
    TRegistro r = ds->RegistroEn(fila);
    cache_.Guardar(fila, r);
    return r;
}

QString TModeloGrilla::Texto(const TRegistro& registro, int columna) const {
    const int i = IndiceCampo(columna);
    // Also guards a record shorter than the column's index, such as the empty record of a closed
    // set.
    if (i < 0 || i >= registro.size()) return {};
    return FormatoCampo::TextoAMostrar(DataSet()->Fields()[size_t(i)]->Definicion(), registro[i]);
}

void TModeloGrilla::FijarDormido(bool dormido) {
    if (dormido == dormido_) return;
    beginResetModel();
    dormido_ = dormido;
    cache_.Vaciar();
    endResetModel();
    filaAnterior_ = FilaActual();
    Q_EMIT FilaActualCambiada(filaAnterior_);
}

int TModeloGrilla::rowCount(const QModelIndex& padre) const {
    if (padre.isValid()) return 0;
    const TDataSet* ds = DataSet();
    const int n = ds && ds->Active() ? ds->RecordCount() : 0;
    // A dormant model over 5000 records gives its view 1000 rows; awake, all 5000.
    return dormido_ ? std::min(n, FilasDormido) : n;
}

int TModeloGrilla::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : int(columnas_.size());
}

QVariant TModeloGrilla::data(const QModelIndex& indice, int rol) const {
    if (!indice.isValid()) return {};
    const int fila = indice.row(), columna = indice.column();
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return Texto(Registro(fila), columna);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(columnas_[columna].Alineacion);
    case Qt::BackgroundRole: {
        // Record numbers count from 1: odd ones white, even ones green-grey.
        QColor fondo = (fila + 1) % 2 == 1 ? QColor(Qt::white) : ColorPar;
        // The owner may change the stripe, but the current row's highlight is set afterwards and
        // always wins.
        if (GetCellParams) GetCellParams(fila, columna, Registro(fila), fondo);
        if (fila == FilaActual())
            fondo = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
        return fondo;
    }
    case Qt::ForegroundRole:
        if (fila == FilaActual())
            return QApplication::palette().color(QPalette::Active, QPalette::HighlightedText);
        return QColor(Qt::black);
    default:
        return {};
    }
}

QVariant TModeloGrilla::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    if (orientacion != Qt::Horizontal || seccion < 0 || seccion >= columnas_.size()) return {};
    if (rol == Qt::DisplayRole) return columnas_[seccion].Titulo;
    if (rol == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

void TModeloGrilla::Repintar() {
    cache_.Vaciar();
    // dataChanged over every cell repaints without a reset, so the view keeps its scroll position.
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void TModeloGrilla::ConjuntoCambio() {
    beginResetModel();
    cache_.Vaciar();
    // A query has its fields only once it is open: a list made over it
    // before that finds its columns here.
    RecalcularIndices();
    endResetModel();
    filaAnterior_ = FilaActual();
    Q_EMIT FilaActualCambiada(filaAnterior_);
}

void TModeloGrilla::DatosCambio(TField* campo) {
    const int fila = FilaActual();
    const int n = rowCount();
    const auto repintarFila = [this, n](int f) {
        if (f >= 0 && f < n && columnCount() > 0) {
            // The cached copy is dropped so the repaint reads the row again.
            cache_.Quitar(f);
            Q_EMIT dataChanged(index(f, 0), index(f, columnCount() - 1));
        }
    };
    // An edit of one field can only change the current record, so only its row is repainted.
    if (campo) {
        repintarFila(fila);
        return;
    }
    // The record moved, or was re-read: both the row left and the row
    // reached change colour.
    repintarFila(filaAnterior_);
    repintarFila(fila);
    // Signalled only on a real move; a re-read of the same record repaints but stays silent.
    if (fila != filaAnterior_) {
        filaAnterior_ = fila;
        Q_EMIT FilaActualCambiada(fila);
    }
}
