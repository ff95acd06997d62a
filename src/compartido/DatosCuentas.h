#pragma once
// The accounts ("Cuenta corriente") of patients and of the four
// directories: one ledger (CuentasCorrientes) whose entries are charges
// (Debe) or payments (Haber) in whole cents, and each account's balance kept
// beside it (SaldosDeCuentas), changed in the same write transaction as
// every entry, so that showing a balance is one indexed read whatever the
// size of the ledger. A payment "en caja" writes its cash movement in the
// same transaction, under the cash book's closed-day rule.
#include "AvisosDeCambios.h"
#include "Importe.h"
#include "ParteDeDatos.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <array>
#include <optional>

class TQuery;
class TDataSource;
class TDataSet;

// The owner kind of an account, as stored in TipoDeCuenta.
enum class TTitular { Paciente = 1, Laboratorio = 2, ObraSocial = 3, Proveedor = 4, Tarjeta = 5 };

class TDatosCuentas : public TParteDeDatos {
    Q_OBJECT
public:
    explicit TDatosCuentas(TModulo& modulo);

    // What an entry says; a charge has Cargo, a payment Pago (one of the
    // two, above zero).
    struct TAsiento {
        QDate Fecha;
        QString Concepto;
        TImporte Cargo, Pago;
        QString Referencia;       // a chart treatment's, unique in the ledger
        qint64 Imputacion = 0;    // the charge a payment settles
        int MovimientoDeCaja = 0; // the cash movement written with it
    };
    // One entry as read.
    struct TMovimiento : TAsiento {
        qint64 Id = 0;
        TTitular Titular = TTitular::Paciente;
        int Cuenta = 0;
        QString Usuario, ModificadoPor;
        QDateTime Alta, Modificado;
    };
    // A payment written to the cash book as well: the movement's name (the
    // owner's) and its detail from the pick list.
    struct TEnCaja {
        QString Nombre, Detalle;
    };
    // An account with a balance owed, for the debtors' list.
    struct TDeudor {
        int Cuenta = 0;
        TImporte Saldo;
        QDate UltimoCargo;
    };

    // The balance: one indexed row, never a sum over the ledger.
    TImporte Saldo(TTitular titular, int cuenta);
    // The balance before a date (the opening balance of a statement): a sum
    // over this account's entries before it only.
    TImporte SaldoAntesDe(TTitular titular, int cuenta, const QDate& fecha);

    // The balance at the end of a day: the kept balance less the entries
    // after it (an indexed sum over those only).
    TImporte SaldoAlFinDe(TTitular titular, int cuenta, const QDate& fecha);

    // The ledger of one owner between two dates, in date order with the
    // running balance (calculated fields Cargo, Pago, Saldo as text).
    TQuery* Consulta(TTitular titular) const { return consultas_[Indice(titular)]; }
    TDataSource* Fuente(TTitular titular) const { return fuentes_[Indice(titular)]; }
    // Opens it on the newest `filas` entries of the range (every entry of
    // the range when filas is 0, as a statement prints them), read from
    // the newest back through the owner-and-date index: a long account
    // costs what is shown, not its length. Each row's running balance is
    // the balance at the end of the range less the entries shown after it,
    // so it is exact without reading the older entries.
    static constexpr int FilasPorPagina = 200;
    void MostrarCuenta(TTitular titular, int cuenta, const QDate& desde, const QDate& hasta,
                       int filas = 0);
    // Whether older entries of the range are left to show, and showing
    // another page of them (the current entry kept); false when none were.
    bool HayMas(TTitular titular) const;
    bool MostrarMas(TTitular titular);
    // The entries of an account between two dates, in date order.
    QVector<TMovimiento> Movimientos(TTitular titular, int cuenta, const QDate& desde,
                                     const QDate& hasta);
    std::optional<TMovimiento> Movimiento(qint64 id);

    // A new entry and the balance in one transaction; gives its number.
    // Throws EErrorDeDatos (a Spanish message) when refused.
    qint64 Agregar(TTitular titular, int cuenta, const TAsiento& a);
    // A payment with its cash movement (income or expense as IngresaEnCaja
    // says), both or neither: the latest closing's date when the
    // day is closed (nothing written), else an invalid date.
    QDate AgregarEnCaja(TTitular titular, int cuenta, TAsiento a, const TEnCaja& caja,
                        qint64* id = nullptr);

