#pragma once
// The file-open component with a picture preview. It is not a window: each
// Execute makes the browser TAbrirPreview, shows it modally and destroys it.
// The browser's folder, preview switch and mask are kept per machine in
// Zorv.Ini, in the section SeccionIni.
#include "ClavesDeConfiguracion.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QWidget;

class TOpenPreviewDlg {
public:
    // Caption and mask of each entry of the filter list, in order.
    using TFiltros = QList<QPair<QString, QString>>;
    static TFiltros FiltrosDeImagenes();

    QString InitialDir;
    QString Titulo;
    QStringList Files; // full paths chosen, owned here
    bool MultiSelect = false;

    // Name, without folder, of the file clicked last.
    QString FileName;

    // What the browser offers: its filter list, its mask before the
    // settings name one, and where the settings are kept. A clip browser
    // changes these three; a picture browser keeps them.
    TFiltros Filtros = FiltrosDeImagenes();
    QString MascaraInicial = Claves::FiltroPorDefecto;
    QString SeccionIni = Claves::SeccionOpenPreview;

    // True when at least one file was chosen.
    bool Execute(QWidget* padre = nullptr);
};
