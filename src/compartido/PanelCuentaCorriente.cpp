/*
 * Shows one owner's account ledger in a grid between two date boxes, with the balance below it,
 * and runs the toolbar's add, change, delete and print actions on that ledger. The constructor
 * builds the widgets, binds the grid to the data part's source for the owner type, and routes
 * change notices to SeguirTitular, which marks the panel pending. Refrescar runs at once when the
 * panel is visible, otherwise at the next showEvent; it asks the section's titular callback for
 * the owner and reads the newest page. Scrolling to the top calls MostrarMas for older pages, and
 * leyendo_ keeps the scrolls caused by a read from starting another read. Modificar and Eliminar
 * take the entry's lock through TomarMovimiento and give it back with Soltar on every path after
 * it was taken.
 */
#include "PanelCuentaCorriente.h"

#include "AnioDelCalendario.h"
#include "AvisosEnEspera.h"
#include "Consulta.h"
#include "CursorOcupado.h"
#include "ErrorDeDatos.h"
#include "GrillaDatos.h"
#include "Mensajes.h"
#include "Modulo.h"
#include "Regional.h"
#include "ReporteCuenta.h"
#include "UCargarMovimientoDeCuenta.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

TPanelCuentaCorriente::TPanelCuentaCorriente(TModulo& modulo, TTitular tipo, const QString& nombre,
                                             std::function<TCuenta()> titular, TVistaPrevia* vista,
                                             QWidget* padre)
    : QFrame(padre), modulo_(modulo), datos_(modulo.Parte<TDatosCuentas>()), tipo_(tipo),
      titular_(std::move(titular)), vista_(vista) {
    setObjectName(nombre);

    TitularCuenta = new QLabel(this);
    TitularCuenta->setObjectName(QStringLiteral("TitularCuenta"));
    QFont negrita = TitularCuenta->font();
    negrita.setBold(true);
    TitularCuenta->setFont(negrita);

    // The office looks at the last twelve months unless it asks otherwise;
    // the opening balance carries everything before.
    const QDate hoy = QDate::currentDate();
    FechaDesde = CajaDeFecha(QStringLiteral("FechaDesde"), this);
    // The first day of the same month one year back: a day in month 5 of year Y gives day 1 of
    // month 5 of year Y-1. FechaHasta a year ahead keeps entries dated in the future in the range.
    FechaDesde->setDate(QDate(hoy.year() - 1, hoy.month(), 1));
    FechaHasta = CajaDeFecha(QStringLiteral("FechaHasta"), this);
    FechaHasta->setDate(hoy.addYears(1));
    // Connected only after both dates are set, so building the panel reads nothing; pendiente_
    // starts true, so the first showEvent reads the ledger.
    connect(FechaDesde, &QDateEdit::dateChanged, this, [this] { Refrescar(); });
    connect(FechaHasta, &QDateEdit::dateChanged, this, [this] { Refrescar(); });

    SaldoCuenta = new QLabel(this);
    SaldoCuenta->setObjectName(QStringLiteral("SaldoCuenta"));
    QFont grande = SaldoCuenta->font();
    // Twice the label's own point size, so it follows whatever font the label starts with.
    grande.setPointSizeF(grande.pointSizeF() * 2);
    grande.setBold(true);
    SaldoCuenta->setFont(grande);
    SaldoCuenta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    GrillaCuenta = new TGrillaDatos(this);
    GrillaCuenta->setObjectName(QStringLiteral("GrillaCuenta"));
    const Qt::Alignment izquierda = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
    GrillaCuenta->SetColumnas({
        {QStringLiteral("Fecha"), QStringLiteral("Fecha"), 80, Qt::AlignCenter},
        {QStringLiteral("Concepto"), QStringLiteral("Concepto"), 230, izquierda},
        {QStringLiteral("Cargo"), QStringLiteral("Cargo"), 100, derecha},
        {QStringLiteral("Pago"), QStringLiteral("Pago"), 100, derecha},
        {QStringLiteral("Saldo"), QStringLiteral("Saldo"), 110, derecha},
    });
    // The grid shows rows from the data part's source for this owner type; a change of owner
    // changes what the source holds, not the grid.
    GrillaCuenta->SetDataSource(datos_.Fuente(tipo_));
    connect(GrillaCuenta, &TGrillaDatos::DobleClic, this, &TPanelCuentaCorriente::Modificar);
    // Only the newest page of a long account is read; scrolling up to the
    // top of the list reads the page before it.
    connect(GrillaCuenta->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        // Only the top edge asks for more, and not while a read is running: the read itself moves
        // the scroll bar as rows arrive.
        if (!leyendo_ && v == GrillaCuenta->verticalScrollBar()->minimum()) MostrarMas();
    });

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(TitularCuenta, 1);
    arriba->addWidget(new QLabel(QStringLiteral("Desde"), this));
    arriba->addWidget(FechaDesde);
    arriba->addWidget(new QLabel(QStringLiteral("Hasta"), this));
    arriba->addWidget(FechaHasta);
    auto* abajo = new QHBoxLayout;
    // Only the patients' panel gets the debtors button; on the other panels btnDeudores stays
    // null.
    if (tipo_ == TTitular::Paciente) {
        btnDeudores = new QPushButton(QStringLiteral("Deudores"), this);
        btnDeudores->setObjectName(QStringLiteral("btnDeudores"));
        btnDeudores->setFocusPolicy(Qt::NoFocus);
        connect(btnDeudores, &QPushButton::clicked, this, &TPanelCuentaCorriente::ImprimirDeudores);
        abajo->addWidget(btnDeudores);
    }
    abajo->addStretch();
    abajo->addWidget(SaldoCuenta);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addLayout(arriba);
    l->addWidget(GrillaCuenta, 1);
    l->addLayout(abajo);

    // Another station's entries, or this station's cash book deleting an
    // entry's movement: the account shown is read again (a panel not on
    // screen reads it when it is next shown).
    auto* avisos = new TAvisosEnEspera(
        [this](const TCambios& cambios) {
            // One change to either table is enough: the return skips the rest of the batch, so a
            // batch of many changes reads the ledger once.
            for (const TCambio& c : cambios)
                if (c.Tabla.compare(QStringLiteral("SaldosDeCuentas"), Qt::CaseInsensitive) == 0 ||
                    c.Tabla.compare(QStringLiteral("CuentasCorrientes"), Qt::CaseInsensitive) ==
                        0) {
                    SeguirTitular();
                    return;
                }
        },
        this);
    // Both other stations' and this station's notices go to the same handler.
    connect(&modulo_, &TModulo::CambiosDeOtraEstacion, avisos, &TAvisosEnEspera::Recibir);
    connect(&modulo_, &TModulo::CambiosDeEstaEstacion, avisos, &TAvisosEnEspera::Recibir);

    dialogo_ = std::make_unique<TCargarMovimientoDeCuenta>(tipo_, window());
    // The statement prints from the owner type's query, the one Consulta(tipo_) gives; Imprimir
    // fills it before the preview.
    reporte_ =
        std::make_unique<TReporteCuenta>(*datos_.Consulta(tipo_), *modulo_.tProfesional, vista_);
    // Only patients have a debtors report; ImprimirDeudores does nothing while deudores_ is empty.
    if (tipo_ == TTitular::Paciente)
        deudores_ =
            std::make_unique<TReporteDeudores>(*datos_.qDeudores, *modulo_.tProfesional, vista_);
}

