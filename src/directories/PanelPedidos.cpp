/*
 * Lists the current laboratory's orders, each with a background by its state. Below a splitter, it
 * lists the overdue orders of all laboratories. Both grids read from queries held by the shared
 * TDatosPedidos, and Refrescar fills them for the laboratory that laboratorio_ gives and for
 * today's date. An edit takes the order's record lock with Tomar, shows TCargarPedido, writes,
 * releases with Soltar, then reads again and puts the cursor back on the order. While the panel is
 * visible, other stations' changes go to the data part; while it is hidden, they only mark it
 * pending.
 */
#include "PanelPedidos.h"
#include "UCargarPedido.h"

#include "AvisosEnEspera.h"
#include "Consulta.h"
#include "CursorOcupado.h"
#include "DataSource.h"
#include "ErrorDeDatos.h"
#include "GrillaDatos.h"
#include "Mensajes.h"
#include "Modulo.h"
#include "USeleccionarPaciente.h"

#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
// An overdue order: a soft red that reads at a glance without hiding the
// text; a received one is greyed as done.
const QColor ColorAtrasado(255, 214, 214);
const QColor ColorRecibido(236, 236, 236);

// Looks up the field by name and reads its slot in the record. A missing field or a short record
// gives a null QVariant, whose toDate is an invalid date.
QVariant ValorDe(const TDataSet& ds, const TRegistro& r, const char* campo) {
    const TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && f->Indice() < r.size() ? r[f->Indice()] : QVariant();
}
} // namespace

