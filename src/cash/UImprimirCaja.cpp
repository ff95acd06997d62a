/*
 * Lists the cash closings in a grid bound to dCierreDeCaja and prints one of three reports from
 * them: the daily report, by reopening qrCaja and previewing reporte_; the totals and averages
 * between two dates; or those of a month picked from a list. Each time the program shows the
 * dialog, FormShow rebuilds the month list and sets both dates from the first and last closing.
 * The two hidden lists iFechaMeses and fFechaMeses grow in step with lbMeses, so row n of the list
 * and entry n of each hidden list describe the same month. Both range reports read qConsulta with
 * xFechaDesde and xFechaHasta, and CerrarClick closes it when the dialog closes.
 */
#include "UImprimirCaja.h"
#include "DatosCaja.h"

#include "AnioDelCalendario.h"
#include "DataSource.h"
#include "FechaPorCalendario.h"
#include "GrillaDatos.h"
#include "Modulo.h"
#include "Regional.h"
#include "ReporteCaja.h"
#include "ReporteCajaMes.h"
#include "Textos.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

namespace {
// Serves as both the display format of the two date boxes and the text format of the hidden month
// lists, which ImprimirClick parses back with the same constant, so any change must still
// round-trip a full date.
const QString FormatoDeLista = QStringLiteral("dd/MM/yyyy");
} // namespace

// The window flags give a title bar with a system menu and a close button only, and setFixedSize
// at the end stops any resizing.
TImprimirCaja::TImprimirCaja(TModulo& modulo, TReporteCaja* reporte, TReporteCajaMes* reporteMes,
                             QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      modulo_(modulo), reporte_(reporte), reporteMes_(reporteMes) {
    setObjectName(QStringLiteral("ImprimirCaja"));
    setWindowTitle(QStringLiteral("Impresión de Reportes de Caja"));

    lCierres = new QLabel(QStringLiteral("Cierres de Caja realizados"), this);
    GrillaCierresDeCaja = new TGrillaDatos(this);
    GrillaCierresDeCaja->setObjectName(QStringLiteral("GrillaCierresDeCaja"));
    const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
    GrillaCierresDeCaja->SetColumnas({
        {QStringLiteral("Fecha"), QStringLiteral("Fecha"), 100, Qt::AlignCenter},
        {QStringLiteral("SaldoInicial"), QStringLiteral("Saldo inicial"), 100, derecha},
        {QStringLiteral("Entradas"), QStringLiteral("Total de entradas"), 100, derecha},
        {QStringLiteral("Salidas"), QStringLiteral("Total de salidas"), 100, derecha},
        {QStringLiteral("SaldoFinal"), QStringLiteral("Saldo final"), 100, derecha},
    });
    GrillaCierresDeCaja->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    GrillaCierresDeCaja->SetDataSource(modulo_.Parte<TDatosCaja>().dCierreDeCaja);
    // A double click on a closing prints whichever report option is checked, exactly as the
    // Imprimir button does.
    connect(GrillaCierresDeCaja, &TGrillaDatos::DobleClic, this, &TImprimirCaja::ImprimirClick);
    // Every cursor move or data change in the closings refreshes the "Fecha seleccionada" label,
    // so it always names the closing under the grid's cursor.
    connect(modulo_.Parte<TDatosCaja>().dCierreDeCaja, &TDataSource::DataChange, this,
            [this] { MostrarFechaSeleccionada(); });

    // The three buttons share this dialog as parent, so Qt makes them mutually exclusive, and each
    // click re-enables the matching panel.
    const auto radio = [this](const char* nombre, const QString& texto) {
        auto* r = new QRadioButton(texto, this);
        r->setObjectName(QString::fromLatin1(nombre));
        connect(r, &QRadioButton::clicked, this, &TImprimirCaja::OpcionClick);
        return r;
    };
    rbPorFecha = radio("rbPorFecha", QStringLiteral("Por fecha"));
    rbEntreFechas = radio("rbEntreFechas", QStringLiteral("Entre fechas"));
    rbPorMEs = radio("rbPorMEs", QStringLiteral("Por mes"));

    const auto panel = [this](const char* nombre) {
        auto* p = new QGroupBox(this);
        p->setObjectName(QString::fromLatin1(nombre));
        return p;
    };
    pPorFecha = panel("pPorFecha");
    FechaSeleccionada = new QLabel(pPorFecha);
    FechaSeleccionada->setObjectName(QStringLiteral("FechaSeleccionada"));
    FechaSeleccionada->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    FechaSeleccionada->setAutoFillBackground(true);
    QPalette blanco = FechaSeleccionada->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    FechaSeleccionada->setPalette(blanco);
    FechaSeleccionada->setMinimumWidth(100);
    auto* lf = new QVBoxLayout(pPorFecha);
    lf->addWidget(new QLabel(QStringLiteral("Fecha seleccionada"), pPorFecha));
    lf->addWidget(FechaSeleccionada);
    lf->addStretch();

    pEntreFechas = panel("pEntreFechas");
    // Both range boxes take the same Spanish locale, the same allowed date range and the same
    // calendar handling.
    const auto fecha = [this](const char* nombre) {
        auto* f = new QDateEdit(pEntreFechas);
        f->setObjectName(QString::fromLatin1(nombre));
        f->setDisplayFormat(FormatoDeLista);
        f->setLocale(LocalEspanol());
        f->setDateRange(PrimeraFechaAdmitida(), UltimaFechaAdmitida());
        ElegirSoloPorCalendario(f);
        f->calendarWidget()->setWindowTitle(QStringLiteral("Seleccione una fecha"));
        TAnioDelCalendario::Vigilar(f->calendarWidget());
        return f;
    };
    DesdeFecha = fecha("DesdeFecha");
    HastaFecha = fecha("HastaFecha");
    auto* le = new QVBoxLayout(pEntreFechas);
    le->addWidget(new QLabel(QStringLiteral("Desde fecha"), pEntreFechas));
    le->addWidget(DesdeFecha);
    le->addWidget(new QLabel(QStringLiteral("Hasta fecha"), pEntreFechas));
    le->addWidget(HastaFecha);
    le->addStretch();

    pPorMes = panel("pPorMes");
    lbMeses = new QListWidget(pPorMes);
    lbMeses->setObjectName(QStringLiteral("lbMeses"));
    auto* lm = new QVBoxLayout(pPorMes);
    lm->addWidget(lbMeses);

    Imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    Imprimir->setObjectName(QStringLiteral("Imprimir"));
    connect(Imprimir, &QPushButton::clicked, this, &TImprimirCaja::ImprimirClick);
    Cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    Cerrar->setObjectName(QStringLiteral("Cerrar"));
    connect(Cerrar, &QPushButton::clicked, this, &TImprimirCaja::CerrarClick);

    auto* g = new QGridLayout(this);
    g->addWidget(lCierres, 0, 0, 1, 3);
    g->addWidget(GrillaCierresDeCaja, 1, 0, 1, 3);
    g->addWidget(rbPorFecha, 2, 0);
    g->addWidget(rbEntreFechas, 2, 1);
    g->addWidget(rbPorMEs, 2, 2);
    g->addWidget(pPorFecha, 3, 0);
    g->addWidget(pEntreFechas, 3, 1);
    g->addWidget(pPorMes, 3, 2);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(Imprimir);
    botones->addWidget(Cerrar);
    g->addLayout(botones, 4, 0, 1, 3);
    g->setRowStretch(1, 1);
    setFixedSize(560, 470);
}

void TImprimirCaja::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example when the dialog is restored
    // from minimized; skipping them keeps the month list and the chosen dates from being reset at
    // those times.
    if (!e->spontaneous()) FormShow();
}

