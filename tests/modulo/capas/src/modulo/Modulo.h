#pragma once
#include "Comun.h"
#include "DatosComun.h"
#include <QObject>
