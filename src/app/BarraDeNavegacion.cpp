#include "BarraDeNavegacion.h"

#include <QApplication>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Grey of the bar and white captions on it: the look the office is used to.
const QColor GrisDeBarra(128, 128, 128);
} // namespace

TBarraDeNavegacion::TBarraDeNavegacion(QWidget* padre)
    : QWidget(padre), disposicion_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("Outlook1"));
    setFixedWidth(110);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, GrisDeBarra);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::ButtonText, Qt::white);
    setPalette(p);
    disposicion_->setContentsMargins(0, 0, 0, 0);
    disposicion_->setSpacing(0);
}

void TBarraDeNavegacion::AgregarSeccion(const QString& encabezado, const QList<TItem>& items) {
    TGrupo s;
    auto* boton = new QPushButton(encabezado, this);
    // The header keeps the system's dark button text, not the bar's white;
    // a slightly smaller font lets the longest headers fit the bar.
    QPalette p = palette();
    const QColor texto = QApplication::palette().color(QPalette::ButtonText);
    p.setColor(QPalette::ButtonText, texto);
    p.setColor(QPalette::WindowText, texto);
    boton->setPalette(p);
    QFont f = boton->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    boton->setFont(f);
    // Reached with Tab and pressed with the space bar (and Ctrl+1...7 from
    // the window); a mouse click leaves the focus where it was.
    boton->setFocusPolicy(Qt::TabFocus);
    boton->setAccessibleName(QStringLiteral("Sección ") + encabezado);
    boton->setFixedHeight(22);
    s.Encabezado = boton;

    s.Items = new QWidget(this);
    auto* lista = new QVBoxLayout(s.Items);
    lista->setContentsMargins(0, 6, 0, 6);
    lista->setSpacing(4);
    for (const TItem& item : items) {
        auto* b = new QToolButton(s.Items);
        b->setText(item.Caption);
        b->setIcon(item.Icono);
        b->setEnabled(item.Habilitado);
        b->setIconSize(QSize(32, 32));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::TabFocus);
        b->setAccessibleName(item.Caption);
        b->setFixedSize(104, 58);
        // White captions on the grey bar, also under the mouse, where the
        // style's own raised look would paint a light face under them.
        b->setStyleSheet(QStringLiteral(
            "QToolButton { color: white; border: 1px solid transparent; font-size: 8pt; }"
            "QToolButton:hover { border: 1px solid #d0d0d0; background: #707070; }"
            "QToolButton:focus { border: 1px dotted white; }"
            "QToolButton:pressed { background: #5a5a5a; }"));
        lista->addWidget(b, 0, Qt::AlignHCenter);
        connect(b, &QToolButton::clicked, this,
                [this, caption = item.Caption] { Q_EMIT ItemClick(caption); });
    }
    lista->addStretch(1);

    const int numero = static_cast<int>(secciones_.size()) + 1;
    connect(boton, &QPushButton::clicked, this, [this, numero] {
        SetActiveTab(numero);
        Q_EMIT TabChange(Encabezado(numero));
    });
    secciones_.append(s);
    if (activa_ == 0) activa_ = 1;
    Reubicar();
}

void TBarraDeNavegacion::SetActiveTab(int seccion) {
    if (seccion < 1 || seccion > secciones_.size()) return;
    activa_ = seccion;
    Reubicar();
}

QString TBarraDeNavegacion::Encabezado(int seccion) const {
    if (seccion < 1 || seccion > secciones_.size()) return {};
    return secciones_[seccion - 1].Encabezado->text();
}

QAbstractButton* TBarraDeNavegacion::BotonDeEncabezado(int seccion) const {
    if (seccion < 1 || seccion > secciones_.size()) return nullptr;
    return secciones_[seccion - 1].Encabezado;
}

QAbstractButton* TBarraDeNavegacion::BotonDeItem(const QString& caption) const {
    if (activa_ < 1) return nullptr;
    for (auto* b : secciones_[activa_ - 1].Items->findChildren<QToolButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

void TBarraDeNavegacion::Reubicar() {
    while (disposicion_->count() > 0)
        delete disposicion_->takeAt(0);
    for (int i = 0; i < secciones_.size(); ++i) {
        const TGrupo& s = secciones_[i];
        disposicion_->addWidget(s.Encabezado);
        const bool activa = i + 1 == activa_;
        if (activa) disposicion_->addWidget(s.Items, 1);
        s.Items->setVisible(activa);
    }
}
