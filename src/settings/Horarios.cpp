/*
 * Maps dates to the weekday names used as keys, and builds each office-hours bound as an "hh:mm"
 * text from the hour and minute read separately from Sistema.Ini.
 */
#include "Horarios.h"

#include "ClavesDeConfiguracion.h"
#include "Relleno.h"

const QStringList& DiasEnClaves() {
    static const QStringList dias = {
        QStringLiteral("Lunes"),   QStringLiteral("Martes"),  QStringLiteral("Miércoles"),
        QStringLiteral("Jueves"),  QStringLiteral("Viernes"), QStringLiteral("Sabado"),
        QStringLiteral("Domingo"),
    };
    return dias;
}

QString DiaEnClave(const QDate& fecha) {
    // dayOfWeek() is 1 for Monday to 7 for Sunday, the order of the table.
    const int dia = fecha.dayOfWeek();
    // An invalid date gives dayOfWeek() 0, so it gets an empty name instead of an out-of-range
    // read.
    return dia >= 1 && dia <= 7 ? DiasEnClaves().at(dia - 1) : QString();
}

QString LimiteDelHorario(const QString& rutaSistemaIni, const QString& dia, int periodo) {
    const int hora = Ajustes::HoraDelHorario(dia, periodo).LeerDe(rutaSistemaIni);
    const int minuto = Ajustes::MinutosDelHorario(dia, periodo).LeerDe(rutaSistemaIni);
    const QString cero = QStringLiteral("0");
    // Padding turns hour 8 and minute 5 into "08:05", which FueraDeHorario needs to order bounds
    // correctly as texts.
    return RellenarIzquierda(QString::number(hora), cero, 2) + QLatin1Char(':') +
           RellenarIzquierda(QString::number(minuto), cero, 2);
}

QString LimiteDelHorario(const QString& dia, int periodo) {
    return LimiteDelHorario(RutaDeAjustes(TArchivoDeAjustes::Sistema), dia, periodo);
}
