/*
 * Runs a dental chart panel: the chart on top, a ten-button state palette, a cursor line with note
 * and amount fields, and three lists below for past days, the cursor tooth's entries and the
 * treatment plan. All data goes through the TDatosOdontograma part. The panel calls that part to
 * record, delete, mark done, follow, reload and release, and it redraws every view in Mostrar
 * whenever the part emits Cambiado. Mouse clicks and keys share one cursor (pieza_, lado_) and one
 * chosen state (piezaEntera_, estado_), and both end in Registrar. A valid dia_ shows a past day's
 * chart read-only; an invalid dia_ means today, which is editable.
 */
#include "PanelOdontograma.h"
#include "DatosDelRegistro.h"
#include "DatosOdontograma.h"

#include "Dentadura.h"
#include "ErrorDeDatos.h"
#include "MarcoOdontograma.h"
#include "Mensajes.h"
#include "Modulo.h"
#include "Regional.h"
#include "Tabla.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace Odontograma;

namespace {

// The palette's buttons: ten states, each with its key. The id of a button
// is the state, plus 10 for a whole-tooth state.
struct TBotonDePaleta {
    // True for a state of the whole tooth; such a button's id is 10 plus Estado.
    bool PiezaEntera;
    // The ids decode back through id >= 10 and id % 10 only while this stays below 10.
    int Estado;
    const char* Texto;
    // Pressing this key on the chart chooses the state and records it at the cursor at once.
    Qt::Key Tecla;
};
// The order sets the buttons' placement from left to right and the order in which Tecla looks for
// a key.
constexpr TBotonDePaleta Botones[] = {
    {false, Buena, "Sana", Qt::Key_S},
    {false, Arreglada, "Restaurada", Qt::Key_R},
    {false, Trabajo, "Trabajo", Qt::Key_T},
    {false, ArregladaTrabajo, "Rest.+trab.", Qt::Key_A},
    {false, Sellador, "Sellador", Qt::Key_L},
    {true, Esta, "Presente", Qt::Key_P},
    {true, NoEsta, "Ausente", Qt::Key_U},
    {true, Corona, "Corona", Qt::Key_C},
    {true, CoronaNueva, "Cor. a hacer", Qt::Key_N},
    {true, Extraer, "Extraer", Qt::Key_X},
};

// A square around the tooth under the keyboard's cursor, above the chart
// and deaf to the mouse: the teeth keep their own pixels.
class TMarcaDeCursor : public QWidget {
public:
    explicit TMarcaDeCursor(QWidget* padre) : QWidget(padre) {
        // Clicks pass through the marker to the tooth underneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // With no background filled, only the outline covers the tooth.
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QPen pluma(QColor(255, 140, 0));
        pluma.setWidth(2);
        p.setPen(pluma);
        // The rectangle is inset 1 px so the 2 px pen stays inside the widget.
        p.drawRect(rect().adjusted(1, 1, -1, -1));
    }
};

// The face as the narrow lists show it: its number, or the whole tooth.
QString CaraCorta(int lado) {
    return lado == PiezaEntera ? QStringLiteral("Entera") : QString::number(lado);
}

QString TextoDeTipo(const TEntradaOdontograma& e) {
    // Entries that are not treatments are labelled by Origen; a treatment with a valid Realizado
    // date adds that date in short form.
    if (!e.Tratamiento) return e.Origen ? QStringLiteral("Realizado") : QStringLiteral("Hallazgo");
    if (e.Realizado.isValid())
        return QStringLiteral("Tratamiento (hecho el ") + FormatoCampo::FechaCorta(e.Realizado) +
               QLatin1Char(')');
    return QStringLiteral("Tratamiento");
}

} // namespace

