/*
 * Reads and writes the month's settlements with insurers and card issuers in two tables:
 * Liquidaciones holds one header row per settlement, and LineasDeLiquidacion holds the lines. The
 * constructor builds one list query per kind. Mostrar opens that query and asks the engine for the
 * totals. Every write runs inside the connection's transaction and starts with
 * CabeceraParaEscribir, which creates the header when it is missing and refuses a paid settlement.
 * Line edits and deletes take the line's record lock before the transaction and give it back when
 * anything throws. Pagar and AnularPago switch the header's Asiento between zero and an account
 * entry, and move the lines between Presentada and Pagada to match.
 */
#include "DatosLiquidaciones.h"

#include "Conexion.h"
#include "Consulta.h"
#include "DataSource.h"
#include "DatosDiasDeCaja.h"
#include "DatosNombresDelOdontograma.h"
#include "ErrorDeDatos.h"
#include "Literal.h"
#include "Modulo.h"
#include "Regional.h"

#include <QSqlQuery>

namespace {
// Used both as the lock table name for Tomar, Soltar, Modificar and Eliminar and as the table
// whose last id Insertar asks for.
const QString TablaDeLineas = QStringLiteral("LineasDeLiquidacion");

// Every date parameter of the raw SQL goes through the connection's conversion instead of being
// bound as a QDate, and LeerFecha below undoes it on reading.
QVariant Fecha(TConexion& c, const QDate& d) {
    return c.ValorParaSql(d, TTipoCampo::Fecha);
}
QDate LeerFecha(TConexion& c, QSqlQuery& q, int columna) {
    return c.ValorDesdeSql(c.ValorLeido(q, columna), TTipoCampo::Fecha).toDate();
}
// Zero becomes a typed NULL, so hand-typed lines store no Entrada. Under the unique Entrada index
// that ImportarTratamientos relies on, many NULLs may coexist, where many zeros would collide.
QVariant EnteroONulo(qint64 v) {
    return v ? QVariant(v) : QVariant(QMetaType(QMetaType::LongLong));
}

// The column order must match the indices 0 to 11 read in LeerLinea. The trailing space lets a
// WHERE clause be appended directly.
const QString SelectLinea =
    QStringLiteral("SELECT Id, Fecha, Paciente, Nombre, Afiliado, Concepto, Importe, Comision, "
                   "Estado, Motivo, Entrada, Movimiento FROM LineasDeLiquidacion ");

// Amounts are stored as integer cents and rebuilt with DeCentavos. A NULL Entrada or Movimiento
// reads back as 0, because QVariant's integer conversion of a null gives 0.
TDatosLiquidaciones::TLinea LeerLinea(TConexion& c, QSqlQuery& q) {
    TDatosLiquidaciones::TLinea l;
    l.Id = q.value(0).toLongLong();
    l.Fecha = LeerFecha(c, q, 1);
    l.Paciente = q.value(2).toInt();
    l.Nombre = q.value(3).toString();
    l.Afiliado = q.value(4).toString();
    l.Concepto = q.value(5).toString();
    l.Importe = TImporte::DeCentavos(q.value(6).toLongLong());
    l.Comision = TImporte::DeCentavos(q.value(7).toLongLong());
    l.Estado = static_cast<TEstadoDeLinea>(q.value(8).toInt());
    l.Motivo = q.value(9).toString();
    l.Entrada = q.value(10).toLongLong();
    l.Movimiento = q.value(11).toInt();
    return l;
}

// The checks run in a fixed order, so the user sees the first failing one. The mes argument must
// already be a first-of-month date from MesDe: a line dated the 15th passes only against its own
// month's first day.
void ComprobarLinea(const TDatosLiquidaciones::TLinea& l, const QDate& mes) {
    if (!l.Fecha.isValid()) throw EErrorDeDatos(QStringLiteral("Ingrese la fecha"));
    if (TDatosLiquidaciones::MesDe(l.Fecha) != mes)
        throw EErrorDeDatos(QStringLiteral("La fecha debe ser del mes de la liquidación"));
    if (l.Nombre.trimmed().isEmpty()) throw EErrorDeDatos(QStringLiteral("Ingrese el nombre"));
    if (l.Concepto.trimmed().isEmpty()) throw EErrorDeDatos(QStringLiteral("Ingrese el concepto"));
    // Zero and negative amounts are both refused.
    if (!(l.Importe > TImporte())) throw EErrorDeDatos(L("Ingrese un importe mayor a cero"));
    if (l.Estado == TEstadoDeLinea::Rechazada && l.Motivo.trimmed().isEmpty())
        throw EErrorDeDatos(QStringLiteral("Ingrese el motivo del rechazo"));
    // Pagada is set only by Pagar's bulk update, so a typed or edited line can never claim it.
    if (l.Estado == TEstadoDeLinea::Pagada)
        throw EErrorDeDatos(
            QStringLiteral("Una línea queda pagada sólo al registrar el pago de la liquidación"));
}

// The same refusal is thrown by CabeceraParaEscribir and by Pagar's guarded update when the header
// already carries an Asiento.
EErrorDeDatos Pagada() {
    return EErrorDeDatos(
        QStringLiteral("La liquidación ya fue pagada: anule el pago para cambiarla"));
}
} // namespace