// An inactive or empty closings table leaves the label blank instead of reading a field that has
// no row behind it.
void TImprimirCaja::MostrarFechaSeleccionada() {
    TTable* c = modulo_.Parte<TDatosCaja>().tCierreDeCaja;
    FechaSeleccionada->setText(
        c->Active() && !c->IsEmpty()
            ? FechaCortaEspanol(c->FieldByName(QStringLiteral("Fecha"))->AsDate())
            : QString());
}

void TImprimirCaja::FormShow() {
    // The three lists are cleared together because they are indexed in parallel.
    lbMeses->clear();
    iFechaMeses.clear();
    fFechaMeses.clear();
    TTable* c = modulo_.Parte<TDatosCaja>().tCierreDeCaja;
    // With no closings, printing is disabled and the loop below never runs.
    Imprimir->setEnabled(!c->IsEmpty());
    if (c->IsEmpty()) {
        MostrarFechaSeleccionada();
        return;
    }
    const auto fechaActual = [c] { return c->FieldByName(QStringLiteral("Fecha"))->AsDate(); };
    // Controls are disabled so the grid does not follow every cursor jump of the walk. They are
    // enabled again only after the cursor is back on the last closing.
    c->DisableControls();
    c->First();
    // First is the earliest closing, which becomes the default start of a range. FindNearest is
    // given a date, so the walk relies on the table being ordered by date.
    DesdeFecha->setDate(fechaActual());
    // One line per month that has a closing. Rather than reading every
    // closing, each step jumps to the first closing on or after the first
    // day of the next month: one indexed look-up per month listed.
    while (!c->Eof()) {
        const QDate f = fechaActual();
        const QDate inicio(f.year(), f.month(), 1);
        const QDate siguiente = inicio.addMonths(1);
        lbMeses->addItem(NombresDeMeses[f.month()] + QStringLiteral("del ") +
                         QString::number(f.year()));
        // As an example, a closing anywhere in one March stores "01/03/yyyy" here and "01/04/yyyy"
        // in fFechaMeses, with the same year.
        iFechaMeses << inicio.toString(FormatoDeLista);
        fFechaMeses << siguiente.toString(FormatoDeLista);
        // Suppose closings fall on the 3rd and the 20th of one month and the 5th of the month
        // after next. The first jump lands on the 5th (skipping the empty month), and the second
        // finds nothing, so the loop stops after two lines.
        c->FindNearest({siguiente});
        if (fechaActual() < siguiente) break; // nothing at or after it: FindNearest stayed last
    }
    // The cursor ends on the newest closing, which both the grid and the end of the default range
    // show.
    c->Last();
    c->EnableControls();
    HastaFecha->setDate(fechaActual());
    rbPorFecha->setChecked(true);
    // setChecked does not emit clicked, so the panels are enabled here by calling the handler
    // directly.
    OpcionClick();
    // Row 0 is the earliest month, as the list was built from the first closing onwards.
    lbMeses->setCurrentRow(0);
    MostrarFechaSeleccionada();
}

