/*
 * Asks for the moment of a new clinical-history entry. A Spanish-locale calendar gives the day,
 * and two up/down controls give the hour (0–23) and the minute (0–59). Each control's Cambio
 * signal writes its value into a small white box beside it. FormShow resets everything to Ahora()
 * whenever the program shows the dialog. Momento combines the calendar's selected date with the
 * numbers parsed back from the two boxes, so the time it returns is whatever the Cambio handlers
 * last wrote there.
 */
#include "UNuevaHC.h"

#include "AnioDelCalendario.h"
#include "ArribaAbajo.h"
#include "Relleno.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// Makes the fixed 24×20 framed box on the base (white) background that holds one two-digit number.
QLabel* CajaBlanca(const char* nombre, QWidget* padre) {
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setAlignment(Qt::AlignCenter);
    l->setFixedSize(24, 20);
    l->setAutoFillBackground(true);
    l->setBackgroundRole(QPalette::Base);
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    return l;
}
} // namespace

// The flags ask for a fixed-size window with a title, a system menu and a close button; no
// minimize or maximize hint is given.
TNuevaHC::TNuevaHC(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("NuevaHC"));
    setWindowTitle(QStringLiteral("Nueva Historia Clínica"));

    auto* aviso = new QLabel(
        QStringLiteral("Seleccione la fecha y la hora de la Historia Clínica a ingresar"), this);
    aviso->setWordWrap(true);
    FechaHC = new QCalendarWidget(this);
    FechaHC->setObjectName(QStringLiteral("FechaHC"));
    FechaHC->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    FechaHC->setLocale(QLocale(QLocale::Spanish));
    TAnioDelCalendario::Vigilar(FechaHC);

    auto* tira = new QFrame(this);
    tira->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Hora = new TArribaAbajo(0, 23, tira);
    Hora->setObjectName(QStringLiteral("Hora"));
    pHora = CajaBlanca("pHora", tira);
    Minutos = new TArribaAbajo(0, 59, tira);
    Minutos->setObjectName(QStringLiteral("Minutos"));
    pMinutos = CajaBlanca("pMinutos", tira);
    auto* fila = new QHBoxLayout(tira);
    fila->setContentsMargins(3, 2, 3, 2);
    fila->setSpacing(2);
    fila->addWidget(Hora);
    fila->addWidget(pHora);
    fila->addWidget(new QLabel(QStringLiteral(":"), tira));
    fila->addWidget(pMinutos);
    fila->addWidget(Minutos);
    connect(Hora, &TArribaAbajo::Cambio, this, [this](int v) {
        // Momento parses this text back with toInt, so the leading zero does no harm: "07" reads
        // as 7.
        pHora->setText(RellenarIzquierda(QString::number(v), QStringLiteral("0"), 2));
    });
    connect(Minutos, &TArribaAbajo::Cambio, this, [this](int v) {
        pMinutos->setText(RellenarIzquierda(QString::number(v), QStringLiteral("0"), 2));
    });

    auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("Aceptar"));
    aceptar->setDefault(true);
    connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);

    auto* hora = new QHBoxLayout;
    hora->addWidget(new QLabel(QStringLiteral("Hora:"), this));
    hora->addWidget(tira);
    hora->addStretch(1);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(aviso);
    todo->addWidget(FechaHC);
    todo->addLayout(hora);
    todo->addWidget(aceptar, 0, Qt::AlignHCenter);
    // The size is fixed after the layout is built, so the dialog cannot be resized.
    setFixedSize(260, 300);
}

void TNuevaHC::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Only shows the program asks for reset the fields; spontaneous shows from the window system,
    // such as un-minimizing, keep what the user had entered.
    if (!e->spontaneous()) FormShow();
}

void TNuevaHC::FormShow() {
    // Ahora is read once, so the date, hour and minute all come from the same instant and cannot
    // straddle midnight or an hour change.
    const QDateTime ahora = Ahora();
    FechaHC->setSelectedDate(ahora.date());
    Hora->FijarValor(ahora.time().hour());
    Minutos->FijarValor(ahora.time().minute());
    FechaHC->setFocus();
}

// A box whose text is not a number gives 0 through toInt, so an empty box reads as hour or minute
// 0.
QDateTime TNuevaHC::Momento() const {
    // Read back from the two boxes, as the user saw them.
    return QDateTime(FechaHC->selectedDate(),
                     QTime(pHora->text().toInt(), pMinutos->text().toInt(), 0));
}