TPanelOdontograma::TPanelOdontograma(TModulo& modulo, QWidget* padre)
    : QFrame(padre), modulo_(modulo), datos_(modulo.Parte<TDatosOdontograma>()) {
    setObjectName(QStringLiteral("pOdontogramaPacientes"));
    resize(680, 446);

    Marco = new TMarcoOdontograma(this);
    Marco->move(0, 0);
    Marco->setFocusPolicy(Qt::StrongFocus);
    Marco->installEventFilter(this);
    Marco->setAccessibleName(QStringLiteral("Odontograma"));
    // The chart reports a tooth widget, and a scan of Piezas() maps it back to its tooth number.
    Marco->Dentadura()->OnClickPieza = [this](TDentadura*, TPiezaDental* pieza, int lado) {
        for (const TEntradaPieza& e : Marco->Dentadura()->Piezas())
            if (e.Pieza == pieza) ClickEn(e.Numero, lado);
    };
    // The marker is a child of the dentition, so tooth geometries can be used for it without
    // mapping coordinates.
    marcaDeCursor_ = new TMarcaDeCursor(Marco->Dentadura());

    // The lists and the palette in a smaller type: the chart keeps its size
    // and everything else shares the panel's lower third.
    QFont chica = font();
    // Scaled by 0.85; for example 10 points becomes 8.5.
    chica.setPointSizeF(chica.pointSizeF() * 0.85);
    Paleta = new QButtonGroup(this);
    Paleta->setObjectName(QStringLiteral("Paleta"));
    int x = 0;
    for (const TBotonDePaleta& b : Botones) {
        auto* boton = new QToolButton(this);
        const QString texto = QString::fromUtf8(b.Texto);
        // A whole-tooth state s gets id 10 + s and a face state keeps s; the same id is used for
        // the object name and the group.
        boton->setObjectName(QStringLiteral("Paleta") + QString::number(b.PiezaEntera ? 10 + b.Estado : b.Estado));
        boton->setText(texto);
        boton->setCheckable(true);
        boton->setFont(chica);
        boton->setFocusPolicy(Qt::TabFocus);
        const QString tecla = QKeySequence(b.Tecla).toString();
        boton->setToolTip(
            QStringLiteral("%1: %2 (tecla %3)")
                .arg(b.PiezaEntera ? QStringLiteral("Pieza") : QStringLiteral("Cara"),
                     NombreDeEstado(b.PiezaEntera ? PiezaEntera : 1, b.Estado), tecla));
        // Buttons are 66 px wide at 68 px steps, so the tenth starts at 612 and ends at 678,
        // inside the 680 px panel.
        boton->setGeometry(x, 270, 66, 24);
        x += 68;
        Paleta->addButton(boton, b.PiezaEntera ? 10 + b.Estado : b.Estado);
    }
    Paleta->setExclusive(true);
    connect(Paleta, &QButtonGroup::idClicked, this,
            [this](int id) { ElegirEstado(id >= 10, id % 10); });

    Cursor = new QLabel(this);
    Cursor->setObjectName(QStringLiteral("Cursor"));
    Cursor->setGeometry(0, 298, 300, 22);
    auto* rotuloNota = new QLabel(QStringLiteral("Nota:"), this);
    rotuloNota->setGeometry(305, 298, 35, 22);
    Nota = new QLineEdit(this);
    Nota->setObjectName(QStringLiteral("Nota"));
    Nota->setMaxLength(100);
    Nota->setGeometry(340, 298, 190, 22);
    auto* rotuloImporte = new QLabel(QStringLiteral("Importe:"), this);
    rotuloImporte->setGeometry(535, 298, 55, 22);
    Importe = new QLineEdit(this);
    Importe->setObjectName(QStringLiteral("Importe"));
    Importe->setToolTip(QStringLiteral("Importe del tratamiento planeado"));
    Importe->setGeometry(590, 298, 88, 22);

    ListaDeFechas = new QListWidget(this);
    ListaDeFechas->setObjectName(QStringLiteral("ListaDeFechas"));
    ListaDeFechas->setGeometry(0, 324, 100, 122);
    ListaDeFechas->setFont(chica);
    ListaDeFechas->setUniformItemSizes(true);
    connect(ListaDeFechas, &QListWidget::currentRowChanged, this, [this](int fila) {
        // Row -1 comes while the list is cleared and has no date to show.
        if (fila < 0) return;
        // The "Hoy" row carries an invalid date, so choosing it returns to today's editable chart.
        MostrarDia(ListaDeFechas->item(fila)->data(Qt::UserRole).toDate());
    });

    ListaDeEntradas = new QTreeWidget(this);
    ListaDeEntradas->setObjectName(QStringLiteral("ListaDeEntradas"));
    ListaDeEntradas->setGeometry(104, 324, 300, 122);
    ListaDeEntradas->setRootIsDecorated(false);
    ListaDeEntradas->setHeaderLabels({QStringLiteral("Fecha"), QStringLiteral("Cara"),
                                      QStringLiteral("Estado"), QStringLiteral("Tipo"),
                                      QStringLiteral("Profesional"), QStringLiteral("Nota")});
    ListaDeEntradas->setFont(chica);
    ListaDeEntradas->header()->resizeSection(0, 70);
    ListaDeEntradas->header()->resizeSection(1, 42);
    ListaDeEntradas->header()->resizeSection(2, 100);
    ListaDeEntradas->header()->resizeSection(3, 70);

    ListaDelPlan = new QTreeWidget(this);
    ListaDelPlan->setObjectName(QStringLiteral("ListaDelPlan"));
    // The plan list is shorter than the others to leave room for the button row at y 422.
    ListaDelPlan->setGeometry(408, 324, 272, 96);
    ListaDelPlan->setRootIsDecorated(false);
    ListaDelPlan->setHeaderLabels({QStringLiteral("Pieza"), QStringLiteral("Cara"),
                                   QStringLiteral("Tratamiento"), QStringLiteral("Importe")});
    ListaDelPlan->setFont(chica);
    ListaDelPlan->header()->resizeSection(0, 36);
    ListaDelPlan->header()->resizeSection(1, 42);
    ListaDelPlan->header()->resizeSection(2, 104);
    Realizado = new QPushButton(QStringLiteral("Realizado"), this);
    Realizado->setObjectName(QStringLiteral("Realizado"));
    Realizado->setGeometry(408, 422, 72, 24);
    connect(Realizado, &QPushButton::clicked, this, &TPanelOdontograma::MarcarRealizado);
    ImprimirPlan = new QPushButton(QStringLiteral("Imprimir plan"), this);
    ImprimirPlan->setObjectName(QStringLiteral("ImprimirPlan"));
    ImprimirPlan->setGeometry(482, 422, 84, 24);
    connect(ImprimirPlan, &QPushButton::clicked, this, [this] {
        // Printing is left to the owner's AlImprimirPlan callback; with none set, the button does
        // nothing.
        if (AlImprimirPlan) AlImprimirPlan();
    });
    TotalDelPlan = new QLabel(this);
    TotalDelPlan->setObjectName(QStringLiteral("TotalDelPlan"));
    TotalDelPlan->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TotalDelPlan->setFont(chica);
    TotalDelPlan->setGeometry(568, 422, 112, 24);

    // Every change in the data part redraws the day list, the chart, the tooth entries and the
    // plan.
    connect(&datos_, &TDatosOdontograma::Cambiado, this, &TPanelOdontograma::Mostrar);
    connect(modulo_.Parte<TDatosDelRegistro>().dPacientes, &TDataSource::DataChange, this,
            [this] {
                // The patient is followed only while the panel is visible; showEvent catches up
                // when it is shown again.
                if (isVisible()) SeguirPaciente();
            });
    // The palette starts on the face state Trabajo, and the marker and cursor line are set for the
    // starting cursor.
    ElegirEstado(false, Trabajo);
    MoverCursor(pieza_, lado_);
}

