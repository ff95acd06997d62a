// Looks at the settings dialog and the backup as the office sees them:
// saves a picture of every tab of the settings dialog, and of the backup
// dialog in the middle of its copy, into the folder given (default /tmp).
//   QT_QPA_PLATFORM=offscreen vista_mantenimiento [carpeta]
#include "CajaDeCarpeta.h"
#include "ClavesDeConfiguracion.h"
#include "EscenaDeTurnos.h"
#include "OficinaDePrueba.h"
#include "UCopiarSistema.h"
#include "USeteos.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Without an argument the pictures go to /tmp; the folder is not created here, so it must
    // already exist for the saves to write anything.
    const QString carpeta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    TOficinaDePrueba oficina;
    TEstacion e;
    TTable* p = e.modulo->tProfesional;
    // One professional record with every address part filled in, posted on the same module that
    // TSeteos is built from further down.
    p->Append();
    for (const auto& [campo, valor] : {std::pair{"Profesional", "Dra. María Inés Núñez"},
                                       {"Matricula", "MP 10.482"},
                                       {"Calle", "Av. Belgrano"},
                                       {"Nro", "1520"},
                                       {"Piso", "3"},
                                       {"Dpto", "B"},
                                       {"CP", "5000"},
                                       {"Localidad", "Córdoba"},
                                       {"Provincia", "Córdoba"},
                                       {"Pais", "Argentina"}})
        p->FieldByName(QString::fromUtf8(campo))->SetAsString(QString::fromUtf8(valor));
    p->Post();
    // Both ini entries, the image path and the backup path under the test machine's folder, are
    // written before either dialog is created.
    TArchivoIni zorv(Carpetas().ZorvIni());
    zorv.EscribirTexto(Claves::SeccionImagenes, Claves::Path(1), QStringLiteral("/home/fotos"));
    zorv.EscribirTexto(Claves::SeccionSarvendos, Claves::CopiaPath,
                       oficina.Maquina() + QStringLiteral("/Respaldo"));

    TSeteos s(*e.modulo);
    s.show();
    // Row 4 of the list is selected once, before the tab loop, and stays selected in every
    // picture.
    s.ListasDisponibles->setCurrentRow(4);
    for (int i = 0; i < s.PaginasSeteos->count(); ++i) {
        s.PaginasSeteos->setCurrentIndex(i);
        // Processing events lets the newly selected tab lay out and paint before grab; without it
        // the picture could still show the previous tab.
        QApplication::processEvents();
        s.grab().save(carpeta + QStringLiteral("/seteos-") +
                      s.PaginasSeteos->widget(i)->objectName() + QStringLiteral(".png"));
    }
    s.PaginasSeteos->setCurrentWidget(s.TabSheet1);
    // A second picture of TabSheet1 with its inner PaginasCarpetas moved to page 1, saved under
    // the -Videos name.
    s.PaginasCarpetas->setCurrentIndex(1);
    QApplication::processEvents();
    s.grab().save(carpeta + QStringLiteral("/seteos-TabSheet1-Videos.png"));
    s.hide();

    // Enough to copy that the dialog is caught with its animation moving.
    QFile grande(oficina.Programa() + QStringLiteral("Imagenes/grande.jpg"));
    QDir().mkpath(oficina.Programa() + QStringLiteral("Imagenes"));
    QDir().mkpath(oficina.Programa() + QStringLiteral("Videos"));
    // 64 << 20 bytes of 'x' is 64 MiB; if the file cannot be opened nothing is written and the
    // copy has less to do.
    if (grande.open(QIODevice::WriteOnly)) grande.write(QByteArray(64 << 20, 'x'));
    grande.close();
    TCopiarSistema c;
    int vistas = 0;
    // AlPausar is called more than once during the copy; only the third call saves, so the picture
    // is not taken at the copy's first pause.
    c.AlPausar = [&] {
        if (++vistas == 3) c.grab().save(carpeta + QStringLiteral("/copiar-sistema.png"));
    };
    c.CopiaAlCerrar();
    // After the copy, the Copia entry is reset to 0 and the destination and buttons are enabled,
    // so the last picture shows the dialog ready to be answered.
    TArchivoIni(Carpetas().ZorvIni()).EscribirEntero(Claves::SeccionSarvendos, Claves::Copia, 0);
    c.CopiarEn->setText(QStringLiteral("/media/pendrive/Respaldo"));
    c.HacerCopia->setEnabled(true);
    c.Cancelar->setEnabled(true);
    c.CopiarEn->setEnabled(true);
    c.show();
    QApplication::processEvents();
    c.grab().save(carpeta + QStringLiteral("/copiar-sistema-pregunta.png"));
    return 0;
}
