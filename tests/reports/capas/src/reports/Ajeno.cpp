#include "Ajeno.h"

#include "DataSet.h"
  #  include <Modulo.h>
#include "../modulo/Tablas.h"

#include <QString>
