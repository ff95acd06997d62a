#include "Aplicacion.h"
#include "Arranque.h"
#include "IconoDelPrograma.h"
#include "Sarvendos.h"

int main(int argc, char** argv) {
    TAplicacion app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sarvendos"));
    QApplication::setWindowIcon(IconoDelPrograma());
    TArranque programa;
    // Closing the main window ends the loop; it is made without a parent,
    // and the last window closed quits.
    programa.FormaPrincipal()->show();
    return app.exec();
}
