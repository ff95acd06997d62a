#pragma once
// The browser of TOpenPreviewDlg: a volume list, the folder list, the file
// list under a mask, the filter list and a preview of the clicked picture.
// The lists are plain lists filled from the folder shown, synchronously:
// a freshly shown folder is complete at once and nothing runs behind it.
#include "OpenPreviewDlg.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TAbrirPreview : public QDialog {
    Q_OBJECT
public:
    TAbrirPreview(const TOpenPreviewDlg::TFiltros& filtros, QWidget* padre = nullptr);

    // The folder shown by the folder list, without a separator at its end
    // unless it is a root.
    QString Carpeta() const { return carpeta_; }
    void AbrirCarpeta(const QString& carpeta);
    QString Mascara() const { return mascara_; }
    // Selects the filter whose mask is this one; a mask no filter has is
    // kept as the file list's mask all the same.
    void FijarMascara(const QString& mascara);

    // Browser events. The file list's choice is followed however it is
    // made (a click, the arrow keys, Shift or Ctrl with either): the name
    // box and the preview show the current file when it is selected.
    void ListaDeArchivosClick();
    void VisualizarClick();
    void AbrirClick();

    QComboBox* ListaDeUnidades = nullptr;
    QListWidget* ListaDeCarpetas = nullptr;
    QListWidget* ListaDeArchivos = nullptr;
    QLineEdit* NombreDeArchivo = nullptr;
    QComboBox* ListaDeFiltros = nullptr;
    QCheckBox* Visualizar = nullptr;
    QLabel* Vista = nullptr;
    QPushButton *Abrir = nullptr, *Cancelar = nullptr;
    // The hidden list: the full paths collected by "Abrir".
    QStringList Elegidos;

private:
    void LlenarArchivos();
    void LimpiarVista();
    void MostrarVista(const QString& ruta);
    void UnidadElegida(int indice);

    TOpenPreviewDlg::TFiltros filtros_;
    QString carpeta_;
    QString mascara_;
    // The file the preview shows, so that the several signals of one
    // choice decode it once.
    QString vistaDe_;
};
