#pragma once
// The address dialog, shared by the patients and the four directories. It
// checks nothing: the caller fills the nine boxes before showing it and
// reads them back after OK. The kind list is read once, when it is made,
// so a list changed in the settings takes effect at the next start.
#include <QDialog>

class QComboBox;
class QLineEdit;
class TDataSet;

class TCargarDireccion : public QDialog {
    Q_OBJECT
public:
    explicit TCargarDireccion(QWidget* padre = nullptr);

    // The boxes from an address record, for a change.
    void Llenar(const TDataSet& direccion);
    // Empty boxes for a new address, in the office's own town (the
    // professional's record; left empty when there is none).
    void LlenarNueva(const TDataSet& profesional);
    // The kind and the eight boxes into the address record in edit.
    void Escribir(TDataSet& direccion) const;

    QComboBox* eTipo = nullptr;
    QLineEdit *eCalle = nullptr, *eNro = nullptr, *ePiso = nullptr, *eDpto = nullptr,
              *eCP = nullptr, *eLocalidad = nullptr, *eProvincia = nullptr, *ePais = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};
