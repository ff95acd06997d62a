#pragma once
// What every bound box shares: the field it shows, putting the record into
// edit at the first keystroke, writing the field when the box is left, and
// showing the field again whenever the record moves or the field changes.
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

class QEvent;
class QFocusEvent;
class QKeyEvent;
class QWidget;
class TDataSet;
class TDataSource;
class TField;

class TEnlaceDeDatos : public QObject {
    Q_OBJECT
public:
    // mostrar puts the field's text into the box (null field: empty box).
    TEnlaceDeDatos(QWidget* caja, std::function<void(const QString&)> mostrar);

    void Enlazar(TDataSource* fuente, const QString& campo);
    TDataSource* DataSource() const { return fuente_; }
    TDataSet* DataSet() const;
    TField* Campo() const;
    const QString& NombreCampo() const { return campo_; }

    // Before a key that changes the text: puts the record into edit. False
    // when it cannot (the lock is another station's); the key is then dropped.
    bool ComenzarEdicion();
    // The user changed the box's text. A change that came without a key
    // (the context menu's paste, undo or delete, a drop, an input method)
    // puts the record into edit here; when it cannot, the box shows the
    // field again rather than a text that would never be written.
    void Modificado();
    bool EstaModificado() const { return modificado_; }
    // The box is left: writes its text into the field when it was changed
    // while the record is in edit.
    void Escribir(const QString& texto);
    // Shows the field's present value.
    void Refrescar();
    // How to read the box's text, for EscribirCajaConFoco.
    void FijarLectura(std::function<QString()> leer) { leer_ = std::move(leer); }
    // Writes what the bound box that has the focus holds, as leaving it
    // would. A toolbar takes no focus, so a box is not left when one of its
    // actions runs: each action (and closing) first calls this, so that a
    // name typed and not yet left is not lost to the action.
    static void EscribirCajaConFoco();
    bool Refrescando() const { return refrescando_; }

    // Whether the focus came or went because the user moved within the
    // window, not because another window or a pop-up took it for a while:
    // those leave the box as it was and must not end its edit.
    static bool EntradaReal(const QFocusEvent* e);
    // Whether the key changes a text box's contents.
    static bool CambiaTexto(const QKeyEvent* e);

private:
    QWidget* caja_;
    std::function<void(const QString&)> mostrar_;
    std::function<QString()> leer_;
    TDataSource* fuente_ = nullptr;
    QString campo_;
    bool modificado_ = false;
    bool refrescando_ = false;
    bool conservarTexto_ = false; // a change without a key is putting the record into edit
    QMetaObject::Connection c1_, c2_;
};
