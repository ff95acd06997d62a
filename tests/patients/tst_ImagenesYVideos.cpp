// Pictures and clips of a patient: the previewing browser and its settings,
// registering and changing a record, the viewer, Ctrl+Delete and a real clip.
#include "ArchivoIni.h"
#include "Carpetas.h"
#include "DatosDelRegistro.h"
#include "DatosPacientes.h"
#include "EscenaDePacientes.h"
#include "MensajesVistos.h"
#include "OficinaDePrueba.h"
#include "PanelImagenes.h"
#include "Pantalla.h"
#include "UAbrirPreview.h"
#include "UCargarImagenes.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMediaPlayer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

namespace {
// Decodes UTF-8 literals such as "panorámica" into QString.
QString L(const char* s) {
    return QString::fromUtf8(s);
}
// Writes a solid red picture of the given size. The format comes from the lower-cased suffix, so
// "B.JPG" is written as JPEG. A QVERIFY failure here returns only from this helper, while the test
// is still marked failed.
void Foto(const QString& ruta, int ancho = 60, int alto = 40) {
    QImage i(ancho, alto, QImage::Format_RGB32);
    i.fill(Qt::red);
    QVERIFY(i.save(ruta, QFileInfo(ruta).suffix().toLower().toLatin1().constData()));
}
// Clicks a file of the browser's list, as the mouse does (Ctrl keeps the
// other selected items).
void Clic(TAbrirPreview* n, const QString& nombre, bool control = false) {
    // Exactly one item must match the name. The click lands at the centre of that item's rectangle
    // in the list viewport.
    const auto items = n->ListaDeArchivos->findItems(nombre, Qt::MatchExactly);
    QVERIFY2(items.size() == 1, qPrintable(nombre));
    const QRect r = n->ListaDeArchivos->visualItemRect(items.first());
    QTest::mouseClick(n->ListaDeArchivos->viewport(), Qt::LeftButton,
                      control ? Qt::ControlModifier : Qt::NoModifier, r.center());
}
QStringList Nombres(QListWidget* l) {
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
        r << l->item(i)->text();
    return r;
}
// A short real clip (Motion JPEG in AVI) made by GStreamer's own tool;
// false when the tool is not installed.
bool HacerVideo(const QString& ruta) {
    // The clip has 15 frames at 15 fps, which is one second at 160×120. VideoMuestraSuPrimerCuadro
    // checks that size. The folder is made first so filesink has somewhere to write, and an exit
    // code of 0 counts as success.
    const QString gst = QStandardPaths::findExecutable(L("gst-launch-1.0"));
    if (gst.isEmpty()) return false;
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    return QProcess::execute(gst, {L("-q"), L("videotestsrc"), L("num-buffers=15"), L("!"),
                                   L("video/x-raw,width=160,height=120,framerate=15/1"), L("!"),
                                   L("jpegenc"), L("!"), L("avimux"), L("!"), L("filesink"),
                                   L("location=") + ruta}) == 0;
}
// Appends a record straight to tImagenes, without the dialog, for the current patient. Tipo 0 is a
// picture and any other value is a clip. The Control is returned so a test can find the row again.
int AgregarFila(TEstacionPacientes& e, const QString& archivo, int tipo) {
    TTable* t = e.modulo->Parte<TDatosPacientes>().tImagenes;
    t->Append();
    t->FieldByName(QStringLiteral("Control"))->SetAsInteger(e.modulo->SacarNumeroDeControl(1));
    t->FieldByName(QStringLiteral("ControlPaciente"))
        ->SetAsInteger(e.modulo->Parte<TDatosDelRegistro>()
                           .tPacientes->FieldByName(QStringLiteral("Control"))
                           ->AsInteger());
    t->FieldByName(QStringLiteral("Fecha"))->SetAsDate(QDate::currentDate());
    t->FieldByName(QStringLiteral("Archivo"))->SetAsString(archivo);
    t->FieldByName(QStringLiteral("Tipo"))->SetAsInteger(tipo);
    t->Post();
    return t->FieldByName(QStringLiteral("Control"))->AsInteger();
}
} // namespace

