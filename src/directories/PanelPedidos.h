#pragma once
// The "Pedidos" item of the laboratories: the current laboratory's orders
// (the ones not received by due date, the overdue ones first and shaded),
// the toolbar's Agregar / Modificar / Eliminar on them under the order's
// record lock, and below them the overdue orders of every laboratory, so
// that nothing overdue goes unnoticed while another laboratory is shown.
#include "DataSet.h"
#include "DatosPedidos.h"

#include <QFrame>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class TCargarPedido;
class TGrillaDatos;
class TModulo;
class TSeleccionarPaciente;

class TPanelPedidos : public QFrame {
    Q_OBJECT
public:
    // The laboratory shown: its Control (0: none) and its name.
    struct TLaboratorio {
        int Numero = 0;
        QString Nombre;
    };
    TPanelPedidos(TModulo& modulo, std::function<TLaboratorio()> laboratorio, QWidget* padre);
    ~TPanelPedidos() override;

    // The register's current laboratory moved (or changed): shown again
    // when the panel is on screen, else when it is next shown.
    void SeguirLaboratorio();
    // Reads both lists again.
    void Refrescar();

    // The toolbar's actions.
    void Agregar();
    void Modificar();
    void Eliminar();

    TCargarPedido* Dialogo() const { return dialogo_.get(); }

    QLabel* TitularPedidos = nullptr;
    TGrillaDatos* GrillaPedidos = nullptr;
    QLabel* lAtrasados = nullptr;
    TGrillaDatos* GrillaAtrasados = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    qint64 IdActual() const;
    // The list's cursor on that order, when it is in the list.
    void IrA(qint64 id);
    void Colorear(const TDataSet& ds, const TRegistro& r, QColor& fondo) const;

    TModulo& modulo_;
    TDatosPedidos& datos_;
    std::function<TLaboratorio()> laboratorio_;
    TLaboratorio actual_;
    bool pendiente_ = true;
    std::unique_ptr<TSeleccionarPaciente> selector_;
    std::unique_ptr<TCargarPedido> dialogo_;
};
