#pragma once
// A read-only list bound to a data source: whole-row selection that always
// follows the dataset's current record, a click that moves the dataset, and
// a double-click signal for the owner.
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

Q_SIGNALS:
    void DobleClic();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void SeleccionarFila(int fila);
    void FilaElegida(const QModelIndex& actual);

    TModeloGrilla* modelo_;
    bool sincronizando_ = false;
};
