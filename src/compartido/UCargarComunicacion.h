#pragma once
// The communication dialog of a patient: kind, qualifier and the number,
// address or page itself. Like the address dialog it checks nothing and
// reads its two pick lists once, when it is made.
#include <QDialog>

class QComboBox;
class QLineEdit;

class TCargarComunicacion : public QDialog {
    Q_OBJECT
public:
    explicit TCargarComunicacion(QWidget* padre = nullptr);

    QComboBox *eTipo = nullptr, *eOtros = nullptr;
    QLineEdit* eDetalle = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};
