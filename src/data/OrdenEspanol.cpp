#include "OrdenEspanol.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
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
struct TLetra {
    char16_t letra;
    const char* base;
};
constexpr TLetra SinDescomponer[] = {
    {u'ø', "o"},  {u'Ø', "O"},  {u'ł', "l"},  {u'Ł', "L"},  {u'đ', "d"}, {u'Đ', "D"},
    {u'ħ', "h"},  {u'Ħ', "H"},  {u'ŧ', "t"},  {u'Ŧ', "T"},  {u'ı', "i"}, {u'æ', "ae"},
    {u'Æ', "AE"}, {u'œ', "oe"}, {u'Œ', "OE"}, {u'ß', "ss"}, {u'ẞ', "SS"}};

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
        const auto letra = std::find_if(std::begin(SinDescomponer), std::end(SinDescomponer),
                                        [c](const TLetra& l) { return l.letra == c.unicode(); });
        if (letra != std::end(SinDescomponer))
            r += QLatin1String(letra->base);
        else
            r += c;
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
