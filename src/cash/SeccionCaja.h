#pragma once
// The daily cash book as a section: "Movimientos" and "Cierre de caja", both
// on the panel pMovimientosCaja, the list of movements GrillaCaja. The
// section owns the movement dialog, the closing dialog, the report choice
// and the two cash reports, all made once. Add, modify and delete act on the
// movements whichever item is shown; print opens the report choice.
//
// The closed-day rule: a movement dated on a closed day is neither changed
// nor deleted, and a movement is written only dated after the latest
// closing. The dialog checks the date as the user accepts, the delete before
// its question; the write and the delete check it again inside their own
// transaction, under the closings table's write lock, so that a closing made
// a moment earlier on another station can never be followed by a movement
// on its day, nor lose one of that day's movements.
#include "AvisosDeCambios.h"
#include "Seccion.h"

#include <QDate>
#include <QFrame>
#include <QPointer>
#include <memory>

class TCargarCaja;
class TCerrarCaja;
class TGrillaDatos;
class TImprimirCaja;
class TDatosCaja;
class TModulo;
class TReporteCaja;
class TReporteCajaMes;
class TSeleccionarPaciente;
class TVistaPrevia;

class TSeccionCaja : public TSeccion {
    Q_OBJECT
public:
    // vista is the program's shared preview window; without one the
    // section makes its own, once.
    TSeccionCaja(TModulo& modulo, QWidget* area, TVistaPrevia* vista = nullptr,
                 QObject* padre = nullptr);
    ~TSeccionCaja() override;

    QString Encabezado() const override;
    QList<TItem> Items() const override;
    // Item 2 opens the closing dialog, then shows the last closing.
    void EntrarItem(int item) override;
    // The last closing in the selection line; the list on the last movement.
    void Entrar() override;
    void Accion(TAccion accion, int item) override;

    // Entry points, as the toolbar and the list reach them.
    void AbrirCierreDeCaja();
    void ActualizarUltimoCierre();
    // Other stations' changes: the movements and, while the book is shown,
    // the last-closing line follow them; a movement in edit here waits.
    void CambiosDeOtraEstacion(const TCambios& cambios);
    // modo 1 adds, modo 2 changes the current movement.
    void CargarMovimientoCaja(int modo);
    void ModificarMovimiento(); // the modify guard, then mode 2
    void EliminarMovimiento();
    void ImprimirCaja();
    // The rows' colours: striped by record number.
    static QColor ColorDeFila(int numeroDeRegistro);

    QFrame* pMovimientosCaja = nullptr;
    TGrillaDatos* GrillaCaja = nullptr;
    TCargarCaja* CargarCaja() const { return cargarCaja_.get(); }
    TCerrarCaja* CerrarCaja() const { return cerrarCaja_.get(); }
    TImprimirCaja* ImprimirCajaDialogo() const { return imprimirCaja_.get(); }
    TReporteCaja* ReporteCaja() const { return reporteCaja_.get(); }
    TReporteCajaMes* ReporteCajaMes() const { return reporteCajaMes_.get(); }
    TVistaPrevia* VistaPrevia() const { return vista_; }

private:
    // True when a movement was written (no closing refused it); else shows
    // the closed-date message for that latest closing.
    bool FechaAbierta(const QDate& ultimoCierre);

    TModulo& modulo_;
    TDatosCaja& datos_;
    QPointer<QFrame> panel_;
    std::unique_ptr<TVistaPrevia> vistaPropia_;
    TVistaPrevia* vista_;
    std::unique_ptr<TSeleccionarPaciente> seleccionarPaciente_;
    std::unique_ptr<TCargarCaja> cargarCaja_;
    std::unique_ptr<TCerrarCaja> cerrarCaja_;
    std::unique_ptr<TReporteCaja> reporteCaja_;
    std::unique_ptr<TImprimirCaja> imprimirCaja_;
    std::unique_ptr<TReporteCajaMes> reporteCajaMes_;
};
