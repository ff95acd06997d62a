#include "UCerrarCaja.h"

#include "AnioDelCalendario.h"
#include "Conexion.h"
#include "ErrorDeDatos.h"
#include "FechaPorCalendario.h"
#include "Mensajes.h"
#include "Modulo.h"
#include "Regional.h"
#include "ReporteCaja.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {
// Thrown inside the closing's transaction when another station closed the
// date first; it rolls the transaction back like any store error.
struct EYaCerrada {};
} // namespace

TCerrarCaja::TCerrarCaja(TModulo& modulo, TReporteCaja* reporte, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      modulo_(modulo), reporte_(reporte) {
    setObjectName(QStringLiteral("CerrarCaja"));
    setWindowTitle(QStringLiteral("Cierre de Caja Diaria"));

    FechaDeCierre = new QDateEdit(this);
    FechaDeCierre->setObjectName(QStringLiteral("FechaDeCierre"));
    FechaDeCierre->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    FechaDeCierre->setDateRange(PrimeraFechaAdmitida(), UltimaFechaAdmitida());
    FechaDeCierre->setLocale(LocalEspanol());
    ElegirSoloPorCalendario(FechaDeCierre);
    FechaDeCierre->calendarWidget()->setWindowTitle(QStringLiteral("Seleccione fecha de cierre"));
    TAnioDelCalendario::Vigilar(FechaDeCierre->calendarWidget());
    connect(FechaDeCierre, &QDateEdit::dateChanged, this, &TCerrarCaja::FechaDeCierreChange);

    const auto figura = [this](const char* nombre) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QString::fromLatin1(nombre));
        c->setReadOnly(true);
        c->setFocusPolicy(Qt::NoFocus);
        c->setAlignment(Qt::AlignRight);
        c->setFixedWidth(150);
        return c;
    };
    SaldoInicial = figura("SaldoInicial");
    TotalEntradas = figura("TotalEntradas");
    TotalSalidas = figura("TotalSalidas");
    SaldoFinal = figura("SaldoFinal");

    const auto boton = [this](const char* nombre, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nombre));
        return b;
    };
    ConfirmarCierre = boton("ConfirmarCierre", QStringLiteral("&Cerrar caja"));
    ConfirmarCierre->setEnabled(false);
    ImprimirCaja = boton("ImprimirCaja", QStringLiteral("Imprimir caja"));
    Cerrar = boton("Cerrar", QStringLiteral("Cerrar"));
    // Closing a day cannot be undone: no button is the default, so that a
    // Return, wherever the focus is, presses nothing. "Cerrar caja" takes a
    // click, the space bar on it, or its own accelerator Alt+C.
    for (QPushButton* b : {ConfirmarCierre, ImprimirCaja, Cerrar}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(ConfirmarCierre, &QPushButton::clicked, this, &TCerrarCaja::ConfirmarCierreClick);
    connect(ImprimirCaja, &QPushButton::clicked, this, &TCerrarCaja::ImprimirCajaClick);
    connect(Cerrar, &QPushButton::clicked, this, &QDialog::accept);

    auto* g = new QGridLayout(this);
    const auto fila = [this, g](int f, const QString& texto, QWidget* control) {
        g->addWidget(new QLabel(texto, this), f, 0);
        g->addWidget(control, f, 1, Qt::AlignRight);
    };
    const auto linea = [this, g](int f) {
        auto* l = new QFrame(this);
        l->setFrameShape(QFrame::HLine);
        l->setFrameShadow(QFrame::Sunken);
        g->addWidget(l, f, 0, 1, 2);
    };
    fila(0, QStringLiteral("Fecha de cierre:"), FechaDeCierre);
    linea(1);
    fila(2, QStringLiteral("Saldo Inicial:"), SaldoInicial);
    linea(3);
    fila(4, QStringLiteral("Total Entradas:"), TotalEntradas);
    fila(5, QStringLiteral("Total Salidas:"), TotalSalidas);
    linea(6);
    fila(7, QStringLiteral("Saldo Final:"), SaldoFinal);
    auto* botones = new QHBoxLayout;
    botones->addWidget(ConfirmarCierre);
    botones->addWidget(ImprimirCaja);
    botones->addStretch();
    botones->addWidget(Cerrar);
    g->addLayout(botones, 8, 0, 1, 2);
    setFixedSize(360, 270);
}

void TCerrarCaja::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!e->spontaneous()) FormShow();
}

void TCerrarCaja::FormShow() {
    const QDate hoy = QDate::currentDate();
    if (FechaDeCierre->date() == hoy)
        CalcularCierre();
    else
        FechaDeCierre->setDate(hoy); // runs CalcularCierre
}

