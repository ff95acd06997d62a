/*
 * Shows one issuer's settlement for a chosen month and runs the edits on it. The grid reads from
 * the data part's source for the panel's type. Each action asks emisor_ for the current issuer,
 * calls the matching TDatosLiquidaciones operation, reports any EErrorDeDatos and ends in
 * Refrescar, which reads totals and header again and sets the labels and buttons from them. Line
 * edits first take the line's record lock through TomarLinea. Issuer moves and other stations'
 * changes only mark the panel pending, and it reads again when visible, so a hidden panel does no
 * reading until it is shown.
 */
#include "PanelLiquidacion.h"

#include "AvisosEnEspera.h"
#include "Consulta.h"
#include "CursorOcupado.h"
#include "ErrorDeDatos.h"
#include "GrillaDatos.h"
#include "Literal.h"
#include "Mensajes.h"
#include "Modulo.h"
#include "Regional.h"
#include "ReporteLiquidacion.h"
#include "UCargarLineaDeLiquidacion.h"

#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Shown when taking a line's lock throws, which this panel treats as another station holding the
// record.
const QString EnUso =
    QStringLiteral("El registro de la liquidación esta siendo usado por otro usuario");

// Buttons never take keyboard focus, so a click leaves focus on the grid or the month edit.
QPushButton* Boton(const QString& texto, const char* nombre, QWidget* padre) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
} // namespace

