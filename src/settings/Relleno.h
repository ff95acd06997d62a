#pragma once
#include <QString>

// The text with the filler put in front of it once for every character it
// lacks to reach largo (so a filler of two characters can overshoot). A text
// already that long or longer is given unchanged, never cut.
// RellenarIzquierda("5", "0", 2) gives "05".
QString RellenarIzquierda(const QString& texto, const QString& relleno, int largo);
