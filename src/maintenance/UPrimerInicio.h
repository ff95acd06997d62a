#pragma once
// The first start of an office: the professional's name and licence number
// (the only place they are ever written; the settings dialog shows them read
// only) and where this machine makes its backup. Asked while the office has
// no professional's record; cancelling writes nothing, the program starts
// all the same and asks again at the next start.
#include <QDialog>

class QLineEdit;
class TCajaDeCarpeta;
class TModulo;

class TPrimerInicio : public QDialog {
    Q_OBJECT
public:
    explicit TPrimerInicio(TModulo& modulo, QWidget* padre = nullptr);

    // True when the office has no professional's record yet.
    bool HaceFalta() const;
    // Shows the dialog when it is needed; true when something was written.
    bool PreguntarSiHaceFalta();

    // A mounted removable drive to suggest for the backup (its folder
    // "CopiaSarvendos"), else empty.
    static QString CarpetaDeCopiaSugerida();

    QLineEdit *Profesional = nullptr, *Matricula = nullptr;
    TCajaDeCarpeta* CarpetaDeCopia = nullptr;

protected:
    void accept() override;

private:
    TModulo& modulo_;
};
