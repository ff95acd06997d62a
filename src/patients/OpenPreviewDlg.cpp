#include "OpenPreviewDlg.h"

#include "ArchivoIni.h"
#include "Carpetas.h"
#include "ErrorDeArchivo.h"
#include "Mensajes.h"
#include "UAbrirPreview.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>

TOpenPreviewDlg::TFiltros TOpenPreviewDlg::FiltrosDeImagenes() {
    return {{QStringLiteral("Todos los formatos"), QStringLiteral("*.JPG;*.BMP")},
            {QStringLiteral("Archivos Bitmap (*.Bmp)"), QStringLiteral("*.BMP")},
            {QStringLiteral("Archivos Jpeg  (*.Jpg)"), QStringLiteral("*.JPG")}};
}

bool TOpenPreviewDlg::Execute(QWidget* padre) {
    const QString programa = Carpetas().CarpetaDelPrograma();
    TAbrirPreview navegador(Filtros, padre);
    navegador.setWindowTitle(Titulo);
    navegador.ListaDeArchivos->setSelectionMode(MultiSelect ? QAbstractItemView::ExtendedSelection
                                                            : QAbstractItemView::SingleSelection);
    const TArchivoIni ini(Carpetas().ZorvIni());
    InitialDir = ini.LeerTexto(SeccionIni, QStringLiteral("Camino"), InitialDir);
    navegador.Visualizar->setChecked(
        ini.LeerBandera(SeccionIni, QStringLiteral("Visualizar"), false));
    navegador.FijarMascara(ini.LeerTexto(SeccionIni, QStringLiteral("Filtro"), MascaraInicial));
    if (!InitialDir.isEmpty() && QFileInfo(InitialDir).isDir()) navegador.AbrirCarpeta(InitialDir);
    Files.clear();
    FileName.clear();

    navegador.exec();
    QDir::setCurrent(programa);
    if (navegador.Elegidos.isEmpty()) return false;

    Files = navegador.Elegidos;
    FileName = navegador.NombreDeArchivo->text();
    QString camino = QFileInfo(Files.first()).absolutePath();
    if (!camino.endsWith(QLatin1Char('/'))) camino += QLatin1Char('/');
    try {
        ini.EscribirTexto(SeccionIni, QStringLiteral("Camino"), camino);
        ini.EscribirBandera(SeccionIni, QStringLiteral("Visualizar"),
                            navegador.Visualizar->isChecked());
        ini.EscribirTexto(SeccionIni, QStringLiteral("Filtro"), navegador.Mascara());
    } catch (const EErrorDeArchivo& e) {
        // The choice stands all the same; only where the next browser opens
        // is lost.
        Mensajes::Informar(e, padre);
    }
    return true;
}
