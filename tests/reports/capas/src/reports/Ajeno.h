#pragma once
#include "Propio.h"
#include "Seccion.h"
