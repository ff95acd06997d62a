#pragma once
// The main window: a toolbar along the top, the navigation bar on the left
// and, on the right, the work area with the title line, the active-selection
// line and one section panel at a time. The window owns no data: it reaches
// the tables through the data module, which is made after it and handed
// over with AsignarModulo.
//
// The window's routines are spread by concern: Sarvendos.cpp (layout, show
// and close), Navegacion.cpp (sections, items, panels, the selection line),
// Despacho.cpp (toolbar and what its buttons do by section and item),
// Paneles.cpp (the eighteen section panels).
#include <QHash>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;
class TAboutBox;
class TBarraDeNavegacion;
class TCargarTurno;
class TDataSource;
class TModulo;
class TSeccionTurnos;

class TFormaPrincipal : public QWidget {
    Q_OBJECT
public:
    explicit TFormaPrincipal(QWidget* padre = nullptr);
    ~TFormaPrincipal() override;

    // Made after the window; hooks the record-change notice for the
    // selection line and lets the panels that show data reach it.
    void AsignarModulo(TModulo* modulo);
    TModulo* Modulo() const { return modulo_; }
    // The dialogs the window opens, made after the data module at start:
    // the about box, and the appointment dialog that the appointment panel
    // is built around.
    void AsignarAcercaDe(TAboutBox* caja) { acercaDe_ = caja; }
    void AsignarCargarTurno(TCargarTurno* dialogo);

    // Navigation.
    void Outlook1TabChange(const QString& encabezado);
    void Outlook1ItemClick(const QString& caption);
    void UbicarPanel(QWidget* panel);
    // The current record of a directory or of the patients moved.
    void RegistroCambiado(TDataSource& fuente);

    // Toolbar.
    void sbAgregarClick();
    void sbModificarClick();
    void sbEliminarClick();
    void sbImprimirClick();
    void CerrarSistemaClick();
    void sbSeteosClick();
    void sbAcercaDeClick();

    void FijarSeleccionActiva(const QString& texto);
    QString TextoDeSeleccionActiva() const;
    QString TextoDeTitulo() const;
    TBarraDeNavegacion* Navegacion() const { return Outlook1; }
    QWidget* Panel(const QString& nombre) const { return paneles_.value(nombre); }
    // The document types for the patient record, loaded at show.
    const QStringList& TiposDeDocumento() const { return tiposDeDocumento_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void FormShow();
    void CopiaAlCerrar();
    void CrearBarraDeHerramientas(QWidget* barra);
    void CrearNavegacion();
    void CrearPaneles(QWidget* area);
    void CrearDespacho();
    void Despachar(int accion);

    TModulo* modulo_ = nullptr;
    TAboutBox* acercaDe_ = nullptr;
    TBarraDeNavegacion* Outlook1 = nullptr;
    QLabel* Titulo = nullptr;
    QLabel* SeleccionActiva = nullptr;
    QToolButton *sbAgregar = nullptr, *sbModificar = nullptr, *sbImprimir = nullptr,
                *sbEliminar = nullptr, *sbCerrar = nullptr, *sbSeteos = nullptr,
                *sbAcercaDe = nullptr;
    QHash<QString, QWidget*> paneles_;
    TSeccionTurnos* turnos_ = nullptr;
    QStringList tiposDeDocumento_;
    bool mostrada_ = false;

    // What each toolbar action does, by section and item (item 0: any item
    // of the section). A missing or empty cell does nothing.
    using TAccion = std::function<void()>;
    QHash<int, TAccion> despacho_[4];
};
