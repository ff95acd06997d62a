#pragma once
// The bottom strip of the patient section's entry dialogs: "Aceptar" (the
// default button, closes with OK) and "Cancelar" (Esc, closes with Cancel).
#include <QStringList>

class QDialog;
class QComboBox;
class QWidget;

QWidget* BotoneraDeDialogo(QDialog* dialogo);
// An editable drop-down with four items visible, filled once from a pick
// list of the Datos folder; a missing list is reported and leaves it empty.
QComboBox* ComboDeLista(const QString& lista, int largo, QWidget* padre);
// Fills such a box again from a pick list (read each time the dialog shows,
// so an edit in the settings is seen), keeping what was typed; an unreadable
// list is reported and leaves it empty. A list that does not exist gives
// `siFalta` when one is given.
void RellenarDeLista(QComboBox* combo, const QString& lista, QWidget* padre,
                     const QStringList* siFalta = nullptr);