void TPanelOdontograma::SeguirPaciente() {
    const TTable* t = modulo_.Parte<TDatosDelRegistro>().tPacientes;
    // Control 0 stands for "no patient": the table is closed or empty, or a new patient row is
    // still being inserted.
    const int control = t->Active() && !t->IsEmpty() && t->State() != TEstado::Insercion
                            ? t->FieldByName(QStringLiteral("Control"))->AsInteger()
                            : 0;
    // Switching patients drops any past day, so the new patient opens on today.
    if (control != datos_.Paciente()) dia_ = QDate();
    try {
        datos_.Seguir(control);
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, this);
    }
}

void TPanelOdontograma::showEvent(QShowEvent* evento) {
    QFrame::showEvent(evento);
    // Read again on every entry: what another station wrote while the
    // panel was hidden shows at once.
    const TTable* t = modulo_.Parte<TDatosDelRegistro>().tPacientes;
    const int control = t->Active() && !t->IsEmpty() ? t->FieldByName(QStringLiteral("Control"))->AsInteger() : 0;
    try {
        // For the patient already followed, only a reload is needed; any other case goes through
        // SeguirPaciente, which also resets the day.
        if (control == datos_.Paciente() && control != 0)
            datos_.Recargar();
        else
            SeguirPaciente();
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, this);
    }
}