// Index 0 is the insurer's query and index 1 the card issuer's, matching Indice in the header.
TDatosLiquidaciones::TDatosLiquidaciones(TModulo& modulo) : TParteDeDatos(modulo) {
    static const char* nombres[] = {"qLiquidacionObrasSociales", "qLiquidacionTarjetas"};
    for (int i = 0; i < 2; ++i) {
        // Amounts come as text, so that both engines give them one type.
        TQuery* q = NuevaConsulta(
            nombres[i],
            {L("SELECT Id, Fecha, Nombre, Afiliado, Concepto, CAST(Importe AS VARCHAR(24)) AS "
               "Importes,"),
             L("CAST(Comision AS VARCHAR(24)) AS Comisiones, Estado, Motivo"),
             L("FROM LineasDeLiquidacion WHERE TipoDeCuenta = :xTipo AND Cuenta = :xCuenta"),
             L("AND Mes = :xMes ORDER BY Fecha, Id")});
        // These text fields are not in the SELECT. CalcularCampos fills them for each row.
        q->AgregarCampos({Calculado("Reclamado", TTipoCampo::Texto, 20),
                          Calculado("ComisionTexto", TTipoCampo::Texto, 20),
                          Calculado("NetoTexto", TTipoCampo::Texto, 20),
                          Calculado("Situacion", TTipoCampo::Texto, 100)});
        q->OnCalcFields = [this](TDataSet& ds) { CalcularCampos(ds); };
        consultas_[size_t(i)] = q;
        // The data source is named after its query with a leading "d", for example
        // "dqLiquidacionTarjetas".
        fuentes_[size_t(i)] = NuevaFuente(q, (QByteArray("d") + nombres[i]).constData());
    }
}

// Arancel is in hundredths of a percent, so cents × arancel / 10000 gives cents. Example: 12345
// cents at 250 (2.5 %) gives 3086250; adding 5000 gives 3091250, and dividing by 10000 gives 309
// cents. A negative product is rounded on its absolute value and negated, so halves round away
// from zero on both sides.
TImporte TDatosLiquidaciones::Comision(const TImporte& importe, int arancel) {
    const qint64 n = importe.Centavos() * arancel;
    return TImporte::DeCentavos(n >= 0 ? (n + 5000) / 10000 : -((-n + 5000) / 10000));
}

// The locale's month name has its first letter raised to upper case. An empty name is left as it
// is to avoid indexing past its end.
QString TDatosLiquidaciones::TextoDelMes(const QDate& mes) {
    QString nombre = LocalEspanol().standaloneMonthName(mes.month(), QLocale::LongFormat);
    if (!nombre.isEmpty()) nombre[0] = nombre[0].toUpper();
    return nombre + QStringLiteral(" de ") + QString::number(mes.year());
}

// Rechazada breaks out to the final return, which therefore also answers for any integer outside
// the three enum values.
QString TDatosLiquidaciones::NombreDeEstado(TEstadoDeLinea e) {
    switch (e) {
    case TEstadoDeLinea::Presentada:
        return QStringLiteral("Presentada");
    case TEstadoDeLinea::Pagada:
        return QStringLiteral("Pagada");
    case TEstadoDeLinea::Rechazada:
        break;
    }
    return QStringLiteral("Rechazada");
}

// Indice maps every other holder kind to 0, so without this guard another kind would silently use
// the insurer's query.
void TDatosLiquidaciones::Comprobar(TTitular t) {
    if (t != TTitular::ObraSocial && t != TTitular::Tarjeta)
        throw EErrorDeDatos(QStringLiteral("Sólo las obras sociales y las tarjetas se liquidan"));
}

