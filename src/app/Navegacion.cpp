// The sections in the navigation bar, section and item changes, the
// active-selection line and the toolbar's four data actions, all forwarded
// to the section shown.
#include "BarraDeNavegacion.h"
#include "DatosDeUsuarios.h"
#include "Mensajes.h"
#include "Modulo.h"
#include "CursorOcupado.h"
#include "EnlaceDeDatos.h"
#include "Sarvendos.h"
#include "Seccion.h"
#include "UAcercaDe.h"
#include "USeteos.h"

#include <QLabel>
#include <QToolButton>

void TFormaPrincipal::FijarSecciones(const QList<TSeccion*>& secciones) {
    secciones_ = secciones;
    for (TSeccion* s : secciones) {
        QList<TBarraDeNavegacion::TItem> items;
        for (const TSeccion::TItem& i : s->Items())
            items.append({i.Caption, QIcon(QStringLiteral(":/iconos/%1.png").arg(i.Icono)),
                          i.Habilitado});
        Outlook1->AgregarSeccion(s->Encabezado(), items);
        // A section speaks only while it is the one shown.
        connect(s, &TSeccion::SeleccionCambiada, this, [this, s](const QString& texto) {
            if (s == SeccionActiva()) FijarSeleccionActiva(texto);
        });
    }
    for (QWidget* p : Paneles()) {
        p->setGeometry(RectanguloDePanel);
        p->hide();
    }
    // Made after the sign-in: what the role may not do is not offered.
    if (modulo_) sbSeteos->setEnabled(modulo_->Parte<TDatosDeUsuarios>().Puede(TPermiso::Seteos));
}

TSeccion* TFormaPrincipal::SeccionActiva() const {
    return secciones_.value(Outlook1->ActiveTab() - 1);
}

QList<QWidget*> TFormaPrincipal::Paneles() const {
    QList<QWidget*> r;
    for (TSeccion* s : secciones_)
        for (const TSeccion::TItem& i : s->Items())
            if (i.Panel && !r.contains(i.Panel)) r.append(i.Panel);
    return r;
}

QWidget* TFormaPrincipal::Panel(const QString& nombre) const {
    for (QWidget* p : Paneles())
        if (p->objectName() == nombre) return p;
    return nullptr;
}

void TFormaPrincipal::Outlook1ItemClick(const QString& caption) {
    TSeccion* seccion = SeccionActiva();
    if (!seccion) return;
    const TCursorOcupado ocupado;
    for (QWidget* p : Paneles())
        p->hide();
    const QList<TSeccion::TItem> items = seccion->Items();
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].Caption != caption) continue;
        const int item = i + 1;
        Titulo->setText(seccion->TituloDeItem(item));
        UbicarPanel(items[i].Panel);
        Outlook1->SetTag(item);
        seccion->EntrarItem(item);
        break;
    }
}

void TFormaPrincipal::Outlook1TabChange(const QString& encabezado) {
    SeleccionActiva->setText(QStringLiteral(" ") + encabezado);
    TSeccion* seccion = SeccionActiva();
    if (!seccion || seccion->Items().isEmpty()) return;
    // Entering a register of a million records reads only its first screen,
    // but a slow network folder can still make it take a moment.
    const TCursorOcupado ocupado;
    Outlook1ItemClick(seccion->Items().first().Caption);
    seccion->Entrar();
}

void TFormaPrincipal::UbicarPanel(QWidget* panel) {
    if (!panel) return;
    panel->setGeometry(RectanguloDePanel);
    panel->show();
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

void TFormaPrincipal::Despachar(TSeccion::TAccion accion) {
    // A large delete or a long report; the dialogs an action opens get the
    // arrow back while they wait for the user.
    const TCursorOcupado ocupado;
    // The toolbar takes no focus: the box being typed in is not left, so
    // what it holds is written before the action moves or posts its record.
    TEnlaceDeDatos::EscribirCajaConFoco();
    if (TSeccion* s = SeccionActiva()) s->Accion(accion, Outlook1->Tag());
}

void TFormaPrincipal::sbAgregarClick() {
    Despachar(TSeccion::Agregar);
}
void TFormaPrincipal::sbModificarClick() {
    Despachar(TSeccion::Modificar);
}
void TFormaPrincipal::sbEliminarClick() {
    Despachar(TSeccion::Eliminar);
}
void TFormaPrincipal::sbImprimirClick() {
    Despachar(TSeccion::Imprimir);
}

void TFormaPrincipal::CerrarSistemaClick() {
    close();
}

void TFormaPrincipal::sbSeteosClick() {
    if (modulo_ && !modulo_->Parte<TDatosDeUsuarios>().Puede(TPermiso::Seteos)) {
        Mensajes::Informar(QStringLiteral("Su usuario no tiene permiso para cambiar los seteos."),
                           this);
        return;
    }
    if (seteos_) seteos_->exec();
}

void TFormaPrincipal::sbAcercaDeClick() {
    if (acercaDe_) acercaDe_->exec();
}
