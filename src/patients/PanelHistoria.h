#pragma once
// The "Historia" item of the patient section: the current patient's
// clinical-history entries, oldest first, beside the text of the selected
// one. An entry is in edit, holding its lock, for as long as the focus
// stays in the text box.
#include <QFrame>

class QPushButton;
class TCambiosDeEntrada;
class TGrillaDatos;
class TMemoDeDatos;
class TModulo;
class TNuevaHC;

class TPanelHistoria : public QFrame {
    Q_OBJECT
public:
    TPanelHistoria(TModulo& modulo, TNuevaHC* nuevaHC, QWidget* padre = nullptr);

    // Toolbar actions of the item.
    void Agregar();
    void Modificar();
    void Eliminar();

    // The trace of the selected entry, read-only ("Cambios").
    void VerCambios();

    void dbHCtextoEnter();
    void dbHCtextoExit();

    TGrillaDatos* GrillaHC = nullptr;
    TMemoDeDatos* dbHCtexto = nullptr;
    QPushButton* btCambiosHC = nullptr;
    // Made once by the section.
    TCambiosDeEntrada* Cambios = nullptr;
    // Set when the box was entered with nothing to edit or the lock was
    // refused: leaving it then writes nothing.
    bool Saltear = false;

private:
    void EntrarAlTexto();

    TModulo& modulo_;
    TNuevaHC* nuevaHC_;
};
