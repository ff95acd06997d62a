/*
 * Forwards one dataset's signals through this source; a data change runs the OnDataChange handler
 * before the DataChange signal is emitted.
 */
#include "DataSource.h"

#include "DataSet.h"

TDataSource::TDataSource(TDataSet* ds, QObject* padre) : QObject(padre) {
    SetDataSet(ds);
}

void TDataSource::SetDataSet(TDataSet* ds) {
    // Dropping the old connections first keeps a source from relaying two datasets at once.
    disconnect(c1_);
    disconnect(c2_);
    disconnect(c3_);
    ds_ = ds;
    if (!ds_) return;
    c1_ = connect(ds_, &TDataSet::DatosCambiados, this, [this](TField* campo) {
        if (OnDataChange) OnDataChange(*this, campo);
        Q_EMIT DataChange(campo);
    });
    c2_ = connect(ds_, &TDataSet::ConjuntoCambiado, this, &TDataSource::ConjuntoCambiado);
    c3_ = connect(ds_, &TDataSet::EstadoCambiado, this, &TDataSource::EstadoCambiado);
}