// The engine casts Importe and Comision to text, and here that text is parsed back as integer
// cents; text that fails to parse counts as 0. Example: Importes "10000" and Comisiones "250" give
// a NetoTexto for 9750 cents. Neto is shown for rejected lines too, although the totals leave them
// out.
void TDatosLiquidaciones::CalcularCampos(TDataSet& ds) {
    const auto importe = [&ds](const char* n) {
        return TImporte::DeCentavos(
            ds.FieldByName(QString::fromLatin1(n))->AsString().toLongLong());
    };
    const TImporte reclamado = importe("Importes"), comision = importe("Comisiones");
    ds.FieldByName(QStringLiteral("Reclamado"))->SetAsString(reclamado.Texto());
    ds.FieldByName(QStringLiteral("ComisionTexto"))->SetAsString(comision.Texto());
    ds.FieldByName(QStringLiteral("NetoTexto"))->SetAsString((reclamado - comision).Texto());
    const auto estado =
        static_cast<TEstadoDeLinea>(ds.FieldByName(QStringLiteral("Estado"))->AsInteger());
    QString situacion = NombreDeEstado(estado);
    if (estado == TEstadoDeLinea::Rechazada)
        situacion += QStringLiteral(": ") + ds.FieldByName(QStringLiteral("Motivo"))->AsString();
    ds.FieldByName(QStringLiteral("Situacion"))->SetAsString(situacion);
}

// The query is closed before its parameters change, so Open runs with the new issuer and month.
// xMes gets the first-of-month date that Lineas and Cabecera also use.
TDatosLiquidaciones::TTotales TDatosLiquidaciones::Mostrar(TTitular t, int cuenta,
                                                           const QDate& mes) {
    Comprobar(t);
    TQuery* q = Consulta(t);
    q->Close();
    q->SetParam(QStringLiteral("xTipo"), static_cast<int>(t));
    q->SetParam(QStringLiteral("xCuenta"), cuenta);
    q->SetParam(QStringLiteral("xMes"), MesDe(mes));
    q->Open();
    // The totals summed by the engine over the same indexed rows: the list
    // reads only the rows it shows.
    TConexion& c = *Modulo().Conexion();
    // Estado 2 is Rechazada. COALESCE gives 0 instead of NULL for a month with no lines, and the
    // BIGINT cast makes every column read as an integer. Presentado includes both presented and
    // paid lines.
    QSqlQuery& s = c.Ejecutar(
        QStringLiteral(
            "SELECT count(*), CAST(COALESCE(SUM(CASE WHEN Estado = 2 THEN 1 ELSE 0 END), 0) AS "
            "BIGINT), CAST(COALESCE(SUM(CASE WHEN Estado <> 2 THEN Importe ELSE 0 END), 0) AS "
            "BIGINT), CAST(COALESCE(SUM(CASE WHEN Estado = 2 THEN Importe ELSE 0 END), 0) AS "
            "BIGINT), CAST(COALESCE(SUM(CASE WHEN Estado <> 2 THEN Comision ELSE 0 END), 0) AS "
            "BIGINT) FROM LineasDeLiquidacion WHERE TipoDeCuenta = ? AND Cuenta = ? AND Mes = ?"),
        {static_cast<int>(t), cuenta, Fecha(c, MesDe(mes))});
    // When no row comes back, every total stays zero.
    TTotales r;
    if (s.next()) {
        r.Lineas = s.value(0).toInt();
        r.Rechazadas = s.value(1).toInt();
        r.Presentado = TImporte::DeCentavos(s.value(2).toLongLong());
        r.Rechazado = TImporte::DeCentavos(s.value(3).toLongLong());
        r.Comision = TImporte::DeCentavos(s.value(4).toLongLong());
        r.Neto = r.Presentado - r.Comision;
    }
    // Each statement here is finished before the method returns and before the connection runs the
    // next one.
    s.finish();
    return r;
}

// Works out in memory the same figures as Mostrar's SQL. Example: a 10000-cent line with a
// 200-cent commission and a rejected 5000-cent line give 2 lines, 1 rejected, Presentado 10000,
// Rechazado 5000, Comision 200 and Neto 9800.
TDatosLiquidaciones::TTotales TDatosLiquidaciones::Sumar(const QVector<TLinea>& lineas) {
    TTotales r;
    for (const TLinea& l : lineas) {
        ++r.Lineas;
        if (l.Estado == TEstadoDeLinea::Rechazada) {
            ++r.Rechazadas;
            r.Rechazado += l.Importe;
            continue;
        }
        r.Presentado += l.Importe;
        r.Comision += l.Comision;
        r.Neto += l.Neto();
    }
    return r;
}

// No holder check is made, and lines come in the same date-then-id order as the list query.
QVector<TDatosLiquidaciones::TLinea> TDatosLiquidaciones::Lineas(TTitular t, int cuenta,
                                                                 const QDate& mes) {
    TConexion& c = *Modulo().Conexion();
    QSqlQuery& q = c.Ejecutar(SelectLinea + QStringLiteral("WHERE TipoDeCuenta = ? AND Cuenta = ? "
                                                           "AND Mes = ? ORDER BY Fecha, Id"),
                              {static_cast<int>(t), cuenta, Fecha(c, MesDe(mes))});
    QVector<TLinea> r;
    while (q.next())
        r.push_back(LeerLinea(c, q));
    q.finish();
    return r;
}

