#pragma once
#include "DatosComun.h"
