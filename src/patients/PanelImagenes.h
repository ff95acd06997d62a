#pragma once
// The "Imagenes y video" item of the patient section: the current patient's
// pictures and clips, oldest first, the kind filter, the comment bound to
// the record, the viewer and the clip player over its corner. Files are
// only ever read: a record names a file in the office's "Imagenes" or
// "Videos" folder, and deleting the record leaves the file alone.
#include <QFrame>

class QMediaPlayer;
class QRadioButton;
class QToolButton;
class TCargarImagenes;
class TGrillaDatos;
class TMemoDeDatos;
class TModulo;
class TPantalla;

class TPanelImagenes : public QFrame {
    Q_OBJECT
public:
    TPanelImagenes(TModulo& modulo, TCargarImagenes* cargar, QWidget* padre = nullptr);

    void Agregar();
    void Modificar();
    // Shows the selected record in the viewer or the player.
    void MostrarImagen();

    TGrillaDatos* GrillaImagenes = nullptr;
    QRadioButton *SoloFotos = nullptr, *SoloVideos = nullptr, *FotosYVideos = nullptr;
    TMemoDeDatos* Comentario = nullptr;
    TPantalla* Pantalla = nullptr;
    QWidget* mpControl = nullptr;
    QToolButton *Reproducir = nullptr, *Pausa = nullptr, *Detener = nullptr;
    QMediaPlayer* Reproductor = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FiltrarPorTipo();
    void AbrirVideo(const QString& ruta);

    TModulo& modulo_;
    TCargarImagenes* cargar_;
    // An error the player reported for the clip being opened. The player's
    // own error() keeps the last clip's error after a new source is set, so
    // it cannot tell whether the new one failed.
    bool errorDelVideo_ = false;
};