// Gives an empty optional when no line has that id.
std::optional<TDatosLiquidaciones::TLinea> TDatosLiquidaciones::Linea(qint64 id) {
    TConexion& c = *Modulo().Conexion();
    QSqlQuery& q = c.Ejecutar(SelectLinea + QStringLiteral("WHERE Id = ?"), {id});
    std::optional<TLinea> r;
    if (q.next()) r = LeerLinea(c, q);
    q.finish();
    return r;
}

// Id stays 0 when the month has no header row. A payment counts as recorded only when Asiento is
// nonzero, which Pagar sets and AnularPago clears.
TDatosLiquidaciones::TCabecera TDatosLiquidaciones::Cabecera(TTitular t, int cuenta,
                                                             const QDate& mes) {
    TConexion& c = *Modulo().Conexion();
    QSqlQuery& q = c.Ejecutar(
        QStringLiteral("SELECT Id, Arancel, FechaDePago, Pagado, Asiento, MovimientoDeCaja FROM "
                       "Liquidaciones WHERE TipoDeCuenta = ? AND Cuenta = ? AND Mes = ?"),
        {static_cast<int>(t), cuenta, Fecha(c, MesDe(mes))});
    TCabecera r;
    if (q.next()) {
        r.Id = q.value(0).toLongLong();
        r.Arancel = q.value(1).toInt();
        if (q.value(4).toLongLong() != 0)
            r.Pago = TPago{LeerFecha(c, q, 2), TImporte::DeCentavos(q.value(3).toLongLong()),
                           q.value(4).toLongLong(), q.value(5).toInt()};
    }
    q.finish();
    // Without a header, an insurer's rate stays 0, since its lines carry no commission. A card
    // issuer looks back only to months before the one asked for.
    if (r.Id == 0 && t == TTitular::Tarjeta) {
        // A new month starts with the rate of the issuer's latest settlement.
        QSqlQuery& a = c.Ejecutar(
            QStringLiteral("SELECT Arancel FROM Liquidaciones WHERE TipoDeCuenta = ? AND Cuenta "
                           "= ? AND Mes < ? ORDER BY Mes DESC LIMIT 1"),
            {static_cast<int>(t), cuenta, Fecha(c, MesDe(mes))});
        if (a.next()) r.Arancel = a.value(0).toInt();
        a.finish();
    }
    return r;
}

// The checks run in order: the kind, then a chosen account, then a paid settlement, then an
// existing row. A missing row is inserted unpaid (Pagado, Asiento and MovimientoDeCaja all 0),
// keeping the rate that Cabecera carried forward.
TDatosLiquidaciones::TCabecera TDatosLiquidaciones::CabeceraParaEscribir(TTitular t, int cuenta,
                                                                         const QDate& mes) {
    Comprobar(t);
    if (cuenta <= 0) throw EErrorDeDatos(QStringLiteral("No hay ninguna cuenta elegida"));
    TCabecera r = Cabecera(t, cuenta, mes);
    if (r.Pago) throw Pagada();
    if (r.Id) return r;
    TConexion& c = *Modulo().Conexion();
    QSqlQuery& q = c.Ejecutar(
        QStringLiteral("INSERT INTO Liquidaciones (TipoDeCuenta, Cuenta, Mes, Arancel, Pagado, "
                       "Asiento, MovimientoDeCaja, Usuario) VALUES (?, ?, ?, ?, 0, 0, 0, ?)") +
            c.SufijoInsertar(),
        {static_cast<int>(t), cuenta, Fecha(c, MesDe(mes)), r.Arancel,
         TDatosCuentas::QuienEscribe()});
    r.Id = c.UltimoId(q, QStringLiteral("Liquidaciones"));
    q.finish();
    return r;
}

// Performs no validation, so every caller checks first. Text is trimmed and cut to 50, 30 and 80
// characters, and a zero Movimiento is stored as a typed NULL like Entrada.
qint64 TDatosLiquidaciones::Insertar(TTitular t, int cuenta, const QDate& mes, const TLinea& l) {
    TConexion& c = *Modulo().Conexion();
    QSqlQuery& q = c.Ejecutar(
        QStringLiteral("INSERT INTO LineasDeLiquidacion (TipoDeCuenta, Cuenta, Mes, Fecha, "
                       "Paciente, Nombre, Afiliado, Concepto, Importe, Comision, Estado, "
                       "Motivo, Entrada, Movimiento) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?)") +
            c.SufijoInsertar(),
        {static_cast<int>(t), cuenta, Fecha(c, MesDe(mes)), Fecha(c, l.Fecha), l.Paciente,
         l.Nombre.trimmed().left(50), l.Afiliado.trimmed().left(30), l.Concepto.trimmed().left(80),
         l.Importe.Centavos(), l.Comision.Centavos(), static_cast<int>(l.Estado),
         l.Motivo.trimmed().left(80), EnteroONulo(l.Entrada),
         l.Movimiento ? QVariant(l.Movimiento) : QVariant(QMetaType(QMetaType::Int))});
    const qint64 id = c.UltimoId(q, TablaDeLineas);
    q.finish();
    return id;
}

