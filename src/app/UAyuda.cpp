/*
 * Shows the built-in guide in a resizable dialog: a text browser loads an HTML page from the
 * compiled-in resources, and a Close button rejects the dialog.
 */
#include "UAyuda.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

// Registers the "ayuda" resources so the qrc: page can load; it runs before setSource.
static void IniciarAyuda() {
    Q_INIT_RESOURCE(ayuda);
}

TAyuda::TAyuda(QWidget* padre) : QDialog(padre) {
    IniciarAyuda();
    setObjectName(QStringLiteral("Ayuda"));
    setWindowTitle(QStringLiteral("Ayuda de Sarvendos"));
    Texto = new QTextBrowser(this);
    Texto->setObjectName(QStringLiteral("Texto"));
    Texto->setOpenExternalLinks(true);
    Texto->setSource(QUrl(QStringLiteral("qrc:/ayuda/guia.html")));
    auto* botones = new QDialogButtonBox(this);
    auto* cerrar = botones->addButton(QStringLiteral("Cerrar"), QDialogButtonBox::RejectRole);
    cerrar->setObjectName(QStringLiteral("Cerrar"));
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(Texto);
    capa->addWidget(botones);
    resize(620, 560);
}
