#include "Pantalla.h"

#include <QImageReader>
#include <QPainter>
#include <QVideoWidget>

TPantalla::TPantalla(QWidget* padre) : QFrame(padre) {
    setObjectName(QStringLiteral("Pantalla"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    superficie_ = new QVideoWidget(this);
    superficie_->setObjectName(QStringLiteral("SuperficieDeVideo"));
    superficie_->hide();
}

QImage TPantalla::ImagenAjustada(const QString& ruta, const QSize& caja) {
    QImageReader lector(ruta);
    lector.setAutoTransform(true);
    QSize tam = lector.size();
    if (!tam.isValid() || caja.isEmpty()) {
        QImage i = lector.read();
        return i.isNull() || caja.isEmpty()
                   ? i
                   : i.scaled(caja, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    // The JPEG reader decodes straight at a reduced scale when asked for a
    // smaller size, so the full-size picture never exists in memory.
    tam.scale(caja, Qt::KeepAspectRatio);
    lector.setScaledSize(tam.expandedTo(QSize(1, 1)));
    return lector.read();
}

bool TPantalla::CargarImagen(const QString& ruta) {
    MostrarSuperficie(false);
    ruta_ = ruta;
    imagen_ = ImagenAjustada(ruta, contentsRect().size());
    if (imagen_.isNull()) ruta_.clear();
    update();
    return !imagen_.isNull();
}

void TPantalla::Limpiar() {
    ruta_.clear();
    imagen_ = QImage();
    MostrarSuperficie(false);
    update();
}

void TPantalla::MostrarSuperficie(bool si) {
    if (si) {
        imagen_ = QImage();
        ruta_.clear();
        superficie_->setGeometry(contentsRect());
    }
    superficie_->setVisible(si);
    update();
}

void TPantalla::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    superficie_->setGeometry(contentsRect());
    // Decoded again at the new size: never scaled up from a smaller copy.
    if (!ruta_.isEmpty()) imagen_ = ImagenAjustada(ruta_, contentsRect().size());
}

void TPantalla::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    if (imagen_.isNull()) return;
    QPainter p(this);
    const QRect area = contentsRect();
    const QPoint esquina(area.x() + (area.width() - imagen_.width()) / 2,
                         area.y() + (area.height() - imagen_.height()) / 2);
    p.drawImage(esquina, imagen_);
}