// The line is checked before the transaction opens. Entrada and Movimiento are forced to 0 because
// this is a hand-typed line. Any commission the caller passed is replaced by one worked out from
// the header's rate, and an insurer's is always zero.
qint64 TDatosLiquidaciones::Agregar(TTitular t, int cuenta, const QDate& mes, const TLinea& l) {
    ComprobarLinea(l, MesDe(mes));
    TConexion& c = *Modulo().Conexion();
    qint64 id = 0;
    c.EnTransaccion([&] {
        const TCabecera cab = CabeceraParaEscribir(t, cuenta, mes);
        TLinea n = l;
        n.Entrada = 0;
        n.Movimiento = 0;
        n.Comision = t == TTitular::Tarjeta ? Comision(l.Importe, cab.Arancel) : TImporte();
        id = Insertar(t, cuenta, mes, n);
    });
    return id;
}

void TDatosLiquidaciones::Tomar(qint64 id) {
    Modulo().Conexion()->TomarBloqueo(TablaDeLineas, id);
}

void TDatosLiquidaciones::Soltar(qint64 id) {
    Modulo().Conexion()->LiberarBloqueo(TablaDeLineas, id);
}

// The statement is finished before the "deleted" error is thrown, as on the normal path.
std::tuple<TTitular, int, QDate> TDatosLiquidaciones::LiquidacionDeLinea(qint64 id) {
    TConexion& c = *Modulo().Conexion();
    QSqlQuery& q = c.Ejecutar(
        QStringLiteral("SELECT TipoDeCuenta, Cuenta, Mes FROM LineasDeLiquidacion WHERE Id = ?"),
        {id});
    if (!q.next()) {
        q.finish();
        throw EErrorDeDatos(TConexion::RegistroBorrado());
    }
    std::tuple<TTitular, int, QDate> r{static_cast<TTitular>(q.value(0).toInt()),
                                       q.value(1).toInt(), LeerFecha(c, q, 2)};
    q.finish();
    return r;
}

// The month comes from the stored line, so the new date must fall in the month the line already
// belongs to. Paciente, Entrada and Movimiento are not rewritten, so a line keeps its origin.
// Motivo is cleared unless the line is rejected.
void TDatosLiquidaciones::Modificar(qint64 id, const TLinea& l) {
    TConexion& c = *Modulo().Conexion();
    // Taken here too (the panel took it before its dialog; taking it again
    // is the same holder's): another station's edit refuses this one.
    c.TomarBloqueo(TablaDeLineas, id);
    // Any failure, including a paid settlement or an invalid line, releases the lock and rethrows.
    // An error while releasing is swallowed so that the original error is the one that propagates.
    try {
        c.EnTransaccion([&] {
            const auto [t, cuenta, mes] = LiquidacionDeLinea(id);
            ComprobarLinea(l, mes);
            const TCabecera cab = CabeceraParaEscribir(t, cuenta, mes);
            const TImporte comision =
                t == TTitular::Tarjeta ? Comision(l.Importe, cab.Arancel) : TImporte();
            c.EscribirBajoBloqueo(
                TablaDeLineas, id,
                QStringLiteral(
                    "UPDATE LineasDeLiquidacion SET Fecha = ?, Nombre = ?, Afiliado = ?, "
                    "Concepto = ?, Importe = ?, Comision = ?, Estado = ?, Motivo = ? "
                    "WHERE Id = ?"),
                {Fecha(c, l.Fecha), l.Nombre.trimmed().left(50), l.Afiliado.trimmed().left(30),
                 l.Concepto.trimmed().left(80), l.Importe.Centavos(), comision.Centavos(),
                 static_cast<int>(l.Estado),
                 l.Estado == TEstadoDeLinea::Rechazada ? l.Motivo.trimmed().left(80) : QString(),
                 id},
                true);
        });
    } catch (...) {
        // Nothing written: the lock is given back (a write gives it back
        // itself).
        try {
            c.LiberarBloqueo(TablaDeLineas, id);
        } catch (...) {
        }
        throw;
    }
}

