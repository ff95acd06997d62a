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
class TCargarComunicacion;
class TCargarDireccion;
class TModulo;
class TNuevaHC;
class TPanelDatosPacientes;
class TPanelHistoria;
class TPanelImagenes;
class TCargarImagenes;
class TPanelCuentaCorriente;
class TVistaPrevia;

class TSeccionPacientes : public TSeccion {
    Q_OBJECT
public:
    // The panels are made as children of area, hidden.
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
    // The selection line's text for the current patient.
    QString TextoSeleccion() const;
    // Other stations' changes: the register, the current patient's lists
    // and appointment history follow them; a record in edit here waits.
    void CambiosDeOtraEstacion(const TCambios& cambios);

    TPanelDatosPacientes* pDatosPacientes = nullptr;
    TPanelHistoria* pHistoriaPacientes = nullptr;
    TPanelImagenes* pImagenesPacientes = nullptr;
    QFrame* pOdontogramaPacientes = nullptr;
    TPanelCuentaCorriente* pCtaCtePacientes = nullptr;

    // Made once, here, and kept to the end.
    TCargarDireccion* CargarDireccion = nullptr;
    TCargarComunicacion* CargarComunicacion = nullptr;
    TBorrarPaciente* BorrarPaciente = nullptr;
    TNuevaHC* NuevaHC = nullptr;
    TCargarImagenes* CargarImagenes = nullptr;

private:
    void dPacientesDataChange();

    TModulo& modulo_;
    std::unique_ptr<TCargarDireccion> cargarDireccion_;
    std::unique_ptr<TCargarComunicacion> cargarComunicacion_;
    std::unique_ptr<TBorrarPaciente> borrarPaciente_;
    std::unique_ptr<TNuevaHC> nuevaHC_;
    std::unique_ptr<TCargarImagenes> cargarImagenes_;
};
