#pragma once
// The settings dialog: the professional's data, the office hours and slot
// length of the appointment book, the seven pick lists, this machine's
// image and video folders and its backup option. There is no OK nor
// Cancel: every setting is written to its file the moment it changes, and
// "Cerrar" saves the professional's record when it was changed.
#include <QDialog>
#include <QList>
#include <functional>

class QButtonGroup;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QComboBox;
class QLineEdit;
class QPushButton;
class TRestaurarCopia;
class QRadioButton;
class QTabWidget;
class TCajaDeCarpeta;
class TFlechas;
class TModulo;

class TSeteos : public QDialog {
    Q_OBJECT
public:
    explicit TSeteos(TModulo& modulo, QWidget* padre = nullptr);

    void FormShow();
    void PaginasSeteosChange(int indice);
    void DiasClick(int dia);
    void CambiarHora(int tag);
    void CambiarMinutos(int tag);
    void CambiarDuracion(int indice);
    void ListasDisponiblesClick();
    void ElementosChange();
    void ActualizarClick();
    void CarpetasEnter(int tag);
    void CarpetasExit(int tag);
    void BotonCarpetasClick(int tag);
    void OpcionesCopiaClick(int opcion);
    void DirectorioDeCopiaEnter();
    void DirectorioDeCopiaExit();
    void CerrarClick();
    // The backup's encryption: a new passphrase (or a changed one, which
    // asks for the current one), back to an unencrypted backup (also asking
    // for it), and restoring an encrypted backup.
    void CifrarCopiaClick();
    void NoCifrarCopiaClick();
    void RestaurarCopiaClick();
    void MostrarCifrado();
    // Sign-in: the first user (an administrator) turns it on; an
    // administrator adds users or turns it off.
    void AgregarUsuarioClick();
    void QuitarIngresoClick();
    void MostrarUsuarios();

    // The weekday whose bounds the "Turnos" tab shows and writes.
    const QString& DiaElegido() const { return dia_; }

    QTabWidget *PaginasSeteos = nullptr, *PaginasCarpetas = nullptr;
    QWidget *tsProfesional = nullptr, *tsTurnos = nullptr, *tsListas = nullptr,
            *TabSheet1 = nullptr, *TabSheet4 = nullptr, *CopiaDeSeguridad = nullptr;
    QButtonGroup *Dias = nullptr, *cDuracion = nullptr, *OpcionesCopia = nullptr;
    // Hour and minute arrows and displays, in period order 1 to 4.
    QList<TFlechas*> FlechasHora, FlechasMinutos;
    QList<QLabel*> PanelesHora, PanelesMinutos;
    QListWidget* ListasDisponibles = nullptr;
    QPlainTextEdit* Elementos = nullptr;
    QPushButton *Actualizar = nullptr, *Cerrar = nullptr;
    // iCarpeta1 to iCarpeta4 (tags 11-14), then vCarpeta1 to vCarpeta4 (21-24).
    QList<TCajaDeCarpeta*> CajasDeCarpetas;
    TCajaDeCarpeta* DirectorioDeCopia = nullptr;
    QLabel* EstadoDeCifrado = nullptr;
    QLineEdit *FraseActual = nullptr, *FraseCopia = nullptr, *RepetirFraseCopia = nullptr;
    QPushButton *CifrarCopia = nullptr, *NoCifrarCopia = nullptr, *RestaurarCopia = nullptr;
    TRestaurarCopia* Restaurar = nullptr; // made once, with the dialog
    QWidget* tsUsuarios = nullptr;
    QLabel* EstadoDeIngreso = nullptr;
    QLineEdit *NuevoUsuario = nullptr, *ClaveDeUsuario = nullptr, *RepetirClaveDeUsuario = nullptr;
    QComboBox* RolDeUsuario = nullptr;
    QPushButton *AgregarUsuario = nullptr, *QuitarIngreso = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QWidget* ConstruirProfesional();
    QWidget* ConstruirTurnos();
    QWidget* ConstruirListas();
    QWidget* ConstruirCarpetas();
    QWidget* ConstruirCopia();
    QWidget* ConstruirUsuarios();
    QString ArchivoDeLista() const;
    void EscribirPanel(QLabel* panel, int valor);
    // What the files hold, shown: a time field of the chosen weekday (by its
    // period digit), the slot length, the backup option.
    void MostrarHora(int periodo);
    void MostrarDuracion();
    void MostrarOpcionDeCopia();
    // Runs guardar; when it fails, shows what the file still holds through
    // mostrarLoGuardado and lets the error go on to the general handler.
    static void GuardarOMostrarLoGuardado(const std::function<void()>& guardar,
                                          const std::function<void()>& mostrarLoGuardado);

    TModulo& modulo_;
    QString carpetaDelPrograma_, carpetaDeWindows_;
    QString dia_;
    bool mostrando_ = false;
    bool cargandoLista_ = false;
};