TPanelCuentaCorriente::~TPanelCuentaCorriente() = default;

void TPanelCuentaCorriente::showEvent(QShowEvent* e) {
    QFrame::showEvent(e);
    // A change that arrived while the panel was hidden is read now.
    if (pendiente_) Refrescar();
}

void TPanelCuentaCorriente::SeguirTitular() {
    pendiente_ = true;
    if (isVisible()) Refrescar();
}

void TPanelCuentaCorriente::Refrescar() {
    // Cleared first, so a failed read does not run again at the next show; a callerless panel
    // shows account 0.
    pendiente_ = false;
    cuenta_ = titular_ ? titular_() : TCuenta{};
    TitularCuenta->setText(cuenta_.Nombre);
    leyendo_ = true;
    try {
        // FilasPorPagina limits the read to the newest page; older pages come through MostrarMas.
        datos_.MostrarCuenta(tipo_, cuenta_.Numero, FechaDesde->date(), FechaHasta->date(),
                             TDatosCuentas::FilasPorPagina);
        // Saldo takes no dates, so the balance label does not follow the date boxes.
        const TImporte saldo = datos_.Saldo(tipo_, cuenta_.Numero);
        SaldoCuenta->setText(QStringLiteral("Saldo: ") + saldo.TextoDeMoneda());
    } catch (const EErrorDeDatos& e) {
        // Cleared before the message as well as after it, so both paths leave the flag false; a
        // failed read leaves the balance label with its old text.
        leyendo_ = false;
        Mensajes::Informar(e, this);
    }
    leyendo_ = false;
}

