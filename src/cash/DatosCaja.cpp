#include "DatosCaja.h"

#include "Conexion.h"
#include "Consulta.h"
#include "DataSource.h"
#include "DatosCuentas.h"
#include "DatosDiasDeCaja.h"
#include "ErrorDeDatos.h"
#include "Literal.h"
#include "Modulo.h"
#include "Tabla.h"

#include <QSqlQuery>

namespace {
// Raised inside a closing's transaction when the date is closed already.
struct EYaCerrada {};

} // namespace

TDatosCaja::TDatosCaja(TModulo& modulo) : TParteDeDatos(modulo) {
    tCaja = NuevaTabla("MovimientosDeCaja", "Fecha;Control");
    tCaja->setObjectName(QStringLiteral("tCaja"));
    tCierreDeCaja = NuevaTabla("CierresDeCaja", "Fecha");
    tCierreDeCaja->setObjectName(QStringLiteral("tCierreDeCaja"));
    dCaja = NuevaFuente(tCaja, "dCaja");
    dCierreDeCaja = NuevaFuente(tCierreDeCaja, "dCierreDeCaja");
    tCaja->AgregarCampos({Calculado("Entradas", TTipoCampo::Texto, 15),
                          Calculado("Salidas", TTipoCampo::Texto, 15)});
    tCaja->OnCalcFields = [this](TDataSet& ds) { tCajaCalcFields(ds); };

    qCaja =
        NuevaConsulta("qCaja", {L("select sum(Importe), Count(Importe) from MovimientosDeCaja "),
                                L("Where Importe > 0 "), L("and Fecha = :xFecha"), L("union"),
                                L("select sum(Importe), Count(Importe) from MovimientosDeCaja "),
                                L("Where Importe < 0"), L("and Fecha = :xFecha")});
    qConsulta = NuevaConsulta(
        "qConsulta", {L("select sum(Entradas), avg(Entradas), sum(Salidas), avg(Salidas) "),
                      L("from CierresDeCaja "), L("Where  Fecha >= :xFechaDesde"),
                      L("and Fecha <= :xFechaHasta")});
    qrCaja = NuevaConsulta("qrCaja", {L("Select * from MovimientosDeCaja where Fecha = :Fecha")});
    qrCaja->SetDataSource(dCierreDeCaja);

    AlCerrar({tCierreDeCaja, tCaja}, false);
}

void TDatosCaja::tCajaCalcFields(TDataSet& ds) {
    const TImporte importe =
        TImporte::DeDouble(ds.FieldByName(QStringLiteral("Importe"))->AsFloat());
    ds.FieldByName(QStringLiteral("Entradas"))
        ->SetAsString(importe.EsNegativo() ? QString() : importe.TextoDeOchoCifras());
    ds.FieldByName(QStringLiteral("Salidas"))
        ->SetAsString(importe.EsNegativo() ? (-importe).TextoDeOchoCifras() : QString());
}

TDatosCaja::TFiguras TDatosCaja::FigurasDelCierre(const QDate& d) {
    TFiguras f;
    TTable* cierres = tCierreDeCaja;
    const auto campo = [cierres](const char* n) {
        return TImporte::DeDouble(cierres->FieldByName(QString::fromLatin1(n))->AsFloat());
    };
    if (cierres->FindKey({d})) {
        f.SaldoInicial = campo("SaldoInicial");
        f.Entradas = campo("Entradas");
        f.Salidas = campo("Salidas");
        f.SaldoFinal = campo("SaldoFinal");
        f.Cerrada = true;
        return f;
    }
    // The opening balance is the latest closing's, whatever the date chosen.
    if (!cierres->IsEmpty()) {
        cierres->Last();
        f.SaldoInicial = campo("SaldoFinal");
    }
    TQuery* q = qCaja;
    q->Close();
    q->SetParam(QStringLiteral("xFecha"), d);
    q->Open();
    // Two rows, one per half of the union; a half without movements gives an
    // empty sum and a count of 0, and when both halves are empty the union
    // leaves a single row, which the second read sees again.
    const auto leer = [&f, q] {
        const QVariant suma = q->FieldByName(QStringLiteral("SUM OF Importe"))->Value();
        const int cantidad = q->FieldByName(QStringLiteral("COUNT OF Importe"))->AsInteger();
        const TImporte s = TImporte::DeDouble(suma.toDouble());
        if (s > TImporte()) {
            f.Entradas = s;
            f.CantidadEntradas = cantidad;
        } else if (!suma.isNull() && cantidad > 0) {
            // An empty half never overwrites figures taken from a real row.
            f.Salidas = s.Absoluto();
            f.CantidadSalidas = cantidad;
        }
    };
    q->First();
    if (!q->Eof()) {
        leer();
        q->Next();
        leer();
    }
    f.SaldoFinal = f.SaldoInicial + f.Entradas - f.Salidas;
    q->Close();
    return f;
}

