#pragma once
// The about box: the program's picture, name and version in a bevelled
// frame, and one button that closes it.
#include <QDialog>

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* padre = nullptr);
};
