#include "Importe.h"

#include "Regional.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace {
constexpr qint64 Mayor = std::numeric_limits<qint64>::max();

// The cents of the decimal number digitos x 10^exponente (digitos a run of
// 0-9), rounded to the cent with halves away from zero; nothing when the
// cents do not fit.
std::optional<qint64> CentavosDe(bool negativo, QString digitos, int exponente) {
    const int corrimiento = exponente + 2; // from units to cents
    bool subir = false;
    if (corrimiento >= 0) {
        digitos += QString(corrimiento, QLatin1Char('0'));
    } else {
        const qsizetype quedan = digitos.size() + corrimiento;
        if (quedan >= 0 && quedan < digitos.size()) subir = digitos.at(quedan) >= QLatin1Char('5');
        digitos.truncate(qMax<qsizetype>(quedan, 0));
    }
    while (digitos.startsWith(QLatin1Char('0')))
        digitos.remove(0, 1);
    if (digitos.size() > 18) return std::nullopt;
    qint64 c = digitos.isEmpty() ? 0 : digitos.toLongLong();
    if (subir) ++c;
    return negativo ? -c : c;
}

// The whole part grouped in threes with the office's separator.
QString Agrupado(const QString& entero) {
    const QString g = LocalEspanol().groupSeparator();
    QString r;
    for (qsizetype i = 0; i < entero.size(); ++i) {
        if (i > 0 && (entero.size() - i) % 3 == 0) r += g;
        r += entero[i];
    }
    return r;
}
} // namespace

TImporte TImporte::DeDouble(double valor) {
    if (!std::isfinite(valor)) return TImporte();
    // Fifteen significant digits: "d.dddddddddddddde+XX".
    const QString e = QString::number(std::fabs(valor), 'e', 14);
    const qsizetype marca = e.indexOf(QLatin1Char('e'));
    const QString digitos = e.left(1) + e.mid(2, marca - 2);
    const int exponente = e.mid(marca + 1).toInt() - int(digitos.size() - 1);
    const std::optional<qint64> c = CentavosDe(valor < 0, digitos, exponente);
    if (!c) return TImporte(valor < 0 ? -Mayor : Mayor);
    return TImporte(*c);
}

std::optional<TImporte> TImporte::Leer(const QString& texto) {
    const QLocale& local = LocalEspanol();
    const QString g = QRegularExpression::escape(local.groupSeparator());
    const QString d = QRegularExpression::escape(local.decimalPoint());
    // Tried in this order: the Spanish grouping, the Spanish without
    // grouping, the plain form. Each gives the whole part and the decimals.
    const QRegularExpression formas[] = {
        QRegularExpression(
            QStringLiteral("^([-+]?)(\\d{1,3}(?:%1\\d{3})+)(?:%2(\\d*))?$").arg(g, d)),
        QRegularExpression(QStringLiteral("^([-+]?)(\\d*)(?:%1(\\d*))?$").arg(d)),
        QRegularExpression(QStringLiteral("^([-+]?)(\\d*)(?:\\.(\\d*))?$")),
    };
    const QString t = texto.trimmed();
    for (const QRegularExpression& forma : formas) {
        const QRegularExpressionMatch m = forma.match(t);
        if (!m.hasMatch()) continue;
        const QString entero = m.captured(2).remove(local.groupSeparator());
        const QString decimales = m.captured(3);
        if (entero.isEmpty() && decimales.isEmpty()) return std::nullopt;
        const std::optional<qint64> c = CentavosDe(m.captured(1) == QLatin1String("-"),
                                                   entero + decimales, -int(decimales.size()));
        if (!c) return std::nullopt;
        return TImporte(*c);
    }
    return std::nullopt;
}

QString TImporte::Texto() const {
    const QLocale& local = LocalEspanol();
    QString c = QString::number(Absoluto().centavos_).rightJustified(3, QLatin1Char('0'));
    QString r = Agrupado(c.left(c.size() - 2)) + local.decimalPoint() + c.right(2);
    if (centavos_ < 0) r.prepend(local.negativeSign());
    return r;
}

QString TImporte::TextoDeMoneda() const {
    const QString t = QStringLiteral("$ ") + Absoluto().Texto();
    return centavos_ < 0 ? LocalEspanol().negativeSign() + t : t;
}

QString TImporte::TextoDeOchoCifras() const {
    qint64 a = Absoluto().centavos_;
    const qsizetype cifras = QString::number(a).size();
    if (cifras > 8) {
        qint64 potencia = 1;
        for (qsizetype i = 8; i < cifras; ++i)
            potencia *= 10;
        const qint64 resto = a % potencia;
        a -= resto;
        // A half at the ninth digit (1.234.567,95) goes the way the amount's
        // REAL lies above or below it, as these texts have always come out
        // of the stored value; an exact half (99.999.999,50) goes up.
        bool subir = resto * 2 > potencia;
        if (resto * 2 == potencia) {
            const double v = Absoluto().ComoDouble();
            subir = QString::number(v, 'g', 8).toDouble() > v;
        }
        if (subir) a += potencia;
    }
    // 10^10 cents: nine digits before the point.
    if (a >= 10'000'000'000LL) {
        const QString s = QString::number(a);
        QString c = s.left(1) + LocalEspanol().decimalPoint() + s.mid(1, 7) + QStringLiteral("E+") +
                    QString::number(s.size() - 3);
        return centavos_ < 0 ? LocalEspanol().negativeSign() + c : c;
    }
    return TImporte(centavos_ < 0 ? -a : a).Texto();
}
