/*
 * Builds the clinical-history panel: a grid of dHC with a "Cambios..." button under it, and beside
 * it a memo bound to the selected entry's Texto. Entering the memo puts tHC into edit and leaving
 * it posts, and Saltear keeps a refused entry from posting on the way out. Agregar stores a new,
 * empty entry for the current patient at the moment picked in the TNuevaHC dialog, then sends the
 * focus into the text. The list's column width is measured in the grid's own font, and the memo
 * gives up the same width so the two together stay 625 pixels.
 */
#include "PanelHistoria.h"
#include "DatosDelRegistro.h"
#include "DatosPacientes.h"
#include "Regional.h"

#include "ErrorDeDatos.h"
#include "GrillaDatos.h"
#include "MemoDeDatos.h"
#include "Mensajes.h"
#include "Modulo.h"
#include "PacienteParaCargar.h"
#include "UCambiosDeEntrada.h"
#include "UNuevaHC.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>
#include <QStyle>
#include <algorithm>

TPanelHistoria::TPanelHistoria(TModulo& modulo, TNuevaHC* nuevaHC, QWidget* padre)
    : QFrame(padre), modulo_(modulo), nuevaHC_(nuevaHC) {
    setObjectName(QStringLiteral("pHistoriaPacientes"));
    resize(680, 446);
    GrillaHC = new TGrillaDatos(this);
    GrillaHC->setObjectName(QStringLiteral("GrillaHC"));
    GrillaHC->SetDataSource(modulo_.Parte<TDatosPacientes>().dHC);
    // 190 pixels hold the longest date and time ("28 de septiembre del 2026,
    // 23:58") in a small Arial; a wider system font cut off the hour, which
    // is what tells apart two entries of one day. The column takes the
    // longest month in the list's own font and the text box gives up the
    // difference, so the panel keeps its width.
    const QFontMetrics medidas(GrillaHC->font());
    // The cell's inner margin: the focus-frame margin plus one pixel, on each side.
    const int margen =
        2 * (GrillaHC->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, GrillaHC) + 1);
    int columna = 190;
    // Measures the same day and time (the 28th at 23:58) in all twelve months and keeps the
    // widest, with 190 as the floor. If the widest month measures 200 pixels and the margin is 6,
    // the column is 206.
    for (int mes = 1; mes <= 12; ++mes)
        columna = std::max(columna, medidas.horizontalAdvance(TextoFechaHora(
                                        QDateTime(QDate(2000, mes, 28), QTime(23, 58)))) +
                                        margen);
    GrillaHC->SetColumnas(
        {{QStringLiteral("FechaHora"), QStringLiteral("Fecha y hora"), columna, Qt::AlignCenter}});
    // Room beside the column for the frame and the scroll bar of a long history.
    const int lista = std::max(
        210, columna + 2 * GrillaHC->frameWidth() +
                 GrillaHC->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, GrillaHC));
    // The button of the entry's trace takes the list's last lines.
    GrillaHC->setFixedSize(lista, 387);
    // A double click on an entry works as Modificar: the focus goes into its text.
    connect(GrillaHC, &TGrillaDatos::DobleClic, this, &TPanelHistoria::Modificar);

    dbHCtexto = new TMemoDeDatos(this);
    dbHCtexto->setObjectName(QStringLiteral("dbHCtexto"));
    dbHCtexto->Enlazar(modulo_.Parte<TDatosPacientes>().dHC, QStringLiteral("Texto"));
    // Always shown, so the memo's inner width does not change when a long text gains a scroll bar.
    dbHCtexto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The memo takes what the list leaves of 625 pixels: a 210 list leaves 415.
    dbHCtexto->setFixedSize(625 - lista, 417);
    connect(dbHCtexto, &TMemoDeDatos::Entrada, this, &TPanelHistoria::dbHCtextoEnter);
    connect(dbHCtexto, &TMemoDeDatos::Salida, this, &TPanelHistoria::dbHCtextoExit);

    btCambiosHC = new QPushButton(QStringLiteral("Cambios..."), this);
    btCambiosHC->setObjectName(QStringLiteral("btCambiosHC"));
    btCambiosHC->setToolTip(QStringLiteral("Quién cambió la entrada elegida, cuándo y qué decía antes"));
    btCambiosHC->setFixedWidth(lista);
    connect(btCambiosHC, &QPushButton::clicked, this, &TPanelHistoria::VerCambios);

    auto* izquierda = new QVBoxLayout;
    izquierda->setContentsMargins(0, 0, 0, 0);
    izquierda->addWidget(GrillaHC);
    izquierda->addWidget(btCambiosHC);
    izquierda->addStretch(1);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(8, 8, 8, 8);
    l->addLayout(izquierda);
    l->addWidget(dbHCtexto, 0, Qt::AlignTop);
    l->addStretch(1);
}