TPanelLiquidacion::TPanelLiquidacion(TModulo& modulo, TTitular tipo, const QString& nombre,
                                     std::function<TEmisor()> emisor, TVistaPrevia* vista,
                                     QWidget* padre)
    : QFrame(padre), modulo_(modulo), datos_(modulo.Parte<TDatosLiquidaciones>()), tipo_(tipo),
      emisor_(std::move(emisor)) {
    setObjectName(nombre);
    // Card issuers get commission and net columns and the commission controls; insurers get the
    // member number column instead.
    const bool tarjeta = tipo_ == TTitular::Tarjeta;

    TitularLiquidacion = new QLabel(this);
    TitularLiquidacion->setObjectName(QStringLiteral("TitularLiquidacion"));
    QFont negrita = TitularLiquidacion->font();
    negrita.setBold(true);
    TitularLiquidacion->setFont(negrita);

    // The month shown: the current one until the office picks another.
    MesLiquidacion = new QDateEdit(this);
    MesLiquidacion->setObjectName(QStringLiteral("MesLiquidacion"));
    MesLiquidacion->setDisplayFormat(QStringLiteral("MM/yyyy"));
    MesLiquidacion->setDateRange(PrimeraFechaAdmitida(), UltimaFechaAdmitida());
    MesLiquidacion->setLocale(LocalEspanol());
    MesLiquidacion->setDate(TDatosLiquidaciones::MesDe(QDate::currentDate()));
    // Connected after the starting date is set, so building the panel reads nothing; the first
    // read comes from showEvent, because pendiente_ starts true.
    connect(MesLiquidacion, &QDateEdit::dateChanged, this, [this] { Refrescar(); });

    GrillaLiquidacion = new TGrillaDatos(this);
    GrillaLiquidacion->setObjectName(QStringLiteral("GrillaLiquidacion"));
    const Qt::Alignment izquierda = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
    if (tarjeta)
        GrillaLiquidacion->SetColumnas({
            {QStringLiteral("Fecha"), QStringLiteral("Fecha"), 80, Qt::AlignCenter},
            {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 170, izquierda},
            {QStringLiteral("Concepto"), QStringLiteral("Concepto"), 140, izquierda},
            {QStringLiteral("Reclamado"), QStringLiteral("Importe"), 95, derecha},
            {QStringLiteral("ComisionTexto"), L("Comisión"), 85, derecha},
            {QStringLiteral("NetoTexto"), QStringLiteral("Neto"), 95, derecha},
            {QStringLiteral("Situacion"), QStringLiteral("Estado"), 160, izquierda},
        });
    else
        GrillaLiquidacion->SetColumnas({
            {QStringLiteral("Fecha"), QStringLiteral("Fecha"), 80, Qt::AlignCenter},
            {QStringLiteral("Nombre"), QStringLiteral("Paciente"), 170, izquierda},
            {QStringLiteral("Afiliado"), QStringLiteral("Afiliado"), 90, izquierda},
            {QStringLiteral("Concepto"), L("Prestación"), 230, izquierda},
            {QStringLiteral("Reclamado"), QStringLiteral("Reclamado"), 95, derecha},
            {QStringLiteral("Situacion"), QStringLiteral("Estado"), 160, izquierda},
        });
    GrillaLiquidacion->SetDataSource(datos_.Fuente(tipo_));
    // Double-click edits the line under the query's cursor, which Modificar finds through
    // IdActual.
    connect(GrillaLiquidacion, &TGrillaDatos::DobleClic, this, &TPanelLiquidacion::Modificar);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(TitularLiquidacion, 1);
    // Arancel and btnArancel exist only for card issuers and stay null otherwise, which is why
    // Refrescar and AplicarArancel check Arancel before using it.
    if (tarjeta) {
        Arancel = new QDoubleSpinBox(this);
        Arancel->setObjectName(QStringLiteral("Arancel"));
        // A percent with two decimals from 0 to 100; the stored value is in hundredths of a
        // percent.
        Arancel->setRange(0, 100);
        Arancel->setDecimals(2);
        Arancel->setSuffix(QStringLiteral(" %"));
        Arancel->setLocale(LocalEspanol());
        btnArancel = Boton(QStringLiteral("Aplicar"), "btnArancel", this);
        connect(btnArancel, &QPushButton::clicked, this, &TPanelLiquidacion::AplicarArancel);
        arriba->addWidget(new QLabel(L("Comisión"), this));
        arriba->addWidget(Arancel);
        arriba->addWidget(btnArancel);
        arriba->addSpacing(12);
    }
    arriba->addWidget(new QLabel(QStringLiteral("Mes"), this));
    arriba->addWidget(MesLiquidacion);

    btnImportar = Boton(tarjeta ? QStringLiteral("Tomar cobros de caja")
                                : QStringLiteral("Tomar del odontograma"),
                        "btnImportar", this);
    btnPagar = Boton(QStringLiteral("Registrar pago"), "btnPagar", this);
    btnAnularPago = Boton(QStringLiteral("Anular pago"), "btnAnularPago", this);
    connect(btnImportar, &QPushButton::clicked, this, &TPanelLiquidacion::Importar);
    connect(btnPagar, &QPushButton::clicked, this, &TPanelLiquidacion::Pagar);
    connect(btnAnularPago, &QPushButton::clicked, this, &TPanelLiquidacion::AnularPago);

    TotalesLiquidacion = new QLabel(this);
    TotalesLiquidacion->setObjectName(QStringLiteral("TotalesLiquidacion"));
    TotalesLiquidacion->setFont(negrita);
    TotalesLiquidacion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EstadoLiquidacion = new QLabel(this);
    EstadoLiquidacion->setObjectName(QStringLiteral("EstadoLiquidacion"));
    EstadoLiquidacion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* abajo = new QHBoxLayout;
    abajo->addWidget(btnImportar);
    abajo->addWidget(btnPagar);
    abajo->addWidget(btnAnularPago);
    abajo->addStretch();
    auto* cifras = new QVBoxLayout;
    cifras->addWidget(TotalesLiquidacion);
    cifras->addWidget(EstadoLiquidacion);
    abajo->addLayout(cifras);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addLayout(arriba);
    l->addWidget(GrillaLiquidacion, 1);
    l->addLayout(abajo);

    // Another station's changes to settlements: the one shown is read again
    // (a panel not on screen reads it when it is next shown).
    auto* avisos = new TAvisosEnEspera(
        [this](const TCambios& cambios) {
            // Only the two settlement tables count, compared without case. The first match
            // refreshes once and returns, so a batch with many such changes causes a single read.
            for (const TCambio& c : cambios)
                if (c.Tabla.compare(QStringLiteral("LineasDeLiquidacion"), Qt::CaseInsensitive) ==
                        0 ||
                    c.Tabla.compare(QStringLiteral("Liquidaciones"), Qt::CaseInsensitive) == 0) {
                    SeguirEmisor();
                    return;
                }
        },
        this);
    connect(&modulo_, &TModulo::CambiosDeOtraEstacion, avisos, &TAvisosEnEspera::Recibir);

    // The dialogs and the report are built once and reused for every action, parented to the top
    // window. The report is bound to this type's query and the professional table.
    dialogo_ = std::make_unique<TCargarLineaDeLiquidacion>(tipo_, window());
    pago_ = std::make_unique<TPagarLiquidacion>(tipo_, window());
    cobros_ = std::make_unique<TElegirCobros>(window());
    reporte_ = std::make_unique<TReporteLiquidacion>(tipo_, *datos_.Consulta(tipo_),
                                                     *modulo_.tProfesional, vista);
}

TPanelLiquidacion::~TPanelLiquidacion() = default;

// Reads only when SeguirEmisor marked the panel while it was hidden, or on the first showing.
void TPanelLiquidacion::showEvent(QShowEvent* e) {
    QFrame::showEvent(e);
    if (pendiente_) Refrescar();
}

void TPanelLiquidacion::SeguirEmisor() {
    // Marked before the visibility check, so a hidden panel still catches up in showEvent.
    pendiente_ = true;
    if (isVisible()) Refrescar();
}

