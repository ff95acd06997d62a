#pragma once
// A list bound to a data source, read-only unless its owner lets Ctrl+Delete
// delete rows: whole-row selection that always follows the dataset's
// current record, a click that moves the dataset, and a double-click signal
// for the owner. A list given a hint of its own (setToolTip) shows it over
// its rows; otherwise a row shows its cell's whole text.
#include "ModeloGrilla.h"

#include <QTableView>

class TGrillaDatos : public QTableView {
    Q_OBJECT
public:
    explicit TGrillaDatos(QWidget* padre = nullptr);

    void SetDataSource(TDataSource* fuente) { modelo_->SetDataSource(fuente); }
    TDataSource* DataSource() const { return modelo_->DataSource(); }
    // Titles, widths and alignments of the columns, in order.
    void SetColumnas(const QVector<TColumnaGrilla>& columnas);
    TModeloGrilla* Modelo() const { return modelo_; }
    // The owner's cell colours; see TModeloGrilla::ParametrosCelda.
    void SetGetCellParams(TModeloGrilla::ParametrosCelda f) {
        modelo_->GetCellParams = std::move(f);
    }
    void Repintar() { modelo_->Repintar(); }
    // Scrolls the current record's row to the top of the list, as far as
    // the rows below it allow; a list not yet shown does it when it has its
    // size.
    void MostrarActualArriba();
    // A list that is not read-only: Ctrl+Delete deletes the current record
    // after the list's own confirmation "Delete record?" (Cancel the
    // default), with no question of its owner; a store error is shown.
    void FijarBorrarConCtrlSupr(bool si) { borrarConCtrlSupr_ = si; }

Q_SIGNALS:
    void DobleClic();

protected:
    bool viewportEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void SeleccionarFila(int fila);
    void FilaElegida(const QModelIndex& actual);
    void SeleccionCambiada(const QItemSelection& elegidas);
    void AplicarArriba();

    TModeloGrilla* modelo_;
    bool sincronizando_ = false;
    bool arribaPendiente_ = false;
    bool borrarConCtrlSupr_ = false;
    // A mouse button is being handled by the view: the row clicked is
    // followed through the current-row change alone (see mousePressEvent).
    bool raton_ = false;
    // The record last seen in the list's top row, so that the list keeps
    // its place when another station's changes come in.
    TBookmark arriba_;
};
