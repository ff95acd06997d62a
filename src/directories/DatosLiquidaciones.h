#pragma once
// The month's settlements ("Liquidaciones") with an insurer and with a card
// issuer. An insurer's lists the treatments done for its insured patients,
// each with the amount claimed and its state (presented, paid, rejected
// with a reason); a card issuer's lists the month's card payments with the
// issuer's commission and the net. Lines are kept in LineasDeLiquidacion
// and read for one settlement through their index (kind, issuer, month),
// whatever the size of the office; they are taken, when the operator asks,
// from the chart's treatments done (an insurer) or from the cash book's
// card income (a card issuer), or typed by hand. Amounts are whole cents.
//
// The payment enters the issuer's account (TDatosCuentas) and, when asked,
// the cash book, with the settlement marked paid, all in one write
// transaction: on a closed cash day nothing is written.
#include "AvisosDeCambios.h"
#include "DatosCuentas.h"
#include "Importe.h"
#include "ParteDeDatos.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <array>
#include <optional>
#include <tuple>

class TDataSet;
class TDataSource;
class TQuery;

enum class TEstadoDeLinea { Presentada = 0, Pagada = 1, Rechazada = 2 };

class TDatosLiquidaciones : public TParteDeDatos {
    Q_OBJECT
public:
    explicit TDatosLiquidaciones(TModulo& modulo);

    // One line of a settlement. Entrada: the chart's treatment it was taken
    // from; Movimiento: the cash movement; both 0 for a line typed by hand.
    struct TLinea {
        qint64 Id = 0;
        QDate Fecha;
        int Paciente = 0;
        QString Nombre, Afiliado, Concepto;
        TImporte Importe, Comision;
        TEstadoDeLinea Estado = TEstadoDeLinea::Presentada;
        QString Motivo;
        qint64 Entrada = 0;
        int Movimiento = 0;
        TImporte Neto() const { return Importe - Comision; }
    };
    // A settlement's figures, every one the exact sum of its lines' cents.
    // Presentado, Comision and Neto leave the rejected lines out; Neto is
    // what the issuer owes (Presentado less Comision).
    struct TTotales {
        int Lineas = 0, Rechazadas = 0;
        TImporte Presentado, Rechazado, Comision, Neto;
    };
    // The settlement's own row: the card issuer's commission (hundredths of
    // a percent) and, once paid, the payment.
    struct TPago {
        QDate Fecha;
        TImporte Importe;
        qint64 Asiento = 0;
        int MovimientoDeCaja = 0;
    };
    struct TCabecera {
        qint64 Id = 0; // 0: the settlement has no row yet
        int Arancel = 0;
        std::optional<TPago> Pago;
    };
    // A card payment of the cash book not yet in any settlement.
    struct TCobro {
        int Movimiento = 0;
        QDate Fecha;
        QString Nombre, Detalle;
        TImporte Importe;
    };

    // The cash book's detail that marks a card payment; a detail that begins
    // with it ("Cobro con tarjeta Visa") counts too.
    static QString DetalleDeCobroConTarjeta() { return QStringLiteral("Cobro con tarjeta"); }
    static QDate MesDe(const QDate& d) { return QDate(d.year(), d.month(), 1); }
    // "Marzo de 2026".
    static QString TextoDelMes(const QDate& mes);
    // The commission of one line: the amount times the rate (hundredths of
    // a percent), rounded to the nearest cent, a half cent up. Each line's
    // commission is rounded on its own, so the totals are sums of cents.
    static TImporte Comision(const TImporte& importe, int arancel);
    static QString NombreDeEstado(TEstadoDeLinea e);

    // The settlement's lines for the list, in date order: calculated fields
    // Reclamado, ComisionTexto, NetoTexto (amounts as text) and Situacion
    // ("Presentada", "Pagada", "Rechazada: motivo").
    TQuery* Consulta(TTitular t) const { return consultas_[Indice(t)]; }
    TDataSource* Fuente(TTitular t) const { return fuentes_[Indice(t)]; }
    // Opens the list on one settlement and gives its totals.
    TTotales Mostrar(TTitular t, int cuenta, const QDate& mes);
    QVector<TLinea> Lineas(TTitular t, int cuenta, const QDate& mes);
    std::optional<TLinea> Linea(qint64 id);
    static TTotales Sumar(const QVector<TLinea>& lineas);
    TCabecera Cabecera(TTitular t, int cuenta, const QDate& mes);

    // A line typed by hand; gives its number. Refused (EErrorDeDatos, a
    // Spanish message) when it is not valid or the settlement is paid.
    qint64 Agregar(TTitular t, int cuenta, const QDate& mes, const TLinea& l);
    // Changing a line takes its record lock first (another station holding
    // it: EErrorDeDatos); Soltar gives it back when the edit is cancelled.
    void Tomar(qint64 id);
    void Soltar(qint64 id);
    void Modificar(qint64 id, const TLinea& l);
    void Eliminar(qint64 id);
    // The card issuer's commission for the month: every line's commission
    // worked out again with it.
    void FijarArancel(int tarjeta, const QDate& mes, int arancel);

    // The month's treatments done for the insurer's patients, from their
    // charts, added once each; gives how many were added.
    int ImportarTratamientos(int obraSocial, const QDate& mes);
    // The month's card payments of the cash book that no settlement holds
    // yet, and those chosen added to the card issuer's settlement with its
    // commission; gives how many were added.
    QVector<TCobro> CobrosConTarjeta(const QDate& mes);
    int ImportarCobros(int tarjeta, const QDate& mes, const QVector<int>& movimientos);

    // The payment: an entry in the issuer's account (concept "Liquidación
    // MM/AAAA"), the presented lines marked paid and the settlement's row
    // given the payment, in one transaction. With a cash detail, a cash
    // income too, under the closed-day rule: the latest closing's date when
    // the day is closed (nothing written), else an invalid date. A second
    // payment of one settlement is refused.
    QDate Pagar(TTitular t, int cuenta, const QDate& mes, const QDate& fecha,
                const TImporte& importe, const QString& nombre, const QString& detalleDeCaja);
    // Takes the payment back (its account entry and cash movement too); the
    // same answer as Pagar for a cash movement on a closed day.
    QDate AnularPago(TTitular t, int cuenta, const QDate& mes);

    // Inside the caller's transaction (an issuer being deleted, with its
    // account): every settlement of the issuer and its lines.
    void EliminarDelEmisor(TTitular t, int cuenta);

    void CambiosDeOtraEstacion(const TCambios& cambios);

private:
    static int Indice(TTitular t) { return t == TTitular::Tarjeta ? 1 : 0; }
    // The settlement a line belongs to (issuer's kind, number and month);
    // a line deleted meanwhile raises the store's "deleted" error.
    std::tuple<TTitular, int, QDate> LiquidacionDeLinea(qint64 id);
    static void Comprobar(TTitular t);
    void CalcularCampos(TDataSet& ds);
    // Inside a write transaction: the settlement's row (made when missing);
    // refused when the settlement is paid.
    TCabecera CabeceraParaEscribir(TTitular t, int cuenta, const QDate& mes);
    qint64 Insertar(TTitular t, int cuenta, const QDate& mes, const TLinea& l);

    std::array<TQuery*, 2> consultas_{};
    std::array<TDataSource*, 2> fuentes_{};
};
