#pragma once
// One station of a test office with the appointment panel and its two
// dialogs, as the main window makes them, plus the helpers that seed
// patients and read the slots straight from the database.
#include "Alias.h"
#include "ArchivoIni.h"
#include "Carpetas.h"
#include "ClavesDeConfiguracion.h"
#include "Conexion.h"
#include "DatosDelRegistro.h"
#include "DatosDomicilios.h"
#include "DatosTurnos.h"
#include "GrillaDatos.h"
#include "ListasDeSeleccion.h"
#include "Modulo.h"
#include "NumeroDeControl.h"
#include "PanelTurnos.h"
#include "UCargarTurnos.h"
#include "USeleccionarPaciente.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <memory>

class TEstacion {
public:
    // Without an alias: the office's own database (the first station).
    explicit TEstacion(const QString& base = QString()) {
        if (base.isEmpty()) {
            modulo = std::make_unique<TModulo>();
        } else {
            TAlias a;
            a.archivo = base;
            modulo = std::make_unique<TModulo>(a);
        }
        selector = std::make_unique<TSeleccionarPaciente>(*modulo);
        dialogo = std::make_unique<TCargarTurno>(*modulo, selector.get());
        panel = std::make_unique<TPanelTurnos>(*modulo, dialogo.get());
        panel->HoraActual = [this] { return ahora; };
    }
    ~TEstacion() {
        panel.reset();
        dialogo.reset();
        selector.reset();
        modulo.reset();
    }
    // The day's rows in the list, as the grid shows them.
    int Filas() const { return panel->GrillaTurnos->Modelo()->rowCount(); }
    int FilaDe(const QString& hora) const {
        const TModeloGrilla* m = panel->GrillaTurnos->Modelo();
        for (int f = 0; f < m->rowCount(); ++f)
            if (m->Texto(m->Registro(f), 0) == hora) return f;
        return -1;
    }
    QString HoraActualDeLaTabla() const {
        return modulo->Parte<TDatosTurnos>()
            .tTurnos->FieldByName(QStringLiteral("fHora"))
            ->AsString();
    }
    QColor Fondo(int fila, int columna) const {
        const TModeloGrilla* m = panel->GrillaTurnos->Modelo();
        return m->data(m->index(fila, columna), Qt::BackgroundRole).value<QColor>();
    }
    // Puts the table's cursor on the slot of that hour.
    void IrA(const QString& hora) {
        const int f = FilaDe(hora);
        QVERIFY2(f >= 0, qPrintable(hora));
        modulo->Parte<TDatosTurnos>().tTurnos->SetRecNo(f + 1);
    }

    QTime ahora = QTime(10, 0);
    std::unique_ptr<TModulo> modulo;
    std::unique_ptr<TSeleccionarPaciente> selector;
    std::unique_ptr<TCargarTurno> dialogo;
    std::unique_ptr<TPanelTurnos> panel;
};

inline void EscribirSistemaIni(const QString& seccion, const QString& clave, int valor) {
    TArchivoIni(Carpetas().SistemaIni()).EscribirEntero(seccion, clave, valor);
}

// Office hours of a weekday, hours and minutes.
inline void FijarHorario(const QString& dia, int desde1, int hasta1, int desde2, int hasta2) {
    const int horas[] = {desde1, hasta1, desde2, hasta2};
    for (int n = 1; n <= 4; ++n) {
        EscribirSistemaIni(Claves::SeccionTurnosHoras, dia + QString::number(n), horas[n - 1]);
        EscribirSistemaIni(Claves::SeccionTurnosMinutos, dia + QString::number(n), 0);
    }
}

// A registered patient, with a default phone when one is given; returns
// its Control.
inline int AgregarPaciente(TModulo& m, const QString& apellido, const QString& nombre,
                           const QString& telefono = QString()) {
    TTable* p = m.Parte<TDatosDelRegistro>().tPacientes;
    p->Append();
    p->FieldByName(QStringLiteral("Apellido"))->SetAsString(apellido);
    p->FieldByName(QStringLiteral("Nombre"))->SetAsString(nombre);
    p->Post();
    const int control = p->FieldByName(QStringLiteral("Control"))->AsInteger();
    if (!telefono.isEmpty()) {
        TTable* c = m.Parte<TDatosDomicilios>().tComunicar;
        // An earlier, non-default means first, so the default is looked for.
        for (const QString& detalle : {QStringLiteral("correo@ejemplo.com"), telefono}) {
            c->Append();
            const int numero = NumeroDeControl(*m.tControl, 2);
            c->FieldByName(QStringLiteral("ControlComunicar"))->SetAsInteger(numero);
            c->FieldByName(QStringLiteral("Control"))->SetAsInteger(control);
            c->FieldByName(QStringLiteral("Tipo"))
                ->SetAsString(detalle == telefono ? QStringLiteral("Telefono")
                                                  : QStringLiteral("Correo"));
            c->FieldByName(QStringLiteral("Detalle"))->SetAsString(detalle);
            c->Post();
            if (detalle == telefono) {
                p->Edit();
                p->FieldByName(QStringLiteral("Telefono"))->SetAsInteger(numero);
                p->Post();
            }
        }
    }
    return control;
}

// A slot's fields straight from the database.
inline QVariantMap Turno(TModulo& m, const QDate& fecha, const QString& hora) {
    QSqlQuery& q = m.Conexion()->Ejecutar(
        QStringLiteral(
            "SELECT Paciente1, TelefonoPaciente1, ControlPaciente1, EstadoPaciente1, "
            "Paciente2, TelefonoPaciente2, ControlPaciente2, EstadoPaciente2 FROM Turnos "
            "WHERE Fecha = ? AND Hora = ?"),
        {fecha.toString(Qt::ISODate), hora + QStringLiteral(":00")});
    QVariantMap r;
    if (q.next())
        for (int i = 0; i < 8; ++i)
            r.insert(q.record().fieldName(i), q.value(i));
    q.finish();
    return r;
}

inline QStringList HorasDelDia(TModulo& m, const QDate& fecha) {
    QSqlQuery& q = m.Conexion()->Ejecutar(
        QStringLiteral("SELECT Hora FROM Turnos WHERE Fecha = ? ORDER BY Hora"),
        {fecha.toString(Qt::ISODate)});
    QStringList r;
    while (q.next())
        r << q.value(0).toString().left(5);
    q.finish();
    return r;
}