QDate TPanelLiquidacion::Mes() const {
    return TDatosLiquidaciones::MesDe(MesLiquidacion->date());
}

void TPanelLiquidacion::Refrescar() {
    // Cleared before reading, so a read that fails below is not retried on the next showing.
    pendiente_ = false;
    // A missing emisor_ gives an empty issuer with Numero 0, which the data calls below receive as
    // is.
    actual_ = emisor_ ? emisor_() : TEmisor{};
    TitularLiquidacion->setText(actual_.Nombre);
    try {
        totales_ = datos_.Mostrar(tipo_, actual_.Numero, Mes());
        cabecera_ = datos_.Cabecera(tipo_, actual_.Numero, Mes());
    } catch (const EErrorDeDatos& e) {
        // On a read error the labels and buttons keep their previous state. totales_ may already
        // hold new totals if only Cabecera threw.
        Mensajes::Informar(e, this);
        return;
    }
    if (tipo_ == TTitular::Tarjeta)
        TotalesLiquidacion->setText(L("Cobros: ") + totales_.Presentado.TextoDeMoneda() +
                                    L("   Comisión: ") + totales_.Comision.TextoDeMoneda() +
                                    L("   Neto: ") + totales_.Neto.TextoDeMoneda());
    else
        TotalesLiquidacion->setText(L("Presentado: ") + totales_.Presentado.TextoDeMoneda() +
                                    L("   Rechazado: ") + totales_.Rechazado.TextoDeMoneda());
    // Status text: a paid settlement shows its date and amount, an unpaid one with lines shows it
    // is pending, and an empty one shows nothing.
    const bool pagada = cabecera_.Pago.has_value();
    EstadoLiquidacion->setText(pagada ? L("Pagada el ") + FechaCortaEspanol(cabecera_.Pago->Fecha) +
                                            L(": ") + cabecera_.Pago->Importe.TextoDeMoneda()
                                      : (totales_.Lineas ? L("Pendiente de pago") : QString()));
    if (Arancel) {
        // Keeps the stored value being loaded from emitting valueChanged.
        const QSignalBlocker b(Arancel);
        // Hundredths of a percent: a stored 350 shows as 3.50 %. A paid settlement's commission
        // cannot be changed.
        Arancel->setValue(cabecera_.Arancel / 100.0);
        Arancel->setEnabled(!pagada);
        btnArancel->setEnabled(!pagada);
    }
    // A paid settlement allows neither import nor payment, and only it can be annulled. Paying
    // also needs at least one line.
    btnImportar->setEnabled(!pagada);
    btnPagar->setEnabled(!pagada && totales_.Lineas > 0);
    btnAnularPago->setEnabled(pagada);
}

qint64 TPanelLiquidacion::IdActual() const {
    TQuery* q = datos_.Consulta(tipo_);
    // 0 when the query is closed or empty; callers take 0 as no line chosen.
    if (!q->Active() || q->IsEmpty()) return 0;
    return q->GetBookmark().Id;
}

bool TPanelLiquidacion::HayEmisor() {
    // Asked again because the section may have moved since the last read. Any Numero not above 0
    // is refused with a message.
    actual_ = emisor_ ? emisor_() : TEmisor{};
    if (actual_.Numero > 0) return true;
    Mensajes::Informar(QStringLiteral("No hay ninguna cuenta elegida"), this);
    return false;
}

// Called when Pagar or AnularPago get a valid date back from the data part.
void TPanelLiquidacion::MostrarCierre(const QDate& cierre) {
    Mensajes::Informar(QStringLiteral("La Fecha del movimiento debe ser mayor a la \r\nFecha del "
                                      "último cierre realizado: ") +
                           FechaCortaEspanol(cierre),
                       this);
}

void TPanelLiquidacion::Agregar() {
    if (!HayEmisor()) return;
    // The new line is proposed for the month shown. Refrescar runs even after a failed add, so the
    // grid matches the database.
    dialogo_->Nueva(Mes());
    if (dialogo_->exec() != QDialog::Accepted) return;
    try {
        datos_.Agregar(tipo_, actual_.Numero, Mes(), dialogo_->Linea());
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, this);
    }
    Refrescar();
}

// When it returns true with a line, the lock is still held, and the caller must Soltar it if the
// edit is cancelled.
bool TPanelLiquidacion::TomarLinea(qint64 id, std::optional<TDatosLiquidaciones::TLinea>& l) {
    try {
        datos_.Tomar(id);
    } catch (const EErrorDeDatos&) {
        Mensajes::Informar(EnUso, this);
        return false;
    }
    l = datos_.Linea(id);
    if (!l) datos_.Soltar(id);
    // True even for a deleted line, so the caller can tell a held lock from a missing line and
    // read the list again.
    return true;
}

