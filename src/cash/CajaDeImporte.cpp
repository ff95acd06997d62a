#include "CajaDeImporte.h"

#include "Regional.h"

#include <QLineEdit>
#include <algorithm>

TCajaDeImporte::TCajaDeImporte(QWidget* padre) : QDoubleSpinBox(padre) {
    setLocale(LocalEspanol());
    setDecimals(2);
    setGroupSeparatorShown(true);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setRange(-999999999999.99, 999999999999.99);
    setAlignment(Qt::AlignRight);
    // Told after each change is accepted, so that the next validation knows
    // what the text was before it.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this](const QString& t) { anterior_ = t; });
}

double TCajaDeImporte::valueFromText(const QString& texto) const {
    const QLocale& l = locale();
    QString t = texto;
    t.remove(l.groupSeparator());
    t.replace(l.decimalPoint(), QStringLiteral("."));
    t.replace(l.negativeSign(), QStringLiteral("-"));
    return t.trimmed().toDouble();
}

QValidator::State TCajaDeImporte::validate(QString& texto, int& pos) const {
    const QLocale& l = locale();
    const QString coma = l.decimalPoint(), grupo = l.groupSeparator(), menos = l.negativeSign();
    QString t = texto;
    int cursor = qBound(0, pos, int(t.size()));

    // The decimal separator deleted: refused, the text stays as it was.
    if (!t.contains(coma) && anterior_.contains(coma)) {
        QString sin = anterior_;
        sin.remove(anterior_.indexOf(coma), coma.size());
        if (sin == t) return QValidator::Invalid;
    }
    // The separator typed while one is shown: the cursor goes past the one
    // shown, and the typed one goes.
    bool saltar = false;
    if (t.count(coma) == 2 && cursor >= coma.size() &&
        t.mid(cursor - coma.size(), coma.size()) == coma) {
        t.remove(cursor - coma.size(), coma.size());
        cursor -= int(coma.size());
        saltar = true;
    }
    if (t.count(coma) > 1) return QValidator::Invalid;

    bool negativo = false, enDecimales = false, cursorEnDecimales = false;
    QString entero, decimales;
    int enteroAntes = 0, decimalesAntes = 0;
    const auto marcarCursor = [&] {
        cursorEnDecimales = enDecimales;
        (enDecimales ? decimalesAntes : enteroAntes) =
            int(enDecimales ? decimales.size() : entero.size());
    };
    for (int k = 0; k < t.size();) {
        if (k == cursor) marcarCursor();
        const QChar c = t.at(k);
        if (c.isDigit()) {
            (enDecimales ? decimales : entero) += c;
            ++k;
        } else if (t.mid(k, coma.size()) == coma) {
            enDecimales = true;
            k += int(coma.size());
        } else if (t.mid(k, grupo.size()) == grupo || c.isSpace()) {
            k += int(std::max<qsizetype>(1, c.isSpace() ? 1 : grupo.size()));
        } else if ((t.mid(k, menos.size()) == menos || c == QLatin1Char('-')) && !negativo &&
                   entero.isEmpty() && !enDecimales) {
            negativo = true;
            k += c == QLatin1Char('-') ? 1 : int(menos.size());
        } else {
            return QValidator::Invalid;
        }
    }
    if (cursor >= t.size()) marcarCursor();
    if (saltar) {
        cursorEnDecimales = true;
        decimalesAntes = 0;
    }
    // Nothing to show yet (the box cleared, or only the sign typed).
    if (entero.isEmpty() && decimales.isEmpty() && !t.contains(coma)) {
        texto = t;
        pos = cursor;
        return QValidator::Intermediate;
    }

    // Digits typed after the separator write over the ones after them.
    if (decimales.size() > 2 && cursorEnDecimales) {
        const int sobran = int(decimales.size()) - 2;
        decimales.remove(decimalesAntes, std::min(sobran, int(decimales.size()) - decimalesAntes));
    }
    decimales = decimales.left(2).leftJustified(2, QLatin1Char('0'));
    // The 0 shown for an amount under one is a place holder: digits typed
    // before it take its place.
    QString enteroAnterior;
    for (const QChar c : anterior_.left(anterior_.indexOf(coma)))
        if (c.isDigit()) enteroAnterior += c;
    if (enteroAnterior == QLatin1String("0") && !cursorEnDecimales && enteroAntes > 0 &&
        entero.mid(enteroAntes) == QLatin1String("0"))
        entero.chop(1);
    // Leading zeros go, and the cursor with them.
    int ceros = 0;
    while (ceros < entero.size() - 1 && entero.at(ceros) == QLatin1Char('0'))
        ++ceros;
    entero.remove(0, ceros);
    enteroAntes = std::max(0, enteroAntes - ceros);
    if (entero.isEmpty()) entero = QStringLiteral("0");
    // A lone 0 before the separator is a place holder: what is typed there
    // comes after it, and the zero goes.
    if (entero == QLatin1String("0") && !cursorEnDecimales) enteroAntes = 1;

    const double valor = (entero + QLatin1Char('.') + decimales).toDouble() * (negativo ? -1 : 1);
    if (valor > maximum() || valor < minimum()) return QValidator::Invalid;

    QString r = negativo ? menos : QString();
    int nuevoCursor = int(r.size());
    for (int i = 0; i < entero.size(); ++i) {
        if (i > 0 && (entero.size() - i) % 3 == 0) r += grupo;
        r += entero.at(i);
        if (i + 1 == enteroAntes) nuevoCursor = int(r.size());
    }
    const int posComa = int(r.size());
    r += coma + decimales;
    if (cursorEnDecimales) nuevoCursor = posComa + int(coma.size()) + std::min(decimalesAntes, 2);
    texto = r;
    pos = nuevoCursor;
    return QValidator::Acceptable;
}