void TCerrarCaja::FechaDeCierreChange() {
    CalcularCierre();
}

void TCerrarCaja::MostrarFiguras() {
    SaldoInicial->setText(saldoInicial_.TextoDeMoneda());
    TotalEntradas->setText(entradas_.TextoDeMoneda());
    TotalSalidas->setText(salidas_.TextoDeMoneda());
    SaldoFinal->setText(saldoFinal_.TextoDeMoneda());
}

void TCerrarCaja::CalcularCierre() {
    const QDate d = FechaDeCierre->date();
    saldoInicial_ = entradas_ = salidas_ = saldoFinal_ = TImporte();
    cantidadEntradas_ = cantidadSalidas_ = 0;
    TTable* cierres = modulo_.tCierreDeCaja;
    const auto campo = [cierres](const char* n) {
        return TImporte::DeDouble(cierres->FieldByName(QString::fromLatin1(n))->AsFloat());
    };
    if (cierres->FindKey({d})) {
        saldoInicial_ = campo("SaldoInicial");
        entradas_ = campo("Entradas");
        salidas_ = campo("Salidas");
        saldoFinal_ = campo("SaldoFinal");
        MostrarFiguras();
        ConfirmarCierre->setEnabled(false);
        ImprimirCaja->setEnabled(true);
        return;
    }
    // The opening balance is the latest closing's, whatever the date chosen.
    if (!cierres->IsEmpty()) {
        cierres->Last();
        saldoInicial_ = campo("SaldoFinal");
    }
    TQuery* q = modulo_.qCaja;
    q->Close();
    q->SetParam(QStringLiteral("xFecha"), d);
    q->Open();
    // Two rows, one per half of the union; a half without movements gives an
    // empty sum and a count of 0, and when both halves are empty the union
    // leaves a single row, which the second read sees again.
    const auto leer = [this, q] {
        const QVariant suma = q->FieldByName(QStringLiteral("SUM OF Importe"))->Value();
        const int cantidad = q->FieldByName(QStringLiteral("COUNT OF Importe"))->AsInteger();
        const TImporte s = TImporte::DeDouble(suma.toDouble());
        if (s > TImporte()) {
            entradas_ = s;
            cantidadEntradas_ = cantidad;
        } else if (!suma.isNull() && cantidad > 0) {
            // An empty half never overwrites figures taken from a real row.
            salidas_ = s.Absoluto();
            cantidadSalidas_ = cantidad;
        }
    };
    q->First();
    if (!q->Eof()) {
        leer();
        q->Next();
        leer();
    }
    saldoFinal_ = saldoInicial_ + entradas_ - salidas_;
    q->Close();
    MostrarFiguras();
    ConfirmarCierre->setEnabled(true);
    ImprimirCaja->setEnabled(false);
}

void TCerrarCaja::ConfirmarCierreClick() {
    const QDate d = FechaDeCierre->date();
    TTable* cierres = modulo_.tCierreDeCaja;
    try {
        TConexion* c = cierres->Conexion();
        c->EnTransaccion([&] {
            // Another station may have closed the same date a moment ago:
            // looked at again under the table's write lock, and the unique
            // date index stands behind it.
            c->BloquearTabla(QStringLiteral("CierresDeCaja"));
            QSqlQuery& q =
                c->Ejecutar(QStringLiteral("SELECT count(*) FROM CierresDeCaja WHERE Fecha = ?"),
                            {c->ValorParaSql(d, TTipoCampo::Fecha)});
            const bool existe = q.next() && q.value(0).toInt() > 0;
            q.finish();
            if (existe) throw EYaCerrada{};
            cierres->AppendRecord({d, saldoInicial_.ComoDouble(), saldoFinal_.ComoDouble(),
                                   entradas_.ComoDouble(), cantidadEntradas_, salidas_.ComoDouble(),
                                   cantidadSalidas_});
        });
        ConfirmarCierre->setEnabled(false);
        ImprimirCaja->setEnabled(true);
        Mensajes::Informar(QStringLiteral("La Caja del día: ") + FechaCortaEspanol(d) +
                               QStringLiteral(" ha sido cerrada"),
                           this);
    } catch (const EYaCerrada&) {
        cierres->Refresh();
        Mensajes::Informar(QStringLiteral("Se ha producido un error al cerrar la Caja"), this);
    } catch (const EErrorDeDatos&) {
        cierres->Refresh();
        Mensajes::Informar(QStringLiteral("Se ha producido un error al cerrar la Caja"), this);
    }
}

void TCerrarCaja::ImprimirCajaClick() {
    if (!reporte_) return;
    modulo_.qrCaja->Close();
    modulo_.qrCaja->Open();
    reporte_->Preview();
}
