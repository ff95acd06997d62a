#include "DatosUno.h"
#include "PanelUno.h"
#include <QMessageBox>
#include <QtWidgets/QDialog>
#include <QSqlQuery>
#include "DatosComun.h"
