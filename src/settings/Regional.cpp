/*
 * Chooses the office's Spanish locale once per process and uses it to write and read amounts and
 * dates. Amounts are written through TImporte, and are read back either in the grouped form
 * TextoDeImporte writes or as the locale itself reads them.
 */
#include "Regional.h"

#include "Importe.h"

#include <QRegularExpression>

QLocale ElegirLocalEspanol(const QLocale& sistema) {
    // Rebuilt from the name, so only the language and the country carry over from the system's
    // object.
    if (sistema.language() == QLocale::Spanish) return QLocale(sistema.name());
    return QLocale(QLocale::Spanish, QLocale::Argentina);
}

const QLocale& LocalEspanol() {
    // A function-local static, set on the first call and then kept, so a later change to the
    // system settings is not seen.
    static const QLocale local = ElegirLocalEspanol(QLocale::system());
    return local;
}

QString TextoDeImporte(double importe) {
    return TImporte::DeDouble(importe).Texto();
}

QString TextoDeMoneda(double importe) {
    return TImporte::DeDouble(importe).TextoDeMoneda();
}

double LeerImporte(const QString& texto, bool* ok) {
    const QLocale& local = LocalEspanol();
    const QString t = texto.trimmed();
    // Both separators are escaped, since a '.' would otherwise match any character in the pattern.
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

QString TextoFechaHora(const QDateTime& fh) {
    if (!fh.isValid()) return {};
    return LocalEspanol().toString(fh, QStringLiteral("dd 'de' MMMM 'del' yyyy', 'HH:mm"));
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
