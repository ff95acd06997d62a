#pragma once
// The data module: the connection, the other stations' change notices, the
// office's own record and control numbers, and the sections' data parts,
// opened in the order they are asked for and closed newest first. Each
// section's tables, handlers and rules live in its part (TParteDeDatos), in
// the section's folder. No window: questions and messages go through the
// operator (Operador.h).
#include "AvisosDeCambios.h"
#include "Consulta.h"
#include "DataSource.h"
#include "ParteDeDatos.h"
#include "Tabla.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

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

    // The office's own record (the professional's name and licence, which
    // every report and new address start from) and the control numbers.
    TTable *tProfesional = nullptr, *tControl = nullptr;
    TDataSource* dProfesional = nullptr;

    // A section's data part (see TParteDeDatos), made and opened the first
    // time any caller asks for it; the same object afterwards.
    template <class T> T& Parte() {
        for (TParteDeDatos* p : partes_)
            if (auto* t = dynamic_cast<T*>(p)) return *t;
        auto* t = new T(*this);
        Agregar(t);
        return *t;
    }

    // A control number of the kind (see NumeroDeControl); when they ran out,
    // tells the operator "Game Over" before the error goes on.
    int SacarNumeroDeControl(int clase);

    // Other stations' changes (see TAvisosDeCambios); null when the
    // database could not be opened.
    TAvisosDeCambios* Avisos() const { return avisos_.get(); }
    // Hands a table the changes of its own table among those given.
    static void Refrescar(TTable* t, const TCambios& cambios);
    // Records that one part wrote in another part's tables on this station
    // (an account's payment writes the cash book), told once committed:
    // what shows them here is brought up to date at once, the same way as
    // for another station's changes.
    void AvisarCambiosPropios(const TCambios& cambios) {
        if (!cambios.isEmpty()) Q_EMIT CambiosDeEstaEstacion(cambios);
    }

    // The operator chose "Salir" at start-up, with the server out of reach:
    // the program ends without showing its window.
    bool SalirAlEmpezar() const { return salirAlEmpezar_; }
    // Whether the server cannot be reached now (the connection is trying).
    bool SinServidor() const;
    // The line the window shows while the server cannot be reached.
    QString TextoSinServidor() const;

Q_SIGNALS:
    // Other stations wrote these records. Each section brings what it shows
    // up to date (Refrescar), leaving alone what the user is working on here.
    // After changes were missed, every table comes with a change of kind '*'.
    void CambiosDeOtraEstacion(const TCambios& cambios);
    // See AvisarCambiosPropios.
    void CambiosDeEstaEstacion(const TCambios& cambios);
    // The server stopped answering / answers again (the edits were taken
    // back or the user told why not, and every list is read again).
    void ServidorPerdido();
    void ServidorRecuperado();

private:
    void Construir();
    void Agregar(TParteDeDatos* parte);
    void AbrirConexion();
    void RecuperarEdiciones();

    std::unique_ptr<TAlias> alias_;
    std::unique_ptr<TConexion> conexion_;
    std::unique_ptr<TAvisosDeCambios> avisos_;
    bool salirAlEmpezar_ = false;
    std::vector<TParteDeDatos*> partes_; // in the order they were made
    QString carpetaBase_, carpetaWindows_, carpetaControl_, carpetaPrivada_;
};
