/*
 * Builds the restore dialog and runs one restore: two folder boxes and a passphrase go to
 * CifradoDeCopia::RestaurarCopia, and its result decides which message appears. Mostrar empties
 * the boxes and shows the dialog modally. RestaurarClick checks the folders and restores under a
 * busy cursor. It closes the dialog only when the restore came out done; otherwise it reports why
 * and stays open with what was typed.
 */
#include "URestaurarCopia.h"

#include "CajaDeCarpeta.h"
#include "CifradoDeCopia.h"
#include "CursorOcupado.h"
#include "Mensajes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TRestaurarCopia::TRestaurarCopia(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("RestaurarCopia"));
    setWindowTitle(QStringLiteral("Restaurar una copia de seguridad cifrada"));
    CopiaARestaurar =
        new TCajaDeCarpeta(0, QStringLiteral("Indique la carpeta de la copia de seguridad"), this);
    CopiaARestaurar->setObjectName(QStringLiteral("CopiaARestaurar"));
    RestaurarEn = new TCajaDeCarpeta(
        1, QStringLiteral("Indique una carpeta nueva o vacía para el consultorio restaurado"),
        this);
    RestaurarEn->setObjectName(QStringLiteral("RestaurarEn"));
    // Before either chooser opens, it is pointed at the folder already typed in that box, or at
    // the home folder when the box is empty.
    for (TCajaDeCarpeta* c : {CopiaARestaurar, RestaurarEn})
        connect(c, &TCajaDeCarpeta::AntesDeElegir, this, [c] {
            c->FijarCarpetaInicial(c->text().isEmpty() ? QDir::homePath() : c->text());
        });
    FraseDeRestauracion = new QLineEdit(this);
    FraseDeRestauracion->setObjectName(QStringLiteral("FraseDeRestauracion"));
    FraseDeRestauracion->setEchoMode(QLineEdit::Password);

    Restaurar = new QPushButton(QStringLiteral("&Restaurar"), this);
    Restaurar->setObjectName(QStringLiteral("Restaurar"));
    Restaurar->setDefault(true);
    Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    Cancelar->setObjectName(QStringLiteral("Cancelar"));
    connect(Restaurar, &QPushButton::clicked, this, &TRestaurarCopia::RestaurarClick);
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* explicacion = new QLabel(
        QStringLiteral("La copia se restaura en una carpeta nueva: el consultorio actual no se "
                       "toca. Después, abra esa carpeta como consultorio."),
        this);
    explicacion->setWordWrap(true);
    auto* formulario = new QFormLayout;
    formulario->addRow(QStringLiteral("Copia de seguridad:"), CopiaARestaurar);
    formulario->addRow(QStringLiteral("Restaurar en:"), RestaurarEn);
    formulario->addRow(QStringLiteral("Contraseña de la copia:"), FraseDeRestauracion);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(Restaurar);
    botones->addWidget(Cancelar);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(explicacion);
    todo->addLayout(formulario);
    todo->addLayout(botones);
    resize(520, 200);
}

void TRestaurarCopia::Mostrar() {
    CopiaARestaurar->clear();
    RestaurarEn->clear();
    FraseDeRestauracion->clear();
    exec();
}

void TRestaurarCopia::RestaurarClick() {
    // Only the two folders are required here; an empty passphrase goes on to RestaurarCopia, which
    // decides.
    if (CopiaARestaurar->text().isEmpty() || RestaurarEn->text().isEmpty()) {
        Mensajes::Informar(QStringLiteral("Elija la carpeta de la copia y la carpeta donde "
                                          "restaurarla."),
                           this);
        return;
    }
    CifradoDeCopia::TRestauracion r;
    {
        // The busy cursor lives in this block only, so it is gone before any message appears.
        TCursorOcupado ocupado;
        // Folders are handed over with forward slashes. The callback lets the window repaint
        // during a long restore while user input is excluded, so clicks and keys are not handled
        // in the middle of it.
        r = CifradoDeCopia::RestaurarCopia(
            QDir::fromNativeSeparators(CopiaARestaurar->text()),
            QDir::fromNativeSeparators(RestaurarEn->text()), FraseDeRestauracion->text(),
            [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    }
    // Any result other than Hecha is explained by MensajeDeRestauracion and leaves the dialog open
    // with its boxes as they were, so the user can correct one and try again.
    if (r.resultado != CifradoDeCopia::TRestauracion::TResultado::Hecha) {
        Mensajes::Informar(CifradoDeCopia::MensajeDeRestauracion(r), this);
        return;
    }
    // The folder is quoted as the user typed it, with native separators.
    Mensajes::Informar(QStringLiteral("La copia de seguridad se restauró en \"%1\". Para trabajar "
                                      "con ella, abra esa carpeta como consultorio.")
                           .arg(RestaurarEn->text()),
                       this);
    accept();
}