// Takes the same lock, transaction and release-on-failure path as Modificar. CabeceraParaEscribir
// is called only so that a paid settlement refuses the delete.
void TDatosLiquidaciones::Eliminar(qint64 id) {
    TConexion& c = *Modulo().Conexion();
    c.TomarBloqueo(TablaDeLineas, id);
    try {
        c.EnTransaccion([&] {
            const auto [t, cuenta, mes] = LiquidacionDeLinea(id);
            CabeceraParaEscribir(t, cuenta, mes);
            c.EscribirBajoBloqueo(TablaDeLineas, id,
                                  QStringLiteral("DELETE FROM LineasDeLiquidacion WHERE Id = ?"),
                                  {id}, true);
        });
    } catch (...) {
        try {
            c.LiberarBloqueo(TablaDeLineas, id);
        } catch (...) {
        }
        throw;
    }
}

// The range 0 to 10000 is 0 to 100 % in hundredths; 150, for example, is 1.5 %. A paid month is
// refused by CabeceraParaEscribir before anything is updated.
void TDatosLiquidaciones::FijarArancel(int tarjeta, const QDate& mes, int arancel) {
    if (arancel < 0 || arancel > 10000)
        throw EErrorDeDatos(QStringLiteral("El arancel debe estar entre 0 y 100 %"));
    TConexion& c = *Modulo().Conexion();
    c.EnTransaccion([&] {
        const TCabecera cab = CabeceraParaEscribir(TTitular::Tarjeta, tarjeta, mes);
        c.Ejecutar(QStringLiteral("UPDATE Liquidaciones SET Arancel = ? WHERE Id = ?"),
                   {arancel, cab.Id})
            .finish();
        // Every line of the month, rejected ones included, gets its commission worked out again
        // from its stored amount. Each update is finished before the next one runs.
        for (const TLinea& l : Lineas(TTitular::Tarjeta, tarjeta, mes))
            c.Ejecutar(QStringLiteral("UPDATE LineasDeLiquidacion SET Comision = ? WHERE Id = ?"),
                       {Comision(l.Importe, arancel).Centavos(), l.Id})
                .finish();
    });
}

// The month runs from its first day to the day before the next month's first day, both inclusive
// in the query.
int TDatosLiquidaciones::ImportarTratamientos(int obraSocial, const QDate& mes) {
    TConexion& c = *Modulo().Conexion();
    const QDate desde = MesDe(mes), hasta = desde.addMonths(1).addDays(-1);
    int agregadas = 0;
    c.EnTransaccion([&] {
        CabeceraParaEscribir(TTitular::ObraSocial, obraSocial, desde);
        // The month's treatments done, through the index by the day they
        // were done; each patient found by its Control, and a treatment
        // already in a settlement by the lines' unique Entrada.
        QSqlQuery& q = c.Ejecutar(
            QStringLiteral(
                "SELECT e.Id, e.Control, e.Realizado, e.Pieza, e.Lado, e.Estado, e.Nota, "
                "e.Importe, p.Apellido, p.Nombre, p.NroAfiliado FROM EntradasDeOdontograma e "
                "JOIN Pacientes p ON p.Control = e.Control WHERE e.Realizado >= ? AND "
                "e.Realizado <= ? AND e.Tratamiento <> 0 AND e.Hecho <> 0 AND p.ObraSocial = ? "
                "AND NOT EXISTS (SELECT 1 FROM LineasDeLiquidacion l WHERE l.Entrada = e.Id) "
                "ORDER BY e.Realizado, e.Id"),
            {Fecha(c, desde), Fecha(c, hasta), obraSocial});
        // Rows are collected first and the select is finished before any insert runs on the same
        // connection.
        QVector<TLinea> nuevas;
        while (q.next()) {
            TLinea l;
            l.Entrada = q.value(0).toLongLong();
            l.Paciente = q.value(1).toInt();
            l.Fecha = LeerFecha(c, q, 2);
            l.Concepto = Odontograma::ConceptoDeTratamiento(
                q.value(3).toInt(), q.value(4).toInt(), q.value(5).toInt(), q.value(6).toString());
            l.Importe = TImporte::DeCentavos(q.value(7).toLongLong());
            const QString apellido = q.value(8).toString().trimmed(),
                          nombre = q.value(9).toString().trimmed();
            // The name is stored as "Apellido, Nombre", or as the surname alone when the first
            // name is empty.
            l.Nombre = nombre.isEmpty() ? apellido : apellido + QStringLiteral(", ") + nombre;
            l.Afiliado = q.value(10).toString();
            nuevas.push_back(l);
        }
        q.finish();
        for (const TLinea& l : nuevas)
            Insertar(TTitular::ObraSocial, obraSocial, desde, l);
        // The count is every row read. Each one is inserted within the same transaction.
        agregadas = int(nuevas.size());
    });
    return agregadas;
}

