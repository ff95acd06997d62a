#pragma once
// The patient section of the navigation bar: the register ("Datos"), the
// clinical history, the odontogram beside the current patient, images and
// the current account. The current row of the patient table drives all of
// it; its dialogs are made here once and reused.
#include "AvisosDeCambios.h"
#include "Seccion.h"

#include <memory>

class QFrame;
class TBorrarPaciente;
class TCambiosDeEntrada;
class TReporteTrazaClinica;
class TVistaPrevia;
class TCargarComunicacion;
class TCargarDireccion;
class TModulo;
class TNuevaHC;
class TPanelDatosPacientes;
class TPanelHistoria;
class TPanelImagenes;
class TPanelOdontograma;
class TCargarImagenes;
class TReporteOdontograma;
class TPanelCuentaCorriente;
class TVistaPrevia;

class TSeccionPacientes : public TSeccion {
    Q_OBJECT
public:
    // The panels are made as children of area, hidden. The chart's reports
    // and the clinical trace show in vista (none: they are not printed,
    // tests).
    TSeccionPacientes(TModulo& modulo, QWidget* area, TVistaPrevia* vista = nullptr,
                      QObject* padre = nullptr);
    ~TSeccionPacientes() override;

    QString Encabezado() const override { return QStringLiteral("Pacientes"); }
    QList<TItem> Items() const override;
    void EntrarItem(int item) override;
    void Entrar() override;
    void Accion(TAccion accion, int item) override;
    void Mostrar() override;

    // Deletes the current patient and every row that hangs from it, all or
    // nothing; a store error is shown and leaves everything as it was.
    void EliminarPaciente();
    // "Eliminar" of "Datos": the confirmation, then EliminarPaciente.
    void ConfirmarEliminarPaciente();
    // "Imprimir" of "Historia": the current patient's clinical trace in the
    // preview (print and PDF from there).
    void ImprimirTraza();
    // Whether the signed-in role may use the item (from 1); says so when not.
    bool Permitido(int item);
    // The selection line's text for the current patient.
    QString TextoSeleccion() const;
    // Other stations' changes: the register, the current patient's lists
    // and appointment history follow them; a record in edit here waits.
    void CambiosDeOtraEstacion(const TCambios& cambios);

    TPanelDatosPacientes* pDatosPacientes = nullptr;
    TPanelHistoria* pHistoriaPacientes = nullptr;
    TPanelImagenes* pImagenesPacientes = nullptr;
    TPanelOdontograma* pOdontogramaPacientes = nullptr;
    TPanelCuentaCorriente* pCtaCtePacientes = nullptr;
    // "Imprimir" of "Odontograma" prints the chart; the panel's "Imprimir
    // plan" the treatment plan (the chart, the lines, the total).
    void ImprimirOdontograma(bool plan = false);

    // Made once, here, and kept to the end.
    TCargarDireccion* CargarDireccion = nullptr;
    TCargarComunicacion* CargarComunicacion = nullptr;
    TBorrarPaciente* BorrarPaciente = nullptr;
    TNuevaHC* NuevaHC = nullptr;
    TCargarImagenes* CargarImagenes = nullptr;
    TCambiosDeEntrada* CambiosDeEntrada = nullptr;
    // The printed trace of the current patient's clinical record
    // ("Imprimir" of "Historia"); null without a preview.
    TReporteTrazaClinica* ReporteTraza = nullptr;
    std::unique_ptr<TReporteOdontograma> ReportePlan, ReporteCarta;

private:
    void dPacientesDataChange();

    TModulo& modulo_;
    std::unique_ptr<TCargarDireccion> cargarDireccion_;
    std::unique_ptr<TCargarComunicacion> cargarComunicacion_;
    std::unique_ptr<TBorrarPaciente> borrarPaciente_;
    std::unique_ptr<TNuevaHC> nuevaHC_;
    std::unique_ptr<TCargarImagenes> cargarImagenes_;
    std::unique_ptr<TCambiosDeEntrada> cambiosDeEntrada_;
};
