/*
 * Asks for the office's data folder. The dialog shows an explanatory text, a folder box filled
 * with the suggested path, and accept and cancel buttons. Accepting closes the dialog only when
 * the trimmed folder is not empty; the caller then reads the folder through Carpeta.
 */
#include "UElegirOficina.h"

#include "BotonesDeDialogo.h"
#include "CajaDeCarpeta.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TElegirOficina::TElegirOficina(const QString& sugerida, QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("ElegirOficina"));
    setWindowTitle(QStringLiteral("Carpeta del consultorio"));
    auto* texto = new QLabel(
        QStringLiteral(
            "Elija la carpeta donde se guardan los datos del consultorio: pacientes, turnos, "
            "caja, imágenes, videos y la configuración.\n\n"
            "Si es una carpeta nueva se creará con los valores iniciales. Si el consultorio "
            "trabaja en red, elija la carpeta compartida que usan las demás estaciones."),
        this);
    texto->setWordWrap(true);
    auto* etiqueta = new QLabel(QStringLiteral("&Carpeta del consultorio:"), this);
    CarpetaDeOficina =
        new TCajaDeCarpeta(0, QStringLiteral("Seleccione la carpeta del consultorio"), this);
    CarpetaDeOficina->setObjectName(QStringLiteral("CarpetaDeOficina"));
    CarpetaDeOficina->setText(sugerida);
    CarpetaDeOficina->setAccessibleName(QStringLiteral("Carpeta del consultorio"));
    etiqueta->setBuddy(CarpetaDeOficina);
    // Before each pick, the box's current text goes to FijarCarpetaInicial, so a path typed since
    // construction is used instead of the suggestion.
    connect(CarpetaDeOficina, &TCajaDeCarpeta::AntesDeElegir, this,
            [this] { CarpetaDeOficina->FijarCarpetaInicial(CarpetaDeOficina->text()); });

    auto* botones = BotonesAceptarCancelar(this);
    connect(botones, &QDialogButtonBox::accepted, this, [this] {
        // An all-blank entry such as "   " trims to an empty string and leaves the dialog open
        // without a message.
        if (!Carpeta().isEmpty()) accept();
    });

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(texto);
    capa->addWidget(etiqueta);
    capa->addWidget(CarpetaDeOficina);
    capa->addWidget(botones);
    resize(480, sizeHint().height());
}

QString TElegirOficina::Carpeta() const {
    // Trimmed, so spaces typed around the path never reach the caller.
    return CarpetaDeOficina->text().trimmed();
}
