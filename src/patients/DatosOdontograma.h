#pragma once
// A patient's chart: every finding and planned treatment recorded per tooth
// and face, never overwritten. The chart shown is worked out from the
// entries: the latest entry of each tooth and face up to a day. A change is
// a new entry, so the chart of any past day can be drawn again.
//
// Two tables: Odontogramas, one row per patient who has a chart, whose
// record lock is the lock of the whole chart while a station charts it;
// and EntradasDeOdontograma, the entries, read for one patient at a time
// through their index (patient, date). Both are details of the patient and
// go with it when it is deleted.
//
// Widget-free: the panel draws what this class works out.
#include "AvisosDeCambios.h"
#include "DatosNombresDelOdontograma.h"
#include "Importe.h"
#include "ParteDeDatos.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class TTable;
class TQuery;
class TDataSource;

namespace Odontograma {

constexpr int CantidadPiezas = 52;
// The FDI numbers of the chart, in the order the dentition lays them out.
constexpr std::array<int, CantidadPiezas> Piezas = {
    18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28, 48, 47,
    46, 45, 44, 43, 42, 41, 31, 32, 33, 34, 35, 36, 37, 38, 55, 54, 53, 52,
    51, 61, 62, 63, 64, 65, 85, 84, 83, 82, 81, 71, 72, 73, 74, 75};
// Place of a tooth number in Piezas, -1 for a number that is no tooth.
int IndiceDePieza(int numero);

// Whether a state is work to do: its entry is a planned treatment.
bool EsTratamiento(int lado, int estado);
// The state a treatment leaves once done (work to be done becomes restored,
// a crown to be made a crown, a tooth to be extracted a missing one).
int EstadoAlRealizar(int lado, int estado);

} // namespace Odontograma

struct TEntradaOdontograma {
    qint64 Id = 0;
    int Pieza = 0;
    int Lado = 0;
    int Estado = 0;
    QDateTime Fecha; // the office's wall clock, without a time zone (Qt::UTC)
    QString Profesional;
    QString Nota;
    bool Tratamiento = false; // a planned treatment, else a finding
    QDate Realizado;          // when the treatment was done; null while planned
    TImporte Importe;         // of a treatment
    qint64 Origen = 0;        // the treatment whose doing recorded this entry
};

// One tooth as the chart draws it.
struct TEstadoPieza {
    int Estado = Odontograma::Esta;
    std::array<int, Odontograma::CantidadDeLados> Lados{}; // 1 to 5
    bool operator==(const TEstadoPieza&) const = default;
};
using TCarta = std::array<TEstadoPieza, Odontograma::CantidadPiezas>;

// What a charge for a treatment done needs.
struct TCargoDeTratamiento {
    int Paciente = 0;
    qint64 Entrada = 0; // the treatment's entry
    QDate Fecha;
    QString Concepto; // "Pieza 36, cara 5 (centro): Trabajo a realizar"
    TImporte Importe;
};

class TDatosOdontograma : public TParteDeDatos {
    Q_OBJECT
public:
    explicit TDatosOdontograma(TModulo& modulo);
    ~TDatosOdontograma() override;

    // Both tables follow the register's current patient, for the delete of
    // a patient and for the other stations' notices.
    TTable* tOdontogramas = nullptr;
    TTable* tEntradasOdontograma = nullptr;
    // The current patient's plan as the printed plan reads it.
    TQuery* qPlan = nullptr;
    TDataSource* dqPlan = nullptr;

    // Reads the entries of the patient (its Control number; 0 for none).
    // A change of patient gives up the chart held. Nothing is read when
    // the patient is the one already read.
    void Seguir(int paciente);
    // Reads the current patient's entries again.
    void Recargar();
    int Paciente() const { return paciente_; }

    // The patient's entries, oldest first (date, then the order written).
    const std::vector<TEntradaOdontograma>& Entradas() const { return entradas_; }
    // The chart as it was at the end of a day; today's with a null date.
    TCarta CartaAl(const QDate& dia = QDate()) const;
    // The days that have entries, newest first.
    QList<QDate> Fechas() const;
    // The entries of a tooth, newest first.
    std::vector<TEntradaOdontograma> EntradasDePieza(int pieza) const;
    // The treatments planned and not done, oldest first, and their total.
    std::vector<TEntradaOdontograma> Plan() const;
    TImporte TotalDelPlan() const;

    // The chart's lock: taken by the first entry charted, kept until the
    // patient changes or Soltar. Refused at once, with the in-use message,
    // while another station charts the patient.
    void Tomar();
    void Soltar();
    bool Tomado() const { return bloqueo_ > 0; }
    static QString TextoEnUso();

    // Records one entry for the current patient: the state of a face (1 to
    // 5) or of the whole tooth (0). A state equal to the one the chart
    // shows records nothing (false). A state that is work to do is a
    // planned treatment with the amount given. A tooth, face or state
    // outside the lists, or no patient, throws EErrorDeDatos with the
    // operator's words and writes nothing.
    bool Registrar(int pieza, int lado, int estado, const QString& nota = QString(),
                   TImporte importe = TImporte());
    // Deletes an entry; only the latest of its tooth and face may go, so
    // the history stays true.
    void EliminarEntrada(qint64 id);

    // Marks a planned treatment done today and records the state it leaves;
    // returns what a charge needs and hands it to AlRealizar.
    TCargoDeTratamiento MarcarRealizado(qint64 id);
    // Takes "done" back while the state it left is still the latest of its
    // tooth and face; AlDeshacerRealizado is told first and may refuse by
    // throwing.
    void DeshacerRealizado(qint64 id);
    std::function<void(const TCargoDeTratamiento&)> AlRealizar, AlDeshacerRealizado;
    static TCargoDeTratamiento CargoDe(int paciente, const TEntradaOdontograma& e);

    // Other stations' changes: the current patient's entries are read again
    // when any of the chart's rows changed.
    void CambiosDeOtraEstacion(const TCambios& cambios);

Q_SIGNALS:
    // The entries read changed (another patient, a new entry, another
    // station's).
    void Cambiado();

private:
    const TEntradaOdontograma& Buscar(qint64 id) const;
    // The latest entry of a tooth and face, or null.
    const TEntradaOdontograma* Ultima(int pieza, int lado) const;
    qint64 Insertar(const TEntradaOdontograma& e);
    QString ProfesionalActual() const;
    qint64 IdDelOdontograma(bool crear);

    int paciente_ = 0;
    std::vector<TEntradaOdontograma> entradas_;
    qint64 bloqueo_ = 0; // the Odontogramas row locked, 0 when none
};
