/*
 * A file-open dialog for pictures, with a combo of mounted volumes, a folder list, a file list
 * under the chosen mask, and an optional scaled preview. Choosing a volume or activating a folder
 * ends in AbrirCarpeta, which stores the cleaned folder, syncs the volume combo, and refills the
 * folder list and then the file list. FijarMascara changes the mask and refills the files too. The
 * file list's signals keep the name box and preview on the current selected file, and vistaDe_
 * stops the same file from being decoded twice. Abrir collects the full path of every selected
 * file into Elegidos and accepts.
 */
#include "UAbrirPreview.h"

#include "Pantalla.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace {
// For example, "/fotos/" becomes "/fotos", while "/" stays "/" because its size is 1.
QString SinSeparadorFinal(QString carpeta) {
    // A root keeps its separator: "/" is a folder, "" is not.
    if (carpeta.size() > 1 && carpeta.endsWith(QLatin1Char('/'))) carpeta.chop(1);
    return carpeta;
}
} // namespace

TAbrirPreview::TAbrirPreview(const TOpenPreviewDlg::TFiltros& filtros, QWidget* padre)
    : QDialog(padre), filtros_(filtros) {
    setObjectName(QStringLiteral("AbrirPreview"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(573, 353);

    ListaDeUnidades = new QComboBox(this);
    ListaDeUnidades->setObjectName(QStringLiteral("ListaDeUnidades"));
    // On this platform the drives are the mounted volumes.
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady()) ListaDeUnidades->addItem(v.rootPath());
    ListaDeCarpetas = new QListWidget(this);
    ListaDeCarpetas->setObjectName(QStringLiteral("ListaDeCarpetas"));
    ListaDeCarpetas->setFixedSize(145, 241);
    ListaDeArchivos = new QListWidget(this);
    ListaDeArchivos->setObjectName(QStringLiteral("ListaDeArchivos"));
    ListaDeArchivos->setFixedSize(145, 241);
    NombreDeArchivo = new QLineEdit(this);
    NombreDeArchivo->setObjectName(QStringLiteral("NombreDeArchivo"));
    NombreDeArchivo->setReadOnly(true);
    ListaDeFiltros = new QComboBox(this);
    ListaDeFiltros->setObjectName(QStringLiteral("ListaDeFiltros"));
    // Each filter's caption is shown and its mask is kept as item data. Activating a filter passes
    // that data to FijarMascara.
    for (const auto& f : filtros_)
        ListaDeFiltros->addItem(f.first, f.second);
    Visualizar = new QCheckBox(QStringLiteral("Visualizar imagen"), this);
    Visualizar->setObjectName(QStringLiteral("Visualizar"));
    Vista = new QLabel(this);
    Vista->setObjectName(QStringLiteral("Vista"));
    Vista->setFixedSize(240, 241);
    Vista->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Vista->setAlignment(Qt::AlignCenter);
    Abrir = new QPushButton(QStringLiteral("Abrir"), this);
    Abrir->setObjectName(QStringLiteral("Abrir"));
    Abrir->setDefault(true);
    Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    Cancelar->setObjectName(QStringLiteral("Cancelar"));

    NombreDeArchivo->setFixedWidth(170);
    ListaDeFiltros->setFixedWidth(170);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Buscar en:"), this));
    arriba->addWidget(ListaDeUnidades, 1);
    arriba->addSpacing(20);
    arriba->addWidget(Visualizar);
    auto* medio = new QHBoxLayout;
    medio->addWidget(ListaDeCarpetas);
    medio->addWidget(ListaDeArchivos);
    medio->addStretch(1);
    medio->addWidget(Vista);
    auto* nombres = new QGridLayout;
    nombres->addWidget(new QLabel(QStringLiteral("Nombre de archivo:"), this), 0, 0);
    nombres->addWidget(NombreDeArchivo, 0, 1);
    nombres->addWidget(new QLabel(QStringLiteral("Tipo de archivos:"), this), 1, 0);
    nombres->addWidget(ListaDeFiltros, 1, 1);
    auto* botones = new QVBoxLayout;
    botones->addWidget(Abrir);
    botones->addWidget(Cancelar);
    auto* abajo = new QHBoxLayout;
    abajo->addLayout(nombres);
    abajo->addStretch(1);
    abajo->addLayout(botones);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(8, 8, 8, 8);
    l->addLayout(arriba);
    l->addLayout(medio);
    l->addLayout(abajo);

    connect(ListaDeUnidades, &QComboBox::activated, this, &TAbrirPreview::UnidadElegida);
    // ".." moves to the parent of carpeta_ through QFileInfo's directory. Any other name is joined
    // to carpeta_ as a subfolder.
    connect(ListaDeCarpetas, &QListWidget::itemActivated, this, [this](QListWidgetItem* i) {
        const QString nombre = i->text();
        AbrirCarpeta(nombre == QLatin1String("..") ? QFileInfo(carpeta_).dir().absolutePath()
                                                   : QDir(carpeta_).absoluteFilePath(nombre));
    });
    // A key moves the current item and its selection as a click does; the
    // selection changes before the current item does, so both are followed.
    connect(ListaDeArchivos, &QListWidget::itemClicked, this, &TAbrirPreview::ListaDeArchivosClick);
    connect(ListaDeArchivos, &QListWidget::currentItemChanged, this,
            &TAbrirPreview::ListaDeArchivosClick);
    connect(ListaDeArchivos, &QListWidget::itemSelectionChanged, this,
            &TAbrirPreview::ListaDeArchivosClick);
    connect(ListaDeArchivos, &QListWidget::itemActivated, this, &TAbrirPreview::AbrirClick);
    connect(ListaDeFiltros, &QComboBox::activated, this,
            [this](int i) { FijarMascara(ListaDeFiltros->itemData(i).toString()); });
    connect(Visualizar, &QCheckBox::clicked, this, &TAbrirPreview::VisualizarClick);
    connect(Abrir, &QPushButton::clicked, this, &TAbrirPreview::AbrirClick);
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);

    // The folder list opens at the root of the volume shown.
    if (ListaDeUnidades->count() > 0) UnidadElegida(0);
}