// Only incomes (Importe > 0) whose detail starts with the marker text are kept. A movement already
// used by a line, or used as a settlement's payment movement, is excluded. The amount is read as a
// double here and converted with DeDouble, unlike the cent columns elsewhere.
QVector<TDatosLiquidaciones::TCobro> TDatosLiquidaciones::CobrosConTarjeta(const QDate& mes) {
    TConexion& c = *Modulo().Conexion();
    const QDate desde = MesDe(mes), hasta = desde.addMonths(1).addDays(-1);
    // The month's movements through the cash book's index by date; a
    // movement already settled found by the lines' unique Movimiento, and a
    // settlement's own payment by the settlements' index.
    QSqlQuery& q = c.Ejecutar(
        QStringLiteral("SELECT m.Control, m.Fecha, m.Paciente, m.Detalle, m.Importe FROM "
                       "MovimientosDeCaja m WHERE m.Fecha >= ? AND m.Fecha <= ? AND m.Importe > 0 "
                       "AND m.Detalle LIKE ? AND NOT EXISTS (SELECT 1 FROM LineasDeLiquidacion l "
                       "WHERE l.Movimiento = m.Control) AND NOT EXISTS (SELECT 1 FROM "
                       "Liquidaciones x WHERE x.MovimientoDeCaja = m.Control) ORDER BY m.Fecha, "
                       "m.Control"),
        {Fecha(c, desde), Fecha(c, hasta), DetalleDeCobroConTarjeta() + QStringLiteral("%")});
    QVector<TCobro> r;
    while (q.next())
        r.push_back({q.value(0).toInt(), LeerFecha(c, q, 1), q.value(2).toString(),
                     q.value(3).toString(), TImporte::DeDouble(q.value(4).toDouble())});
    q.finish();
    return r;
}

// Chosen movements that are no longer in the fresh list are skipped silently, so the count can be
// lower than the number chosen. Storing Movimiento keeps each imported payment out of later lists.
int TDatosLiquidaciones::ImportarCobros(int tarjeta, const QDate& mes,
                                        const QVector<int>& movimientos) {
    TConexion& c = *Modulo().Conexion();
    int agregadas = 0;
    c.EnTransaccion([&] {
        const TCabecera cab = CabeceraParaEscribir(TTitular::Tarjeta, tarjeta, mes);
        // Read again inside the write: one another station settled meanwhile
        // is left out, and the unique index stands behind it.
        for (const TCobro& cobro : CobrosConTarjeta(mes)) {
            if (!movimientos.contains(cobro.Movimiento)) continue;
            TLinea l;
            l.Fecha = cobro.Fecha;
            l.Nombre = cobro.Nombre;
            l.Concepto = cobro.Detalle;
            l.Importe = cobro.Importe;
            l.Comision = Comision(cobro.Importe, cab.Arancel);
            l.Movimiento = cobro.Movimiento;
            Insertar(TTitular::Tarjeta, tarjeta, mes, l);
            ++agregadas;
        }
    });
    return agregadas;
}

// Arguments are checked before any write. The escribir lambda runs either in a plain transaction,
// which answers with an invalid date, or through the cash-day rule, which decides whether it runs.
QDate TDatosLiquidaciones::Pagar(TTitular t, int cuenta, const QDate& mes, const QDate& fecha,
                                 const TImporte& importe, const QString& nombre,
                                 const QString& detalleDeCaja) {
    Comprobar(t);
    if (!(importe > TImporte())) throw EErrorDeDatos(L("Ingrese un importe mayor a cero"));
    if (!fecha.isValid()) throw EErrorDeDatos(QStringLiteral("Ingrese la fecha del pago"));
    TConexion& c = *Modulo().Conexion();
    TDatosCuentas& cuentas = Modulo().Parte<TDatosCuentas>();
    const QDate m = MesDe(mes);
    const auto escribir = [&] {
        const TCabecera cab = CabeceraParaEscribir(t, cuenta, m);
        // Rejected lines count here, so a settlement whose lines are all rejected can still be
        // paid. Only a settlement with no lines at all is refused.
        if (Sumar(Lineas(t, cuenta, m)).Lineas == 0)
            throw EErrorDeDatos(QStringLiteral("La liquidación no tiene líneas"));
        TDatosCuentas::TAsiento a;
        a.Fecha = fecha;
        a.Concepto = QStringLiteral("Liquidación ") + m.toString(QStringLiteral("MM/yyyy"));
        a.Pago = importe;
        a.Referencia = TDatosCuentas::ReferenciaDeLiquidacion(cab.Id);
        qint64 asiento = 0;
        // Without a cash detail, the account entry's id comes back as the return value. With one,
        // AgregarEnCaja writes the id through the pointer.
        if (detalleDeCaja.trimmed().isEmpty())
            asiento = cuentas.Agregar(t, cuenta, a);
        else
            cuentas.AgregarEnCaja(t, cuenta, a, {nombre, detalleDeCaja}, &asiento);
        // A missing movement for the entry is written as MovimientoDeCaja 0.
        const auto movimiento = cuentas.Movimiento(asiento);
        // Only a settlement still unpaid takes it: a second station paying
        // at the same time finds it paid and writes nothing.
        QSqlQuery& u = c.Ejecutar(
            QStringLiteral("UPDATE Liquidaciones SET FechaDePago = ?, Pagado = ?, "
                           "Asiento = ?, MovimientoDeCaja = ?, Usuario = ? WHERE Id = ? "
                           "AND Asiento = 0"),
            {Fecha(c, fecha), importe.Centavos(), asiento,
             movimiento ? movimiento->MovimientoDeCaja : 0, TDatosCuentas::QuienEscribe(), cab.Id});
        const int filas = u.numRowsAffected();
        u.finish();
        // Any count other than one means the row already had an Asiento. The error leaves escribir
        // after the account entry was written in this same call.
        if (filas != 1) throw Pagada();
        // Only Presentada lines become Pagada; rejected lines keep their state.
        c.Ejecutar(QStringLiteral("UPDATE LineasDeLiquidacion SET Estado = ? WHERE TipoDeCuenta = "
                                  "? AND Cuenta = ? AND Mes = ? AND Estado = ?"),
                   {static_cast<int>(TEstadoDeLinea::Pagada), static_cast<int>(t), cuenta,
                    Fecha(c, m), static_cast<int>(TEstadoDeLinea::Presentada)})
            .finish();
    };
    if (detalleDeCaja.trimmed().isEmpty()) {
        c.EnTransaccion(escribir);
        return {};
    }
    return DiasDeCaja::GrabarSiFechaAbierta(c, fecha, escribir);
}

