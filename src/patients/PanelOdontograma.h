#pragma once
// The "Odontograma" item of the patient section: the current patient's
// chart, with the palette of states beside it, the days it has entries, the
// entries of the chosen tooth and the treatment plan.
//
// Charting: a state chosen in the palette, then a click on a face (a face
// state) or anywhere on a tooth (a whole-tooth state) records one entry
// through TDatosOdontograma::Registrar. The keyboard does the same: the
// arrows move among the teeth, 0 to 5 choose the face (0 the whole tooth),
// a state's letter records it at once, Space or Enter records the
// palette's state. A past day chosen in the date list shows the chart of
// that day, read only.
#include <QFrame>
#include <functional>

#include "DatosOdontograma.h"

class QButtonGroup;
class TDentadura;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class TDatosOdontograma;
class TMarcoOdontograma;
class TModulo;

class TPanelOdontograma : public QFrame {
    Q_OBJECT
public:
    TPanelOdontograma(TModulo& modulo, QWidget* padre = nullptr);

    // The state the palette has chosen: face (0 whole tooth, 1 a face) and
    // state, as TDatosOdontograma takes them.
    void ElegirEstado(bool piezaEntera, int estado);
    // One click of the chart: the tooth (FDI number) and the face pressed.
    void ClickEn(int pieza, int lado);
    // Records the palette's state on the tooth and face of the cursor.
    void RegistrarEnCursor();
    // The day shown: null for today's chart (the one that can be charted).
    void MostrarDia(const QDate& dia);
    QDate DiaMostrado() const { return dia_; }
    void MoverCursor(int pieza, int lado);
    int PiezaDelCursor() const { return pieza_; }
    int LadoDelCursor() const { return lado_; }

    // Sets the teeth of a dentition to a chart's states, changing only what
    // differs (a whole-tooth state clears the faces, as the tooth does).
    static void PonerEstados(TDentadura& dentadura, const TCarta& carta);

    // Toolbar: "Eliminar" takes back the entry chosen in the tooth's list.
    void EliminarEntrada();
    // "Realizado" of the plan's chosen line.
    void MarcarRealizado();

    TMarcoOdontograma* Marco = nullptr;
    QButtonGroup* Paleta = nullptr;
    QListWidget* ListaDeFechas = nullptr;
    QTreeWidget* ListaDeEntradas = nullptr;
    QTreeWidget* ListaDelPlan = nullptr;
    QLineEdit* Nota = nullptr;
    QLineEdit* Importe = nullptr;
    QLabel* Cursor = nullptr;
    QLabel* TotalDelPlan = nullptr;
    QPushButton* Realizado = nullptr;
    // "Imprimir plan": the section prints the treatment plan.
    QPushButton* ImprimirPlan = nullptr;
    std::function<void()> AlImprimirPlan;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    void SeguirPaciente();
    void Mostrar();
    void MostrarCarta();
    void MostrarEntradasDePieza();
    void MostrarPlan();
    void MostrarFechas();
    void Registrar(int pieza, int lado, int estado);
    bool Tecla(int tecla);

    TModulo& modulo_;
    TDatosOdontograma& datos_;
    QWidget* marcaDeCursor_ = nullptr;
    QDate dia_;
    QList<QDate> fechasMostradas_; // the days the date list holds, newest first
    int pieza_ = 18, lado_ = 0;
    bool piezaEntera_ = false;
    int estado_ = 1;
};
