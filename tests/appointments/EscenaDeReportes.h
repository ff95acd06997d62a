/*
 * Sets up a test scene for the appointments report. It writes the slot duration and Wednesday
 * office hours to the system ini, then builds a station, a preview window and a report bound to
 * the station's appointments and professional tables. The report's callbacks read the panel's date
 * and hours, and the module's patients with unreceived orders, each time they are called. Helpers
 * fill the professional, book slots through the grid cursor, and preview until pagination ends.
 */
#pragma once
// A test office with the appointment panel, the preview window and the
// appointments report wired as the appointment section wires them.
#include "DatosPedidos.h"
#include "DatosTurnos.h"
#include "EscenaDeTurnos.h"
#include "LecturaDeReportes.h"
#include "OficinaDePrueba.h"
#include "ReporteTurnos.h"
#include "Textos.h"
#include "VistaPrevia.h"

#include <memory>

// A Wednesday: the office hours are written under "Miércoles".
inline const QDate DiaDePrueba(2024, 3, 6);

struct TEscenaDeReportes {
    explicit TEscenaDeReportes(int duracion = 2) {
        // The duration (2 by default) and the hours are written before the station is built.
        EscribirSistemaIni(Claves::SeccionTurnos, Claves::Duracion, duracion);
        FijarHorario(QStringLiteral("Miércoles"), 9, 13, 16, 20);
        estacion = std::make_unique<TEstacion>();
        vista = std::make_unique<TVistaPrevia>();
        reporte = std::make_unique<TReporteTurnos>(*estacion->modulo->Parte<TDatosTurnos>().tTurnos,
                                                   *estacion->modulo->tProfesional, *vista);
        TPanelTurnos* panel = estacion->panel.get();
        // The callbacks hold a raw panel pointer, valid while estacion lives, and read the panel
        // on each call, so a later FijarFecha shows up in the report.
        reporte->SeleccionActiva = [panel] { return FechaEnLetras(panel->Fecha()); };
        reporte->Horario = [panel] {
            return THorarioDelDia{panel->HoraMananaDesde, panel->HoraMananaHasta,
                                  panel->HoraTardeDesde, panel->HoraTardeHasta};
        };
        TModulo* m = estacion->modulo.get();
        reporte->PacientesConPedido = [m, panel](const QVector<int>& pacientes) {
            // Passes the panel's date along with today's date.
            return m->Parte<TDatosPedidos>().PacientesConPedidoSinRecibir(pacientes, panel->Fecha(),
                                                                          QDate::currentDate());
        };
        // The date is set only after the callbacks are wired.
        panel->FijarFecha(DiaDePrueba);
    }
    ~TEscenaDeReportes() {
        vista.reset();
        reporte.reset();
        // The station goes last, after the report that refers to its tables.
        estacion.reset();
    }
    TModulo& Modulo() { return *estacion->modulo; }

    // Writes the first professional record.
    void FijarProfesional(const QVariantMap& campos) {
        TTable* p = Modulo().tProfesional;
        // An empty table gets its first record; otherwise the current record is overwritten.
        if (p->IsEmpty())
            p->Append();
        else
            p->Edit();
        for (auto it = campos.begin(); it != campos.end(); ++it)
            p->FieldByName(it.key())->SetValue(it.value());
        p->Post();
    }
    // Books the patient (and phone) of a slot of the day shown.
    void Reservar(const QString& hora, const QString& paciente, const QString& telefono = QString(),
                  const QString& sobreturno = QString(), const QString& telSobreturno = QString()) {
        // Goes to the grid row whose first column matches the hour.
        estacion->IrA(hora);
        TTable* t = Modulo().Parte<TDatosTurnos>().tTurnos;
        t->Edit();
        t->FieldByName(QStringLiteral("Paciente1"))->SetAsString(paciente);
        t->FieldByName(QStringLiteral("TelefonoPaciente1"))->SetAsString(telefono);
        // An empty sobreturno clears the second patient.
        t->FieldByName(QStringLiteral("Paciente2"))->SetAsString(sobreturno);
        t->FieldByName(QStringLiteral("TelefonoPaciente2"))->SetAsString(telSobreturno);
        t->Post();
    }
    // Previews the report and waits until every page is laid out.
    TAlmacenDePaginas* Previsualizar() {
        reporte->Preview();
        TAlmacenDePaginas* a = reporte->Almacen();
        // Waits up to 10000 ms; on timeout the store comes back unfinished, and a null store skips
        // the wait.
        if (a) (void)QTest::qWaitFor([a] { return a->Completo(); }, 10000);
        return a;
    }

    std::unique_ptr<TEstacion> estacion;
    std::unique_ptr<TVistaPrevia> vista;
    std::unique_ptr<TReporteTurnos> reporte;
};