void TImprimirCaja::OpcionClick() {
    pPorFecha->setEnabled(rbPorFecha->isChecked());
    pEntreFechas->setEnabled(rbEntreFechas->isChecked());
    pPorMes->setEnabled(rbPorMEs->isChecked());
}

void TImprimirCaja::ImprimirClick() {
    TTable* c = modulo_.Parte<TDatosCaja>().tCierreDeCaja;
    // An empty closings table gives nothing to report on, whichever option is checked.
    if (c->IsEmpty()) return;
    if (rbPorFecha->isChecked()) {
        if (!reporte_) return;
        // Closing and reopening qrCaja makes it read again before reporte_ previews it.
        modulo_.Parte<TDatosCaja>().qrCaja->Close();
        modulo_.Parte<TDatosCaja>().qrCaja->Open();
        reporte_->Preview();
    } else if (rbEntreFechas->isChecked()) {
        const QDate desde = DesdeFecha->date(), hasta = HastaFecha->date();
        ImprimirTotales(desde, hasta, QStringLiteral("Reporte de caja entre fechas"),
                        QStringLiteral("Del: ") + FechaEnLetras(desde) + QStringLiteral(" al: ") +
                            FechaEnLetras(hasta));
    } else if (rbPorMEs->isChecked()) {
        const int n = lbMeses->currentRow();
        // currentRow is -1 when no line is selected, so both cases return before the hidden lists
        // are indexed.
        if (lbMeses->count() == 0 || n < 0) return;
        const QDate desde = QDate::fromString(iFechaMeses[n], FormatoDeLista);
        // The day before the first of the next month is the last day of the chosen month. For a
        // February in a leap year, "01/03/yyyy" minus one day gives the 29th.
        const QDate hasta = QDate::fromString(fFechaMeses[n], FormatoDeLista).addDays(-1);
        ImprimirTotales(desde, hasta, QStringLiteral("Reporte de caja mensual"),
                        lbMeses->item(n)->text());
    }
}

void TImprimirCaja::ImprimirTotales(const QDate& desde, const QDate& hasta, const QString& titulo,
                                    const QString& titulo1) {
    TQuery* q = modulo_.Parte<TDatosCaja>().qConsulta;
    // The query is closed first so that the new parameters take effect when it opens.
    q->Close();
    q->SetParam(QStringLiteral("xFechaDesde"), desde);
    q->SetParam(QStringLiteral("xFechaHasta"), hasta);
    q->Open();
    // Sums and averages come as REAL; each is taken to the cent once.
    const auto valor = [q](const char* campo) {
        // When the range has no rows, every figure shows as an empty TImporte instead of being
        // read from a missing row.
        return q->IsEmpty()
                   ? TImporte()
                   : TImporte::DeDouble(q->FieldByName(QString::fromLatin1(campo))->AsFloat());
    };
    // With no monthly report object, the query stays open with the new range and nothing is
    // previewed.
    if (!reporteMes_) return;
    reporteMes_->lTitulo->Caption = titulo;
    reporteMes_->lTitulo1->Caption = titulo1;
    reporteMes_->TotalEntradas->Caption = ImporteDeReporte(valor("SUM OF Entradas"));
    reporteMes_->PromedioEntradas->Caption = ImporteDeReporte(valor("AVERAGE OF Entradas"));
    reporteMes_->TotalSalidas->Caption = ImporteDeReporte(valor("SUM OF Salidas"));
    reporteMes_->PromedioSalidas->Caption = ImporteDeReporte(valor("AVERAGE OF Salidas"));
    reporteMes_->Preview();
}

// qConsulta is closed only if a range report left it open, and then the dialog closes with accept.
void TImprimirCaja::CerrarClick() {
    if (modulo_.Parte<TDatosCaja>().qConsulta->Active())
        modulo_.Parte<TDatosCaja>().qConsulta->Close();
    accept();
}
