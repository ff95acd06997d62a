/*
 * Shows the current patient's picture and clip records in a grid, with a kind filter, a comment
 * box bound to the selected record, and a viewer that shows either the picture or a clip player
 * over the same area. The grid, the comment box and the filter all work on the same image table
 * from the patients' data part, so the grid's current row is the record everything else reads. Key
 * and mouse releases on the grid reach MostrarImagen through the event filter, and MostrarImagen
 * chooses the picture path or AbrirVideo from the record's Tipo field. Agregar and Modificar fill
 * the shared TCargarImagenes dialog, then append or edit and post the record, cancelling it and
 * reporting when a data error is thrown. A record stores only a file name, and the full path is
 * joined to a folder from Carpetas each time the record is shown.
 */
#include "PanelImagenes.h"
#include "DatosDelRegistro.h"
#include "DatosPacientes.h"

#include "Carpetas.h"
#include "ErrorDeDatos.h"
#include "GrillaDatos.h"
#include "MemoDeDatos.h"
#include "Mensajes.h"
#include "Modulo.h"
#include "PacienteParaCargar.h"
#include "Pantalla.h"
#include "UCargarImagenes.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVideoWidget>

namespace {
// Returns the named field of the image table's current record as text; Modificar and MostrarImagen
// use it for the file name and the comment.
QString Campo(TModulo& m, const char* nombre) {
    return m.Parte<TDatosPacientes>()
        .tImagenes->FieldByName(QString::fromLatin1(nombre))
        ->AsString();
}
} // namespace