// A new entry copies the patient's Control, which links it to that patient, takes the moment from
// the dialog and starts with empty text. It is posted at once, and the text is then edited through
// the memo like any other entry.
void TPanelHistoria::Agregar() {
    if (!PacienteParaCargar(*modulo_.Parte<TDatosDelRegistro>().tPacientes,
                            QString::fromUtf8("la historia clínica"), this))
        return;
    if (nuevaHC_->exec() != QDialog::Accepted) return;
    TTable* t = modulo_.Parte<TDatosPacientes>().tHC;
    try {
        t->Append();
        t->FieldByName(QStringLiteral("Control"))
            ->SetAsInteger(modulo_.Parte<TDatosDelRegistro>()
                               .tPacientes->FieldByName(QStringLiteral("Control"))
                               ->AsInteger());
        t->FieldByName(QStringLiteral("Fecha"))->SetAsDateTime(nuevaHC_->Momento());
        t->FieldByName(QStringLiteral("Texto"))->SetAsString(QString());
        t->Post();
    } catch (const EErrorDeDatos& e) {
        // Only a pending insert is cancelled; the message then shows and the text is not entered.
        if (t->State() == TEstado::Insercion) t->Cancel();
        Mensajes::Informar(e, this);
        return;
    }
    EntrarAlTexto();
}

// Sends the focus into the memo, which by itself opens the edit through dbHCtextoEnter.
void TPanelHistoria::EntrarAlTexto() {
    dbHCtexto->setFocus(Qt::OtherFocusReason);
    // Right after a modal dialog the window may not be active yet: the box
    // then gets the focus only later, as the window's own focus, which is
    // no entry of the user's. The entry is opened here all the same.
    if (!dbHCtexto->hasFocus()) dbHCtextoEnter();
}

// Only checks that there is an entry and enters its text; the edit itself starts in
// dbHCtextoEnter.
void TPanelHistoria::Modificar() {
    if (!modulo_.Parte<TDatosPacientes>().tHC->Active() ||
        modulo_.Parte<TDatosPacientes>().tHC->IsEmpty()) {
        Mensajes::Informar(
            QStringLiteral("No existen registros de Historias Clinicas para modificar"), this);
        return;
    }
    EntrarAlTexto();
}

void TPanelHistoria::Eliminar() {
    TTable* t = modulo_.Parte<TDatosPacientes>().tHC;
    if (!t->Active() || t->IsEmpty()) {
        Mensajes::Informar(
            QStringLiteral("No existen registros de Historias Clinicas para eliminar"), this);
        return;
    }
    if (!Mensajes::Preguntar(
            QStringLiteral("¿Esta seguro que desea eliminar el registro de Historia Clinica?"),
            true, this))
        return;
    try {
        // Any data error on delete shows the same fixed message.
        t->Delete();
    } catch (const EErrorDeDatos&) {
        Mensajes::Informar(QStringLiteral("Se ha producido un error al intentar eliminar el "
                                          "registro de Historia Clinica"),
                           this);
    }
}

void TPanelHistoria::VerCambios() {
    TDatosPacientes& d = modulo_.Parte<TDatosPacientes>();
    const qint64 entrada = TDatosPacientes::EntradaActual(d.tHC);
    // An entry number of 0 is taken to mean there is no entry to trace.
    if (entrada == 0) {
        Mensajes::Informar(QStringLiteral("No existen registros de Historias Clinicas para ver "
                                          "sus cambios"),
                           this);
        return;
    }
    try {
        // The trace is looked up in HistoriasClinicas by the entry's number and titled with its
        // date and time.
        Cambios->Mostrar(QStringLiteral("HistoriasClinicas"), entrada,
                         QStringLiteral("Historia clínica del ") +
                             TextoFechaHora(d.tHC->FieldByName(QStringLiteral("Fecha"))->AsDateTime()));
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, this);
    }
}

void TPanelHistoria::dbHCtextoEnter() {
    // Cleared on every entry, so a refusal earlier does not carry over.
    Saltear = false;
    TTable* t = modulo_.Parte<TDatosPacientes>().tHC;
    if (!t->Active() || t->IsEmpty()) {
        Saltear = true;
        Mensajes::Informar(QStringLiteral("No existe registro de Historia Clinica para modificar"),
                           this);
        // The focus goes back to the list. The exit that follows finds Saltear set and writes
        // nothing.
        GrillaHC->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Already in edit, for example when the focus comes back into the box: the open edit and its
    // lock are kept.
    if (t->State() == TEstado::Edicion) return;
    try {
        t->Edit();
    } catch (const EErrorDeDatos&) {
        Saltear = true;
        Mensajes::Informar(
            QStringLiteral("El registro de Historia Clinica esta siendo usado por otro usuario"),
            this);
    }
}

void TPanelHistoria::dbHCtextoExit() {
    if (Saltear) return;
    TTable* t = modulo_.Parte<TDatosPacientes>().tHC;
    // Nothing was changed unless the entry is in edit, so there is nothing to post.
    if (t->State() != TEstado::Edicion) return;
    try {
        t->Post();
    } catch (const EErrorDeDatos&) {
        // The entry keeps what was stored before, and its lock goes.
        if (t->State() == TEstado::Edicion) t->Cancel();
        Mensajes::Informar(QStringLiteral("Se ha producido un error al intentar grabar el "
                                          "registro de Historia Clinica"),
                           this);
    }
}