    // Who pays into the office's cash: a patient, an insurer and a card
    // issuer settling; the office pays its laboratories and suppliers out.
    static bool IngresaEnCaja(TTitular titular) {
        return titular == TTitular::Paciente || titular == TTitular::ObraSocial ||
               titular == TTitular::Tarjeta;
    }
    // The referencia of the entry a settlement's payment writes: that entry
    // is changed or deleted only by taking the payment back there.
    static QString ReferenciaDeLiquidacion(qint64 liquidacion) {
        return QStringLiteral("liquidacion:%1").arg(liquidacion);
    }
    // Told when another station holds the entry.
    static QString EnUso() {
        return QStringLiteral(
            "El movimiento de la cuenta corriente esta siendo usado por otro usuario");
    }
    static bool EsDeLiquidacion(const TMovimiento& m) {
        return m.Referencia.startsWith(QStringLiteral("liquidacion:"));
    }

    // Editing an entry takes its record lock first (another station holding
    // it: EErrorDeDatos); Soltar gives it back when the edit is cancelled.
    void Tomar(qint64 id);
    void Soltar(qint64 id);
    // The entry changed (and its cash movement, both under the closed-day
    // rule for the old and the new date); the same answer as AgregarEnCaja.
    QDate Modificar(qint64 id, const TAsiento& a);
    // The entry deleted with its cash movement, under the closed-day rule
    // for the movement's date; refused (EErrorDeDatos) while a payment
    // settles it. The same answer as AgregarEnCaja.
    // A settlement's payment is deleted only with deLiquidacion (taken back
    // from its settlement, inside that transaction).
    QDate Eliminar(qint64 id, bool deLiquidacion = false);

    // The chart's treatments: a charge naming the treatment (referencia),
    // never twice (a second charge of the same treatment is refused with a
    // Spanish message); taking it back deletes it only while no payment
    // settles it and no cash movement goes with it, else says why
    // (motivo) and changes nothing. A treatment never charged, or whose
    // charge was deleted by hand, is taken back at once.
    qint64 CargarTratamiento(int paciente, const QString& concepto, const TImporte& importe,
                             const QString& referencia, const QDate& fecha = QDate::currentDate());
    bool QuitarTratamiento(const QString& referencia, QString* motivo = nullptr);

    // The cash book's side. The entry written with a cash movement (by the
    // movement's number, its own index), if any.
    std::optional<TMovimiento> AsientoDeCaja(int movimiento);
    // Inside the cash book's transaction deleting that movement: its entry
    // deleted with it, the balance following, under the entry's record
    // lock. Refused, nothing written, while another station holds the entry
    // or when a settlement's payment wrote it (taken back there, with its
    // movement): the Spanish reason, and the caller undoes its transaction;
    // an empty text otherwise. The entry deleted is added to cambios.
    QString QuitarAsientoDeCaja(int movimiento, TCambios* cambios = nullptr);

    // Inside the caller's transaction (an owner being deleted): every entry
    // of the account and its balance.
    void EliminarCuenta(TTitular titular, int cuenta);

    // Accounts of this kind with a balance owed, newest debt first.
    QVector<TDeudor> Deudores(TTitular titular, int limite = -1);
    // The patients owing, for the printed list: Paciente (surname, names),
    // Saldos (cents as text), UltimoCargo; newest debt first. Opened by
    // AbrirDeudores, which gives the total owed and the number of debtors.
    TQuery* qDeudores = nullptr;
    TImporte AbrirDeudores(int* cantidad = nullptr);

    // Who writes, for every entry: the station and its user.
    static QString QuienEscribe();

    void CambiosDeOtraEstacion(const TCambios& cambios);

private:
    static int Indice(TTitular t) { return static_cast<int>(t) - 1; }
    void CalcularCampos(TDataSet& ds, int indice);
    // Adds to the kept balance (making the account's row the first time);
    // cargo: the date of a new charge, kept when it is the newest.
    void SumarAlSaldo(TTitular titular, int cuenta, const TImporte& diferencia,
                      const QDate& cargo = QDate());
    void FijarUltimoCargo(TTitular titular, int cuenta);
    void EscribirAsiento(TTitular titular, int cuenta, const TAsiento& a, qint64* id);

    std::array<TQuery*, 5> consultas_{};
    std::array<TDataSource*, 5> fuentes_{};
    // What each query shows: the balance at the end of its range, in
    // cents, and the entries asked for (0: all).
    struct TMostrada {
        int Cuenta = 0;
        QDate Desde, Hasta;
        int Filas = 0;
        qint64 Cierre = 0;
    };
    std::array<TMostrada, 5> mostradas_{};
};
