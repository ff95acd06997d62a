/*
 * Builds the about box as a fixed-size dialog. A sunken frame stacks three centred labels: the
 * program's 64-pixel picture, its name in a larger bold italic face, and the version text. Below
 * the frame come a hint that F1 opens the guide and an OK button that accepts the dialog.
 */
#include "UAcercaDe.h"

#include "IconoDelPrograma.h"
#include "VersionDelPrograma.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Acerca de Sarvendos"));
    // These flags keep only the title, the system menu and the close button, so the window offers
    // no minimize or maximize button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* marco = new QFrame(this);
    marco->setObjectName(QStringLiteral("Panel1"));
    marco->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* icono = new QLabel(marco);
    icono->setObjectName(QStringLiteral("ProgramIcon"));
    icono->setPixmap(DibujoDelPrograma(64));
    auto* nombre = new QLabel(QStringLiteral("Sarvendos"), marco);
    nombre->setObjectName(QStringLiteral("ProductName"));
    QFont f = nombre->font();
    f.setBold(true);
    f.setItalic(true);
    // Six points above the label's default size, e.g. 9 becomes 15.
    f.setPointSize(f.pointSize() + 6);
    nombre->setFont(f);
    // The commit on a line of its own: with "-modificado" it would not fit
    // beside the version in the box's width.
    const QString commit = CommitDelPrograma();
    // Example: version "1.1.0" with commit "0123abc" gives "Version 1.1.0" and "(0123abc)" on a
    // second line; an empty commit leaves "Version 1.1.0" alone.
    auto* version = new QLabel(QStringLiteral("Version ") + VersionDelPrograma() +
                                   (commit.isEmpty() ? QString()
                                                     : QStringLiteral("\n(") + commit +
                                                           QLatin1Char(')')),
                               marco);
    // The user can select the text with the mouse to copy it, but cannot edit it.
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    version->setObjectName(QStringLiteral("Version"));
    auto* dentro = new QVBoxLayout(marco);
    dentro->setContentsMargins(24, 16, 24, 16);
    for (QLabel* l : {icono, nombre, version}) {
        l->setAlignment(Qt::AlignCenter);
        dentro->addWidget(l);
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    // As the default button, Enter closes the box through accept.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* ayuda = new QLabel(QStringLiteral("F1: guía de uso"), this);
    ayuda->setObjectName(QStringLiteral("Ayuda"));
    ayuda->setAlignment(Qt::AlignCenter);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(marco);
    todo->addWidget(ayuda);
    todo->addWidget(ok, 0, Qt::AlignHCenter);
    // Minimum and maximum are both 300 by 260, so neither the user nor the layout can resize the
    // box.
    setFixedSize(300, 260);
}
