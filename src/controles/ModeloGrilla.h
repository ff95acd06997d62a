#pragma once
// The item model of every data-bound list: columns over the fields of a
// dataset, rows fetched only as the view asks for them, the rows striped by
// record number, the owner asked for each cell's background, and the
// dataset's current record shown as the selected row.
#include "CacheDeFilas.h"
#include "DataSet.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <functional>

class TDataSource;

struct TColumnaGrilla {
    QString Campo;
    QString Titulo;
    int Ancho = 100;
    Qt::Alignment Alineacion = Qt::AlignLeft | Qt::AlignVCenter;
};

class TModeloGrilla : public QAbstractTableModel {
    Q_OBJECT
public:
    // fila and columna from 0; registro holds the row's values indexed like
    // the dataset's Fields(); fondo arrives with the striping colour.
    using ParametrosCelda =
        std::function<void(int fila, int columna, const TRegistro& registro, QColor& fondo)>;

    static const QColor ColorPar; // even record numbers

    explicit TModeloGrilla(QObject* padre = nullptr);

    void SetDataSource(TDataSource* fuente);
    TDataSource* DataSource() const { return fuente_; }
    TDataSet* DataSet() const;
    void SetColumnas(const QVector<TColumnaGrilla>& columnas);
    const QVector<TColumnaGrilla>& Columnas() const { return columnas_; }

    ParametrosCelda GetCellParams;

    // The dataset's current record as a row; -1 when there is none.
    int FilaActual() const;
    // The record of a row, as the grid paints it (kept in a small cache).
    TRegistro Registro(int fila) const;
    // The value of a column's field in a record, as a list shows it.
    QString Texto(const TRegistro& registro, int columna) const;
    // Index of a column's field in the records; -1 when unknown.
    int IndiceCampo(int columna) const;

    // Records read from the dataset so far: a screenful per paint, never
    // the whole set.
    int FilasLeidas() const { return filasLeidas_; }

    // Repaints every row without re-reading the set (owner's colours changed).
    void Repintar();

    // A list not shown yet gives its view its first rows only: a view lays
    // out every row it is given (its row header keeps an entry per row),
    // which for the lists of a large office made at start-up costs tens of
    // megabytes before anyone looks at them. Waking resets the view.
    void FijarDormido(bool dormido);
    bool Dormido() const { return dormido_; }

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;

Q_SIGNALS:
    // The dataset's current record moved to another row (or the set changed).
    void FilaActualCambiada(int fila);

private:
    void ConjuntoCambio();
    void DatosCambio(TField* campo);
    void RecalcularIndices();

    TDataSource* fuente_ = nullptr;
    QVector<TColumnaGrilla> columnas_;
    QVector<int> indices_;
    mutable TCacheDeFilas<int> cache_{256};
    int filaAnterior_ = -1;
    bool dormido_ = false;
    static constexpr int FilasDormido = 1000;
    mutable int filasLeidas_ = 0;
    QMetaObject::Connection c1_, c2_;
};
