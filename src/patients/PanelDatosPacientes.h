#pragma once
// The "Datos" item of the patient section: the list of patients, the search
// strip under it and the six tabs of the current patient's record.
#include "ModeloGrilla.h"

#include <QFrame>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class TBusquedaDeDatos;
class TCajaDeDatos;
class TCargarComunicacion;
class TCargarDireccion;
class TComboDeDatos;
class TSaldoDelPaciente;
class TGrillaDatos;
class TMemoDeDatos;
class TModulo;
class TPestanaDomicilios;

class TPanelDatosPacientes : public QFrame {
    Q_OBJECT
public:
    TPanelDatosPacientes(TModulo& modulo, TCargarDireccion* direccion,
                         TCargarComunicacion* comunicacion, QWidget* padre = nullptr);

    // Handlers.
    void PacienteBuscadoChange(const QString& texto);
    void dbFechaDeNacimientoChange();
    void dbFechaDeNacimientoExit();
    void dbNroAfiliadoExit();
    void ActivarConsultaDeTurnosClick();
    void FechaDeNacimientoCalendario();
    // Loads the document kinds from their pick list (at the first show of
    // the main window).
    void CargarTiposDeDocumento();
    // "Agregar" and "Modificar" of the item.
    void AgregarPaciente();
    void ModificarPaciente();
    // Enables "Paciente" and "Datos generales" for the rest of the run.
    void HabilitarFicha();
    void MostrarPrimeraPagina();

    bool PacienteNuevo = false;

    // Controls, named as the objects are.
    TGrillaDatos* GrillaPacientes = nullptr;
    QLineEdit* PacienteBuscado = nullptr;
    // What the current patient owes, when anything.
    TSaldoDelPaciente* SaldoDelPaciente = nullptr;
    QTabWidget* PaginasPacientes = nullptr;
    QWidget *PaginaPaciente = nullptr, *PaginaDatosGenerales = nullptr, *PaginaDomicilios = nullptr,
            *PaginaObservaciones = nullptr, *PaginaContraindicaciones = nullptr,
            *PaginaConsultas = nullptr;
    TCajaDeDatos *dbApellido = nullptr, *dbNombre = nullptr, *dbFechaDeNacimiento = nullptr,
                 *dbNroDeDocumento = nullptr, *dbNroAfiliado = nullptr;
    QToolButton* Calendario = nullptr;
    QLabel *pEdad = nullptr, *dbFechaDeAlta = nullptr;
    TComboDeDatos* dbTipoDeDocumento = nullptr;
    TBusquedaDeDatos* dbObraSocial = nullptr;
    TMemoDeDatos *dbObservaciones = nullptr, *dbContraindicaciones = nullptr;
    TPestanaDomicilios* Domicilios = nullptr;
    QCheckBox* ActivarConsultaDeTurnos = nullptr;
    TGrillaDatos* GrillaConsultaDeTurnos = nullptr;

    // The day the age is counted to; tests fix it.
    std::function<QDate()> Hoy = [] { return QDate::currentDate(); };

private:
    void ConstruirLista();
    void ConstruirPaginaPaciente();
    void ConstruirPaginaDatosGenerales();
    void ConstruirPaginaConsultas();
    void SiguientePagina();

    TModulo& modulo_;
};