TPanelPedidos::TPanelPedidos(TModulo& modulo, std::function<TLaboratorio()> laboratorio,
                             QWidget* padre)
    : QFrame(padre), modulo_(modulo), datos_(modulo.Parte<TDatosPedidos>()),
      laboratorio_(std::move(laboratorio)) {
    setObjectName(QStringLiteral("PanelPedidos"));

    TitularPedidos = new QLabel(this);
    TitularPedidos->setObjectName(QStringLiteral("TitularPedidos"));
    QFont negrita = TitularPedidos->font();
    negrita.setBold(true);
    TitularPedidos->setFont(negrita);

    const Qt::Alignment centro = Qt::AlignCenter;
    const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
    GrillaPedidos = new TGrillaDatos(this);
    GrillaPedidos->setObjectName(QStringLiteral("GrillaPedidos"));
    // What the receptionist looks for first fits the panel; the day it was
    // sent, rarely asked, comes last.
    GrillaPedidos->SetColumnas({
        {QStringLiteral("Estado"), QStringLiteral("Estado"), 62, centro},
        {QStringLiteral("Paciente"), QStringLiteral("Paciente"), 130},
        {QStringLiteral("Trabajo"), QStringLiteral("Trabajo"), 75},
        {QStringLiteral("Piezas"), QStringLiteral("Piezas"), 50},
        {QStringLiteral("Color"), QStringLiteral("Color"), 40},
        {QStringLiteral("Entrega"), QStringLiteral("Entrega"), 78, centro},
        {QStringLiteral("Recibido"), QStringLiteral("Recibido"), 78, centro},
        {QStringLiteral("Importe"), QStringLiteral("Importe"), 85, derecha},
        {QStringLiteral("Enviado"), QStringLiteral("Enviado"), 78, centro},
    });
    GrillaPedidos->SetDataSource(datos_.dqPedidos);
    // Each row's background comes from its own delivery and received dates, judged against today
    // when the cell is painted.
    GrillaPedidos->SetGetCellParams([this](int, int, const TRegistro& r, QColor& fondo) {
        Colorear(*datos_.qPedidos, r, fondo);
    });
    connect(GrillaPedidos, &TGrillaDatos::DobleClic, this, &TPanelPedidos::Modificar);

    auto* abajo = new QWidget(this);
    lAtrasados = new QLabel(abajo);
    lAtrasados->setObjectName(QStringLiteral("lAtrasados"));
    lAtrasados->setFont(negrita);
    GrillaAtrasados = new TGrillaDatos(abajo);
    GrillaAtrasados->setObjectName(QStringLiteral("GrillaAtrasados"));
    GrillaAtrasados->SetColumnas({
        {QStringLiteral("Entrega"), QStringLiteral("Entrega"), 78, centro},
        {QStringLiteral("NombreLaboratorio"), QStringLiteral("Laboratorio"), 150},
        {QStringLiteral("Paciente"), QStringLiteral("Paciente"), 150},
        {QStringLiteral("Trabajo"), QStringLiteral("Trabajo"), 90},
        {QStringLiteral("Piezas"), QStringLiteral("Piezas"), 60},
        {QStringLiteral("Enviado"), QStringLiteral("Enviado"), 78, centro},
    });
    GrillaAtrasados->SetDataSource(datos_.dqAtrasados);
    GrillaAtrasados->SetGetCellParams(
        [](int, int, const TRegistro&, QColor& fondo) { fondo = ColorAtrasado; });
    auto* la = new QVBoxLayout(abajo);
    la->setContentsMargins(0, 4, 0, 0);
    la->addWidget(lAtrasados);
    la->addWidget(GrillaAtrasados, 1);

    auto* divisor = new QSplitter(Qt::Vertical, this);
    divisor->setObjectName(QStringLiteral("spPedidos"));
    // Orders get three parts of the height and the overdue list two. Neither can be dragged shut.
    divisor->setChildrenCollapsible(false);
    auto* arriba = new QWidget(divisor);
    auto* lp = new QVBoxLayout(arriba);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addWidget(TitularPedidos);
    lp->addWidget(GrillaPedidos, 1);
    divisor->addWidget(arriba);
    divisor->addWidget(abajo);
    divisor->setStretchFactor(0, 3);
    divisor->setStretchFactor(1, 2);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(divisor);

    // Another station's orders: both lists read again (held while a dialog
    // or a question is open here).
    auto* avisos = new TAvisosEnEspera(
        [this](const TCambios& cambios) {
            // A panel not on screen reads both lists when it is next shown:
            // the register's changes elsewhere cost it nothing meanwhile.
            if (!isVisible()) {
                pendiente_ = true;
                return;
            }
            try {
                datos_.CambiosDeOtraEstacion(cambios);
            } catch (const EErrorDeDatos&) {
                // Busy for a moment: the next change brings it up to date.
            }
            // The count is read only from an open query; otherwise the label keeps its last text.
            if (datos_.qAtrasados->Active()) {
                const int n = datos_.qAtrasados->RecordCount();
                lAtrasados->setText(n ? QStringLiteral("Pedidos atrasados de todos los "
                                                       "laboratorios: %1")
                                            .arg(n)
                                      : QStringLiteral("No hay pedidos atrasados"));
            }
        },
        this);
    connect(&modulo_, &TModulo::CambiosDeOtraEstacion, avisos, &TAvisosEnEspera::Recibir);

    // The selector is made before the dialog that receives its pointer. Because the header
    // declares them in the same order, the dialog is destroyed first.
    selector_ = std::make_unique<TSeleccionarPaciente>(modulo_, window());
    dialogo_ = std::make_unique<TCargarPedido>(modulo_, selector_.get(), window());
}

TPanelPedidos::~TPanelPedidos() = default;

void TPanelPedidos::Colorear(const TDataSet& ds, const TRegistro& r, QColor& fondo) const {
    // The state comes from TDatosPedidos::Estado with the delivery date, the received date and
    // today; empty fields arrive as invalid dates.
    switch (TDatosPedidos::Estado(ValorDe(ds, r, "Entrega").toDate(),
                                  ValorDe(ds, r, "Recibido").toDate(), QDate::currentDate())) {
    case TEstadoPedido::Atrasado:
        fondo = ColorAtrasado;
        break;
    case TEstadoPedido::Recibido:
        fondo = ColorRecibido;
        break;
    case TEstadoPedido::Enviado:
        fondo = Qt::white;
        break;
    }
}

void TPanelPedidos::showEvent(QShowEvent* e) {
    QFrame::showEvent(e);
    // Reads only when a change or SeguirLaboratorio marked the panel while it was hidden, or on
    // the first showing.
    if (pendiente_) Refrescar();
}

void TPanelPedidos::SeguirLaboratorio() {
    // Marked before the visibility check, so a hidden panel catches up in showEvent.
    pendiente_ = true;
    if (isVisible()) Refrescar();
}

