#pragma once
// "Aceptar" (the default button) and "Cancelar" (Esc, closes the dialog
// with Cancel) of a dialog laid out in code, named as tests find them. What
// "Aceptar" does is the dialog's own: connect to the box's accepted().
class QDialog;
class QDialogButtonBox;

QDialogButtonBox* BotonesAceptarCancelar(QDialog* dialogo);
