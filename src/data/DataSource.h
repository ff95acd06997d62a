#pragma once
// Links a dataset to the controls and details that follow it, and relays
// its changes as OnDataChange.
#include <QObject>
#include <functional>

class TDataSet;
class TField;

class TDataSource : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(TDataSet* ds = nullptr, QObject* padre = nullptr);
    void SetDataSet(TDataSet* ds);
    TDataSet* DataSet() const { return ds_; }

    // Runs when the current record moves (campo null) or a field of it changes.
    std::function<void(TDataSource&, TField*)> OnDataChange;

Q_SIGNALS:
    void DataChange(TField* campo);
    void ConjuntoCambiado();
    void EstadoCambiado();

private:
    TDataSet* ds_ = nullptr;
    QMetaObject::Connection c1_, c2_, c3_;
};
