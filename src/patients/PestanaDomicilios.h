#pragma once
// The tab "Domicilios y teléfonos" of the patient record: the patient's
// addresses over the communications, a splitter between them, and the
// right-click menus that add, change, delete and mark the default of each.
#include <QWidget>

class QAction;
class QMenu;
class QSplitter;
class TCargarComunicacion;
class TCargarDireccion;
class TGrillaDatos;
class TModulo;

class TPestanaDomicilios : public QWidget {
    Q_OBJECT
public:
    TPestanaDomicilios(TModulo& modulo, TCargarDireccion* direccion,
                       TCargarComunicacion* comunicacion, QWidget* padre = nullptr);

    // Whether the addresses panel may take that height.
    static bool spPacientesCanResize(int alto) { return alto >= 100 && alto <= 280; }

    void pmDireccionesPopup();
    void pmComunicarPopup();
    void pmdAgregarClick();
    void pmdModificarClick();
    void pmdEliminarClick();
    void pmdPredeterminadoClick();
    void pmcAgregarClick();
    void pmcModificarClick();
    void pmcEliminarClick();
    void pmcPredeterminadoClick();

    QWidget *PanelDirecciones = nullptr, *PanelComunicaciones = nullptr;
    QSplitter* spPacientes = nullptr;
    TGrillaDatos *GrillaDirecciones = nullptr, *GrillaComunicaciones = nullptr;
    QMenu *pmDirecciones = nullptr, *pmComunicar = nullptr;
    QAction *pmdAgregar = nullptr, *pmdModificar = nullptr, *pmdEliminar = nullptr,
            *pmdPredeterminado = nullptr;
    QAction *pmcAgregar = nullptr, *pmcModificar = nullptr, *pmcEliminar = nullptr,
            *pmcPredeterminado = nullptr;

private:
    // Stores the child's number in the patient's field; true when done.
    bool PredeterminadoDelPaciente(const QString& campoPaciente, const QString& campoHijo,
                                   class TTable* hijos);

    TModulo& modulo_;
    TCargarDireccion* direccion_;
    TCargarComunicacion* comunicacion_;
};