class TPruebaImagenesYVideos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void NavegadorEligeVariosYRecuerdaLaCarpeta();
    void NavegadorEnLaRaizDeUnVolumen();
    void AgregarGuardaElNombreSolo();
    void ModificarUnVideo();
    void CtrlSuprDejaElArchivo();
    void FiltroPorTipo();
    void VideoMuestraSuPrimerCuadro();
    void VideoIlegible();
    void VideoIlegibleNoTrabaLosSiguientes();
    void FotoIlegibleDejaLaPantallaVacia_data();
    void FotoIlegibleDejaLaPantallaVacia();
    void NavegadorConElTeclado();
};

// Checks a multi-choice browse in four steps. It covers the default JPG and BMP filter in any
// letter case, the preview off until ticked, and Ctrl-click adding to the choice. Then it checks
// what is written to the ini file, and that a second browser reopens there with the saved filter.
void TPruebaImagenesYVideos::NavegadorEligeVariosYRecuerdaLaCarpeta() {
    TOficinaDePrueba oficina;
    QTemporaryDir fotos;
    for (const char* n : {"a.jpg", "B.JPG", "c.bmp", "d.png"})
        Foto(fotos.filePath(L(n)));
    QDir(fotos.path()).mkdir(QStringLiteral("sub"));
    TOpenPreviewDlg dlg;
    dlg.Titulo = L("Seleccione la imagen a incorporar");
    dlg.MultiSelect = true;
    dlg.InitialDir = fotos.path();
    AlMostrarse([&](QWidget* w) {
        auto* n = qobject_cast<TAbrirPreview*>(w);
        QVERIFY(n);
        QCOMPARE(n->windowTitle(), dlg.Titulo);
        QCOMPARE(n->Carpeta(), fotos.path());
        // "*.JPG;*.BMP" whatever the letter case; the PNG is not offered.
        QCOMPARE(Nombres(n->ListaDeArchivos), (QStringList{L("a.jpg"), L("B.JPG"), L("c.bmp")}));
        QVERIFY(Nombres(n->ListaDeCarpetas).contains(L("sub")));
        QStringList filtros;
        for (int i = 0; i < n->ListaDeFiltros->count(); ++i)
            filtros << n->ListaDeFiltros->itemText(i);
        QCOMPARE(filtros, (QStringList{L("Todos los formatos"), L("Archivos Bitmap (*.Bmp)"),
                                       L("Archivos Jpeg  (*.Jpg)")}));
        QVERIFY(!n->Visualizar->isChecked());
        // With the preview box unticked, choosing a file loads no pixmap.
        Clic(n, L("c.bmp"));
        QVERIFY(n->Vista->pixmap().isNull());
        // Ticking the box previews the selected file, scaled into its frame.
        n->Visualizar->click();
        QVERIFY(!n->Vista->pixmap().isNull());
        QVERIFY(n->Vista->pixmap().width() <= 240);
        // The name box shows the file clicked last. Files lists the choice in list order, a.jpg
        // then c.bmp, not in click order.
        Clic(n, L("a.jpg"), true);
        QCOMPARE(n->NombreDeArchivo->text(), L("a.jpg"));
        n->Abrir->click();
    });
    QVERIFY(dlg.Execute());
    QCOMPARE(dlg.Files, (QStringList{fotos.filePath(L("a.jpg")), fotos.filePath(L("c.bmp"))}));
    QCOMPARE(dlg.FileName, L("a.jpg"));
    const TArchivoIni ini(Carpetas().ZorvIni());
    // The folder is saved with a trailing slash, along with the preview flag and the filter
    // pattern.
    QCOMPARE(ini.LeerTexto(L("OpenPreview"), L("Camino"), {}), fotos.path() + L("/"));
    QCOMPARE(ini.LeerBandera(L("OpenPreview"), L("Visualizar"), false), true);
    QCOMPARE(ini.LeerTexto(L("OpenPreview"), L("Filtro"), {}), L("*.JPG;*.BMP"));

    // The next browser opens where the last choice was, with the filter
    // saved; closed without a choice it gives nothing and keeps no name.
    ini.EscribirTexto(L("OpenPreview"), L("Filtro"), L("*.BMP"));
    TOpenPreviewDlg otro;
    otro.InitialDir = QDir::homePath();
    AlMostrarse([&](QWidget* w) {
        auto* n = qobject_cast<TAbrirPreview*>(w);
        QVERIFY(n);
        QCOMPARE(n->Carpeta(), fotos.path());
        QCOMPARE(Nombres(n->ListaDeArchivos), QStringList{L("c.bmp")});
        QCOMPARE(n->ListaDeFiltros->currentText(), L("Archivos Bitmap (*.Bmp)"));
        QVERIFY(n->Visualizar->isChecked());
        n->Cancelar->click();
    });
    QVERIFY(!otro.Execute());
    QVERIFY(otro.Files.isEmpty());
    QVERIFY(otro.FileName.isEmpty());
    // After both browsers the process's working directory is the program folder.
    QCOMPARE(QDir::currentPath() + L("/"), Carpetas().CarpetaDelPrograma());
}

