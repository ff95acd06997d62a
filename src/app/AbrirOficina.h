#pragma once
// Points the process at the office folder the start opens: the one named
// on the command line, the program's own folder when it is an office
// (./run), the one stored for this machine, or the one the user chooses
// now (stored from then on). A new folder is made from the template.
#include "LineaDeOrdenes.h"

// False when the user cancelled the choice or the folder could not be
// made (said in a box): the program then ends without opening anything.
bool AbrirOficina(const TLineaDeOrdenes& orden);
