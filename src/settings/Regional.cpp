#include "Regional.h"

#include <QRegularExpression>
#include <cmath>

QLocale ElegirLocalEspanol(const QLocale& sistema) {
    if (sistema.language() == QLocale::Spanish) return QLocale(sistema.name());
    return QLocale(QLocale::Spanish, QLocale::Argentina);
}

const QLocale& LocalEspanol() {
    static const QLocale local = ElegirLocalEspanol(QLocale::system());
    return local;
}

QString TextoDeImporte(double importe) {
    const QLocale& local = LocalEspanol();
    const QString c = QString::number(std::fabs(importe), 'f', 2); // "1234567.50"
    const qsizetype punto = c.indexOf(QLatin1Char('.'));
    const QString entero = c.left(punto);
    QString r;
    for (qsizetype i = 0; i < entero.size(); ++i) {
        if (i > 0 && (entero.size() - i) % 3 == 0) r += local.groupSeparator();
        r += entero[i];
    }
    r += local.decimalPoint() + c.mid(punto + 1);
    // No sign on an amount that rounds to zero.
    if (importe < 0 && c != QStringLiteral("0.00")) r.prepend(local.negativeSign());
    return r;
}

QString TextoDeMoneda(double importe) {
    const QString t = QStringLiteral("$ ") + TextoDeImporte(std::fabs(importe));
    return importe < 0 && t != QStringLiteral("$ ") + TextoDeImporte(0)
               ? LocalEspanol().negativeSign() + t
               : t;
}

double LeerImporte(const QString& texto, bool* ok) {
    const QLocale& local = LocalEspanol();
    const QString t = texto.trimmed();
    const QString g = QRegularExpression::escape(local.groupSeparator());
    const QString d = QRegularExpression::escape(local.decimalPoint());
    const QRegularExpression agrupado(
        QStringLiteral("^([-+]?)(\\d{1,3}(?:%1\\d{3})+)(?:%2(\\d+))?$").arg(g, d));
    if (const QRegularExpressionMatch m = agrupado.match(t); m.hasMatch()) {
        QString c = m.captured(1) + m.captured(2).remove(local.groupSeparator());
        if (m.hasCaptured(3)) c += QLatin1Char('.') + m.captured(3);
        return c.toDouble(ok);
    }
    return local.toDouble(t, ok);
}

QString FechaCortaEspanol(const QDate& fecha) {
    return fecha.isValid() ? LocalEspanol().toString(fecha, QStringLiteral("dd/MM/yyyy"))
                           : QString();
}

QDate PrimeraFechaAdmitida() {
    return QDate(1900, 1, 1);
}

QDate UltimaFechaAdmitida() {
    return QDate(9999, 12, 31);
}
