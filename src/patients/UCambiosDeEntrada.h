#pragma once
// The "Cambios" of one clinical entry: every insert, change and delete the
// database traced for it, oldest first, with who, when and from which
// station, and the content before and after the change selected. Nothing in
// it can be changed: the trace is written by the database alone.
#include <QDialog>

class QLabel;
class QPushButton;
class TDatosPacientes;
class TGrillaDatos;
class TMemoDeDatos;

class TCambiosDeEntrada : public QDialog {
    Q_OBJECT
public:
    explicit TCambiosDeEntrada(TDatosPacientes& datos, QWidget* padre = nullptr);

    // Reads the trace of the entry Id `clave` of `tabla` and shows it,
    // modally; `entrada` names the entry in the caption.
    void Mostrar(const QString& tabla, qint64 clave, const QString& entrada);

    TGrillaDatos* GrillaCambios = nullptr;
    TMemoDeDatos *dbAnterior = nullptr, *dbNuevo = nullptr;
    QLabel* Entrada = nullptr;
    QPushButton* Cerrar = nullptr;

private:
    TDatosPacientes& datos_;
};