// At the root, the chosen path must be "/" followed by the name, with no doubled slash. The test
// skips when the root holds no files.
void TPruebaImagenesYVideos::NavegadorEnLaRaizDeUnVolumen() {
    TOficinaDePrueba oficina;
    TAbrirPreview n(TOpenPreviewDlg::FiltrosDeImagenes());
    n.AbrirCarpeta(QStringLiteral("/"));
    n.FijarMascara(QStringLiteral("*"));
    if (n.ListaDeArchivos->count() == 0) QSKIP("no file at the root of this machine");
    n.ListaDeArchivos->item(0)->setSelected(true);
    n.AbrirClick();
    QCOMPARE(n.Elegidos, QStringList{L("/") + n.ListaDeArchivos->item(0)->text()});
}

// The record keeps only the bare file name, with Tipo 0, today's date and the description. The
// picture is shown only once a file of that name is in the office's "Imagenes" folder.
void TPruebaImagenesYVideos::AgregarGuardaElNombreSolo() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    e.Paciente(L("Alba"), L("Ana"));
    TPanelImagenes* p = e.seccion->pImagenesPacientes;
    e.MostrarPanel(p);
    QTemporaryDir fotos;
    Foto(fotos.filePath(L("juan1.jpg")), 600, 300);
    TArchivoIni(Carpetas().ZorvIni()).EscribirTexto(L("OpenPreview"), L("Camino"), fotos.path());

    AlMostrarse([&](QWidget* w) {
        auto* d = qobject_cast<TCargarImagenes*>(w);
        QVERIFY(d);
        QVERIFY(d->Imagen->isChecked());
        QVERIFY(d->Nombre->isReadOnly());
        // This handler is registered inside the outer one, so it handles the browser that
        // NombreDelArchivo opens while the record dialog is showing.
        AlMostrarse([&](QWidget* b) {
            auto* n = qobject_cast<TAbrirPreview*>(b);
            QVERIFY(n);
            Clic(n, L("juan1.jpg"));
            n->Abrir->click();
        });
        d->NombreDelArchivo->click();
        QCOMPARE(d->Nombre->text(), L("juan1.jpg"));
        d->Descripcion->setPlainText(L("panorámica"));
        d->Aceptar->click();
    });
    e.seccion->Accion(TSeccion::Agregar, 4);
    TTable* t = e.modulo->Parte<TDatosPacientes>().tImagenes;
    QCOMPARE(t->RecordCount(), 1);
    QCOMPARE(t->FieldByName(L("Archivo"))->AsString(), L("juan1.jpg"));
    QCOMPARE(t->FieldByName(L("Tipo"))->AsInteger(), 0);
    QCOMPARE(t->FieldByName(L("Fecha"))->AsDate(), QDate::currentDate());
    QCOMPARE(t->FieldByName(L("Descripcion"))->AsString(), L("panorámica"));
    QVERIFY(t->FieldByName(L("Control"))->AsInteger() > 0);
    // The file was left where it was: the viewer shows nothing until a
    // file of that name lies in the office's "Imagenes" folder.
    p->Pantalla->CargarImagen(fotos.filePath(L("juan1.jpg")));
    p->MostrarImagen();
    QVERIFY(p->Pantalla->Imagen().isNull());
    QVERIFY(!QFileInfo::exists(Carpetas().CarpetaDeImagenes() + L("/juan1.jpg")));
    QDir().mkpath(Carpetas().CarpetaDeImagenes());
    QVERIFY(QFile::copy(fotos.filePath(L("juan1.jpg")),
                        Carpetas().CarpetaDeImagenes() + L("/juan1.jpg")));
    QTest::mouseClick(
        p->GrillaImagenes->viewport(), Qt::LeftButton, {},
        p->GrillaImagenes->visualRect(p->GrillaImagenes->model()->index(0, 1)).center());
    // Fitted into the viewer, two to one as the file is.
    const QImage& i = p->Pantalla->Imagen();
    QVERIFY(!i.isNull());
    // The file is 600×300, so when fitted to the viewer's width the height is half of it.
    QCOMPARE(i.width(), p->Pantalla->contentsRect().width());
    QCOMPARE(i.height(), i.width() / 2);
    QVERIFY(mensajes.textos.isEmpty());
}

