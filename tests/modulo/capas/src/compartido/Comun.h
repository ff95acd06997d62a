#pragma once
#include <QWidget>
#include "DatosComun.h"
