#pragma once
// The contract between the main window and a section of the navigation bar.
// Each section is one object in its own folder, made at start-up after the
// data module: it owns its panels and dialogs, says which panel each of its
// items shows, enters an item, performs the toolbar's data actions and
// announces the text of the active-selection line. The main window only lays
// the sections out and forwards to them; it knows no section's logic.
#include <QList>
#include <QObject>
#include <QString>

#include <QRect>

class QWidget;

// Where the main window shows a section's panel in its work area, under the
// title and selection lines.
inline constexpr QRect RectanguloDePanel(0, 54, 680, 446);

class TSeccion : public QObject {
    Q_OBJECT
public:
    enum TAccion { Agregar, Modificar, Eliminar, Imprimir };

    struct TItem {
        QString Caption; // as the navigation bar shows it
        QString Icono;   // name in the :/iconos resource, without ".png"
        QWidget* Panel;  // the panel the item shows; two items may share one
        // False: the signed-in role may not use it; shown disabled.
        bool Habilitado = true;
    };

    using QObject::QObject;

    // The navigation bar's header of the section ("Pacientes").
    virtual QString Encabezado() const = 0;
    // The items in bar order; item numbers count from 1.
    virtual QList<TItem> Items() const = 0;

    // The title line of an item: a blank, the header, " - " and the item's
    // caption; a section may say otherwise.
    virtual QString TituloDeItem(int item) const {
        return QStringLiteral(" ") + Encabezado() + QStringLiteral(" - ") +
               Items().value(item - 1).Caption;
    }

    // The item was chosen: the window has already shown its panel and set the
    // title line. Runs for the first item too when the header is chosen.
    virtual void EntrarItem(int item) { Q_UNUSED(item); }
    // The header was chosen, after EntrarItem(1): the section sets its
    // selection line (the window has put " " + header there), first tab and
    // focus.
    virtual void Entrar() {}
    // A toolbar action on the item shown; nothing by default.
    virtual void Accion(TAccion accion, int item) {
        Q_UNUSED(accion);
        Q_UNUSED(item);
    }
    // The main window is shown for the first time.
    virtual void Mostrar() {}

Q_SIGNALS:
    // New text for the active-selection line, while the section is shown.
    void SeleccionCambiada(const QString& texto);
};