void TPanelCuentaCorriente::MostrarMas() {
    if (leyendo_ || !datos_.HayMas(tipo_)) return;
    TQuery* q = datos_.Consulta(tipo_);
    // The row at the top of the view is kept in place: its bookmark is taken before the read and
    // looked up after it. If the page read adds N rows above it, it moves from row 0 to row N and
    // is scrolled back to the top. An empty grid gives -1 here and an invalid bookmark, so nothing
    // is scrolled.
    const int fila = GrillaCuenta->rowAt(0);
    const TBookmark arriba = fila >= 0 ? q->BookmarkEn(fila) : TBookmark{};
    leyendo_ = true;
    try {
        datos_.MostrarMas(tipo_);
        // PosicionLeida gives -1 for a row no longer read, and the view is then left where the
        // read put it.
        const int ahora = arriba.Valido() ? q->PosicionLeida(arriba) : -1;
        if (ahora >= 0)
            GrillaCuenta->scrollTo(GrillaCuenta->Modelo()->index(ahora, 0),
                                   QAbstractItemView::PositionAtTop);
    } catch (const EErrorDeDatos& e) {
        leyendo_ = false;
        Mensajes::Informar(e, this);
    }
    leyendo_ = false;
}

qint64 TPanelCuentaCorriente::IdActual() const {
    TQuery* q = datos_.Consulta(tipo_);
    // An unopened or empty ledger gives 0, which every caller takes as no entry chosen.
    if (!q->Active() || q->IsEmpty()) return 0;
    return q->GetBookmark().Id;
}

void TPanelCuentaCorriente::MostrarCierre(const QDate& cierre) {
    Mensajes::Informar(QStringLiteral("La Fecha del movimiento debe ser mayor a la \r\nFecha del "
                                      "último cierre realizado: ") +
                           FechaCortaEspanol(cierre),
                       this);
}

// The owner is asked again, so an owner chosen since the last read is the one the entry goes to.
void TPanelCuentaCorriente::Agregar() {
    cuenta_ = titular_ ? titular_() : TCuenta{};
    if (cuenta_.Numero == 0) {
        Mensajes::Informar(QStringLiteral("No hay ninguna cuenta elegida"), this);
        return;
    }
    // A payment may settle the charge chosen in the list.
    qint64 imputable = 0;
    if (const qint64 id = IdActual()) {
        const auto m = datos_.Movimiento(id);
        // Only a row with a positive charge is offered to the dialog; a payment row or no row
        // passes 0.
        if (m && m->Cargo > TImporte()) imputable = id;
    }
    dialogo_->Nuevo(imputable);
    if (dialogo_->exec() != QDialog::Accepted) return;
    try {
        const TDatosCuentas::TAsiento a = dialogo_->Asiento();
        if (dialogo_->EnCaja()) {
            const QDate cierre = datos_.AgregarEnCaja(tipo_, cuenta_.Numero, a,
                                                      {cuenta_.Nombre, dialogo_->DetalleDeCaja()});
            // A valid date back means the entry was not stored because of the last closing; the
            // message is shown and the ledger is not read again.
            if (cierre.isValid()) {
                MostrarCierre(cierre);
                return;
            }
        } else {
            datos_.Agregar(tipo_, cuenta_.Numero, a);
        }
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, this);
    }
    // Reached after a stored entry and after a reported error, so the list matches the database
    // either way.
    Refrescar();
}

