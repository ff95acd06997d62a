#pragma once
// "Carga de Imagenes y Videos": the kind, the file's bare name chosen with
// the browser (the box refuses typing) and the comment of an image record.
#include "OpenPreviewDlg.h"

#include <QDialog>

class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class TCargarImagenes : public QDialog {
    Q_OBJECT
public:
    explicit TCargarImagenes(QWidget* padre = nullptr);

    // Runs the browser of the kind selected; on a choice the name box gets
    // the bare name of the file clicked last.
    void NombreDelArchivoButtonClick();

    QFrame* Tipo = nullptr; // the "Tipo:" strip, disabled while modifying
    QRadioButton *Imagen = nullptr, *Video = nullptr;
    QLineEdit* Nombre = nullptr;
    QToolButton* NombreDelArchivo = nullptr;
    QPlainTextEdit* Descripcion = nullptr;
    QPushButton *Aceptar = nullptr, *Cancelar = nullptr;

    // Pictures browse the office's "Imagenes"; clips get the same browser
    // on "Videos" with the clip masks, its settings kept apart.
    TOpenPreviewDlg OpenPreviewDlg;
    TOpenPreviewDlg OpenPreviewVideos;
};
