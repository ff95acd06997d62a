/*
 * Runs the first-start dialog, which asks for the professional's name, registration number and
 * backup folder. PreguntarSiHaceFalta shows it only while the tProfesional table is open and
 * empty. It fills the folder from the settings or from a suggested removable volume. accept checks
 * the name and the folder, and appends the record only if the table is still empty after a
 * refresh. Only then does it store a non-empty folder and turn on backups at closing.
 */
#include "UPrimerInicio.h"

#include "BotonesDeDialogo.h"
#include "CajaDeCarpeta.h"
#include "ClavesDeConfiguracion.h"
#include "ErrorDeDatos.h"
#include "Mensajes.h"
#include "Modulo.h"
#include "UCopiarSistema.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

TPrimerInicio::TPrimerInicio(TModulo& modulo, QWidget* padre) : QDialog(padre), modulo_(modulo) {
    setObjectName(QStringLiteral("PrimerInicio"));
    setWindowTitle(QStringLiteral("Primer inicio del consultorio"));

    auto* texto = new QLabel(
        QStringLiteral("Estos datos encabezan los informes y el título de la ventana. El nombre "
                       "y la matrícula se escriben solo aquí: revíselos antes de aceptar."),
        this);
    texto->setWordWrap(true);

    auto* datos = new QGroupBox(QStringLiteral(" Profesional "), this);
    Profesional = new QLineEdit(datos);
    Profesional->setObjectName(QStringLiteral("Profesional"));
    Profesional->setMaxLength(50);
    Matricula = new QLineEdit(datos);
    Matricula->setObjectName(QStringLiteral("Matricula"));
    Matricula->setMaxLength(10);
    auto* formulario = new QFormLayout(datos);
    formulario->addRow(QStringLiteral("&Nombre del profesional:"), Profesional);
    formulario->addRow(QStringLiteral("&Matrícula nro.:"), Matricula);

    auto* copia = new QGroupBox(QStringLiteral(" Copia de seguridad "), this);
    auto* textoCopia = new QLabel(
        QStringLiteral("Al cerrar, el programa copia los datos del consultorio en esta carpeta; "
                       "mejor en un disco o memoria externa. Se puede cambiar en Seteos."),
        copia);
    textoCopia->setWordWrap(true);
    CarpetaDeCopia = new TCajaDeCarpeta(
        0, QStringLiteral("Indique la carpeta en donde hacer la copia de seguridad"), copia);
    CarpetaDeCopia->setObjectName(QStringLiteral("CarpetaDeCopia"));
    CarpetaDeCopia->setAccessibleName(QStringLiteral("Carpeta de la copia de seguridad"));
    // The folder box refuses system folders when one is picked; accept checks again, because the
    // user can also type a path.
    TCopiarSistema::RechazarCarpetasDelSistema(CarpetaDeCopia, this);
    // The picker opens at the home folder while the box is empty, and at the typed folder
    // otherwise.
    connect(CarpetaDeCopia, &TCajaDeCarpeta::AntesDeElegir, this, [this] {
        CarpetaDeCopia->FijarCarpetaInicial(
            CarpetaDeCopia->text().isEmpty() ? QDir::homePath() : CarpetaDeCopia->text());
    });
    auto* etiquetaCopia = new QLabel(QStringLiteral("&Hacer copia de seguridad en:"), copia);
    etiquetaCopia->setBuddy(CarpetaDeCopia);
    auto* capaCopia = new QVBoxLayout(copia);
    capaCopia->addWidget(textoCopia);
    capaCopia->addWidget(etiquetaCopia);
    capaCopia->addWidget(CarpetaDeCopia);

    auto* botones = BotonesAceptarCancelar(this);
    // Only accepted is connected here; it goes to the accept override below, which can refuse and
    // keep the dialog open.
    connect(botones, &QDialogButtonBox::accepted, this, &TPrimerInicio::accept);

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(texto);
    capa->addWidget(datos);
    capa->addWidget(copia);
    capa->addWidget(botones);
    resize(460, sizeHint().height());
}

bool TPrimerInicio::HaceFalta() const {
    TTable* t = modulo_.tProfesional;
    // A missing or closed table counts as nothing to ask, so the dialog is never shown without a
    // table to write into.
    return t && t->Active() && t->IsEmpty();
}

QString TPrimerInicio::CarpetaDeCopiaSugerida() {
    // Removable drives are mounted by the desktop under /media or
    // /run/media; the office's own disk never is.
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        const QString raiz = v.rootPath();
        if (!v.isValid() || !v.isReady() || v.isReadOnly()) continue;
        if (raiz.startsWith(QLatin1String("/media/")) ||
            raiz.startsWith(QLatin1String("/run/media/")))
            return QDir(raiz).filePath(QStringLiteral("CopiaSarvendos"));
    }
    return {};
}

bool TPrimerInicio::PreguntarSiHaceFalta() {
    // Returns false both when the dialog is not needed and when it is cancelled.
    if (!HaceFalta()) return false;
    Profesional->clear();
    Matricula->clear();
    QString copia = Ajustes::CopiaPath.Leer();
    // A folder already saved in the settings wins; the suggestion is used only when none is saved.
    if (copia.isEmpty()) copia = CarpetaDeCopiaSugerida();
    CarpetaDeCopia->setText(copia);
    Profesional->setFocus();
    return exec() == QDialog::Accepted;
}

void TPrimerInicio::accept() {
    const QString nombre = Profesional->text().trimmed();
    // A name of only spaces trims to empty and is refused.
    if (nombre.isEmpty()) {
        Mensajes::Informar(QStringLiteral("Escriba el nombre del profesional."), this);
        Profesional->setFocus();
        return;
    }
    // Refused before anything is written: the user picks another folder or
    // leaves it empty, and the record is written once, with the answer.
    const QString copia = CarpetaDeCopia->text().trimmed();
    // CarpetaRechazada gives an empty reason for an empty folder, so leaving the box empty passes
    // here.
    if (const QString motivo = TCopiarSistema::CarpetaRechazada(copia); !motivo.isEmpty()) {
        Mensajes::Informar(motivo, this);
        CarpetaDeCopia->setFocus();
        return;
    }
    TTable* t = modulo_.tProfesional;
    try {
        // Another station may have answered first: its record stands, and
        // the office never gets two professionals.
        t->Refresh();
        if (t->IsEmpty()) {
            t->Append();
            t->FieldByName(QStringLiteral("Profesional"))->SetAsString(nombre);
            t->FieldByName(QStringLiteral("Matricula"))->SetAsString(Matricula->text().trimmed());
            t->Post();
        }
    } catch (const EErrorDeDatos&) {
        // A pending append or edit is cancelled so the table is not left half-written, and the
        // error is raised again to the caller; the dialog does not close.
        if (t->State() == TEstado::Edicion || t->State() == TEstado::Insercion) t->Cancel();
        throw;
    }
    if (!copia.isEmpty()) {
        Ajustes::CopiaPath.Escribir(QDir::fromNativeSeparators(copia));
        // Copia 1 makes CopiaAlCerrar copy at closing without asking, showing only the progress; 0
        // would ask first and 2 turns backups off.
        Ajustes::Copia.Escribir(1);
    }
    QDialog::accept();
}
