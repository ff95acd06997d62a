#pragma once
// The "Cuenta corriente" item of the patients and of the four directories:
// the current owner's ledger (date, concept, charge, payment, running
// balance) between two dates, the balance in large type, and the toolbar's
// Agregar / Modificar / Eliminar / Imprimir on it. One component for the
// five owners; the section tells it whose account to show.
#include "DatosCuentas.h"

#include <QFrame>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class TCargarMovimientoDeCuenta;
class TGrillaDatos;
class TModulo;
class TReporteCuenta;
class TReporteDeudores;
class TVistaPrevia;

class TPanelCuentaCorriente : public QFrame {
    Q_OBJECT
public:
    // The owner shown: its number (0: none) and its name.
    struct TCuenta {
        int Numero = 0;
        QString Nombre;
    };
    // nombre is the panel's objectName (pCtaCtePacientes...); titular the
    // section's current owner, asked each time the panel shows it.
    TPanelCuentaCorriente(TModulo& modulo, TTitular tipo, const QString& nombre,
                          std::function<TCuenta()> titular, TVistaPrevia* vista, QWidget* padre);
    ~TPanelCuentaCorriente() override;

    // The section's current owner moved (or its data changed): shown again
    // when the panel is on screen, else when it is next shown.
    void SeguirTitular();
    // Reads the ledger and the balance again: the newest page of the range.
    void Refrescar();
    // The page of older entries above those shown, read when the list is
    // scrolled to its top; the rows on screen stay where they are.
    void MostrarMas();

    // The toolbar's actions.
    void Agregar();
    void Modificar();
    void Eliminar();
    void Imprimir();
    // The debtors' list (patients' panel only).
    void ImprimirDeudores();

    TCargarMovimientoDeCuenta* Dialogo() const { return dialogo_.get(); }
    TReporteCuenta* ReporteCuenta() const { return reporte_.get(); }
    TReporteDeudores* ReporteDeudores() const { return deudores_.get(); }

    QLabel* TitularCuenta = nullptr;
    QLabel* SaldoCuenta = nullptr;
    QDateEdit* FechaDesde = nullptr;
    QDateEdit* FechaHasta = nullptr;
    TGrillaDatos* GrillaCuenta = nullptr;
    QPushButton* btnDeudores = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The entry of the list's current row (0: none).
    qint64 IdActual() const;
    // Takes the entry's lock (the in-use message when another station holds
    // it) and reads it; an entry gone meanwhile gives its lock back and
    // leaves m empty. False when the lock was not taken.
    bool TomarMovimiento(qint64 id, std::optional<TDatosCuentas::TMovimiento>& m);
    void MostrarCierre(const QDate& cierre);

    TModulo& modulo_;
    TDatosCuentas& datos_;
    TTitular tipo_;
    std::function<TCuenta()> titular_;
    TVistaPrevia* vista_;
    TCuenta cuenta_;
    bool pendiente_ = true;
    bool leyendo_ = false; // the ledger being read: the list's scrolls are not the person's
    std::unique_ptr<TCargarMovimientoDeCuenta> dialogo_;
    std::unique_ptr<TReporteCuenta> reporte_;
    std::unique_ptr<TReporteDeudores> deudores_;
};