TPanelImagenes::TPanelImagenes(TModulo& modulo, TCargarImagenes* cargar, QWidget* padre)
    : QFrame(padre), modulo_(modulo), cargar_(cargar) {
    setObjectName(QStringLiteral("pImagenesPacientes"));
    resize(680, 446);

    GrillaImagenes = new TGrillaDatos(this);
    GrillaImagenes->setObjectName(QStringLiteral("GrillaImagenes"));
    // Bound to the image data source, so moving the grid's row moves the table's current record,
    // which Comentario, MostrarImagen and Modificar then read.
    GrillaImagenes->SetDataSource(modulo_.Parte<TDatosPacientes>().dImagenes);
    GrillaImagenes->SetColumnas(
        {{QStringLiteral("Fecha"), QStringLiteral("Fecha"), 80, Qt::AlignCenter},
         {QStringLiteral("Archivo"), QStringLiteral("Nombre"), 243,
          Qt::AlignLeft | Qt::AlignVCenter}});
    GrillaImagenes->setFixedSize(330, 225);
    // Ctrl+Delete takes the row out; the file it names stays where it is.
    GrillaImagenes->FijarBorrarConCtrlSupr(true);
    // Key releases arrive at the grid itself, but mouse releases arrive at its viewport, so both
    // need the filter to catch every way the row can change.
    GrillaImagenes->installEventFilter(this);
    GrillaImagenes->viewport()->installEventFilter(this);
    // A double-click opens the edit dialog for the clicked row.
    connect(GrillaImagenes, &TGrillaDatos::DobleClic, this, &TPanelImagenes::Modificar);

    auto* tira = new QFrame(this);
    tira->setObjectName(QStringLiteral("TiraMostrar"));
    tira->setFrameStyle(QFrame::Panel | QFrame::Raised);
    tira->setFixedWidth(330);
    // The three captions and the label fill the list's width exactly only
    // a point smaller than the panel's own text.
    QFont chica = tira->font();
    // One point less than the inherited size, for example 9 points becomes 8.
    chica.setPointSizeF(chica.pointSizeF() - 1);
    tira->setFont(chica);
    SoloFotos = new QRadioButton(QStringLiteral("Solo fotos"), tira);
    SoloVideos = new QRadioButton(QStringLiteral("Solo videos"), tira);
    FotosYVideos = new QRadioButton(QStringLiteral("Fotos y videos"), tira);
    SoloFotos->setObjectName(QStringLiteral("SoloFotos"));
    SoloVideos->setObjectName(QStringLiteral("SoloVideos"));
    FotosYVideos->setObjectName(QStringLiteral("FotosYVideos"));
    // This is the default because FiltrarPorTipo treats this button as "no filter", which matches
    // the table's unfiltered state at start.
    FotosYVideos->setChecked(true);
    // The group gives the three buttons a single buttonClicked signal.
    auto* grupo = new QButtonGroup(tira);
    auto* lt = new QHBoxLayout(tira);
    lt->setContentsMargins(2, 2, 2, 2);
    lt->setSpacing(0);
    lt->addWidget(new QLabel(QStringLiteral("Mostar:"), tira));
    for (QRadioButton* b : {SoloFotos, SoloVideos, FotosYVideos}) {
        grupo->addButton(b);
        lt->addWidget(b);
    }
    // buttonClicked comes only from user clicks, so checking a button in code does not refilter
    // the table.
    connect(grupo, &QButtonGroup::buttonClicked, this, &TPanelImagenes::FiltrarPorTipo);

    auto* cabecera = new QLabel(QStringLiteral("Comentario de la imagen o video"), this);
    cabecera->setFrameStyle(QFrame::Panel | QFrame::Raised);
    cabecera->setAlignment(Qt::AlignCenter);
    cabecera->setFixedWidth(330);
    Comentario = new TMemoDeDatos(this);
    Comentario->setObjectName(QStringLiteral("Comentario"));
    // The box edits the Descripcion field of the selected record in place, and the edit stays
    // pending until something posts it.
    Comentario->Enlazar(modulo_.Parte<TDatosPacientes>().dImagenes, QStringLiteral("Descripcion"));
    Comentario->setFixedWidth(330);

    Pantalla = new TPantalla(this);
    Pantalla->setFixedSize(320, 412);

    Reproductor = new QMediaPlayer(this);
    Reproductor->setObjectName(QStringLiteral("Reproductor"));
    // Clips are drawn on a surface owned by the viewer, so pictures and clips share the same 320
    // by 412 area, and MostrarSuperficie switches between them.
    Reproductor->setVideoOutput(Pantalla->Superficie());
    // The handler only raises a flag; AbrirVideo clears it before each new source and polls it
    // while it waits.
    connect(Reproductor, &QMediaPlayer::errorOccurred, this, [this] { errorDelVideo_ = true; });
    mpControl = new QWidget(Pantalla);
    mpControl->setObjectName(QStringLiteral("mpControl"));
    auto* lm = new QHBoxLayout(mpControl);
    lm->setContentsMargins(0, 0, 0, 0);
    lm->setSpacing(0);
    auto boton = [&](const char* nombre, QStyle::StandardPixmap icono) {
        auto* b = new QToolButton(mpControl);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setIcon(style()->standardIcon(icono));
        b->setAutoRaise(false);
        lm->addWidget(b);
        return b;
    };
    Reproducir = boton("Reproducir", QStyle::SP_MediaPlay);
    Pausa = boton("Pausa", QStyle::SP_MediaPause);
    Detener = boton("Detener", QStyle::SP_MediaStop);
    connect(Reproducir, &QToolButton::clicked, Reproductor, &QMediaPlayer::play);
    connect(Pausa, &QToolButton::clicked, Reproductor, &QMediaPlayer::pause);
    connect(Detener, &QToolButton::clicked, Reproductor, &QMediaPlayer::stop);
    mpControl->adjustSize();
    // Pins the controls 2 px in from the viewer's bottom-left corner; with the viewer 412 high and
    // a button row 24 high, y is 412 - 24 - 2 = 386. raise keeps them above the video surface.
    mpControl->move(2, Pantalla->height() - mpControl->height() - 2);
    mpControl->raise();

    auto* izquierda = new QVBoxLayout;
    izquierda->setSpacing(0);
    izquierda->addWidget(GrillaImagenes);
    izquierda->addWidget(tira);
    izquierda->addSpacing(4);
    izquierda->addWidget(cabecera);
    // Stretch 1 gives the comment box all the height left in the left column.
    izquierda->addWidget(Comentario, 1);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(8, 8, 8, 8);
    l->addLayout(izquierda);
    l->addWidget(Pantalla, 0, Qt::AlignTop);
    // The trailing stretch keeps both columns packed to the left when the panel is wider than they
    // need.
    l->addStretch(1);
}

