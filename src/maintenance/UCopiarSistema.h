#pragma once
// The backup copy made at closing: the program file, Sistema.Ini and the
// files of Datos, Imagenes and Videos go into the backup folder of this
// machine's Zorv.Ini. Made once at start-up and shown only when closing,
// either asking first or only showing the copy's progress. With a
// passphrase set in the settings every file but the program goes encrypted
// (see CifradoDeCopia).
#include "CifradoDeCopia.h"

#include <QDialog>

class QLabel;
class QPushButton;
class TAnimacionDeCopia;
class TCajaDeCarpeta;

class TCopiarSistema : public QDialog {
    Q_OBJECT
public:
    // Client-area heights: at rest, and while the copying line and the
    // animation below the buttons are in view.
    static constexpr int Ancho = 510;
    static constexpr int AltoEnReposo = 173;
    static constexpr int AltoCopiando = 273;

    explicit TCopiarSistema(QWidget* padre = nullptr);

    // The closing step: does what "Copia" and "CopiaPath" of Zorv.Ini say.
    // Never raises: an error that stops the copy is shown and the closing
    // goes on. With no backup folder (and backups not turned off) it says
    // so, once a day.
    void CopiaAlCerrar();
    void AvisarSinCopia();
    // Copies and closes the dialog; with a folder refused it says why and
    // stays open, so that another folder can be chosen.
    void HacerCopiaClick();
    void CancelarClick();
    // Copies into the folder that CopiarEn shows. Raises EErrorDeArchivo
    // when the backup folder or one of its subfolders cannot be made or a
    // source folder cannot be listed; what was copied until then stays.
    // A folder refused by CarpetaRechazada is said so, nothing is copied
    // nor deleted, and it gives false.
    bool CopiarArchivos();

    // The program file's name in the program folder and in the backup.
    static QString NombreDelPrograma();

    // Why a backup cannot go into carpeta, in Spanish; empty when it can.
    // The program folder, a folder inside it, or one that holds it is
    // refused (so is the database's folder when the alias puts it
    // elsewhere): a copy there replaces the database that the stations
    // have open, and every later save goes into the replaced file.
    static QString CarpetaRechazada(const QString& carpeta);
    // A backup folder's box refuses, when the folder is chosen, one that
    // CarpetaRechazada refuses, and tells the user why over padre.
    static void RechazarCarpetasDelSistema(TCajaDeCarpeta* caja, QWidget* padre);

    TCajaDeCarpeta* CopiarEn = nullptr;
    QPushButton *HacerCopia = nullptr, *Cancelar = nullptr;
    QLabel* lCopiando = nullptr;
    TAnimacionDeCopia* Animar = nullptr;

    // Test and measuring seams. AlPausar runs on the window's thread each
    // time the window was let paint while the copy goes on; EntrePiezas on
    // the copying thread between pieces of the copy (1 MB of a file, 256
    // pages of the database), where a test may hold the copy.
    std::function<void()> AlPausar;
    std::function<void()> EntrePiezas;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void ConstruirControles();
    void DejarPintar();
    // Runs the file work on a worker thread while the window paints; what
    // it raises is raised here.
    void MientrasPinta(const std::function<void()>& trabajo);
    // On the copying thread: nothing here touches a window.
    TCopiaDeBase CopiarBase(const QString& origen, const QString& destino, const TPausa& pausa);
    TCopiaDeBase CopiarBaseCifrada(const QString& origen, const QString& destino,
                                   const TPausa& pausa);
    void InformarCopiaDeBase(const TCopiaDeBase& r);

    bool copiando_ = false;
    // The key of this copy when it is encrypted (invalid when not).
    TLlaveDeCopia llave_;
};
