#pragma once
// The question of a program that does not know its office yet (an
// installed program's first start on this machine, or
// --elegir-consultorio): which folder holds the office's data. A new folder
// gets the template's settings and pick lists; the folder of a networked
// office is the shared folder every station opens.
#include <QDialog>

class TCajaDeCarpeta;

class TElegirOficina : public QDialog {
    Q_OBJECT
public:
    explicit TElegirOficina(const QString& sugerida, QWidget* padre = nullptr);
    QString Carpeta() const;

    TCajaDeCarpeta* CarpetaDeOficina = nullptr;
};
