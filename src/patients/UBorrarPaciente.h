#pragma once
// The confirmation before a patient is deleted: it names the patient and
// lists what goes with it. "Cancelar" is both the default button and Esc,
// so a stray Enter deletes nothing.
#include <QDialog>

class QLabel;
class QPushButton;

class TBorrarPaciente : public QDialog {
    Q_OBJECT
public:
    explicit TBorrarPaciente(QWidget* padre = nullptr);
    void FijarPaciente(const QString& paciente);

    QLabel* Paciente = nullptr;
    QPushButton *Aceptar = nullptr, *Cancelar = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};