void TPanelOdontograma::hideEvent(QHideEvent* evento) {
    // Nobody charts a chart that is not shown: the other stations may.
    datos_.Soltar();
    QFrame::hideEvent(evento);
}

void TPanelOdontograma::ElegirEstado(bool piezaEntera, int estado) {
    piezaEntera_ = piezaEntera;
    estado_ = estado;
    // Checking the button keeps the palette in step when the state is chosen by key; an id with no
    // button leaves the palette unchanged.
    if (QAbstractButton* b = Paleta->button(piezaEntera ? 10 + estado : estado)) b->setChecked(true);
}

void TPanelOdontograma::ClickEn(int pieza, int lado) {
    Marco->setFocus(Qt::MouseFocusReason);
    // A whole-tooth state ignores which face was pressed.
    if (piezaEntera_) lado = PiezaEntera;
    MoverCursor(pieza, lado);
    // A face state needs a face: a press on an outline records nothing.
    if (!piezaEntera_ && lado == PiezaEntera) return;
    Registrar(pieza, lado, estado_);
}

void TPanelOdontograma::RegistrarEnCursor() {
    // Same rule as a click, but the keyboard user is told how to choose a face.
    if (!piezaEntera_ && lado_ == PiezaEntera) {
        Mensajes::Informar(QStringLiteral("Elija una cara (teclas 1 a 5) para un estado de cara"),
                           this);
        return;
    }
    Registrar(pieza_, piezaEntera_ ? PiezaEntera : lado_, estado_);
}

void TPanelOdontograma::Registrar(int pieza, int lado, int estado) {
    // A past day is shown read-only, so nothing is written while one is chosen.
    if (dia_.isValid()) {
        Mensajes::Informar(QStringLiteral("Se muestra el odontograma de un día anterior, que no se "
                                          "modifica: elija \"Hoy\" para cargar"),
                           this);
        return;
    }
    TImporte importe;
    // The amount is read only for a treatment with a non-empty field; otherwise the default
    // TImporte is passed. Text that does not parse stops the write.
    if (EsTratamiento(lado, estado) && !Importe->text().trimmed().isEmpty()) {
        const auto leido = TImporte::Leer(Importe->text());
        if (!leido) {
            Mensajes::Informar(QStringLiteral("El importe no es válido"), this);
            return;
        }
        importe = *leido;
    }
    try {
        datos_.Registrar(pieza, lado, estado, Nota->text().trimmed(), importe);
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, this);
    }
}

void TPanelOdontograma::MostrarDia(const QDate& dia) {
    dia_ = dia;
    // Only the chart depends on the day; the entry and plan lists stay as they are.
    MostrarCarta();
}

void TPanelOdontograma::MoverCursor(int pieza, int lado) {
    // An unknown tooth number leaves the cursor where it was.
    if (IndiceDePieza(pieza) < 0) return;
    pieza_ = pieza;
    lado_ = lado;
    for (const TEntradaPieza& e : Marco->Dentadura()->Piezas())
        if (e.Numero == pieza) {
            // The marker is 3 px larger than the tooth on each side.
            marcaDeCursor_->setGeometry(e.Pieza->geometry().adjusted(-3, -3, 3, 3));
            marcaDeCursor_->show();
            marcaDeCursor_->raise();
        }
    Cursor->setText(QStringLiteral("Pieza %1, %2").arg(pieza).arg(NombreDeLado(lado).toLower()));
    // The entries list always follows the cursor tooth.
    MostrarEntradasDePieza();
}