// Modificar with no rows shows its message. Double-clicking a clip row opens the dialog with Video
// ticked and the type locked, and the type box is enabled again afterwards.
void TPruebaImagenesYVideos::ModificarUnVideo() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    e.Paciente(L("Alba"), L("Ana"));
    TPanelImagenes* p = e.seccion->pImagenesPacientes;
    e.seccion->Accion(TSeccion::Modificar, 4);
    QCOMPARE(mensajes.textos,
             QStringList{L("No existen registros de Imagenes o Videos para modificar")});
    mensajes.Olvidar();
    AgregarFila(e, L("clip.avi"), 1);
    AlMostrarse([&](QWidget* w) {
        auto* d = qobject_cast<TCargarImagenes*>(w);
        QVERIFY(d);
        QVERIFY(d->Video->isChecked());
        QVERIFY(!d->Tipo->isEnabled());
        QCOMPARE(d->Nombre->text(), L("clip.avi"));
        d->Descripcion->setPlainText(L("control"));
        d->Aceptar->click();
    });
    QTest::mouseDClick(
        p->GrillaImagenes->viewport(), Qt::LeftButton, {},
        p->GrillaImagenes->visualRect(p->GrillaImagenes->model()->index(0, 1)).center());
    QVERIFY(e.seccion->CargarImagenes->Tipo->isEnabled());
    QCOMPARE(
        e.modulo->Parte<TDatosPacientes>().tImagenes->FieldByName(L("Descripcion"))->AsString(),
        L("control"));

    // Held by a second station: the lock message, and the stored text stays.
    TEstacionPacientes otra;
    otra.modulo->Parte<TDatosPacientes>().tImagenes->First();
    otra.modulo->Parte<TDatosPacientes>().tImagenes->Edit();
    AlMostrarse([&](QWidget* w) {
        auto* d = qobject_cast<TCargarImagenes*>(w);
        QVERIFY(d);
        d->Descripcion->setPlainText(L("otro"));
        d->Aceptar->click();
    });
    e.seccion->Accion(TSeccion::Modificar, 4);
    QCOMPARE(mensajes.textos,
             QStringList{L("El registro de Imagen o Video esta siendo usado por otro usuario")});
    QCOMPARE(e.Valor(L("SELECT Descripcion FROM Imagenes"), {}).toString(), L("control"));
    QVERIFY(e.seccion->CargarImagenes->Tipo->isEnabled());
    // Cancel releases the second station's hold on the record.
    otra.modulo->Parte<TDatosPacientes>().tImagenes->Cancel();
}

