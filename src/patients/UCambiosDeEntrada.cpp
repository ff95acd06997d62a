/*
 * The dialog for one clinical entry's trace. A grid over dqCambios shows the moment, type, user
 * and station of each change, and two read-only boxes bound to the same source show the Anterior
 * and Nuevo content of the selected row. Mostrar asks the patients' data to read the trace, sets
 * the caption, runs the dialog modally and closes qCambios when it returns.
 */
#include "UCambiosDeEntrada.h"

#include "DatosPacientes.h"
#include "GrillaDatos.h"
#include "MemoDeDatos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TCambiosDeEntrada::TCambiosDeEntrada(TDatosPacientes& datos, QWidget* padre)
    : QDialog(padre), datos_(datos) {
    setObjectName(QStringLiteral("CambiosDeEntrada"));
    setWindowTitle(QStringLiteral("Cambios"));
    Entrada = new QLabel(this);
    Entrada->setObjectName(QStringLiteral("Entrada"));

    GrillaCambios = new TGrillaDatos(this);
    GrillaCambios->setObjectName(QStringLiteral("GrillaCambios"));
    // The grid and both boxes share dqCambios, so selecting a row in the grid changes what the
    // boxes show.
    GrillaCambios->SetDataSource(datos_.dqCambios);
    // Each column is given as field, caption, and width in pixels.
    GrillaCambios->SetColumnas({{QStringLiteral("Momento"), QStringLiteral("Fecha y hora"), 140},
                                {QStringLiteral("Tipo"), QStringLiteral("Cambio"), 100},
                                {QStringLiteral("Usuario"), QStringLiteral("Usuario"), 120},
                                {QStringLiteral("Estacion"), QString::fromUtf8("Estación"), 140}});
    GrillaCambios->setMinimumHeight(150);

    // Makes one box bound to a field of dqCambios. The field name is passed as Latin-1 text.
    auto memo = [this](const char* nombre, const char* campo) {
        auto* m = new TMemoDeDatos(this);
        m->setObjectName(QString::fromLatin1(nombre));
        m->Enlazar(datos_.dqCambios, QString::fromLatin1(campo));
        // The trace is read, never written: the box only shows it.
        m->setReadOnly(true);
        return m;
    };
    dbAnterior = memo("dbAnterior", "Anterior");
    dbNuevo = memo("dbNuevo", "Nuevo");

    Cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    Cerrar->setObjectName(QStringLiteral("Cerrar"));
    Cerrar->setDefault(true);
    connect(Cerrar, &QPushButton::clicked, this, &QDialog::accept);

    auto* contenidos = new QGridLayout;
    contenidos->addWidget(new QLabel(QStringLiteral("Antes del cambio:"), this), 0, 0);
    contenidos->addWidget(new QLabel(QString::fromUtf8("Después del cambio:"), this), 0, 1);
    contenidos->addWidget(dbAnterior, 1, 0);
    contenidos->addWidget(dbNuevo, 1, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(Cerrar);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(Entrada);
    todo->addWidget(GrillaCambios, 1);
    todo->addLayout(contenidos, 1);
    todo->addLayout(botones);
    resize(560, 460);
}

// The trace is read before exec, so the dialog opens already filled. qCambios is closed after the
// dialog returns, so each call reads afresh for its own entry.
void TCambiosDeEntrada::Mostrar(const QString& tabla, qint64 clave, const QString& entrada) {
    datos_.MostrarCambios(tabla, clave);
    Entrada->setText(entrada);
    exec();
    datos_.qCambios->Close();
}
