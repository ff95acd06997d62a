#pragma once
// The program's own picture: a molar drawn in code, for the window and the
// about box.
#include <QIcon>

QIcon IconoDelPrograma();
// The same at one size, for where a plain picture is wanted.
QPixmap DibujoDelPrograma(int lado);