void TAbrirPreview::UnidadElegida(int indice) {
    AbrirCarpeta(ListaDeUnidades->itemText(indice));
}

// A folder that does not exist is ignored and the lists stay as they were. Otherwise the path is
// made absolute and cleaned before it is stored, so "/fotos/./a/.." is kept as "/fotos".
void TAbrirPreview::AbrirCarpeta(const QString& carpeta) {
    QDir dir(carpeta);
    if (!dir.exists()) return;
    carpeta_ = SinSeparadorFinal(QDir::cleanPath(dir.absolutePath()));
    // The volume list shows the volume that holds the folder.
    const int u = ListaDeUnidades->findText(QStorageInfo(carpeta_).rootPath());
    // findText returns -1 when the volume is not listed, and in that case the combo keeps its
    // current choice.
    if (u >= 0) ListaDeUnidades->setCurrentIndex(u);
    ListaDeCarpetas->clear();
    // ".." is offered everywhere except at a root. Subfolders are sorted by name, ignoring letter
    // case.
    if (!dir.isRoot()) ListaDeCarpetas->addItem(QStringLiteral(".."));
    ListaDeCarpetas->addItems(
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    // The file list is refilled for the new folder under the current mask.
    LlenarArchivos();
}

// The comparison ignores case, so "*.JPG" selects a filter whose mask is "*.jpg". With several
// matches the last one stays selected. With none, the combo keeps its current choice.
void TAbrirPreview::FijarMascara(const QString& mascara) {
    mascara_ = mascara;
    for (int i = 0; i < ListaDeFiltros->count(); ++i)
        if (ListaDeFiltros->itemData(i).toString().compare(mascara, Qt::CaseInsensitive) == 0)
            ListaDeFiltros->setCurrentIndex(i);
    LlenarArchivos();
}

// The name box and the preview are cleared first, so no earlier choice survives the refill.
void TAbrirPreview::LlenarArchivos() {
    ListaDeArchivos->clear();
    NombreDeArchivo->clear();
    LimpiarVista();
    // Nothing is listed until some folder has been opened, for example when no volume was listed.
    if (carpeta_.isEmpty()) return;
    // Without QDir::CaseSensitive the masks match whatever the letter case:
    // "*.JPG" finds foto.jpg.
    const QStringList mascaras = mascara_.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // "*.jpg;*.png" gives two masks, and empty pieces such as those in ";;" are dropped. An empty
    // mask list makes QDir list every file.
    ListaDeArchivos->addItems(
        QDir(carpeta_).entryList(mascaras, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void TAbrirPreview::LimpiarVista() {
    Vista->clear();
    vistaDe_.clear();
}

// vistaDe_ is set before decoding, so a file that fails to decode is not retried until the preview
// is cleared. The wait cursor covers the decode. The image is fitted to the label's contents rect,
// and a null result empties the label.
void TAbrirPreview::MostrarVista(const QString& ruta) {
    if (ruta == vistaDe_) return;
    vistaDe_ = ruta;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QImage i = TPantalla::ImagenAjustada(ruta, Vista->contentsRect().size());
    if (i.isNull())
        Vista->clear();
    else
        Vista->setPixmap(QPixmap::fromImage(i));
    QApplication::restoreOverrideCursor();
}

void TAbrirPreview::ListaDeArchivosClick() {
    QListWidgetItem* actual = ListaDeArchivos->currentItem();
    // The current item counts only while it is selected. A Ctrl-click that deselects it leaves the
    // name box as it was and clears the preview.
    const bool hay = actual && actual->isSelected();
    if (hay) NombreDeArchivo->setText(actual->text());
    if (Visualizar->isChecked() && hay)
        MostrarVista(QDir(carpeta_).filePath(actual->text()));
    else
        LimpiarVista();
}

// Clearing first means unchecking empties the preview. Checking decodes again, because vistaDe_
// was cleared. A file removed from disk since the listing is not decoded.
void TAbrirPreview::VisualizarClick() {
    LimpiarVista();
    QListWidgetItem* actual = ListaDeArchivos->currentItem();
    if (!Visualizar->isChecked() || !actual || !actual->isSelected()) return;
    const QString ruta = QDir(carpeta_).filePath(actual->text());
    if (QFileInfo::exists(ruta)) MostrarVista(ruta);
}

// Paths are collected in list order, not in the order they were clicked. If nothing is selected,
// Elegidos is empty but the dialog is still accepted.
void TAbrirPreview::AbrirClick() {
    Elegidos.clear();
    // One separator between folder and name, also at a volume's root.
    QString carpeta = carpeta_;
    // For example, carpeta_ "/" gives "/a.jpg" and "/fotos" gives "/fotos/a.jpg".
    if (carpeta.endsWith(QLatin1Char('/'))) carpeta.chop(1);
    for (int i = 0; i < ListaDeArchivos->count(); ++i)
        if (ListaDeArchivos->item(i)->isSelected())
            Elegidos << carpeta + QLatin1Char('/') + ListaDeArchivos->item(i)->text();
    accept();
}
