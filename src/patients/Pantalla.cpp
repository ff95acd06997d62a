#include "Pantalla.h"

#include <QByteArrayView>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QVideoWidget>
#include <cstdlib>

TPantalla::TPantalla(QWidget* padre) : QFrame(padre) {
    setObjectName(QStringLiteral("Pantalla"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    superficie_ = new QVideoWidget(this);
    superficie_->setObjectName(QStringLiteral("SuperficieDeVideo"));
    superficie_->hide();
}

namespace {
// A picture cut short (a copy or a transfer that stopped) still decodes:
// the JPEG reader makes up the missing end and the BMP reader stops at it,
// and either paints the rest grey, with no error. The file is checked
// whole first.
//
// JPEG: the scan data of the last scan must be followed by the end-of-image
// mark; neither mark can appear inside scan data, where every 0xFF byte is
// followed by 0x00 or a restart mark.
bool JpegCompleto(QByteArrayView datos) {
    const qsizetype fin = datos.lastIndexOf(QByteArrayView("\xFF\xD9", 2));
    const qsizetype scan = datos.lastIndexOf(QByteArrayView("\xFF\xDA", 2));
    return scan >= 0 && fin > scan;
}

// BMP: the rows its header announces must all be there. Run-length
// compressed files have no fixed size and are left to the reader.
bool BmpCompleto(QByteArrayView datos) {
    const auto n = [&](qsizetype en, int bytes) -> qint64 {
        if (en + bytes > datos.size()) return -1;
        quint64 v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = (v << 8) | quint8(datos[en + i]);
        return qint64(v);
    };
    const qint64 inicio = n(10, 4), cabecera = n(14, 4);
    qint64 ancho, alto, bits, compresion = 0;
    if (cabecera == 12) { // the old OS/2 header
        ancho = n(18, 2);
        alto = n(20, 2);
        bits = n(24, 2);
    } else {
        ancho = n(18, 4) >= 0 ? qint32(n(18, 4)) : -1;
        alto = n(22, 4) >= 0 ? std::abs(qint64(qint32(n(22, 4)))) : -1;
        bits = n(28, 2);
        compresion = n(30, 4);
    }
    if (inicio < 0 || ancho < 0 || alto < 0 || bits <= 0 || compresion < 0) return false;
    if (compresion != 0 && compresion != 3 && compresion != 6) return true;
    const qint64 fila = (ancho * bits + 31) / 32 * 4;
    return inicio + fila * alto <= datos.size();
}

bool ArchivoCompleto(const QString& ruta, const QByteArray& formato) {
    if (formato != "jpeg" && formato != "bmp") return true;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const qint64 tam = f.size();
    const uchar* mapa = tam > 0 ? f.map(0, tam) : nullptr;
    // A file that cannot be mapped is read.
    const QByteArray leidos = mapa || tam == 0 ? QByteArray() : f.readAll();
    const QByteArrayView datos =
        mapa ? QByteArrayView(mapa, tam) : QByteArrayView(leidos.constData(), leidos.size());
    return formato == "jpeg" ? JpegCompleto(datos) : BmpCompleto(datos);
}
} // namespace

QImage TPantalla::ImagenAjustada(const QString& ruta, const QSize& caja) {
    QImageReader lector(ruta);
    if (!ArchivoCompleto(ruta, lector.format())) return {};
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
