#pragma once
// The navigation bar along the left edge of the main window: one header
// button per section and, under the active header, the items of that
// section with their pictures. The headers above the active one stay at the
// top, the ones after it drop to the bottom, so the items always sit right
// under the header they belong to.
//
// The bar only reports: TabChange with the header text of a clicked header,
// ItemClick with the caption of a clicked item. Sections are numbered from
// 1; ActiveTab is the shown section, Tag a free number the window keeps the
// chosen item's number in.
#include <QIcon>
#include <QList>
#include <QWidget>

class QAbstractButton;
class QVBoxLayout;

class TBarraDeNavegacion : public QWidget {
    Q_OBJECT
public:
    struct TItem {
        QString Caption;
        QIcon Icono;
        bool Habilitado = true;
    };

    explicit TBarraDeNavegacion(QWidget* padre = nullptr);

    void AgregarSeccion(const QString& encabezado, const QList<TItem>& items);

    int ActiveTab() const { return activa_; }
    // Shows the section's items without reporting anything, as a program
    // that sets the active tab expects.
    void SetActiveTab(int seccion);
    QString Encabezado(int seccion) const;
    int CantidadDeSecciones() const { return static_cast<int>(secciones_.size()); }

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    // The buttons, for whoever needs to press them as the user would.
    QAbstractButton* BotonDeEncabezado(int seccion) const;
    QAbstractButton* BotonDeItem(const QString& caption) const; // of the active section

Q_SIGNALS:
    void TabChange(const QString& encabezado);
    void ItemClick(const QString& caption);

private:
    struct TGrupo {
        QAbstractButton* Encabezado = nullptr;
        QWidget* Items = nullptr;
    };
    void Reubicar();

    QList<TGrupo> secciones_;
    QVBoxLayout* disposicion_;
    int activa_ = 0;
    int tag_ = 0;
};