// "Fotos y videos" only turns filtering off. Otherwise a predicate keeps the rows whose "is a
// picture" test matches the chosen button. For example, with Solo videos chosen, fotos is false,
// so a row with Tipo 1 gives false == false and is kept.
void TPanelImagenes::FiltrarPorTipo() {
    TTable* t = modulo_.Parte<TDatosPacientes>().tImagenes;
    if (FotosYVideos->isChecked()) {
        t->SetFiltered(false);
        return;
    }
    const bool fotos = SoloFotos->isChecked();
    // Any kind but 0 is a clip.
    t->OnFilterRecord = [fotos](TDataSet& ds) {
        return (ds.FieldByName(QStringLiteral("Tipo"))->AsInteger() == 0) == fotos;
    };
    // Filtering is switched off and then on, so the new predicate is applied even when the table
    // was already filtered with the previous one.
    t->SetFiltered(false);
    t->SetFiltered(true);
}

bool TPanelImagenes::eventFilter(QObject* o, QEvent* e) {
    // Reacting to releases means the grid has already moved its current row on the press, so
    // MostrarImagen reads the new record.
    if ((o == GrillaImagenes && e->type() == QEvent::KeyRelease) ||
        (o == GrillaImagenes->viewport() && e->type() == QEvent::MouseButtonRelease)) {
        // The base result is returned, so the grid still receives the release.
        const bool r = QFrame::eventFilter(o, e);
        MostrarImagen();
        return r;
    }
    return QFrame::eventFilter(o, e);
}

// Needs a patient that PacienteParaCargar accepts. The dialog opens as an empty picture entry, and
// on acceptance a new row is filled with today's date and the current patient's Control, then
// posted.
void TPanelImagenes::Agregar() {
    if (!PacienteParaCargar(*modulo_.Parte<TDatosDelRegistro>().tPacientes,
                            QStringLiteral("imágenes y videos"), this))
        return;
    cargar_->Imagen->setChecked(true);
    cargar_->Nombre->clear();
    cargar_->Descripcion->clear();
    if (cargar_->exec() != QDialog::Accepted) return;
    TTable* t = modulo_.Parte<TDatosPacientes>().tImagenes;
    try {
        // The control number is taken before the row is opened. If this call throws, no insert is
        // open, and the handler below has nothing to cancel.
        const int control = modulo_.SacarNumeroDeControl(1);
        t->Append();
        t->FieldByName(QStringLiteral("Control"))->SetAsInteger(control);
        t->FieldByName(QStringLiteral("ControlPaciente"))
            ->SetAsInteger(modulo_.Parte<TDatosDelRegistro>()
                               .tPacientes->FieldByName(QStringLiteral("Control"))
                               ->AsInteger());
        t->FieldByName(QStringLiteral("Fecha"))->SetAsDate(QDate::currentDate());
        t->FieldByName(QStringLiteral("Archivo"))->SetAsString(cargar_->Nombre->text());
        // Tipo 0 means a picture and 1 a clip; FiltrarPorTipo and MostrarImagen treat every kind
        // other than 0 as a clip.
        t->FieldByName(QStringLiteral("Tipo"))->SetAsInteger(cargar_->Imagen->isChecked() ? 0 : 1);
        t->FieldByName(QStringLiteral("Descripcion"))
            ->SetAsString(cargar_->Descripcion->toPlainText());
        t->Post();
    } catch (const EErrorDeDatos& e) {
        // Only a row still being inserted is cancelled, so a failed post leaves no half-filled
        // record in the table.
        if (t->State() == TEstado::Insercion) t->Cancel();
        Mensajes::Informar(e, this);
        return;
    }
    GrillaImagenes->setFocus(Qt::OtherFocusReason);
}

