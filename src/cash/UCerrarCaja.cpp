/*
 * Builds the daily closing dialog and runs it. A date change and each show made by the program ask
 * TDatosCaja for that day's figures, show them, and enable closing only for an open day and
 * printing only for a closed one. Confirming writes the closing with the same figures that were
 * shown. Printing reopens the movements query and previews the day report.
 */
#include "UCerrarCaja.h"
#include "DatosCaja.h"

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

TCerrarCaja::TCerrarCaja(TModulo& modulo, TReporteCaja* reporte, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      modulo_(modulo), reporte_(reporte) {
    setObjectName(QStringLiteral("CerrarCaja"));
    setWindowTitle(QStringLiteral("Cierre de Caja Diaria"));

    FechaDeCierre = new QDateEdit(this);
    FechaDeCierre->setObjectName(QStringLiteral("FechaDeCierre"));
    FechaDeCierre->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The date is limited to the admitted range.
    FechaDeCierre->setDateRange(PrimeraFechaAdmitida(), UltimaFechaAdmitida());
    FechaDeCierre->setLocale(LocalEspanol());
    ElegirSoloPorCalendario(FechaDeCierre);
    FechaDeCierre->calendarWidget()->setWindowTitle(QStringLiteral("Seleccione fecha de cierre"));
    TAnioDelCalendario::Vigilar(FechaDeCierre->calendarWidget());
    // Every date change recomputes the figures and the buttons.
    connect(FechaDeCierre, &QDateEdit::dateChanged, this, &TCerrarCaja::FechaDeCierreChange);

    // The figure boxes are read-only and take no focus, so the only input here is the date.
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
    // Disabled until CalcularCierre finds the chosen day open.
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
    // "Cerrar" only accepts; after exec the section refreshes the last-closing line whatever the
    // result.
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
    // Show events from the window system, such as a restore, are skipped, so only showing by the
    // program recomputes.
    if (!e->spontaneous()) FormShow();
}

void TCerrarCaja::FormShow() {
    const QDate hoy = QDate::currentDate();
    // setDate with the date already there emits no dateChanged, so the figures are computed
    // directly. Example: opened again the next day, yesterday's date is replaced, dateChanged
    // fires, and CalcularCierre runs once.
    if (FechaDeCierre->date() == hoy)
        CalcularCierre();
    else
        FechaDeCierre->setDate(hoy); // runs CalcularCierre
}

void TCerrarCaja::FechaDeCierreChange() {
    CalcularCierre();
}

void TCerrarCaja::MostrarFiguras() {
    SaldoInicial->setText(figuras_.SaldoInicial.TextoDeMoneda());
    TotalEntradas->setText(figuras_.Entradas.TextoDeMoneda());
    TotalSalidas->setText(figuras_.Salidas.TextoDeMoneda());
    SaldoFinal->setText(figuras_.SaldoFinal.TextoDeMoneda());
}

void TCerrarCaja::CalcularCierre() {
    // The figures are kept in figuras_ so that ConfirmarCierre stores exactly what is on screen.
    figuras_ = modulo_.Parte<TDatosCaja>().FigurasDelCierre(FechaDeCierre->date());
    MostrarFiguras();
    // Exactly one of the two buttons is enabled for any date.
    ConfirmarCierre->setEnabled(!figuras_.Cerrada);
    ImprimirCaja->setEnabled(figuras_.Cerrada);
}

void TCerrarCaja::ConfirmarCierreClick() {
    const QDate d = FechaDeCierre->date();
    // On failure the message is shown and the buttons stay as they were.
    if (!modulo_.Parte<TDatosCaja>().CerrarCaja(d, figuras_)) {
        Mensajes::Informar(QStringLiteral("Se ha producido un error al cerrar la Caja"), this);
        return;
    }
    // Success leaves the buttons as CalcularCierre would show them for a closed day.
    ConfirmarCierre->setEnabled(false);
    ImprimirCaja->setEnabled(true);
    Mensajes::Informar(QStringLiteral("La Caja del día: ") + FechaCortaEspanol(d) +
                           QStringLiteral(" ha sido cerrada"),
                       this);
}

void TCerrarCaja::ImprimirCajaClick() {
    if (!reporte_) return;
    // Closing and opening the query runs it again, so the report reads the movements and the
    // closing as they are now, including one just written.
    modulo_.Parte<TDatosCaja>().qrCaja->Close();
    modulo_.Parte<TDatosCaja>().qrCaja->Open();
    reporte_->Preview();
}