void TPruebaImagenesYVideos::CtrlSuprDejaElArchivo() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    TEstacionPacientes e;
    e.Paciente(L("Alba"), L("Ana"));
    QDir().mkpath(Carpetas().CarpetaDeImagenes());
    const QString ruta = Carpetas().CarpetaDeImagenes() + L("/placa.jpg");
    Foto(ruta);
    AgregarFila(e, L("placa.jpg"), 0);
    TPanelImagenes* p = e.seccion->pImagenesPacientes;
    e.MostrarPanel(p);
    mensajes.respuesta = false;
    // Ctrl+Delete asks the grid's question. No keeps the row, and yes deletes it while the picture
    // file stays on disk.
    QTest::keyClick(p->GrillaImagenes, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(mensajes.textos, QStringList{L("Delete record?")});
    QCOMPARE(e.modulo->Parte<TDatosPacientes>().tImagenes->RecordCount(), 1);
    mensajes.respuesta = true;
    QTest::keyClick(p->GrillaImagenes, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(e.Contar(L("Imagenes"), L("1 = 1"), {}), 0);
    QVERIFY(QFileInfo(ruta).isFile());
    // "Eliminar" does nothing on this item.
    AgregarFila(e, L("placa.jpg"), 0);
    mensajes.Olvidar();
    // Eliminar on panel 4 leaves the row and shows no message.
    e.seccion->Accion(TSeccion::Eliminar, 4);
    QCOMPARE(e.modulo->Parte<TDatosPacientes>().tImagenes->RecordCount(), 1);
    QVERIFY(mensajes.textos.isEmpty());
}

void TPruebaImagenesYVideos::FiltroPorTipo() {
    TOficinaDePrueba oficina;
    TEstacionPacientes e;
    e.Paciente(L("Alba"), L("Ana"));
    AgregarFila(e, L("f1.jpg"), 0);
    AgregarFila(e, L("v1.avi"), 1);
    // Counts follow the radio buttons: all three, the one picture, then the two clips, then all
    // three again.
    AgregarFila(e, L("v2.avi"), 7); // any kind but 0 is a clip
    TPanelImagenes* p = e.seccion->pImagenesPacientes;
    TTable* t = e.modulo->Parte<TDatosPacientes>().tImagenes;
    QCOMPARE(t->RecordCount(), 3);
    p->SoloFotos->click();
    QCOMPARE(t->RecordCount(), 1);
    QCOMPARE(t->FieldByName(L("Archivo"))->AsString(), L("f1.jpg"));
    p->SoloVideos->click();
    QCOMPARE(t->RecordCount(), 2);
    p->FotosYVideos->click();
    QCOMPARE(t->RecordCount(), 3);
}

void TPruebaImagenesYVideos::VideoMuestraSuPrimerCuadro() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    // The test skips when the tool that makes the clip is absent.
    if (QStandardPaths::findExecutable(L("gst-launch-1.0")).isEmpty())
        QSKIP("gst-launch-1.0 is not installed (scripts/deps.sh installs it)");
    QVERIFY(HacerVideo(Carpetas().CarpetaDeVideos() + L("/clip.avi")));
    TEstacionPacientes e;
    e.Paciente(L("Alba"), L("Ana"));
    AgregarFila(e, L("clip.avi"), 1);
    TPanelImagenes* p = e.seccion->pImagenesPacientes;
    e.MostrarPanel(p);
    p->MostrarImagen();
    QVERIFY2(mensajes.textos.isEmpty(), qPrintable(mensajes.textos.join(L("|"))));
    QVERIFY(p->Pantalla->Superficie()->isVisible());
    QVERIFY(p->Reproductor->hasVideo());
    // The first frame may arrive later, so the test waits up to 5 s for a valid frame. Its size
    // must be the clip's 160×120.
    QTRY_VERIFY_WITH_TIMEOUT(p->Pantalla->Superficie()->videoSink()->videoFrame().isValid(), 5000);
    QCOMPARE(p->Pantalla->Superficie()->videoSink()->videoFrame().size(), QSize(160, 120));
    p->Reproducir->click();
    QTRY_COMPARE_WITH_TIMEOUT(p->Reproductor->playbackState(), QMediaPlayer::PlayingState, 3000);
    // Detener stops playback at once, so the state is checked with no wait.
    p->Detener->click();
    QCOMPARE(p->Reproductor->playbackState(), QMediaPlayer::StoppedState);

    // A missing clip changes nothing: the clip stays loaded.
    AgregarFila(e, L("no-esta.avi"), 1);
    p->MostrarImagen();
    QVERIFY(p->Reproductor->source().toLocalFile().endsWith(L("clip.avi")));
    QVERIFY(mensajes.textos.isEmpty());
}

