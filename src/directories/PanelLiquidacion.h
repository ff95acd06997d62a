#pragma once
// The "Liquidaciones" item of the insurers and of the card issuers: the
// current issuer's settlement of a month (its lines, the totals, whether and
// when it was paid), and the toolbar's Agregar / Modificar / Eliminar /
// Imprimir on its lines. Below the list: taking the month's treatments from
// the charts (an insurer) or the card payments from the cash book (a card
// issuer), the card issuer's commission, and recording or taking back the
// payment.
#include "DatosLiquidaciones.h"

#include <QFrame>
#include <functional>
#include <memory>

class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class TCargarLineaDeLiquidacion;
class TElegirCobros;
class TGrillaDatos;
class TModulo;
class TPagarLiquidacion;
class TReporteLiquidacion;
class TVistaPrevia;

class TPanelLiquidacion : public QFrame {
    Q_OBJECT
public:
    struct TEmisor {
        int Numero = 0; // 0: none chosen
        QString Nombre;
    };
    // nombre: the panel's objectName; emisor: the section's current entry,
    // asked each time the panel shows it.
    TPanelLiquidacion(TModulo& modulo, TTitular tipo, const QString& nombre,
                      std::function<TEmisor()> emisor, TVistaPrevia* vista, QWidget* padre);
    ~TPanelLiquidacion() override;

    // The section's entry moved: shown again now or when next shown.
    void SeguirEmisor();
    void Refrescar();

    void Agregar();
    void Modificar();
    void Eliminar();
    void Imprimir();
    void Importar();
    void Pagar();
    void AnularPago();
    void AplicarArancel();

    TCargarLineaDeLiquidacion* Dialogo() const { return dialogo_.get(); }
    TPagarLiquidacion* DialogoDePago() const { return pago_.get(); }
    TElegirCobros* DialogoDeCobros() const { return cobros_.get(); }
    TReporteLiquidacion* Reporte() const { return reporte_.get(); }
    const TDatosLiquidaciones::TTotales& Totales() const { return totales_; }

    QLabel* TitularLiquidacion = nullptr;
    QDateEdit* MesLiquidacion = nullptr;
    QDoubleSpinBox* Arancel = nullptr; // card issuers only
    QPushButton* btnArancel = nullptr;
    TGrillaDatos* GrillaLiquidacion = nullptr;
    QPushButton *btnImportar = nullptr, *btnPagar = nullptr, *btnAnularPago = nullptr;
    QLabel* TotalesLiquidacion = nullptr;
    QLabel* EstadoLiquidacion = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QDate Mes() const;
    qint64 IdActual() const;
    bool HayEmisor();
    // An edit's start: the line's record lock taken and the line read; false
    // (the person told) while another station holds it; an empty line, the
    // lock given back, when it was deleted meanwhile.
    bool TomarLinea(qint64 id, std::optional<TDatosLiquidaciones::TLinea>& l);
    void MostrarCierre(const QDate& cierre);

    TModulo& modulo_;
    TDatosLiquidaciones& datos_;
    TTitular tipo_;
    std::function<TEmisor()> emisor_;
    TEmisor actual_;
    TDatosLiquidaciones::TTotales totales_;
    TDatosLiquidaciones::TCabecera cabecera_;
    bool pendiente_ = true;
    std::unique_ptr<TCargarLineaDeLiquidacion> dialogo_;
    std::unique_ptr<TPagarLiquidacion> pago_;
    std::unique_ptr<TElegirCobros> cobros_;
    std::unique_ptr<TReporteLiquidacion> reporte_;
};