void TPanelLiquidacion::Modificar() {
    const qint64 id = IdActual();
    if (id == 0) return;
    std::optional<TDatosLiquidaciones::TLinea> l;
    if (!TomarLinea(id, l)) return;
    if (!l) {
        // Read again so that a line deleted by another station leaves the grid.
        Refrescar();
        return;
    }
    dialogo_->Editar(*l);
    if (dialogo_->exec() != QDialog::Accepted) {
        // A cancelled edit gives the lock back.
        datos_.Soltar(id);
        return;
    }
    try {
        datos_.Modificar(id, dialogo_->Linea());
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, this);
    }
    Refrescar();
}

void TPanelLiquidacion::Eliminar() {
    const qint64 id = IdActual();
    if (id == 0) return;
    std::optional<TDatosLiquidaciones::TLinea> l;
    // A line deleted meanwhile ends the delete here, without a refresh.
    if (!TomarLinea(id, l) || !l) return;
    if (!Mensajes::Preguntar(L("¿Desea eliminar la línea \"") + l->Nombre + L(" - ") +
                                 l->Concepto + L("\" de la liquidación?"),
                             true, this)) {
        // Declining the question gives the lock back.
        datos_.Soltar(id);
        return;
    }
    try {
        datos_.Eliminar(id);
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, this);
    }
    Refrescar();
}

void TPanelLiquidacion::Importar() {
    if (!HayEmisor()) return;
    try {
        int agregadas = 0;
        if (tipo_ == TTitular::ObraSocial) {
            // The busy cursor lasts only for the treatments import, the object's scope.
            TCursorOcupado ocupado;
            agregadas = datos_.ImportarTratamientos(actual_.Numero, Mes());
        } else {
            const QVector<TDatosLiquidaciones::TCobro> cobros = datos_.CobrosConTarjeta(Mes());
            // With nothing to pick, it returns before the final Refrescar.
            if (cobros.isEmpty()) {
                Mensajes::Informar(L("No hay cobros con tarjeta sin liquidar en el mes"), this);
                return;
            }
            cobros_->Llenar(cobros);
            if (cobros_->exec() != QDialog::Accepted) return;
            agregadas = datos_.ImportarCobros(actual_.Numero, Mes(), cobros_->Elegidos());
        }
        // A card import that adds nothing is not reported; only insurers get this message.
        if (agregadas == 0 && tipo_ == TTitular::ObraSocial)
            Mensajes::Informar(L("No hay tratamientos realizados del mes sin liquidar para los "
                                 "pacientes de la obra social"),
                               this);
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, this);
    }
    Refrescar();
}

void TPanelLiquidacion::AplicarArancel() {
    if (!Arancel || !HayEmisor()) return;
    try {
        // Percent to hundredths, rounded rather than truncated: 0.29 * 100 is 28.999999999999996
        // in double arithmetic, and qRound makes it 29.
        datos_.FijarArancel(actual_.Numero, Mes(), qRound(Arancel->value() * 100));
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, this);
    }
    Refrescar();
}

void TPanelLiquidacion::Pagar() {
    if (!HayEmisor()) return;
    // Read first, so the dialog proposes the current net and not the one from the last display.
    Refrescar();
    pago_->Nuevo(actual_.Nombre, Mes(), totales_.Neto);
    if (pago_->exec() != QDialog::Accepted) return;
    try {
        const QDate cierre =
            datos_.Pagar(tipo_, actual_.Numero, Mes(), pago_->FechaDePago(),
                         pago_->ImporteDelPago(), actual_.Nombre, pago_->DetalleDeCaja());
        // A valid date is the last closing, shown as the limit the payment date must pass.
        if (cierre.isValid()) MostrarCierre(cierre);
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, this);
    }
    Refrescar();
}

void TPanelLiquidacion::AnularPago() {
    if (!HayEmisor()) return;
    // The confirmation comes first because annulment also removes the current-account entry and
    // any cash movement.
    if (!Mensajes::Preguntar(L("¿Desea anular el pago de la liquidación? Se eliminará también "
                               "de la cuenta corriente y, si lo tiene, su movimiento de caja"),
                             true, this))
        return;
    try {
        const QDate cierre = datos_.AnularPago(tipo_, actual_.Numero, Mes());
        if (cierre.isValid()) MostrarCierre(cierre);
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, this);
    }
    Refrescar();
}

void TPanelLiquidacion::Imprimir() {
    if (!HayEmisor()) return;
    TCursorOcupado ocupado;
    // Totals and header are read again for the report only. The labels on screen are not updated
    // here, though totales_ and cabecera_ change.
    try {
        totales_ = datos_.Mostrar(tipo_, actual_.Numero, Mes());
        cabecera_ = datos_.Cabecera(tipo_, actual_.Numero, Mes());
        reporte_->Fijar(actual_.Nombre, Mes(), totales_, cabecera_);
        reporte_->Preview();
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, this);
    }
}
