/*
 * Holds the field layer between a dataset's stored values and the operator. TField reads and
 * writes its value through the dataset by column index, and `Convertir` turns whatever is typed or
 * passed in into the field's type before it is kept. The `FormatoCampo` routines turn a stored
 * value back into the text that lists, boxes and the field itself show. `ComprobarFechaGuardable`
 * is the year check shared by conversion here and by the connection's last guard before writing.
 */
#include "Campo.h"

#include "DataSet.h"
#include "ErrorDeDatos.h"
#include "Regional.h"

namespace FormatoCampo {
QString Hora(const QTime& t) {
    return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString();
}
QString FechaCorta(const QDate& d) {
    return FechaCortaEspanol(d);
}
} // namespace FormatoCampo

// Passes only valid dates whose year is in 1900..9999. Otherwise it names the year, or says the
// date is invalid, and adds " del campo X" only when a field name is given.
void ComprobarFechaGuardable(const QDate& d, const QString& campo) {
    if (d.isValid() && d.year() >= PrimerAnioGuardable && d.year() <= UltimoAnioGuardable) return;
    const QString texto =
        d.isValid() ? QStringLiteral("del año %1").arg(d.year()) : QStringLiteral("no válida");
    throw EErrorDeDatos(
        QStringLiteral("La fecha %1%2 no se puede guardar: las fechas deben estar entre los "
                       "años %3 y %4")
            .arg(texto, campo.isEmpty() ? QString() : QStringLiteral(" del campo ") + campo)
            .arg(PrimerAnioGuardable)
            .arg(UltimoAnioGuardable));
}

QVariant TField::Value() const {
    return ds_->ValorActual(indice_);
}
void TField::SetValue(const QVariant& v) {
    ds_->FijarValor(indice_, v);
}
bool TField::IsNull() const {
    return Value().isNull();
}