// The header is read before the transaction. The Asiento = ? condition in the update then catches
// a payment that was changed or annulled by another station in between.
QDate TDatosLiquidaciones::AnularPago(TTitular t, int cuenta, const QDate& mes) {
    Comprobar(t);
    TConexion& c = *Modulo().Conexion();
    const QDate m = MesDe(mes);
    const TCabecera cab = Cabecera(t, cuenta, m);
    if (!cab.Pago)
        throw EErrorDeDatos(QStringLiteral("La liquidación no tiene un pago registrado"));
    const auto anular = [&] {
        QSqlQuery& u =
            c.Ejecutar(QStringLiteral("UPDATE Liquidaciones SET FechaDePago = NULL, Pagado = 0, "
                                      "Asiento = 0, MovimientoDeCaja = 0 WHERE Id = ? AND "
                                      "Asiento = ?"),
                       {cab.Id, cab.Pago->Asiento});
        const int filas = u.numRowsAffected();
        u.finish();
        if (filas != 1)
            throw EErrorDeDatos(QStringLiteral("Otro usuario cambió el pago de la liquidación"));
        c.Ejecutar(QStringLiteral("UPDATE LineasDeLiquidacion SET Estado = ? WHERE TipoDeCuenta = "
                                  "? AND Cuenta = ? AND Mes = ? AND Estado = ?"),
                   {static_cast<int>(TEstadoDeLinea::Presentada), static_cast<int>(t), cuenta,
                    Fecha(c, m), static_cast<int>(TEstadoDeLinea::Pagada)})
            .finish();
        TDatosCuentas& cuentas = Modulo().Parte<TDatosCuentas>();
        // The account entry is deleted only when the accounts still find its movement.
        if (cuentas.Movimiento(cab.Pago->Asiento)) cuentas.Eliminar(cab.Pago->Asiento, true);
    };
    // A payment without a cash movement is taken back in a plain transaction and answers with an
    // invalid date.
    if (!cab.Pago->MovimientoDeCaja) {
        c.EnTransaccion(anular);
        return {};
    }
    // The cash movement's day looked at first, around the whole taking
    // back: a closed day leaves the payment as it was.
    return DiasDeCaja::BorrarSiFechaAbierta(c, cab.Pago->Fecha, anular);
}

// Lines are deleted before headers. The %1 substitution only ever receives the two fixed table
// names from the list.
void TDatosLiquidaciones::EliminarDelEmisor(TTitular t, int cuenta) {
    TConexion& c = *Modulo().Conexion();
    c.EnTransaccion([&] {
        for (const QString& tabla : QStringList{TablaDeLineas, QStringLiteral("Liquidaciones")})
            c.Ejecutar(
                 QStringLiteral("DELETE FROM %1 WHERE TipoDeCuenta = ? AND Cuenta = ?").arg(tabla),
                 {static_cast<int>(t), cuenta})
                .finish();
    });
}

// Changes reported from other stations are ignored.
void TDatosLiquidaciones::CambiosDeOtraEstacion(const TCambios& cambios) {
    Q_UNUSED(cambios);
}
