#pragma once
// The patient picker: finds a registered patient by the start of the
// surname (and, after a comma, of the given names) as the user types. It
// moves the data module's patient table itself; the chosen patient is the
// table's current record when the dialog closes with OK, so every caller
// keeps a bookmark of that table around it.
#include <QDialog>
#include <vector>

class QLineEdit;
class TGrillaDatos;
class TSaldoDelPaciente;
class TModulo;

class TSeleccionarPaciente : public QDialog {
    Q_OBJECT
public:
    explicit TSeleccionarPaciente(TModulo& modulo, QWidget* padre = nullptr);

    void FormShow();
    void PacienteBuscadoChange(const QString& texto);

    TGrillaDatos* GrillaDeBusqueda = nullptr;
    QLineEdit* PacienteBuscado = nullptr;
    // What the patient chosen owes, when anything.
    TSaldoDelPaciente* SaldoDelPaciente = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void AjustarColumnas();

    TModulo& modulo_;
    std::vector<int> anchos_; // the columns' own widths
};
