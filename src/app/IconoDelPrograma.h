#pragma once
// The program's own picture: a molar drawn in code, for the window and the
// about box. The package's PNG icons are drawn by this routine at build
// time; its SVG icon (paquete/ar.sarvendos.Sarvendos.svg) is the same
// drawing written by hand, to be kept in step.
#include <QIcon>

QIcon IconoDelPrograma();
// The same at one size, for where a plain picture is wanted.
QPixmap DibujoDelPrograma(int lado);
