#include "PanelUno.h"
#include "PanelDos.h"
#include "DatosDos.h"
#include "Comun.h"
