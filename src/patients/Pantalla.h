#pragma once
// The viewer of the images item: a sunken frame that shows a picture
// scaled to fit, keeping its proportions, and holds the video surface the
// player draws clips on.
#include <QFrame>
#include <QImage>

class QVideoWidget;

class TPantalla : public QFrame {
    Q_OBJECT
public:
    explicit TPantalla(QWidget* padre = nullptr);

    // Reads the file decoded at the size it will be shown in, so that a
    // large radiograph never stands whole in memory. A null image when the
    // file cannot be read.
    static QImage ImagenAjustada(const QString& ruta, const QSize& caja);

    // False, and the viewer cleared, when the file is not a readable picture.
    bool CargarImagen(const QString& ruta);
    void Limpiar();
    const QImage& Imagen() const { return imagen_; }
    // The clip surface, shown over the picture area while a clip is shown.
    QVideoWidget* Superficie() const { return superficie_; }
    void MostrarSuperficie(bool si);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QImage imagen_;
    QString ruta_;
    QVideoWidget* superficie_;
};
