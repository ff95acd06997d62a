#include "UCopiarSistema.h"

#include "Alias.h"
#include "AnimacionDeCopia.h"
#include "CajaDeCarpeta.h"
#include "Carpetas.h"
#include "CausaDelMotor.h"
#include "CifradoDeCopia.h"
#include "ClavesDeConfiguracion.h"
#include "CopiaDeArchivos.h"
#include "ErrorDeArchivo.h"
#include "Mensajes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <future>
#include <optional>

namespace {
const QString TituloDelSelector =
    QStringLiteral("Indique la carpeta en donde hacer la copia de seguridad");
// How often the window thread wakes to paint while the copy runs.
constexpr int MsEntrePinturas = 10;
} // namespace

TCopiarSistema::TCopiarSistema(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("CopiarSistema"));
    setWindowTitle(QStringLiteral("Copia de seguridad"));
    setFixedSize(Ancho, AltoEnReposo);
    ConstruirControles();
}

QString TCopiarSistema::NombreDelPrograma() {
#ifdef Q_OS_WIN
    return QStringLiteral("Sarvendos.exe");
#else
    return QStringLiteral("Sarvendos");
#endif
}

void TCopiarSistema::ConstruirControles() {
    auto* icono = new QLabel(this);
    icono->setObjectName(QStringLiteral("Image1"));
    icono->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32, 32));
    icono->setGeometry(12, 12, 32, 32);

    auto* texto = new QLabel(
        QStringLiteral("A continuación se guardará una copia de seguridad del sistema.\n\n"
                       "Una copia de seguridad es un duplicado del sistema de trabajo que se "
                       "puede utilizar si el sistema se pierde o se daña."),
        this);
    texto->setObjectName(QStringLiteral("Label1"));
    texto->setWordWrap(true);
    texto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    texto->setGeometry(56, 10, 330, 90);

    auto* etiqueta = new QLabel(QStringLiteral("Hacer &copia de seguridad en:"), this);
    etiqueta->setObjectName(QStringLiteral("Label2"));
    etiqueta->setGeometry(12, 108, 300, 18);
    CopiarEn = new TCajaDeCarpeta(0, TituloDelSelector, this);
    CopiarEn->setObjectName(QStringLiteral("CopiarEn"));
    CopiarEn->setGeometry(12, 128, 374, 24);
    etiqueta->setBuddy(CopiarEn);
    connect(CopiarEn, &TCajaDeCarpeta::AntesDeElegir, this,
            [this] { CopiarEn->FijarCarpetaInicial(CopiarEn->text()); });
    RechazarCarpetasDelSistema(CopiarEn, this);

    HacerCopia = new QPushButton(QStringLiteral("&Hacer copia"), this);
    HacerCopia->setObjectName(QStringLiteral("HacerCopia"));
    HacerCopia->setGeometry(394, 12, 106, 28);
    HacerCopia->setDefault(true);
    Cancelar = new QPushButton(QStringLiteral("&No hacer copia"), this);
    Cancelar->setObjectName(QStringLiteral("Cancelar"));
    Cancelar->setGeometry(394, 46, 106, 28);
    connect(HacerCopia, &QPushButton::clicked, this, &TCopiarSistema::HacerCopiaClick);
    connect(Cancelar, &QPushButton::clicked, this, &TCopiarSistema::CancelarClick);

    // Below the area at rest: in view only while the dialog is made taller.
    lCopiando = new QLabel(QStringLiteral("Copiando el sistema..."), this);
    lCopiando->setObjectName(QStringLiteral("lCopiando"));
    lCopiando->setAlignment(Qt::AlignCenter);
    lCopiando->setGeometry(0, 184, Ancho, 18);
    lCopiando->hide();
    Animar = new TAnimacionDeCopia(this);
    Animar->move((Ancho - Animar->width()) / 2, 206);
    Animar->hide();
}

