// Saves the two tabs of the suppliers' register, with entries and
// addresses, as PNG files in the folder given (default: the current one).
#include "DatosDirectorios.h"
#include "DatosDomicilios.h"
#include "GrillaDatos.h"
#include "Mensajes.h"
#include "Modulo.h"
#include "OficinaDePrueba.h"
#include "SeccionDirectorio.h"

#include <QApplication>
#include <QTabWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The folder comes from the first argument in the local 8-bit encoding, or "." when none is
    // given; each file name below is appended after a slash.
    const QString destino = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    TOficinaDePrueba oficina;
    // Every message is answered yes without showing a box, so no question can stop the run before
    // the pictures are saved.
    Mensajes::FijarRespondedor([](const QString&, const QString&, bool) { return true; });
    TModulo modulo;
    QWidget ventana;
    ventana.resize(680, 500);
    TSeccionDirectorio s(TDirectorio::Proveedores, modulo, &ventana);
    s.Panel->setGeometry(RectanguloDePanel);
    s.Panel->show();
    ventana.show();
    TTable* t = modulo.Parte<TDatosDirectorios>().tProveedores;
    // Each name is posted as its own supplier row, so the section shows three entries.
    for (const char* n : {"Dental Norte", "Insumos Andinos", "Odonto Sur"}) {
        t->Append();
        t->FieldByName(QStringLiteral("Proveedor"))->SetAsString(QString::fromUtf8(n));
        t->Post();
    }
    t->First();
    // The addresses below belong to the row the table's order puts first, which need not be the
    // first name appended.
    const int control = t->FieldByName(QStringLiteral("Control"))->AsInteger();
    TTable* d = modulo.Parte<TDatosDomicilios>().tDirecciones;
    for (const char* calle : {"Mitre", "Belgrano"}) {
        d->Append();
        d->FieldByName(QStringLiteral("ControlDirecciones"))
            ->SetAsInteger(control * 10 + d->RecordCount());
        d->FieldByName(QStringLiteral("Control"))->SetAsInteger(control);
        d->FieldByName(QStringLiteral("Tipo"))->SetAsString(QStringLiteral("Comercial"));
        d->FieldByName(QStringLiteral("Calle"))->SetAsString(QString::fromUtf8(calle));
        d->FieldByName(QStringLiteral("Localidad"))->SetAsString(QStringLiteral("Tandil"));
        d->Post();
    }
    s.Mostrar();
    s.Entrar();
    // Pending layout and paint events are handled first, so the grab shows the filled panel and
    // not an empty one.
    QApplication::processEvents();
    s.Panel->grab().save(destino + QStringLiteral("/proveedores_datos.png"));
    // Index 1 is the register's second tab, where the addresses are.
    s.Paginas->setCurrentIndex(1);
    QApplication::processEvents();
    s.Panel->grab().save(destino + QStringLiteral("/proveedores_domicilios.png"));
    return 0;
}
