/*
 * Builds the picker over the register's patients source and keeps it in step with typing. Each
 * change of the search text calls BuscarPacienteCercano, which moves the shared patient table, and
 * the grid and the balance label follow it. A show by the program first fits the columns to the
 * grid's width, then clears the search and goes to the first patient.
 */
#include "USeleccionarPaciente.h"

#include "DatosDelRegistro.h"

#include "ErrorDeDatos.h"
#include "GrillaDatos.h"
#include "Mensajes.h"
#include "Modulo.h"
#include "SaldoDelPaciente.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

TSeleccionarPaciente::TSeleccionarPaciente(TModulo& modulo, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      modulo_(modulo) {
    setObjectName(QStringLiteral("SeleccionarPaciente"));
    setWindowTitle(QStringLiteral("Seleccionar paciente"));
    setFixedSize(654, 404);

    GrillaDeBusqueda = new TGrillaDatos(this);
    GrillaDeBusqueda->setObjectName(QStringLiteral("GrillaDeBusqueda"));
    // The grid is bound to the module's patients source, so its current row is the table's current
    // record.
    GrillaDeBusqueda->SetDataSource(modulo_.Parte<TDatosDelRegistro>().dPacientes);
    GrillaDeBusqueda->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const Qt::Alignment centro = Qt::AlignCenter;
    const QVector<TColumnaGrilla> columnas = {
        {QStringLiteral("Paciente"), QStringLiteral("Paciente"), 300, centro},
        {QStringLiteral("FechaDeNacimiento"), QStringLiteral("Fecha de nacimiento"), 110, centro},
        {QStringLiteral("nObraSocial"), QStringLiteral("Obra social"), 110, centro},
        {QStringLiteral("NroAfiliado"), QStringLiteral("Nro. de afiliado"), 110, centro},
    };
    GrillaDeBusqueda->SetColumnas(columnas);
    // Keeps the declared widths for AjustarColumnas, which scales from them on each show.
    for (const TColumnaGrilla& c : columnas)
        anchos_.push_back(c.Ancho);

    auto* etiqueta = new QLabel(QStringLiteral("Buscar paciente (Apellido, nombre):"), this);
    PacienteBuscado = new QLineEdit(this);
    PacienteBuscado->setObjectName(QStringLiteral("PacienteBuscado"));
    PacienteBuscado->setMaxLength(25);
    etiqueta->setBuddy(PacienteBuscado);

    auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("Aceptar"));
    aceptar->setDefault(true);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("Cancelar"));
    connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* busqueda = new QHBoxLayout;
    busqueda->addWidget(etiqueta);
    busqueda->addWidget(PacienteBuscado, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(GrillaDeBusqueda, 1);
    SaldoDelPaciente = new TSaldoDelPaciente(modulo_, this);
    todo->addWidget(SaldoDelPaciente);
    todo->addLayout(busqueda);
    todo->addLayout(botones);

    connect(PacienteBuscado, &QLineEdit::textChanged, this,
            &TSeleccionarPaciente::PacienteBuscadoChange);
}

void TSeleccionarPaciente::showEvent(QShowEvent* e) {
    // Not when the window system shows it again after a minimise: the
    // search and the patient found must stay as the user left them.
    if (!e->spontaneous()) {
        AjustarColumnas();
        FormShow();
    }
    QDialog::showEvent(e);
}

// The four columns' own widths fill the dialog only while the list has no
// vertical scroll bar; a long list's bar would push "Nro. de afiliado" out
// of sight behind a horizontal one. The columns keep their proportions and
// fit beside the bar, which is always shown so they never jump.
void TSeleccionarPaciente::AjustarColumnas() {
    TGrillaDatos* g = GrillaDeBusqueda;
    const int columnas = int(anchos_.size());
    int total = 0;
    for (int c = 0; c < columnas; ++c)
        total += anchos_[size_t(c)];
    // The width left for the columns: the grid less both frame edges and the always-shown vertical
    // bar.
    const int disponible = g->width() - 2 * g->frameWidth() -
                           g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g);
    // Nothing changes for a grid that has no width yet, or for columns whose widths sum to zero,
    // which would divide by zero below.
    if (total <= 0 || disponible <= 0) return;
    int usado = 0;
    for (int c = 0; c < columnas; ++c) {
        // Each column's share is anchos_[c] * disponible / total, and the last column takes what
        // remains. For example, with widths 300,110,110,110 (total 630) and 600 free, the shares
        // are 285, 104, 104, then 600 - 493 = 107.
        const int ancho =
            c == columnas - 1 ? disponible - usado : anchos_[size_t(c)] * disponible / total;
        // A column never grows past its own width. With more than 630 free, the columns stay at
        // 300,110,110,110 and the extra space is left on the right.
        g->setColumnWidth(c, std::min(ancho, anchos_[size_t(c)]));
        // The share is added before the cap, so the last column's remainder is measured against
        // the shares, not against the capped widths.
        usado += ancho;
    }
}

void TSeleccionarPaciente::FormShow() {
    {
        // Blocked so that clearing the box does not start a search for an empty name.
        const QSignalBlocker bloqueo(PacienteBuscado);
        PacienteBuscado->clear();
    }
    PacienteBuscado->setFocus();
    // Goes to the first patient only when the table is open.
    if (modulo_.Parte<TDatosDelRegistro>().tPacientes->Active())
        modulo_.Parte<TDatosDelRegistro>().tPacientes->First();
}

void TSeleccionarPaciente::PacienteBuscadoChange(const QString& texto) {
    try {
        modulo_.Parte<TDatosDelRegistro>().BuscarPacienteCercano(texto);
    } catch (const EErrorDeDatos& e) {
        // A failed search is reported to the user, and the dialog stays open.
        Mensajes::Informar(e, this);
    }
}
