#pragma once
// The orders sent to the dental laboratories ("Pedidos"): what was asked
// for whom (the work from the pick list, the teeth, the shade), the dates it
// was sent, is due and came back, its amount in whole cents and a note. The
// state follows from the dates alone (sent, overdue, received), so that no
// stored state can be left behind by a day passing. A received order's
// amount may be charged to the laboratory's account, once.
//
// Shared: the laboratories' section lists and edits the orders, and the
// appointment book asks whether a patient booked for a day still waits for
// one. Every read here is one index's part: a laboratory's orders, the
// orders not received and past due, or one patient's orders.
#include "AvisosDeCambios.h"
#include "Importe.h"
#include "ParteDeDatos.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QVector>
#include <optional>

class TQuery;
class TDataSource;
class TDataSet;

enum class TEstadoPedido { Enviado, Atrasado, Recibido };

class TDatosPedidos : public TParteDeDatos {
    Q_OBJECT
public:
    explicit TDatosPedidos(TModulo& modulo);

    struct TPedido {
        qint64 Id = 0;
        int Laboratorio = 0;    // the laboratory's Control
        int Paciente = 0;       // the patient's Control; 0: none
        QString NombrePaciente; // read only: the register's name
        QString Trabajo, Piezas, Color;
        QDate Enviado, Entrega, Recibido; // Recibido invalid: not received
        TImporte Importe;
        QString Nota;
        qint64 Cargo = 0; // the account entry it was charged as; 0: none
    };

    // The state on a day: received once it has its date; overdue when not
    // received and the due day is before hoy (the due day itself is not
    // late yet); sent otherwise.
    static TEstadoPedido Estado(const QDate& entrega, const QDate& recibido, const QDate& hoy);
    static QString TextoDeEstado(TEstadoPedido e);

    // One laboratory's orders: not received first by due date (so the
    // overdue ones lead), then the received ones by due date. Fields of
    // qPedidos: Id, Paciente (the register's name), Trabajo, Piezas, Color,
    // Enviado, Entrega, Recibido, Importes (cents as text), Cargo; calculated
    // Estado and Importe (the amount's text).
    TQuery* qPedidos = nullptr;
    TDataSource* dqPedidos = nullptr;
    void MostrarLaboratorio(int laboratorio);
    int LaboratorioMostrado() const { return laboratorio_; }

    // The overdue orders of every laboratory for the list under it: Id,
    // NombreLaboratorio, Paciente, Trabajo, Piezas, Enviado, Entrega, the
    // longest overdue first. Gives how many there are.
    TQuery* qAtrasados = nullptr;
    TDataSource* dqAtrasados = nullptr;
    int MostrarAtrasados(const QDate& hoy);

    std::optional<TPedido> Pedido(qint64 id);
    // The overdue orders of every laboratory on hoy, the longest overdue
    // first: only the rows not received and past due are read.
    QVector<TPedido> Atrasados(const QDate& hoy, int limite = -1);
    // A patient's orders not received that will not be in by the day of an
    // appointment: due on that day or after it, or already overdue on hoy.
    QVector<TPedido> SinRecibirParaElDia(int paciente, const QDate& dia, const QDate& hoy);
    // Which of these patients have such an order (the day's report).
    QSet<int> PacientesConPedidoSinRecibir(const QVector<int>& pacientes, const QDate& dia,
                                           const QDate& hoy);

    // Writing. Each throws EErrorDeDatos with a Spanish message when
    // refused, and then writes nothing. cargar: a received order with an
    // amount is charged to its laboratory's account in the same transaction
    // (once: an order already charged is not charged again).
    qint64 Agregar(const TPedido& p, bool cargar = false);
    // Editing takes the order's record lock first (another station holding
    // it: EnUso()); Soltar gives it back when the edit is cancelled.
    void Tomar(qint64 id);
    void Soltar(qint64 id);
    void Modificar(qint64 id, const TPedido& p, bool cargar = false);
    // The order and, when it was charged, its charge (refused while a
    // payment settles the charge or another station holds it).
    void Eliminar(qint64 id);

    // Inside the caller's transaction (a laboratory being deleted): every
    // order of the laboratory.
    void EliminarDelLaboratorio(int laboratorio);

    static QString EnUso() {
        return QStringLiteral("El registro del Pedido esta siendo usado por otro usuario");
    }
    // The account's reference of an order's charge: unique in the ledger.
    static QString Referencia(qint64 id) { return QStringLiteral("Pedido ") + QString::number(id); }

    void CambiosDeOtraEstacion(const TCambios& cambios);

private:
    void Comprobar(const TPedido& p) const;
    void Cargar(qint64 id);
    int laboratorio_ = 0;
};
