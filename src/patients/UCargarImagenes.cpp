/*
 * Builds a modal dialog for adding a picture or a clip. The dialog has a kind strip whose two
 * radio buttons start on Imagen, a read-only name box filled only through the "..." button, a
 * free-text description, and Aceptar/Cancelar wired to accept and reject. The constructor prepares
 * two browser setups, one for each kind. The click handler picks between them by the Video
 * button's state at click time, so changing the kind before browsing changes the folder and masks
 * offered. Callers read the widgets directly once the dialog closes.
 */
#include "UCargarImagenes.h"

#include "Carpetas.h"
#include "ClavesDeConfiguracion.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TCargarImagenes::TCargarImagenes(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("CargarImagenes"));
    setWindowTitle(QStringLiteral("Carga de Imagenes y Videos"));
    // The fixed-size hint and the fixed size below keep the layout from ever being stretched by
    // the user.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(438, 341);

    Tipo = new QFrame(this);
    Tipo->setObjectName(QStringLiteral("Tipo"));
    Tipo->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Imagen = new QRadioButton(QStringLiteral("Imagen"), Tipo);
    Imagen->setObjectName(QStringLiteral("Imagen"));
    Video = new QRadioButton(QStringLiteral("Video"), Tipo);
    Video->setObjectName(QStringLiteral("Video"));
    // Both radio buttons share the parent Tipo, so Qt makes them auto-exclusive; checking Imagen
    // here means exactly one kind is selected from the start.
    Imagen->setChecked(true);
    auto* lt = new QHBoxLayout(Tipo);
    lt->addWidget(new QLabel(QStringLiteral("Tipo:"), Tipo));
    lt->addWidget(Imagen);
    lt->addWidget(Video);
    lt->addStretch(1);

    Nombre = new QLineEdit(this);
    Nombre->setObjectName(QStringLiteral("Nombre"));
    // Read-only, so the name can only come from a browser choice and always names a file picked
    // there.
    Nombre->setReadOnly(true);
    Nombre->setMaxLength(250);
    NombreDelArchivo = new QToolButton(this);
    NombreDelArchivo->setObjectName(QStringLiteral("NombreDelArchivo"));
    NombreDelArchivo->setText(QStringLiteral("..."));
    Descripcion = new QPlainTextEdit(this);
    Descripcion->setObjectName(QStringLiteral("Descripcion"));

    auto* abajo = new QFrame(this);
    abajo->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Aceptar = new QPushButton(QStringLiteral("Aceptar"), abajo);
    Aceptar->setObjectName(QStringLiteral("Aceptar"));
    // As the default button, Aceptar is what Enter triggers.
    Aceptar->setDefault(true);
    Cancelar = new QPushButton(QStringLiteral("Cancelar"), abajo);
    Cancelar->setObjectName(QStringLiteral("Cancelar"));
    auto* lb = new QHBoxLayout(abajo);
    lb->addStretch(1);
    lb->addWidget(Aceptar);
    lb->addWidget(Cancelar);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(Tipo);
    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(8, 4, 8, 4);
    cuerpo->addWidget(new QLabel(QStringLiteral("Nombre:"), this));
    auto* ln = new QHBoxLayout;
    // Zero spacing puts the "..." button flush against the name box.
    ln->setSpacing(0);
    ln->addWidget(Nombre);
    ln->addWidget(NombreDelArchivo);
    cuerpo->addLayout(ln);
    cuerpo->addWidget(new QLabel(QStringLiteral("Descripción:"), this));
    cuerpo->addWidget(Descripcion);
    // Stretch 1 gives all spare height to the body, so the Tipo strip and the button strip keep
    // their natural heights.
    l->addLayout(cuerpo, 1);
    l->addWidget(abajo);

    connect(NombreDelArchivo, &QToolButton::clicked, this,
            &TCargarImagenes::NombreDelArchivoButtonClick);
    connect(Aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);

    OpenPreviewDlg.Titulo = QStringLiteral("Seleccione la imagen a incorporar");
    // Pictures may be picked several at a time; clips one at a time.
    OpenPreviewDlg.MultiSelect = true;
    OpenPreviewDlg.InitialDir = Carpetas().CarpetaDelPrograma() + QStringLiteral("Imagenes");

    OpenPreviewVideos.Titulo = QStringLiteral("Seleccione el video a incorporar");
    OpenPreviewVideos.MultiSelect = false;
    OpenPreviewVideos.InitialDir = Carpetas().CarpetaDelPrograma() + QStringLiteral("Videos");
    // One semicolon-separated mask string serves as both the only filter and the initial mask, so
    // the two cannot drift apart.
    const QString clips = QStringLiteral("*.AVI;*.MP4;*.MPG;*.MPEG;*.MOV;*.MKV;*.WEBM;*.OGV");
    OpenPreviewVideos.Filtros = {{QStringLiteral("Todos los videos"), clips}};
    OpenPreviewVideos.MascaraInicial = clips;
    // A separate settings section keeps the clip browser's remembered state from mixing with the
    // picture browser's.
    OpenPreviewVideos.SeccionIni = Claves::SeccionOpenPreviewVideos;
}

void TCargarImagenes::NombreDelArchivoButtonClick() {
    // The choice is made at click time, not at construction, so it follows the radio buttons.
    TOpenPreviewDlg& dlg = Video->isChecked() ? OpenPreviewVideos : OpenPreviewDlg;
    // When Execute returns false (the browser was cancelled), the name box keeps whatever it held.
    if (dlg.Execute(this)) Nombre->setText(dlg.FileName);
}
