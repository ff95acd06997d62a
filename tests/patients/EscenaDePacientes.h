#pragma once
// One station of a test office with the patient section as the main window
// makes it, inside a shown window, plus helpers that seed patients and
// their rows and count rows straight in the database.
#include "Alias.h"
#include "BusquedaDeDatos.h"
#include "CajaDeDatos.h"
#include "Conexion.h"
#include "DatosDelRegistro.h"
#include "GrillaDatos.h"
#include "MemoDeDatos.h"
#include "Modulo.h"
#include "PanelDatosPacientes.h"
#include "PanelHistoria.h"
#include "PestanaDomicilios.h"
#include "SeccionPacientes.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <memory>

class TEstacionPacientes {
public:
    explicit TEstacionPacientes(const QString& base = QString()) {
        if (base.isEmpty()) {
            modulo = std::make_unique<TModulo>();
        } else {
            TAlias a;
            a.archivo = base;
            modulo = std::make_unique<TModulo>(a);
        }
        ventana = std::make_unique<QWidget>();
        ventana->resize(680, 500);
        seccion = std::make_unique<TSeccionPacientes>(*modulo, ventana.get());
        datos = seccion->pDatosPacientes;
        historia = seccion->pHistoriaPacientes;
        domicilios = datos->Domicilios;
    }
    ~TEstacionPacientes() {
        seccion.reset();
        ventana.reset();
        modulo.reset();
    }
    // Shows one panel in an active window, so that focus moves as a user's does.
    void MostrarPanel(QWidget* panel) {
        for (const auto& item : seccion->Items())
            item.Panel->setVisible(item.Panel == panel);
        ventana->show();
        QApplication::setActiveWindow(ventana.get());
        QVERIFY(QTest::qWaitForWindowActive(ventana.get()));
    }
    // Adds a patient through the table, as "Agregar" stores one, and
    // returns its number.
    int Paciente(const QString& apellido, const QString& nombre) {
        TTable* t = modulo->Parte<TDatosDelRegistro>().tPacientes;
        t->Append();
        t->FieldByName(QStringLiteral("Apellido"))->SetAsString(apellido);
        t->FieldByName(QStringLiteral("Nombre"))->SetAsString(nombre);
        t->Post();
        return t->FieldByName(QStringLiteral("Control"))->AsInteger();
    }
    void IrA(int control) {
        TTable* t = modulo->Parte<TDatosDelRegistro>().tPacientes;
        t->First();
        while (!t->Eof() && t->FieldByName(QStringLiteral("Control"))->AsInteger() != control)
            t->Next();
        QVERIFY(t->FieldByName(QStringLiteral("Control"))->AsInteger() == control);
    }
    QString Actual(const char* campo = "Paciente") const {
        return modulo->Parte<TDatosDelRegistro>()
            .tPacientes->FieldByName(QString::fromUtf8(campo))
            ->AsString();
    }
    // Rows of a table that satisfy a condition, counted in the database.
    int Contar(const QString& tabla, const QString& condicion, const QVariantList& valores) {
        QSqlQuery& q = modulo->Conexion()->Ejecutar(
            QStringLiteral("SELECT COUNT(*) FROM ") + tabla + QStringLiteral(" WHERE ") + condicion,
            valores);
        q.next();
        const int n = q.value(0).toInt();
        q.finish();
        return n;
    }
    QVariant Valor(const QString& sql, const QVariantList& valores) {
        QSqlQuery& q = modulo->Conexion()->Ejecutar(sql, valores);
        const QVariant v = q.next() ? q.value(0) : QVariant();
        q.finish();
        return v;
    }
    // Moves the focus out of whatever box has it, as a click elsewhere does.
    void Salir() { datos->PacienteBuscado->setFocus(Qt::MouseFocusReason); }

    std::unique_ptr<TModulo> modulo;
    std::unique_ptr<QWidget> ventana;
    std::unique_ptr<TSeccionPacientes> seccion;
    TPanelDatosPacientes* datos = nullptr;
    TPanelHistoria* historia = nullptr;
    TPestanaDomicilios* domicilios = nullptr;
};

// Runs fn on the next modal dialog as soon as the event loop starts it. A
// check that fails inside fn returns early: the dialog is then closed with
// Cancel so that the test goes on to report it.
template <typename F> void AlMostrarse(F fn) {
    QTimer::singleShot(0, qApp, [fn] {
        QWidget* w = QApplication::activeModalWidget();
        QVERIFY2(w, "no modal dialog was shown");
        fn(w);
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
    });
}