QString TCopiarSistema::CarpetaRechazada(const QString& carpeta) {
    if (carpeta.isEmpty()) return QString();
    const QString programa = Carpetas().CarpetaDelPrograma();
    QList<std::pair<QString, QString>> origenes{
        {programa, QStringLiteral("la carpeta del sistema")}};
    // Datos, Imagenes and Videos may be links to other disks.
    for (const QString& sub :
         {QStringLiteral("Datos"), QStringLiteral("Imagenes"), QStringLiteral("Videos")})
        origenes.append({programa + sub, QStringLiteral("la carpeta %1 del sistema").arg(sub)});
    const TAlias alias = TAlias::Leer();
    if (alias.motor == TAlias::Motor::Sqlite)
        origenes.append({QFileInfo(alias.archivo).absolutePath(),
                         QStringLiteral("la carpeta de la base de datos")});
    const QString mostrada = QDir::toNativeSeparators(carpeta);
    for (const auto& [origen, nombre] : origenes) {
        const QString donde = QDir::toNativeSeparators(QDir::cleanPath(origen));
        QString falla;
        switch (RelacionDeCarpetas(carpeta, origen)) {
        case TRelacionDeCarpetas::Aparte:
            continue;
        case TRelacionDeCarpetas::Igual:
            falla = QStringLiteral("es %1 (\"%2\")").arg(nombre, donde);
            break;
        case TRelacionDeCarpetas::Dentro:
            falla = QStringLiteral("está dentro de %1 (\"%2\")").arg(nombre, donde);
            break;
        case TRelacionDeCarpetas::Contiene:
            falla = QStringLiteral("contiene %1 (\"%2\")").arg(nombre, donde);
            break;
        }
        return QStringLiteral("No se puede hacer la copia de seguridad en \"%1\": %2.\n"
                              "Elija una carpeta fuera de la del sistema, por ejemplo en un "
                              "disco externo (Seteos, \"Copia de seguridad\").")
            .arg(mostrada, falla);
    }
    return QString();
}

void TCopiarSistema::RechazarCarpetasDelSistema(TCajaDeCarpeta* caja, QWidget* padre) {
    caja->FijarValidador([padre](const QString& carpeta) {
        const QString motivo = CarpetaRechazada(carpeta);
        if (!motivo.isEmpty()) Mensajes::Informar(motivo, padre);
        return motivo.isEmpty();
    });
}

void TCopiarSistema::CopiaAlCerrar() {
    const QString destino = Ajustes::CopiaPath.Leer();
    const int opcion = Ajustes::Copia.Leer();
    if (opcion == 2) return;
    if (destino.isEmpty()) {
        AvisarSinCopia();
        return;
    }
    // Said before anything shows: no copy, and nothing touched.
    if (const QString motivo = CarpetaRechazada(destino); !motivo.isEmpty()) {
        Mensajes::Informar(motivo, this);
        return;
    }
    CopiarEn->setText(destino);
    HacerCopia->setEnabled(opcion == 0);
    Cancelar->setEnabled(opcion == 0);
    CopiarEn->setEnabled(opcion == 0);
    if (opcion == 0) {
        exec();
        return;
    }
    // Centred like a modal box, though nothing waits on it.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    show();
    try {
        CopiarArchivos();
    } catch (const EErrorDeArchivo& e) {
        Mensajes::Informar(QStringLiteral("La copia de seguridad se detuvo.\n") + e.Mensaje(),
                           this);
    }
    hide();
}

void TCopiarSistema::AvisarSinCopia() {
    // Once a day: a box at every closing would be answered without being
    // read, and an office that never hears of it loses its data one day.
    const QString hoy = QDate::currentDate().toString(Qt::ISODate);
    if (Ajustes::AvisoSinCopia.Leer() == hoy) return;
    Mensajes::Informar(
        QStringLiteral("No se hizo la copia de seguridad: no hay una carpeta para la copia.\n\n"
                       "Para elegirla: \"Seteos\", pestaña \"Copia de seguridad\", \"Hacer copia "
                       "de seguridad en:\" (mejor un disco o memoria externa)."),
        parentWidget());
    Ajustes::AvisoSinCopia.Escribir(hoy);
}

void TCopiarSistema::HacerCopiaClick() {
    try {
        if (!CopiarArchivos()) return;
    } catch (const EErrorDeArchivo& e) {
        Mensajes::Informar(QStringLiteral("La copia de seguridad se detuvo.\n") + e.Mensaje(),
                           this);
    }
    accept();
}

void TCopiarSistema::CancelarClick() {
    QDialog::reject();
}

