// Sections, items and panels of the main window, and the active-selection
// line that follows them.
#include "BarraDeNavegacion.h"
#include "Modulo.h"
#include "Sarvendos.h"
#include "SeccionTurnos.h"
#include "TablaDeNavegacion.h"

#include <QLabel>

namespace {
QString Q(const char16_t* s) {
    return QString::fromUtf16(s);
}

// The directory sections, by section number: their data source and the
// field that names the current entry.
struct TDirectorio {
    int Seccion;
    TDataSource* TModulo::*Fuente;
    const char16_t* Campo;
};
constexpr TDirectorio Directorios[] = {
    {2, &TModulo::dPacientes, u"Paciente"},       {4, &TModulo::dLaboratorios, u"Laboratorio"},
    {5, &TModulo::dObrasSociales, u"ObraSocial"}, {6, &TModulo::dProveedores, u"Proveedor"},
    {7, &TModulo::dTarjetas, u"Tarjeta"},
};

// " " and the named field of the data source's current record; only the
// blank when the table is closed or empty.
QString NombreActual(TDataSource* fuente, const char16_t* campo) {
    TDataSet* ds = fuente ? fuente->DataSet() : nullptr;
    if (!ds || !ds->Active() || ds->IsEmpty()) return QStringLiteral(" ");
    return QStringLiteral(" ") + ds->FieldByName(Q(campo))->AsString();
}
} // namespace

void TFormaPrincipal::CrearNavegacion() {
    for (int s = 1; s <= static_cast<int>(EncabezadosDeNavegacion.size()); ++s) {
        QList<TBarraDeNavegacion::TItem> items;
        for (const TEntradaDeNavegacion& e : TablaDeNavegacion)
            if (e.Seccion == s)
                items.append(
                    {Q(e.Caption), QIcon(QStringLiteral(":/iconos/%1.png").arg(Q(e.Icono)))});
        Outlook1->AgregarSeccion(Q(EncabezadosDeNavegacion[s - 1]), items);
    }
    connect(Outlook1, &TBarraDeNavegacion::TabChange, this, &TFormaPrincipal::Outlook1TabChange);
    connect(Outlook1, &TBarraDeNavegacion::ItemClick, this, &TFormaPrincipal::Outlook1ItemClick);
}

void TFormaPrincipal::Outlook1ItemClick(const QString& caption) {
    for (QWidget* p : std::as_const(paneles_))
        p->hide();
    const int seccion = Outlook1->ActiveTab();
    const QString encabezado = Outlook1->Encabezado(seccion);
    Titulo->setText(seccion == 1
                        ? QStringLiteral(" ") + caption
                        : QStringLiteral(" ") + encabezado + QStringLiteral(" - ") + caption);
    for (const TEntradaDeNavegacion& e : TablaDeNavegacion) {
        if (e.Seccion != seccion || Q(e.Caption) != caption) continue;
        UbicarPanel(paneles_.value(Q(e.Panel)));
        Outlook1->SetTag(e.Item);
        if (seccion == 1) turnos_->ArmarTurnosDelDia();
        // TO DO with the daily closing: "Cierre de caja" opens the closing
        // dialog and then shows the last closing in the selection line.
        break;
    }
}

void TFormaPrincipal::Outlook1TabChange(const QString& encabezado) {
    SeleccionActiva->setText(QStringLiteral(" ") + encabezado);
    const int seccion = Outlook1->ActiveTab();
    if (seccion == 1) {
        Outlook1ItemClick(QStringLiteral("Turnos"));
        SeleccionActiva->setText(turnos_->DiaEnLetras());
        return;
    }
    if (seccion == 3) {
        Outlook1ItemClick(QStringLiteral("Movimientos"));
        if (!modulo_) return;
        TTable* cierres = modulo_->tCierreDeCaja;
        if (cierres->Active() && !cierres->IsEmpty()) {
            cierres->Last();
            SeleccionActiva->setText(QStringLiteral(" Fecha del último cierre: ") +
                                     cierres->FieldByName(QStringLiteral("Fecha"))
                                         ->AsDate()
                                         .toString(QStringLiteral("dd/MM/yyyy")));
        } else {
            SeleccionActiva->setText(
                QStringLiteral(" Fecha del último cierre: No existen registros"));
        }
        if (modulo_->tCaja->Active() && !modulo_->tCaja->IsEmpty()) modulo_->tCaja->Last();
        return;
    }
    Outlook1ItemClick(QStringLiteral("Datos"));
    for (const TDirectorio& d : Directorios)
        if (d.Seccion == seccion && modulo_)
            SeleccionActiva->setText(NombreActual(modulo_->*d.Fuente, d.Campo));
    // TO DO with the patient register and the directories: show the first
    // page of PaginasPacientes, PaginasLaboratorios, PaginasObras,
    // PaginasProveedores or PaginasTarjetas.
}

void TFormaPrincipal::UbicarPanel(QWidget* panel) {
    if (!panel) return;
    panel->setGeometry(0, 54, 680, 446);
    panel->show();
}

void TFormaPrincipal::RegistroCambiado(TDataSource& fuente) {
    const int seccion = Outlook1->ActiveTab();
    for (const TDirectorio& d : Directorios)
        if (d.Seccion == seccion && modulo_ && modulo_->*d.Fuente == &fuente)
            SeleccionActiva->setText(NombreActual(&fuente, d.Campo));
}

void TFormaPrincipal::FijarSeleccionActiva(const QString& texto) {
    SeleccionActiva->setText(texto);
}

QString TFormaPrincipal::TextoDeSeleccionActiva() const {
    return SeleccionActiva->text();
}

QString TFormaPrincipal::TextoDeTitulo() const {
    return Titulo->text();
}
