#pragma once
// The sign-in at start, while the office has users: user and password,
// "Ingresar" or "Salir". A wrong password is said once, and the waits that
// follow several in a row are said with their length.
#include <QDialog>

class QLineEdit;
class QPushButton;
class TModulo;

class TIngreso : public QDialog {
    Q_OBJECT
public:
    explicit TIngreso(TModulo& modulo, QWidget* padre = nullptr);

    // Asks until someone signs in (true) or "Salir" (false). Nothing asked,
    // true, while the office has no users.
    static bool Pedir(TModulo& modulo, QWidget* padre = nullptr);

    void IngresarClick();

    QLineEdit *Usuario = nullptr, *Clave = nullptr;
    QPushButton *Ingresar = nullptr, *Salir = nullptr;

private:
    TModulo& modulo_;
};