void TPanelImagenes::Modificar() {
    TTable* t = modulo_.Parte<TDatosPacientes>().tImagenes;
    // A closed or empty table has no current record to load into the dialog.
    if (!t->Active() || t->IsEmpty()) {
        Mensajes::Informar(
            QStringLiteral("No existen registros de Imagenes o Videos para modificar"), this);
        return;
    }
    const bool foto = t->FieldByName(QStringLiteral("Tipo"))->AsInteger() == 0;
    (foto ? cargar_->Imagen : cargar_->Video)->setChecked(true);
    cargar_->Nombre->setText(Campo(modulo_, "Archivo"));
    cargar_->Descripcion->setPlainText(Campo(modulo_, "Descripcion"));
    // The kind box is disabled while the dialog runs, because Tipo is not written back, and it is
    // enabled again afterwards so that Agregar finds it usable.
    cargar_->Tipo->setEnabled(false);
    const bool ok = cargar_->exec() == QDialog::Accepted;
    cargar_->Tipo->setEnabled(true);
    if (!ok) return;
    try {
        // A comment typed in the panel's box and not yet posted is written
        // first, then overwritten by the dialog's text.
        if (t->State() == TEstado::Edicion) t->Post();
        // Any data error from posting or from Edit is reported with the fixed "in use by another
        // user" text, not with the exception's own message.
        t->Edit();
    } catch (const EErrorDeDatos&) {
        Mensajes::Informar(
            QStringLiteral("El registro de Imagen o Video esta siendo usado por otro usuario"),
            this);
        return;
    }
    try {
        t->FieldByName(QStringLiteral("Archivo"))->SetAsString(cargar_->Nombre->text());
        t->FieldByName(QStringLiteral("Descripcion"))
            ->SetAsString(cargar_->Descripcion->toPlainText());
        t->Post();
    } catch (const EErrorDeDatos& e) {
        // Cancel drops the dialog's values; a comment posted just before Edit stays saved.
        if (t->State() == TEstado::Edicion) t->Cancel();
        Mensajes::Informar(e, this);
        return;
    }
    GrillaImagenes->setFocus(Qt::OtherFocusReason);
}

void TPanelImagenes::MostrarImagen() {
    TTable* t = modulo_.Parte<TDatosPacientes>().tImagenes;
    if (!t->Active() || t->IsEmpty()) return;
    const QString archivo = Campo(modulo_, "Archivo");
    if (t->FieldByName(QStringLiteral("Tipo"))->AsInteger() != 0) {
        // The clip's path is the videos folder, a slash and the stored name; for example "a.mp4"
        // becomes "<videos folder>/a.mp4".
        const QString ruta = Carpetas().CarpetaDeVideos() + QLatin1Char('/') + archivo;
        // A missing clip changes nothing.
        if (!archivo.isEmpty() && QFileInfo(ruta).isFile()) AbrirVideo(ruta);
        return;
    }
    // Before a picture is shown, any clip is stopped and its source cleared, so it does not keep
    // playing or stay loaded behind the picture.
    Reproductor->stop();
    Reproductor->setSource(QUrl());
    const QString ruta = Carpetas().CarpetaDeImagenes() + QLatin1Char('/') + archivo;
    // The viewer is cleared when the name is empty, the file is not there, or CargarImagen fails;
    // CargarImagen is only tried on a file that exists.
    if (archivo.isEmpty() || !QFileInfo(ruta).isFile() || !Pantalla->CargarImagen(ruta))
        Pantalla->Limpiar();
}

void TPanelImagenes::AbrirVideo(const QString& ruta) {
    Reproductor->stop();
    Pantalla->MostrarSuperficie(true);
    // The flag is cleared before the new source is set, so an error left from an earlier clip does
    // not fail this one.
    errorDelVideo_ = false;
    Reproductor->setSource(QUrl::fromLocalFile(ruta));
    // Wait, painting but taking no input, until the back end knows the clip;
    // a back end or codec that is missing ends here as an error.
    QDeadlineTimer plazo(5000);
    auto estado = [this] { return Reproductor->mediaStatus(); };
    // The loop ends on timeout, on a reported error, or as soon as the status leaves LoadingMedia
    // and NoMedia. For example, a clip that is known after about 300 ms takes around 15 passes.
    while (!plazo.hasExpired() && !errorDelVideo_ &&
           (estado() == QMediaPlayer::LoadingMedia || estado() == QMediaPlayer::NoMedia))
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    // A clip counts as open only with no error, a status past loading (so a timeout still loading
    // counts as failure), and a video stream; a file with sound only is rejected.
    const bool abierto = !errorDelVideo_ && estado() != QMediaPlayer::InvalidMedia &&
                         estado() != QMediaPlayer::LoadingMedia &&
                         estado() != QMediaPlayer::NoMedia && Reproductor->hasVideo();
    if (!abierto) {
        // On failure the source is cleared and the surface hidden, so the viewer area is handed
        // back to pictures.
        Reproductor->setSource(QUrl());
        Pantalla->MostrarSuperficie(false);
        Mensajes::Informar(QStringLiteral("Se ha producido un error al intentar abrir el video"),
                           this);
        return;
    }
    // Paused at the start, the first frame is drawn and play starts from it.
    Reproductor->pause();
    Reproductor->setPosition(0);
}