void TPanelOdontograma::Mostrar() {
    MostrarFechas();
    MostrarCarta();
    MostrarEntradasDePieza();
    MostrarPlan();
}

void TPanelOdontograma::MostrarFechas() {
    // Blocked so that rebuilding or reselecting rows does not call MostrarDia back through
    // currentRowChanged.
    const QSignalBlocker bloqueo(ListaDeFechas);
    QList<QDate> dias;
    for (const QDate& d : datos_.Fechas())
        if (d < QDate::currentDate()) dias << d; // today's is "Hoy"
    // A chart read again (an entry of today, another station's) mostly
    // keeps its days: the list is then left as it is.
    if (dias != fechasMostradas_ || ListaDeFechas->count() != dias.size() + 1) {
        fechasMostradas_ = dias;
        ListaDeFechas->clear();
        auto* hoy = new QListWidgetItem(QStringLiteral("Hoy"), ListaDeFechas);
        hoy->setData(Qt::UserRole, QDate());
        for (const QDate& d : dias) {
            auto* i = new QListWidgetItem(FormatoCampo::FechaCorta(d), ListaDeFechas);
            i->setData(Qt::UserRole, d);
        }
    }
    // Row 0 is "Hoy", so a past day sits one row below its index; for example the second past day
    // is row 2. A day no longer listed gives indexOf -1, so row 0, and dia_ falls back to today.
    const int elegida = dia_.isValid() ? int(dias.indexOf(dia_)) + 1 : 0;
    if (elegida == 0) dia_ = QDate();
    if (ListaDeFechas->currentRow() != elegida) ListaDeFechas->setCurrentRow(elegida);
}

void TPanelOdontograma::PonerEstados(TDentadura& dentadura, const TCarta& carta) {
    for (const TEntradaPieza& e : dentadura.Piezas()) {
        const TEstadoPieza& s = carta[size_t(IndiceDePieza(e.Numero))];
        TPiezaDental* p = e.Pieza;
        // Index 0 of Lados is filled with 0 so the comparison lines up with the chart's faces 1 to
        // 5.
        const TEstadoPieza ahora{p->Estado(), {0, p->Lado1(), p->Lado2(), p->Lado3(), p->Lado4(),
                                               p->Lado5()}};
        if (ahora == s) continue;
        // The tooth repaints at once on every property set: held until its
        // states are all set, so that a changed tooth paints once, later,
        // and an unchanged one not at all.
        p->setUpdatesEnabled(false);
        // The whole-tooth state is set only when it differs.
        if (p->Estado() != s.Estado) p->SetEstado(TEstadoTipos(s.Estado));
        p->SetLado1(TLadoTipos(s.Lados[1]));
        p->SetLado2(TLadoTipos(s.Lados[2]));
        p->SetLado3(TLadoTipos(s.Lados[3]));
        p->SetLado4(TLadoTipos(s.Lados[4]));
        p->SetLado5(TLadoTipos(s.Lados[5]));
        p->setUpdatesEnabled(true);
    }
}

void TPanelOdontograma::MostrarCarta() {
    // An invalid dia_ asks for today's chart.
    PonerEstados(*Marco->Dentadura(), datos_.CartaAl(dia_));
    Marco->setToolTip(dia_.isValid() ? QStringLiteral("Odontograma al ") +
                                           FormatoCampo::FechaCorta(dia_) +
                                           QStringLiteral(" (solo lectura)")
                                     : QString());
}

void TPanelOdontograma::MostrarEntradasDePieza() {
    ListaDeEntradas->clear();
    for (const TEntradaOdontograma& e : datos_.EntradasDePieza(pieza_)) {
        auto* i = new QTreeWidgetItem(
            ListaDeEntradas,
            {FormatoCampo::FechaCorta(e.Fecha.date()), CaraCorta(e.Lado),
             NombreDeEstado(e.Lado, e.Estado), TextoDeTipo(e), e.Profesional, e.Nota});
        // The entry's Id is kept in the row so EliminarEntrada can name it.
        i->setData(0, Qt::UserRole, e.Id);
    }
    if (ListaDeEntradas->topLevelItemCount() > 0)
        ListaDeEntradas->setCurrentItem(ListaDeEntradas->topLevelItem(0));
}

