#pragma once
// The main window: a toolbar along the top, the navigation bar on the left
// and, on the right, the work area with the title line, the active-selection
// line and one section panel at a time. The window owns no data and knows no
// section: start-up hands it the sections (TSeccion) in the bar's order, and
// it lays out their headers, items and panels and forwards the bar's
// choices, the toolbar's four data actions, the first show and the
// sections' selection-line texts.
//
// Sarvendos.cpp holds the layout, show and close; Navegacion.cpp the
// section and item changes and the toolbar.
#include "Seccion.h"

#include <QList>
#include <QWidget>

class QLabel;
class QToolButton;
class TAboutBox;
class TAyuda;
class TCopiarSistema;
class TSeteos;
class TBarraDeNavegacion;
class TModulo;

class TFormaPrincipal : public QWidget {
    Q_OBJECT
public:
    explicit TFormaPrincipal(QWidget* padre = nullptr);
    ~TFormaPrincipal() override;

    // Made after the window; the caption takes the professional's name from it.
    // Also shows the line "the server cannot be reached" while it is so.
    void FijarModulo(TModulo* modulo);
    // The area the sections make their panels in.
    QWidget* AreaDeTrabajo() const { return area_; }
    // The sections in the navigation bar's order, made after the data module;
    // they stay the caller's and must outlive every use of the window.
    void FijarSecciones(const QList<TSeccion*>& secciones);
    void FijarAcercaDe(TAboutBox* caja) { acercaDe_ = caja; }
    void FijarSeteos(TSeteos* seteos) { seteos_ = seteos; }
    void FijarCopiarSistema(TCopiarSistema* copia) { copiarSistema_ = copia; }

    // Navigation.
    void Outlook1TabChange(const QString& encabezado);
    void Outlook1ItemClick(const QString& caption);
    void UbicarPanel(QWidget* panel);

    // Toolbar.
    void sbAgregarClick();
    void sbModificarClick();
    void sbEliminarClick();
    void sbImprimirClick();
    void CerrarSistemaClick();
    void sbSeteosClick();
    void sbAcercaDeClick();
    // F1: the user guide, beside the window (not modal).
    void MostrarAyuda();
    TAyuda* Ayuda() const { return ayuda_; }

    void FijarSeleccionActiva(const QString& texto);
    QString TextoDeSeleccionActiva() const;
    QString TextoDeTitulo() const;
    TBarraDeNavegacion* Navegacion() const { return Outlook1; }
    // A section panel by its objectName; null when no section shows it.
    QWidget* Panel(const QString& nombre) const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void FormShow();
    void CopiaAlCerrar();
    void CrearBarraDeHerramientas(QWidget* barra);
    void CrearAtajos();
    // Next (+1) or previous (-1) item of the section shown, wrapping.
    void OtroItem(int paso);

    void Despachar(TSeccion::TAccion accion);
    TSeccion* SeccionActiva() const;
    QList<QWidget*> Paneles() const;

    TModulo* modulo_ = nullptr;
    TAboutBox* acercaDe_ = nullptr;
    TSeteos* seteos_ = nullptr;
    TCopiarSistema* copiarSistema_ = nullptr;
    TBarraDeNavegacion* Outlook1 = nullptr;
    QWidget* area_ = nullptr;
    QLabel* Titulo = nullptr;
    QLabel* SeleccionActiva = nullptr;
    QLabel* lSinServidor = nullptr;
    QToolButton *sbAgregar = nullptr, *sbModificar = nullptr, *sbImprimir = nullptr,
                *sbEliminar = nullptr, *sbCerrar = nullptr, *sbSeteos = nullptr,
                *sbAcercaDe = nullptr;
    TAyuda* ayuda_ = nullptr;
    QList<TSeccion*> secciones_;
    bool mostrada_ = false;
};
