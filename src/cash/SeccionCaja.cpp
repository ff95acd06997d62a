#include "SeccionCaja.h"

#include "Modulo.h"

TSeccionCaja::TSeccionCaja(TModulo& modulo, QWidget* area, QObject* padre)
    : TSeccionProvisional({QStringLiteral("Libro diario de caja"),
                           {
                               {QStringLiteral("Movimientos"), QStringLiteral("movimientos"),
                                QStringLiteral("pMovimientosCaja"), false},
                               {QStringLiteral("Cierre de caja"), QStringLiteral("cierre"),
                                QStringLiteral("pMovimientosCaja"), false},
                           }},
                          area, padre),
      modulo_(modulo) {}

void TSeccionCaja::Entrar() {
    // The last closing by date: the table's order is its date.
    TTable* cierres = modulo_.tCierreDeCaja;
    if (cierres->Active() && !cierres->IsEmpty()) {
        cierres->Last();
        Q_EMIT SeleccionCambiada(QStringLiteral(" Fecha del último cierre: ") +
                                 cierres->FieldByName(QStringLiteral("Fecha"))
                                     ->AsDate()
                                     .toString(QStringLiteral("dd/MM/yyyy")));
    } else {
        Q_EMIT SeleccionCambiada(QStringLiteral(" Fecha del último cierre: No existen registros"));
    }
    if (modulo_.tCaja->Active() && !modulo_.tCaja->IsEmpty()) modulo_.tCaja->Last();
}
