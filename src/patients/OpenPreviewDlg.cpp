/*
 * Runs the picture browser once, modally, and hands back what was picked. Before it opens, the
 * browser's folder, preview switch and mask are read from the settings section SeccionIni. After
 * it closes, Files and FileName are filled from the browser's choice, and the same three settings
 * are written back. The process's working directory is reset to the program folder whether or not
 * anything was chosen.
 */
#include "OpenPreviewDlg.h"

#include "Carpetas.h"
#include "ClavesDeConfiguracion.h"
#include "ErrorDeArchivo.h"
#include "Mensajes.h"
#include "UAbrirPreview.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>

// The first entry joins both masks with ';', so the browser starts out listing JPG and BMP files
// together; the other two entries narrow it to one kind.
TOpenPreviewDlg::TFiltros TOpenPreviewDlg::FiltrosDeImagenes() {
    return {{QStringLiteral("Todos los formatos"), QStringLiteral("*.JPG;*.BMP")},
            {QStringLiteral("Archivos Bitmap (*.Bmp)"), QStringLiteral("*.BMP")},
            {QStringLiteral("Archivos Jpeg  (*.Jpg)"), QStringLiteral("*.JPG")}};
}

bool TOpenPreviewDlg::Execute(QWidget* padre) {
    // Taken before the browser runs, so that after it closes the working directory can be put back
    // to the program folder, whatever folder was browsed.
    const QString programa = Carpetas().CarpetaDelPrograma();
    TAbrirPreview navegador(Filtros, padre);
    navegador.setWindowTitle(Titulo);
    navegador.ListaDeArchivos->setSelectionMode(MultiSelect ? QAbstractItemView::ExtendedSelection
                                                            : QAbstractItemView::SingleSelection);
    const auto camino = Ajustes::CaminoDelNavegador.EnSeccion(SeccionIni);
    const auto visualizar = Ajustes::VisualizarDelNavegador.EnSeccion(SeccionIni);
    const auto filtro = Ajustes::FiltroDelNavegador.EnSeccion(SeccionIni);
    // The stored folder replaces InitialDir, and the caller's InitialDir is only the default
    // passed to the setting.
    InitialDir = camino.ConDefecto(InitialDir).Leer();
    navegador.Visualizar->setChecked(visualizar.Leer());
    navegador.FijarMascara(filtro.ConDefecto(MascaraInicial).Leer());
    // A blank or vanished folder is not opened, and the browser keeps its own starting place.
    if (!InitialDir.isEmpty() && QFileInfo(InitialDir).isDir()) navegador.AbrirCarpeta(InitialDir);
    // Cleared before the browser shows, so a cancel leaves both empty and Execute returns false.
    Files.clear();
    FileName.clear();

    navegador.exec();
    QDir::setCurrent(programa);
    if (navegador.Elegidos.isEmpty()) return false;

    Files = navegador.Elegidos;
    FileName = navegador.NombreDeArchivo->text();
    // The folder of the first chosen file is the one remembered, with a slash added:
    // "C:/Fotos/a.jpg" gives "C:/Fotos/".
    QString carpeta = QFileInfo(Files.first()).absolutePath();
    if (!carpeta.endsWith(QLatin1Char('/'))) carpeta += QLatin1Char('/');
    try {
        camino.Escribir(carpeta);
        visualizar.Escribir(navegador.Visualizar->isChecked());
        filtro.Escribir(navegador.Mascara());
    } catch (const EErrorDeArchivo& e) {
        // The choice stands all the same; only where the next browser opens
        // is lost.
        Mensajes::Informar(e, padre);
    }
    return true;
}