void TPanelOdontograma::MostrarPlan() {
    ListaDelPlan->clear();
    for (const TEntradaOdontograma& e : datos_.Plan()) {
        QString trabajo = NombreDeEstado(e.Lado, e.Estado);
        if (!e.Nota.isEmpty()) trabajo += QStringLiteral(" - ") + e.Nota;
        auto* i = new QTreeWidgetItem(
            ListaDelPlan, {QString::number(e.Pieza),
                           CaraCorta(e.Lado),
                           trabajo, e.Importe.Texto()});
        i->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        // The Id lets MarcarRealizado name the plan entry; the total is taken from the data part
        // and not summed here.
        i->setData(0, Qt::UserRole, e.Id);
    }
    TotalDelPlan->setText(QStringLiteral("Total: ") + datos_.TotalDelPlan().TextoDeMoneda());
}

void TPanelOdontograma::EliminarEntrada() {
    QTreeWidgetItem* i = ListaDeEntradas->currentItem();
    if (!i) {
        Mensajes::Informar(QStringLiteral("No existen entradas del odontograma para eliminar"), this);
        return;
    }
    if (!Mensajes::Preguntar(QStringLiteral("¿Esta seguro que desea eliminar la entrada del "
                                            "odontograma?"),
                             true, this))
        return;
    try {
        // The lists are not touched here; they are redrawn when the data part emits Cambiado.
        datos_.EliminarEntrada(i->data(0, Qt::UserRole).toLongLong());
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, this);
    }
}

void TPanelOdontograma::MarcarRealizado() {
    QTreeWidgetItem* i = ListaDelPlan->currentItem();
    if (!i) {
        Mensajes::Informar(QStringLiteral("Elija un tratamiento del plan"), this);
        return;
    }
    try {
        datos_.MarcarRealizado(i->data(0, Qt::UserRole).toLongLong());
    } catch (const EErrorDeDatos& e) {
        Mensajes::Informar(e, this);
    }
}

bool TPanelOdontograma::Tecla(int tecla) {
    const int i = IndiceDePieza(pieza_);
    // Rows of the chart as the dentition lays them out, each from the
    // patient's right to left: [first, last] in table order.
    static constexpr int Filas[4][2] = {{0, 15}, {16, 31}, {32, 41}, {42, 51}};
    int fila = 0;
    while (i > Filas[fila][1]) ++fila;
    switch (tecla) {
    case Qt::Key_Left:
        // Left and right stop at the ends of the current row.
        MoverCursor(Piezas[size_t(std::max(Filas[fila][0], i - 1))], lado_);
        return true;
    case Qt::Key_Right:
        MoverCursor(Piezas[size_t(std::min(Filas[fila][1], i + 1))], lado_);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int otra = std::clamp(fila + (tecla == Qt::Key_Up ? -1 : 1), 0, 3);
        const int largo = Filas[otra][1] - Filas[otra][0];
        const int desde = Filas[fila][1] - Filas[fila][0];
        // The same place across the row, as near as the shorter rows allow.
        const int k = (i - Filas[fila][0]) * largo / std::max(1, desde);
        MoverCursor(Piezas[size_t(Filas[otra][0] + k)], lado_);
        return true;
    }
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        RegistrarEnCursor();
        return true;
    default:
        break;
    }
    if (tecla >= Qt::Key_0 && tecla <= Qt::Key_5) {
        // Digits 0 to 5 set the face directly on the same tooth.
        MoverCursor(pieza_, tecla - Qt::Key_0);
        return true;
    }
    for (const TBotonDePaleta& b : Botones)
        if (b.Tecla == tecla) {
            ElegirEstado(b.PiezaEntera, b.Estado);
            RegistrarEnCursor();
            return true;
        }
    return false;
}

bool TPanelOdontograma::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == Marco && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        // Ctrl and Alt combinations are left to other shortcuts, and the event goes on to the
        // chart.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        if (Tecla(k->key())) return true;
    }
    return QFrame::eventFilter(objeto, evento);
}
