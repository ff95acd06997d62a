#pragma once
// The bottom strip of the patient section's entry dialogs: "Aceptar" (the
// default button, closes with OK) and "Cancelar" (Esc, closes with Cancel).
class QDialog;
class QComboBox;
class QString;
class QWidget;

QWidget* BotoneraDeDialogo(QDialog* dialogo);
// An editable drop-down with four items visible, filled once from a pick
// list of the Datos folder; a missing list is reported and leaves it empty.
QComboBox* ComboDeLista(const QString& lista, int largo, QWidget* padre);