void TPanelPedidos::Refrescar() {
    pendiente_ = false;
    // Asked again on every read. An empty name leaves the title blank.
    actual_ = laboratorio_ ? laboratorio_() : TLaboratorio{};
    TitularPedidos->setText(
        actual_.Nombre.isEmpty() ? QString() : QStringLiteral("Pedidos a ") + actual_.Nombre);
    try {
        datos_.MostrarLaboratorio(actual_.Numero);
        // The overdue list covers every laboratory, so it depends only on today's date and returns
        // the number of orders it holds.
        const int n = datos_.MostrarAtrasados(QDate::currentDate());
        lAtrasados->setText(
            n ? QStringLiteral("Pedidos atrasados de todos los laboratorios: %1").arg(n)
              : QStringLiteral("No hay pedidos atrasados"));
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, this);
    }
}

void TPanelPedidos::IrA(qint64 id) {
    // Ids of 0 or below, such as those from a failed add, and a closed list leave the cursor where
    // it is.
    if (id <= 0 || !datos_.qPedidos->Active()) return;
    try {
        datos_.qPedidos->GotoBookmark(TBookmark{id});
    } catch (const EErrorDeDatos&) {
        // Not in this laboratory's list (moved or deleted meanwhile).
    }
}

qint64 TPanelPedidos::IdActual() const {
    TQuery* q = datos_.qPedidos;
    if (!q->Active() || q->IsEmpty()) return 0;
    return q->GetBookmark().Id;
}

void TPanelPedidos::Agregar() {
    actual_ = laboratorio_ ? laboratorio_() : TLaboratorio{};
    // Any Numero not above 0 counts as no laboratory chosen.
    if (actual_.Numero <= 0) {
        Mensajes::Informar(QStringLiteral("No hay ningún laboratorio elegido"), this);
        return;
    }
    dialogo_->Nuevo(actual_.Numero);
    if (dialogo_->exec() != QDialog::Accepted) return;
    // Stays 0 if the add throws, so IrA does nothing after the refresh.
    qint64 id = 0;
    try {
        id = datos_.Agregar(dialogo_->Pedido(), dialogo_->CargarEnCuenta());
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, this);
    }
    Refrescar();
    IrA(id);
}

void TPanelPedidos::Modificar() {
    const qint64 id = IdActual();
    if (id == 0) return;
    try {
        datos_.Tomar(id);
    } catch (const EErrorDeDatos&) {
        Mensajes::Informar(TDatosPedidos::EnUso(), this);
        return;
    }
    const std::optional<TDatosPedidos::TPedido> p = datos_.Pedido(id);
    // Deleted by another station meanwhile: the lock is returned and the list read again.
    if (!p) {
        datos_.Soltar(id);
        Refrescar();
        return;
    }
    dialogo_->Editar(*p);
    if (dialogo_->exec() == QDialog::Accepted) {
        try {
            datos_.Modificar(id, dialogo_->Pedido(), dialogo_->CargarEnCuenta());
        } catch (const EErrorDeDatos& e) {
            Mensajes::Informar(e, this);
        }
    }
    // Released whether the dialog was accepted, cancelled or failed to write. The cursor then goes
    // back to the order in the refreshed list.
    datos_.Soltar(id);
    Refrescar();
    IrA(id);
}

void TPanelPedidos::Eliminar() {
    const qint64 id = IdActual();
    if (id == 0) {
        // With an empty or closed list, the person is told there is nothing to delete.
        Mensajes::Informar(QStringLiteral("No existen registros de Pedidos para eliminar"), this);
        return;
    }
    try {
        datos_.Tomar(id);
    } catch (const EErrorDeDatos&) {
        Mensajes::Informar(TDatosPedidos::EnUso(), this);
        return;
    }
    if (!Mensajes::Preguntar(QStringLiteral("¿Esta seguro que desea eliminar el registro de "
                                            "Pedidos?"),
                             true, this)) {
        // Declining gives back the lock taken for the question.
        datos_.Soltar(id);
        return;
    }
    try {
        datos_.Eliminar(id);
    } catch (const EErrorDeDatos& e) {
        // The data error's own text follows the general message on a new line.
        Mensajes::Informar(QStringLiteral("Se ha producido un error al intentar eliminar el "
                                          "registro de Pedidos\r\n") +
                               e.Mensaje(),
                           this);
    }
    // The question's hold, taken apart from the delete's own (a server's
    // locks are counted per taking).
    datos_.Soltar(id);
    Refrescar();
}