// Unlike `DisplayText`, this text keeps the seconds of times and date-times, so it is a fuller
// form rather than the list form.
QString TField::AsString() const {
    const QVariant v = Value();
    if (v.isNull()) return {};
    switch (def_.Tipo) {
    case TTipoCampo::Fecha:
        return FormatoCampo::FechaCorta(v.toDate());
    case TTipoCampo::Hora:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case TTipoCampo::FechaHora:
        return LocalEspanol().toString(v.toDateTime(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    default:
        return v.toString();
    }
}

int TField::AsInteger() const {
    return Value().toInt();
}
double TField::AsFloat() const {
    return Value().toDouble();
}
QDate TField::AsDate() const {
    const QVariant v = Value();
    // A value of either date-like type answers, so a date field holding a date-time still gives
    // its day.
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}
QTime TField::AsTime() const {
    const QVariant v = Value();
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().time() : v.toTime();
}
QDateTime TField::AsDateTime() const {
    const QVariant v = Value();
    // A plain date read as a date-time starts at midnight of that day.
    if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
    return v.toDateTime();
}

QString TField::DisplayText() const {
    return FormatoCampo::TextoAMostrar(def_, Value());
}

QString FormatoCampo::TextoAMostrar(const TDefCampo& def, const QVariant& v) {
    if (v.isNull()) return {};
    // A display routine in the definition overrides every type's default format.
    if (def.Mostrar) return def.Mostrar(v);
    switch (def.Tipo) {
    case TTipoCampo::Hora:
        return Hora(v.toTime());
    case TTipoCampo::Fecha:
        return FechaCorta(v.toDate());
    case TTipoCampo::Moneda:
        return TextoDeMoneda(v.toDouble());
    case TTipoCampo::FechaHora:
        return LocalEspanol().toString(v.toDateTime(), QStringLiteral("dd/MM/yyyy HH:mm"));
    default:
        return v.toString();
    }
}

// Reading undoes `GuardarLineas`. For example, "a\r\nb\r\n" becomes "a\nb\n", splits to
// "a","b","", and the trailing empty entry is dropped, giving two lines. Lone CRs also count as
// line breaks.
QStringList TField::LeerLineas() const {
    QString t = AsString();
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (t.isEmpty()) return {};
    QStringList l = t.split(QLatin1Char('\n'));
    if (l.last().isEmpty()) l.removeLast();
    return l;
}

void TField::GuardarLineas(const QStringList& lineas) {
    // Every line, the last one included, ends in CRLF; an empty list stores a null string.
    SetValue(lineas.isEmpty() ? QString()
                              : lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QVariant TField::Convertir(const QVariant& v) const {
    // Null or invalid input becomes a null of any type without being checked.
    if (v.isNull() || !v.isValid()) return QVariant();
    const auto malo = [&](const QString& que) {
        return EErrorDeDatos(QStringLiteral("El valor \"%1\" no es %2 para el campo %3")
                                 .arg(v.toString(), que, DisplayLabel()));
    };
    const bool esTexto = v.typeId() == QMetaType::QString;
    switch (def_.Tipo) {
    case TTipoCampo::Texto: {
        QString s = v.toString();
        // The size counts characters, as the server's varchar does: a
        // character outside the basic plane takes two UTF-16 units and is
        // never cut in half.
        if (def_.Tamano > 0 && s.size() > def_.Tamano) {
            // This counts UTF-16 units for the first Tamano characters. For example, with Tamano 2
            // and text "a😀b", 'a' takes 1 unit and the emoji's surrogate pair takes 2, so the text
            // is cut to 3 units, "a😀".
            qsizetype unidades = 0;
            for (int n = 0; n < def_.Tamano && unidades < s.size(); ++n)
                unidades += s.at(unidades).isHighSurrogate() && unidades + 1 < s.size() &&
                                    s.at(unidades + 1).isLowSurrogate()
                                ? 2
                                : 1;
            s.truncate(unidades);
        }
        return s;
    }
    case TTipoCampo::Memo:
        return v.toString();
    case TTipoCampo::Entero:
    case TTipoCampo::Corto: {
        // Blank or whitespace-only text clears the field rather than failing.
        if (esTexto && v.toString().trimmed().isEmpty()) return QVariant();
        bool ok = false;
        const qlonglong n = esTexto ? v.toString().trimmed().toLongLong(&ok) : v.toLongLong(&ok);
        // Corto holds 16-bit signed values and Entero 32-bit. For example, "40000" in a Corto
        // field is over 32767 and throws, while -32768 (-lim - 1) is accepted.
        const qlonglong lim = def_.Tipo == TTipoCampo::Corto ? 32767 : 2147483647;
        if (!ok || n > lim || n < -lim - 1) throw malo(QStringLiteral("un número entero válido"));
        return int(n);
    }
    case TTipoCampo::Flotante:
    case TTipoCampo::Moneda: {
        if (esTexto && v.toString().trimmed().isEmpty()) return QVariant();
        bool ok = false;
        // Text goes first through the program's amount reader. If that refuses it, the plain
        // C-locale number parse is tried, and its value is returned directly.
        const double d = esTexto ? LeerImporte(v.toString(), &ok) : v.toDouble(&ok);
        if (!ok && esTexto) {
            const double e = v.toString().trimmed().toDouble(&ok);
            if (ok) return e;
        }
        if (!ok) throw malo(QStringLiteral("un importe válido"));
        return d;
    }
    case TTipoCampo::Fecha: {
        QDate d;
        if (v.typeId() == QMetaType::QDate)
            d = v.toDate();
        else if (v.typeId() == QMetaType::QDateTime)
            d = v.toDateTime().date();
        else if (esTexto) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty()) return QVariant();
            // The day-first local form is tried before ISO, so "03/04/2024" is 3 April.
            d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
            if (!d.isValid()) d = QDate::fromString(s, Qt::ISODate);
        }
        if (!d.isValid()) throw malo(QStringLiteral("una fecha válida"));
        ComprobarFechaGuardable(d, DisplayLabel());
        return d;
    }
    case TTipoCampo::Hora: {
        QTime t;
        if (v.typeId() == QMetaType::QTime)
            t = v.toTime();
        else if (v.typeId() == QMetaType::QDateTime)
            t = v.toDateTime().time();
        else if (esTexto) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty()) return QVariant();
            t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
            if (!t.isValid()) t = QTime::fromString(s, QStringLiteral("HH:mm"));
        }
        if (!t.isValid()) throw malo(QStringLiteral("una hora válida"));
        // Milliseconds are dropped, so the value matches the seconds-precision text the connection
        // writes.
        return QTime(t.hour(), t.minute(), t.second());
    }
    case TTipoCampo::FechaHora: {
        QDateTime dt;
        if (v.typeId() == QMetaType::QDateTime)
            dt = v.toDateTime();
        else if (v.typeId() == QMetaType::QDate)
            dt = v.toDate().startOfDay();
        else if (esTexto) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty()) return QVariant();
            dt = QDateTime::fromString(s, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            if (!dt.isValid()) dt = QDateTime::fromString(s, QStringLiteral("dd/MM/yyyy HH:mm"));
            if (!dt.isValid()) dt = QDateTime::fromString(s, Qt::ISODate);
        }
        if (!dt.isValid()) throw malo(QStringLiteral("una fecha y hora válidas"));
        ComprobarFechaGuardable(dt.date(), DisplayLabel());
        const QTime t = dt.time();
        // Milliseconds are cut here too, while the date part passes the same year check as a plain
        // date.
        return QDateTime(dt.date(), QTime(t.hour(), t.minute(), t.second()));
    }
    }
    // Only reached for a type value outside the enum's cases; the input is passed back unchanged.
    return v;
}