void TPruebaImagenesYVideos::VideoIlegible() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    QDir().mkpath(Carpetas().CarpetaDeVideos());
    // Text written into a file with a .avi suffix is expected to make opening the video fail with
    // the error message.
    QFile f(Carpetas().CarpetaDeVideos() + L("/roto.avi"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("esto no es un video");
    f.close();
    TEstacionPacientes e;
    e.Paciente(L("Alba"), L("Ana"));
    AgregarFila(e, L("roto.avi"), 1);
    e.seccion->pImagenesPacientes->MostrarImagen();
    QCOMPARE(mensajes.textos,
             QStringList{L("Se ha producido un error al intentar abrir el video")});
}

// After a clip that cannot be opened, the next good one opens and shows,
// and a second bad one gets its own message again.
void TPruebaImagenesYVideos::VideoIlegibleNoTrabaLosSiguientes() {
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    if (QStandardPaths::findExecutable(L("gst-launch-1.0")).isEmpty())
        QSKIP("gst-launch-1.0 is not installed (scripts/deps.sh installs it)");
    QVERIFY(HacerVideo(Carpetas().CarpetaDeVideos() + L("/bueno.avi")));
    QFile f(Carpetas().CarpetaDeVideos() + L("/roto.avi"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("esto no es un video");
    f.close();
    TEstacionPacientes e;
    e.Paciente(L("Alba"), L("Ana"));
    TPanelImagenes* p = e.seccion->pImagenesPacientes;
    e.MostrarPanel(p);
    TTable* t = e.modulo->Parte<TDatosPacientes>().tImagenes;
    const int roto = AgregarFila(e, L("roto.avi"), 1);
    const int bueno = AgregarFila(e, L("bueno.avi"), 1);
    const QString error = L("Se ha producido un error al intentar abrir el video");
    // The lambda walks tImagenes from the first row to the one with the given Control. The
    // QCOMPARE after the loop fails if the walk reaches the end without a match. Then it shows
    // that row.
    const auto mostrar = [&](int control) {
        t->First();
        while (!t->Eof() && t->FieldByName(L("Control"))->AsInteger() != control)
            t->Next();
        QCOMPARE(t->FieldByName(L("Control"))->AsInteger(), control);
        p->MostrarImagen();
    };
    mostrar(roto);
    QCOMPARE(mensajes.textos, QStringList{error});
    mensajes.Olvidar();
    mostrar(bueno);
    QVERIFY2(mensajes.textos.isEmpty(), qPrintable(mensajes.textos.join(L("|"))));
    QVERIFY(p->Reproductor->hasVideo());
    QVERIFY(p->Pantalla->Superficie()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(p->Pantalla->Superficie()->videoSink()->videoFrame().isValid(), 5000);
    mostrar(roto);
    QCOMPARE(mensajes.textos, QStringList{error});
    mensajes.Olvidar();
    mostrar(bueno);
    QVERIFY2(mensajes.textos.isEmpty(), qPrintable(mensajes.textos.join(L("|"))));
    QVERIFY(p->Reproductor->hasVideo());
}

// A picture file that exists but cannot be decoded whole clears the viewer,
// as a missing one does, instead of showing what could be read of it; the
// browser's preview stays empty for it too.
void TPruebaImagenesYVideos::FotoIlegibleDejaLaPantallaVacia_data() {
    QTest::addColumn<QString>("archivo");
    // Each row gives how many bytes of a good picture are kept, or -1 to write text instead.
    QTest::addColumn<int>("bytes"); // kept of a good picture; -1 for text
    QTest::newRow("jpeg cortado") << L("cortada.jpg") << 2000;
    QTest::newRow("bmp cortado") << L("cortada.bmp") << 3000;
    QTest::newRow("texto") << L("texto.jpg") << -1;
}

void TPruebaImagenesYVideos::FotoIlegibleDejaLaPantallaVacia() {
    QFETCH(QString, archivo);
    QFETCH(int, bytes);
    TOficinaDePrueba oficina;
    TMensajesVistos mensajes;
    const QString carpeta = Carpetas().CarpetaDeImagenes();
    QDir().mkpath(carpeta);
    // A picture with detail all over, so that a JPEG cut short has lost
    // most of its scan data.
    QImage i(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x)
            i.setPixel(x, y, qRgb((x * 7) % 256, (y * 13) % 256, (x * y) % 256));
    QVERIFY(i.save(carpeta + L("/buena.jpg"), "JPG", 95));
    QVERIFY(i.save(carpeta + L("/buena.bmp"), "BMP"));
    QByteArray datos;
    if (bytes == -1) {
        datos = "esto no es una foto";
    } else {
        QFile buena(carpeta + (archivo.endsWith(L(".bmp")) ? L("/buena.bmp") : L("/buena.jpg")));
        QVERIFY(buena.open(QIODevice::ReadOnly));
        datos = buena.readAll();
        // The file must be larger than 4000 bytes, so truncating to 2000 or 3000 really removes
        // data.
        QVERIFY(datos.size() > 4000);
        datos.truncate(bytes);
    }
    QFile rota(carpeta + L("/") + archivo);
    QVERIFY(rota.open(QIODevice::WriteOnly));
    rota.write(datos);
    rota.close();

    TEstacionPacientes e;
    e.Paciente(L("Alba"), L("Ana"));
    TPanelImagenes* p = e.seccion->pImagenesPacientes;
    e.MostrarPanel(p);
    // A good picture is shown first, so that showing the broken one has an image to clear. It must
    // clear it without any message.
    AgregarFila(e, L("buena.jpg"), 0);
    p->MostrarImagen();
    QVERIFY(!p->Pantalla->Imagen().isNull());
    AgregarFila(e, archivo, 0);
    p->MostrarImagen();
    QVERIFY(p->Pantalla->Imagen().isNull());
    QVERIFY(mensajes.textos.isEmpty());
    // ImagenAjustada gives a null image for the broken file and a non-null one for both good files
    // at the preview size.
    QVERIFY(TPantalla::ImagenAjustada(carpeta + L("/") + archivo, QSize(240, 241)).isNull());
    for (const char* buena : {"/buena.jpg", "/buena.bmp"})
        QVERIFY(!TPantalla::ImagenAjustada(carpeta + L(buena), QSize(240, 241)).isNull());
}

// The arrow keys choose files as clicks do: the name box and the preview
// follow them, and the name stored is the one chosen last.
void TPruebaImagenesYVideos::NavegadorConElTeclado() {
    // The 60×40 picture, at 3:2, fills the preview's width, so its height is width × 2 / 3. Down
    // moves the choice to the tall one, Shift+Down adds c.jpg, and Return accepts. That gives
    // b.jpg and c.jpg, with c.jpg as the name.
    TOficinaDePrueba oficina;
    QTemporaryDir fotos;
    Foto(fotos.filePath(L("a.jpg")), 60, 40);
    Foto(fotos.filePath(L("b.jpg")), 40, 60);
    Foto(fotos.filePath(L("c.jpg")), 60, 60);
    TOpenPreviewDlg dlg;
    dlg.MultiSelect = true;
    dlg.InitialDir = fotos.path();
    AlMostrarse([&](QWidget* w) {
        auto* n = qobject_cast<TAbrirPreview*>(w);
        QVERIFY(n);
        Clic(n, L("a.jpg"));
        n->Visualizar->click();
        QCOMPARE(n->Vista->pixmap().size(),
                 QSize(n->Vista->contentsRect().width(), n->Vista->contentsRect().width() * 2 / 3));
        QTest::keyClick(n->ListaDeArchivos, Qt::Key_Down);
        QCOMPARE(n->NombreDeArchivo->text(), L("b.jpg"));
        // The tall picture now: as high as the preview, narrower than it.
        QCOMPARE(n->Vista->pixmap().height(), n->Vista->contentsRect().height());
        // The 40×60 picture is limited by the height of the preview, so it comes out narrower than
        // it is tall.
        QVERIFY(n->Vista->pixmap().width() < n->Vista->pixmap().height());
        QTest::keyClick(n->ListaDeArchivos, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(n->NombreDeArchivo->text(), L("c.jpg"));
        QTest::keyClick(n->ListaDeArchivos, Qt::Key_Return);
    });
    QVERIFY(dlg.Execute());
    QCOMPARE(dlg.Files, (QStringList{fotos.filePath(L("b.jpg")), fotos.filePath(L("c.jpg"))}));
    QCOMPARE(dlg.FileName, L("c.jpg"));
}

// Supplies main() for this test class. The .moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(TPruebaImagenesYVideos)
#include "tst_ImagenesYVideos.moc"
