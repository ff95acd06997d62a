/*
 * Builds Spanish age and long-date texts from plain QDate arithmetic and the name tables in the
 * header.
 */
#include "Textos.h"

// Sunday gives 7 % 7 + 1 = 1, Monday 2 and Saturday 7.
int IndiceDeDia(const QDate& fecha) {
    // dayOfWeek() runs from 1 (Monday) to 7 (Sunday); the table starts on Sunday.
    return fecha.dayOfWeek() % 7 + 1;
}

QString TextoEdad(const QDate& nacimiento, const QDate& hoy) {
    if (!nacimiento.isValid() || !hoy.isValid()) return QString();
    int anios = hoy.year() - nacimiento.year();
    int meses = 0;
    // For someone born 20 May 2000 and seen on 10 March 2004, the years drop from 4 to 3 and the
    // months are 12 - (5 - 3) = 10, giving "3 años 10 meses". On 10 May 2004 the day falls short,
    // giving "3 años 11 meses".
    if (hoy.month() < nacimiento.month()) {
        --anios;
        meses = 12 - (nacimiento.month() - hoy.month());
    } else if (hoy.month() > nacimiento.month()) {
        meses = hoy.month() - nacimiento.month();
    } else if (hoy.day() < nacimiento.day()) {
        --anios;
        meses = 11;
    }

    QString texto;
    // Zero or negative years add no year part, and zero months add no month part, so a birth date
    // of today gives an empty text.
    if (anios == 1)
        texto = QStringLiteral("1 año ");
    else if (anios >= 2 && anios <= 65000)
        texto = QString::number(anios) + QStringLiteral(" años ");
    if (meses == 1)
        texto += QStringLiteral("1 mes");
    else if (meses >= 2 && meses <= 12)
        texto += QString::number(meses) + QStringLiteral(" meses");
    return texto;
}

QString TextoEdad(const QDate& nacimiento) {
    return TextoEdad(nacimiento, QDate::currentDate());
}

QString FechaEnLetras(const QDate& fecha) {
    if (!fecha.isValid()) return QString();
    // The month entry's own trailing blank is what separates it from "del ".
    return QLatin1Char(' ') + NombresDeDias[IndiceDeDia(fecha)] + QString::number(fecha.day()) +
           QStringLiteral(" de ") + NombresDeMeses[fecha.month()] + QStringLiteral("del ") +
           RellenarIzquierda(QString::number(fecha.year()), QStringLiteral("0"), 4);
}
