#include "OrdenEspanol.h"

#include <QCollator>
#include <QLocale>
#include <memory>
#include <sqlite3.h>

namespace OrdenEspanol {
namespace {

// Qt's collator goes no lower than ICU's secondary strength (case ignored,
// accents not). Primary strength, where accents are ignored too, is had by
// taking the accents off first: the text is decomposed and its combining
// marks dropped, but for the tilde of ñ, which makes a letter of its own in
// Spanish. The letters with a stroke or a ligature that do not decompose are
// written as ICU's primary level reads them (ø as o, æ as ae, ß as ss).
QString SinAcentos(QStringView texto) {
    const QString d = texto.toString().normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(d.size());
    for (const QChar c : d) {
        if (c.category() == QChar::Mark_NonSpacing) {
            if (c.unicode() == 0x0303 && !r.isEmpty() &&
                (r.back() == QLatin1Char('n') || r.back() == QLatin1Char('N')))
                r += c;
            continue;
        }
        switch (c.unicode()) {
        case u'ø':
            r += QLatin1Char('o');
            break;
        case u'Ø':
            r += QLatin1Char('O');
            break;
        case u'ł':
            r += QLatin1Char('l');
            break;
        case u'Ł':
            r += QLatin1Char('L');
            break;
        case u'đ':
            r += QLatin1Char('d');
            break;
        case u'Đ':
            r += QLatin1Char('D');
            break;
        case u'ħ':
            r += QLatin1Char('h');
            break;
        case u'Ħ':
            r += QLatin1Char('H');
            break;
        case u'ŧ':
            r += QLatin1Char('t');
            break;
        case u'Ŧ':
            r += QLatin1Char('T');
            break;
        case u'ı':
            r += QLatin1Char('i');
            break;
        case u'æ':
            r += QLatin1String("ae");
            break;
        case u'Æ':
            r += QLatin1String("AE");
            break;
        case u'œ':
            r += QLatin1String("oe");
            break;
        case u'Œ':
            r += QLatin1String("OE");
            break;
        case u'ß':
            r += QLatin1String("ss");
            break;
        case u'ẞ':
            r += QLatin1String("SS");
            break;
        default:
            r += c;
        }
    }
    return r;
}

bool Ascii(QStringView t) {
    for (const QChar c : t)
        if (c.unicode() >= 0x80) return false;
    return true;
}

QCollator* NuevoColador() {
    auto* c = new QCollator(QLocale(QLocale::Spanish, QLocale::Spain));
    c->setCaseSensitivity(Qt::CaseInsensitive);
    c->setNumericMode(false);
    c->setIgnorePunctuation(false);
    return c;
}

int CompararCon(const QCollator& colador, QStringView a, QStringView b) {
    // Most names are plain ASCII: they go to the collator as they are.
    const int r = Ascii(a) && Ascii(b) ? colador.compare(a, b)
                                       : colador.compare(SinAcentos(a), SinAcentos(b));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int ColacionSqlite(void* colador, int na, const void* a, int nb, const void* b) {
    return CompararCon(*static_cast<QCollator*>(colador),
                       QStringView(static_cast<const char16_t*>(a), na / 2),
                       QStringView(static_cast<const char16_t*>(b), nb / 2));
}

void Soltar(void* colador) {
    delete static_cast<QCollator*>(colador);
}

} // namespace

int Comparar(QStringView a, QStringView b) {
    thread_local const std::unique_ptr<QCollator> colador(NuevoColador());
    return CompararCon(*colador, a, b);
}

bool Registrar(sqlite3* db) {
    // SQLite frees the collator with the connection; a registration that
    // fails leaves it to us.
    QCollator* propio = NuevoColador();
    if (sqlite3_create_collation_v2(db, NombreColacion, SQLITE_UTF16_ALIGNED, propio,
                                    &ColacionSqlite, &Soltar) == SQLITE_OK)
        return true;
    delete propio;
    return false;
}

} // namespace OrdenEspanol
