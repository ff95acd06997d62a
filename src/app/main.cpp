#include "Aplicacion.h"
#include "Arranque.h"
#include "IconoDelPrograma.h"
#include "Modulo.h"
#include "Sarvendos.h"

int main(int argc, char** argv) {
    TAplicacion app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sarvendos"));
    QApplication::setWindowIcon(IconoDelPrograma());
    TArranque programa;
    // The server was out of reach at start and the operator chose "Salir".
    if (programa.Modulo()->SalirAlEmpezar()) return 1;
    // Closing the main window ends the loop; it is made without a parent,
    // and the last window closed quits.
    programa.FormaPrincipal()->show();
    return app.exec();
}