bool TDatosCaja::CerrarCaja(const QDate& d, const TFiguras& f) {
    TTable* cierres = tCierreDeCaja;
    try {
        TConexion* c = cierres->Conexion();
        c->EnTransaccion([&] {
            // Another station may have closed the same date a moment ago:
            // looked at again under the table's write lock, and the unique
            // date index stands behind it.
            c->BloquearTabla(QStringLiteral("CierresDeCaja"));
            if (DiasDeCaja::HayCierreDel(*c, d)) throw EYaCerrada{};
            cierres->AppendRecord({d, f.SaldoInicial.ComoDouble(), f.SaldoFinal.ComoDouble(),
                                   f.Entradas.ComoDouble(), f.CantidadEntradas,
                                   f.Salidas.ComoDouble(), f.CantidadSalidas});
        });
        return true;
    } catch (const EYaCerrada&) {
        cierres->Refresh();
    } catch (const EErrorDeDatos&) {
        cierres->Refresh();
    }
    return false;
}

QDate TDatosCaja::GrabarSiFechaAbierta(const QDate& fecha, const std::function<void()>& escribir) {
    const QDate cierre = DiasDeCaja::GrabarSiFechaAbierta(*tCaja->Conexion(), fecha, escribir);
    // The caller did not know that closing yet: the closings are read again
    // so that it does from now on.
    if (cierre.isValid()) tCierreDeCaja->Refresh();
    return cierre;
}

QDate TDatosCaja::AgregarMovimiento(const QDate& fecha, const QString& paciente,
                                    const QString& detalle, const TImporte& importe) {
    return GrabarSiFechaAbierta(fecha, [&] {
        const int numero = Modulo().SacarNumeroDeControl(1);
        tCaja->AppendRecord({numero, fecha, paciente, detalle, importe.ComoDouble()});
    });
}

QDate TDatosCaja::ModificarMovimiento(const QDate& fecha, const QString& paciente,
                                      const QString& detalle, const TImporte& importe) {
    return GrabarSiFechaAbierta(fecha, [&] {
        // Looked at inside the write, from the movement's number (the
        // ledger's index of cash movements).
        const int numero = tCaja->FieldByName(QStringLiteral("Control"))->AsInteger();
        if (const auto asiento = Modulo().Parte<TDatosCuentas>().AsientoDeCaja(numero)) {
            const TImporte era = TDatosCuentas::IngresaEnCaja(asiento->Titular) ? asiento->Pago
                                                                                 : -asiento->Pago;
            if (fecha != asiento->Fecha || importe != era)
                throw EMovimientoDeCuenta(QStringLiteral(
                    "El movimiento de caja es un pago de una cuenta corriente: su importe y su "
                    "fecha se modifican desde la cuenta corriente"));
        }
        tCaja->FieldByName(QStringLiteral("Fecha"))->SetAsDate(fecha);
        tCaja->FieldByName(QStringLiteral("Paciente"))->SetAsString(paciente);
        tCaja->FieldByName(QStringLiteral("Detalle"))->SetAsString(detalle);
        tCaja->FieldByName(QStringLiteral("Importe"))->SetAsFloat(importe.ComoDouble());
        tCaja->Post();
    });
}

QDate TDatosCaja::EliminarSiFechaAbierta() {
    TTable* t = tCaja;
    const int numero = t->FieldByName(QStringLiteral("Control"))->AsInteger();
    TCambios cuentas;
    // The day may have been closed on another station since the caller
    // looked: looked at again under the closings' write lock. The account
    // entry behind the movement goes first, in the same transaction.
    const QDate cierre = DiasDeCaja::BorrarSiFechaAbierta(
        *t->Conexion(), t->FieldByName(QStringLiteral("Fecha"))->AsDate(), [&] {
            const QString negado =
                Modulo().Parte<TDatosCuentas>().QuitarAsientoDeCaja(numero, &cuentas);
            if (!negado.isEmpty()) throw EMovimientoDeCuenta(negado);
            t->Delete();
        });
    if (cierre.isValid())
        tCierreDeCaja->Refresh();
    else
        Modulo().AvisarCambiosPropios(cuentas);
    return cierre;
}

void TDatosCaja::CambiosDeOtraEstacion(const TCambios& cambios) {
    TModulo::Refrescar(tCaja, cambios);
    TModulo::Refrescar(tCierreDeCaja, cambios);
}