bool TPanelCuentaCorriente::TomarMovimiento(qint64 id,
                                            std::optional<TDatosCuentas::TMovimiento>& m) {
    // Any data error from the lock is shown as the in-use message.
    try {
        datos_.Tomar(id);
    } catch (const EErrorDeDatos&) {
        Mensajes::Informar(TDatosCuentas::EnUso(), this);
        return false;
    }
    m = datos_.Movimiento(id);
    // An entry deleted between listing and locking gives its lock back at once; true still tells
    // the caller the lock was got, so it can tell a vanished entry from a locked one.
    if (!m) datos_.Soltar(id);
    return true;
}

void TPanelCuentaCorriente::Modificar() {
    const qint64 id = IdActual();
    if (id == 0) return;
    std::optional<TDatosCuentas::TMovimiento> m;
    if (!TomarMovimiento(id, m)) return;
    if (!m) {
        // The entry is gone: reading again drops it from the list.
        Refrescar();
        return;
    }
    dialogo_->Editar(*m);
    if (dialogo_->exec() != QDialog::Accepted) {
        datos_.Soltar(id);
        return;
    }
    try {
        TDatosCuentas::TAsiento a = dialogo_->Asiento();
        // The payment's link to a charge is taken from the stored entry, so editing never changes
        // which charge a payment settles.
        a.Imputacion = m->Imputacion;
        const QDate cierre = datos_.Modificar(id, a);
        if (cierre.isValid()) MostrarCierre(cierre);
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, this);
    }
    // The lock is given back after both a stored change and an error.
    datos_.Soltar(id);
    Refrescar();
}

void TPanelCuentaCorriente::Eliminar() {
    const qint64 id = IdActual();
    if (id == 0) return;
    std::optional<TDatosCuentas::TMovimiento> m;
    if (!TomarMovimiento(id, m)) return;
    // A vanished entry only returns; unlike Modificar the list is not read again here.
    if (!m) return;
    // The question names the cash movement too when the entry has one, since deleting goes through
    // it as well.
    const QString caja =
        m->MovimientoDeCaja ? QStringLiteral(" y su movimiento de caja") : QString();
    if (!Mensajes::Preguntar(QStringLiteral("¿Desea eliminar el movimiento \"") + m->Concepto +
                                 QStringLiteral("\"") + caja + QStringLiteral("?"),
                             true, this)) {
        datos_.Soltar(id);
        return;
    }
    try {
        const QDate cierre = datos_.Eliminar(id);
        if (cierre.isValid()) MostrarCierre(cierre);
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, this);
    }
    datos_.Soltar(id);
    Refrescar();
}

void TPanelCuentaCorriente::Imprimir() {
    cuenta_ = titular_ ? titular_() : TCuenta{};
    if (cuenta_.Numero == 0) {
        Mensajes::Informar(QStringLiteral("No hay ninguna cuenta elegida"), this);
        return;
    }
    TCursorOcupado ocupado;
    const QDate desde = FechaDesde->date(), hasta = FechaHasta->date();
    try {
        // No page size here: the whole range is read for the report's lines.
        datos_.MostrarCuenta(tipo_, cuenta_.Numero, desde, hasta);
        // The opening balance is everything before desde; the closing one is derived: opening 100,
        // charges 50 and payments 30 give 120.
        const TImporte apertura = datos_.SaldoAntesDe(tipo_, cuenta_.Numero, desde);
        TImporte cargos, pagos;
        for (const auto& m : datos_.Movimientos(tipo_, cuenta_.Numero, desde, hasta)) {
            cargos += m.Cargo;
            pagos += m.Pago;
        }
        reporte_->Fijar(cuenta_.Nombre, desde, hasta, apertura, apertura + cargos - pagos, cargos,
                        pagos);
        reporte_->Preview();
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, this);
    }
}

void TPanelCuentaCorriente::ImprimirDeudores() {
    // Null on every panel but the patients'.
    if (!deudores_) return;
    TCursorOcupado ocupado;
    try {
        int cantidad = 0;
        // AbrirDeudores gives the total owed and writes the number of patients through the
        // pointer; both are set on the report before the preview.
        const TImporte total = datos_.AbrirDeudores(&cantidad);
        deudores_->Fijar(total, cantidad);
        deudores_->Preview();
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, this);
    }
}
