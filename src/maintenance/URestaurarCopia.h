#pragma once
// Restoring an encrypted backup: the backup folder, a new folder for the
// office it holds, and the passphrase. Nothing is written until every file
// came out whole (see CifradoDeCopia::RestaurarCopia); the restored folder
// is then an office like any other, opened with "--elegir-consultorio".
#include <QDialog>

class QLineEdit;
class QPushButton;
class TCajaDeCarpeta;

class TRestaurarCopia : public QDialog {
    Q_OBJECT
public:
    explicit TRestaurarCopia(QWidget* padre = nullptr);

    // Empties the boxes and shows the dialog modally.
    void Mostrar();
    void RestaurarClick();

    TCajaDeCarpeta *CopiaARestaurar = nullptr, *RestaurarEn = nullptr;
    QLineEdit* FraseDeRestauracion = nullptr;
    QPushButton *Restaurar = nullptr, *Cancelar = nullptr;
};
