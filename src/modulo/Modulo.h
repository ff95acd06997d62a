#pragma once
// The data module: the one object that holds every table, query and data
// source of the office, with their handlers (calculated fields, new-record
// defaults, filters). Every window reaches the data through it.
#include "AvisosDeCambios.h"
#include "Consulta.h"
#include "DataSource.h"
#include "Tabla.h"

#include <QObject>
#include <functional>
#include <memory>

struct TAlias;

class TModulo : public QObject {
    Q_OBJECT
public:
    // Runs the creation step at once. An error in a step is shown with its
    // own message; the later steps do not run and start-up goes on.
    explicit TModulo(QObject* padre = nullptr);
    // Same, on a given alias (tests, a second station in one process).
    explicit TModulo(const TAlias& alias, QObject* padre = nullptr);
    // Runs the release step.
    ~TModulo() override;

    void DataModuleCreate();
    void DataModuleDestroy();

    // Folders taken at creation.
    const QString& CarpetaBase() const { return carpetaBase_; }
    const QString& CarpetaDeWindows() const { return carpetaWindows_; }
    const QString& CarpetaDeControlDeRed() const { return carpetaControl_; }
    const QString& CarpetaPrivada() const { return carpetaPrivada_; }
    TConexion* Conexion() const { return conexion_.get(); }

    // Tables, in the order they are opened.
    TTable *tTurnos = nullptr, *tNotas = nullptr, *tPacientes = nullptr, *tObrasSociales = nullptr,
           *tDirecciones = nullptr, *tProfesional = nullptr, *tComunicar = nullptr, *tHC = nullptr,
           *tImagenes = nullptr, *tCaja = nullptr, *tCierreDeCaja = nullptr,
           *tLaboratorios = nullptr, *tProveedores = nullptr, *tTarjetas = nullptr,
           *tControl = nullptr;
    TQuery *qTurnos = nullptr, *qDirecciones = nullptr, *qCaja = nullptr, *qConsulta = nullptr,
           *qrCaja = nullptr;
    TDataSource *dTurnos = nullptr, *dNotas = nullptr, *dPacientes = nullptr,
                *dObrasSociales = nullptr, *dDirecciones = nullptr, *dProfesional = nullptr,
                *dComunicar = nullptr, *dHC = nullptr, *dImagenes = nullptr, *dCaja = nullptr,
                *dCierreDeCaja = nullptr, *dLaboratorios = nullptr, *dProveedores = nullptr,
                *dTarjetas = nullptr, *dqTurnos = nullptr, *dqDirecciones = nullptr;

    // Handlers.
    void tTurnosCalcFields(TDataSet& ds);
    bool tTurnosFilterRecord(TDataSet& ds);
    void tPacientesCalcFields(TDataSet& ds);
    void tPacientesNewRecord(TDataSet& ds);
    void tPacientesBeforeScroll(TDataSet& ds);
    void tDireccionesCalcFields(TDataSet& ds);
    void tHCCalcFields(TDataSet& ds);
    void tCajaCalcFields(TDataSet& ds);
    void qTurnosCalcFields(TDataSet& ds);
    void NuevoDirectorio(TDataSet& ds); // new laboratory, insurer, supplier, card issuer

    // A control number of the kind (see NumeroDeControl); when they ran out,
    // shows "Game Over" before the error goes on.
    int SacarNumeroDeControl(int clase);
    // Moves the patients to the first one at or after a typed "surname,
    // first name" (the part after the comma may be missing); the register's
    // search box and the patient picker read what is typed the same way.
    void BuscarPacienteCercano(const QString& texto);

    // Other stations' changes (see TAvisosDeCambios); null when the
    // database could not be opened.
    TAvisosDeCambios* Avisos() const { return avisos_.get(); }
    // Hands a table the changes of its own table among those given.
    static void Refrescar(TTable* t, const TCambios& cambios);

    // The operator chose "Salir" at start-up, with the server out of reach:
    // the program ends without showing its window.
    bool SalirAlEmpezar() const { return salirAlEmpezar_; }
    // Whether the server cannot be reached now (the connection is trying).
    bool SinServidor() const;
    // The line the window shows while the server cannot be reached.
    QString TextoSinServidor() const;

    // Shared formulas.
    static QString TextoDireccion(const QString& calle, const QString& nro, const QString& piso,
                                  const QString& dpto, const QString& cp, const QString& localidad);
    static QString TextoImporte(double importe); // to the cent, then TImporte::TextoDeOchoCifras
    static QString TextoFechaHora(const QDateTime& fh);
    // The text of qTurnos: the appointments of the patient :Control.
    static QStringList SqlDeTurnosDelPaciente();

Q_SIGNALS:
    // Other stations wrote these records. Each section brings what it shows
    // up to date (Refrescar), leaving alone what the user is working on here.
    // After changes were missed, every table comes with a change of kind '*'.
    void CambiosDeOtraEstacion(const TCambios& cambios);
    // The server stopped answering / answers again (the edits were taken
    // back or the user told why not, and every list is read again).
    void ServidorPerdido();
    void ServidorRecuperado();

private:
    void Construir();
    void AbrirTablas();
    void AbrirConexion();
    void RecuperarEdiciones();

    std::unique_ptr<TAlias> alias_;
    std::unique_ptr<TConexion> conexion_;
    std::unique_ptr<TAvisosDeCambios> avisos_;
    bool salirAlEmpezar_ = false;
    QString carpetaBase_, carpetaWindows_, carpetaControl_, carpetaPrivada_;
};