void TCopiarSistema::reject() {
    // Escape or the close box while copying would leave half a backup.
    if (!copiando_) QDialog::reject();
}

void TCopiarSistema::closeEvent(QCloseEvent* e) {
    if (copiando_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TCopiarSistema::DejarPintar() {
    Animar->Avanzar();
    // Paint and timers only: the user cannot act until the copy is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (AlPausar) AlPausar();
}

void TCopiarSistema::MientrasPinta(const std::function<void()>& trabajo) {
    auto hecho = std::async(std::launch::async, trabajo);
    while (hecho.wait_for(std::chrono::milliseconds(MsEntrePinturas)) != std::future_status::ready)
        DejarPintar();
    hecho.get();
}

bool TCopiarSistema::CopiarArchivos() {
    const QString carpeta = QDir::fromNativeSeparators(CopiarEn->text());
    if (const QString motivo = CarpetaRechazada(carpeta); !motivo.isEmpty()) {
        Mensajes::Informar(motivo, this);
        return false;
    }
    const QString programa = Carpetas().CarpetaDelPrograma();

    copiando_ = true;
    setFixedSize(Ancho, AltoCopiando);
    lCopiando->show();
    Animar->Iniciar();
    DejarPintar();
    // Whatever way the copy ends, the dialog goes back to its size at rest.
    struct TAlTerminar {
        TCopiarSistema* d;
        ~TAlTerminar() {
            d->Animar->Detener();
            d->lCopiando->hide();
            d->setFixedSize(Ancho, AltoEnReposo);
            d->copiando_ = false;
        }
    } alTerminar{this};

    // An office that asked for an encrypted backup never gets a readable
    // one instead: a key that cannot be used stops the copy.
    const QString textoDeLlave = Ajustes::CopiaCifrada.Leer();
    const TLlaveDeCopia llave = TLlaveDeCopia::DeTexto(textoDeLlave);
    if (!textoDeLlave.isEmpty() && (!llave.Valida() || !CifradoDeCopia::Disponible())) {
        Mensajes::Informar(QStringLiteral("No se hizo la copia de seguridad: la contraseña de la "
                                          "copia cifrada guardada en los seteos no se puede usar. "
                                          "Vuelva a ponerla en \"Seteos\", pestaña \"Copia de "
                                          "seguridad\"."),
                           this);
        return false;
    }
    llave_ = llave;
    // What the copying thread needs from the settings is read here.
    const QString sistemaIni = Carpetas().SistemaIni();
    // The database is copied through SQLite where it lies in Datos; its log
    // files are part of it and never copied as files.
    const TAlias alias = TAlias::Leer();
    QString base;
    if (alias.motor == TAlias::Motor::Sqlite &&
        QFileInfo(alias.archivo).absolutePath() ==
            QFileInfo(programa + QStringLiteral("Datos")).absoluteFilePath())
        base = QFileInfo(alias.archivo).fileName();

    // Every piece of file work, the database's copy and check included,
    // runs on a worker thread; this one only paints. The database's
    // message, when there is one, is shown once the copy ended.
    const TPausa pausa = [this] {
        if (EntrePiezas) EntrePiezas();
    };
    std::optional<TCopiaDeBase> copiaDeBase;
    std::exception_ptr error;
    try {
        MientrasPinta([&] {
            CrearCarpeta(carpeta);
            const QString backup = carpeta + QLatin1Char('/');
            // Each file encrypted or as it is; the other form of the same
            // file, left by an earlier backup made the other way, goes, so
            // that no readable copy stays behind an encrypted one, nor an
            // old encrypted one beside a newer readable copy.
            const auto guardar = [&](const QString& origen, const QString& destino) {
                if (llave.Valida()) {
                    if (CifradoDeCopia::CifrarArchivo(origen, destino + CifradoDeCopia::Sufijo,
                                                      llave, pausa))
                        QFile::remove(destino);
                } else if (CopiarArchivo(origen, destino, pausa))
                    QFile::remove(destino + CifradoDeCopia::Sufijo);
            };
            // A failed copy of one file is passed over: the rest of the
            // backup is worth more than stopping.
            CopiarArchivo(programa + NombreDelPrograma(), backup + NombreDelPrograma(), pausa);
            guardar(sistemaIni, backup + QStringLiteral("Sistema.Ini"));
            for (const QString& sub :
                 {QStringLiteral("Datos"), QStringLiteral("Imagenes"), QStringLiteral("Videos")}) {
                const QString origen = programa + sub + QLatin1Char('/');
                const QStringList archivos = ArchivosDeLaCarpeta(origen);
                const QString destino = backup + sub + QLatin1Char('/');
                CrearCarpeta(backup + sub);
                for (const QString& a : archivos) {
                    if (!base.isEmpty() && sub == QStringLiteral("Datos")) {
                        if (a == base) {
                            copiaDeBase = CopiarBase(origen + a, destino + a, pausa);
                            continue;
                        }
                        if (a == base + QStringLiteral("-wal") ||
                            a == base + QStringLiteral("-shm") ||
                            a == base + QStringLiteral("-journal"))
                            continue;
                    }
                    guardar(origen + a, destino + a);
                }
            }
            SincronizarCarpeta(carpeta, {});
        });
    } catch (...) {
        error = std::current_exception();
    }
    if (copiaDeBase) InformarCopiaDeBase(*copiaDeBase);
    if (error) std::rethrow_exception(error);
    return true;
}

TCopiaDeBase TCopiarSistema::CopiarBase(const QString& origen, const QString& destino,
                                        const TPausa& pausa) {
    if (llave_.Valida()) return CopiarBaseCifrada(origen, destino, pausa);
    const TCopiaDeBase r = CopiarBaseSqlite(origen, destino, pausa);
    if (r.resultado == TCopiaDeBase::TResultado::Hecha)
        QFile::remove(destino + CifradoDeCopia::Sufijo);
    return r;
}

// The database's snapshot is made on this station's own disk, in the
// private folder, and only its encrypted form reaches the backup folder:
// a readable copy never touches the backup disk, not even for a moment.
TCopiaDeBase TCopiarSistema::CopiarBaseCifrada(const QString& origen, const QString& destino,
                                               const TPausa& pausa) {
    const QString instantanea =
        Carpetas().CarpetaPrivada() + QStringLiteral("/") + QFileInfo(origen).fileName();
    QDir().mkpath(Carpetas().CarpetaPrivada());
    TCopiaDeBase r = CopiarBaseSqlite(origen, instantanea, pausa);
    if (r.resultado == TCopiaDeBase::TResultado::Hecha) {
        if (CifradoDeCopia::CifrarArchivo(instantanea, destino + CifradoDeCopia::Sufijo, llave_,
                                          pausa))
            QFile::remove(destino);
        else {
            r.resultado = TCopiaDeBase::TResultado::NoSePudo;
            r.detalle = QStringLiteral("no se pudo escribir la copia cifrada");
        }
    }
    QFile::remove(instantanea);
    return r;
}

void TCopiarSistema::InformarCopiaDeBase(const TCopiaDeBase& r) {
    using R = TCopiaDeBase::TResultado;
    switch (r.resultado) {
    case R::Hecha:
        return;
    case R::NoSePudo: {
        // SQLite's words go behind the details button; the cause, when its
        // code tells one, in the office's words.
        const QString causa = CausaDelMotor::Sqlite(r.codigo);
        Mensajes::Informar(QStringLiteral("No se pudo copiar la base de datos%1. La copia de "
                                          "seguridad conserva la base de datos de la copia "
                                          "anterior.")
                               .arg(causa.isEmpty() ? QString() : QStringLiteral(": ") + causa),
                           r.detalle, this);
        return;
    }
    case R::CopiaDanada:
        Mensajes::Informar(QStringLiteral("La copia de la base de datos salió dañada y se "
                                          "descartó. La copia de seguridad conserva la base de "
                                          "datos de la copia anterior."),
                           r.detalle, this);
        return;
    case R::BaseDanada:
        Mensajes::Informar(
            QStringLiteral("¡Atención! La base de datos del consultorio está dañada.\n"
                           "No se copió, y la copia de seguridad conserva la base de datos de la "
                           "copia anterior. Llame a su servicio técnico antes de seguir "
                           "trabajando, para que el daño no pase a las copias de seguridad."),
            r.detalle, this);
        return;
    }
}
