#pragma once
// The user guide (F1): a short Spanish guide to the daily tasks, built into
// the program so that it is there wherever the program runs; the package
// also installs it as a file for reading outside the program.
#include <QDialog>

class QTextBrowser;

class TAyuda : public QDialog {
    Q_OBJECT
public:
    explicit TAyuda(QWidget* padre = nullptr);
    QTextBrowser* Texto = nullptr;
};
