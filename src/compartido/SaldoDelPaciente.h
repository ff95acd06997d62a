#pragma once
// A short line under a patient list saying what the current patient owes
// ("Debe $ 1.234,56"), empty when nothing is owed. It follows the register's
// current patient while it is on screen: one indexed read of the kept
// balance per move, whatever the size of the ledger.
#include <QLabel>

class TModulo;

class TSaldoDelPaciente : public QLabel {
    Q_OBJECT
public:
    explicit TSaldoDelPaciente(TModulo& modulo, QWidget* padre = nullptr);

    // Reads the current patient's balance again.
    void Actualizar();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TModulo& modulo_;
};
