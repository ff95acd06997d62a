#include "OrdenEspanol.h"

#include <sqlite3.h>

namespace OrdenEspanol {
namespace {

// ñ sorts after every other n, before o: its key unit sits between the
// units of 'n' and 'o' once letters are spread two apart.
constexpr char16_t Enie = u'n' * 2 + 1;

char16_t Peso(char16_t c) {
    if (c < 0x80) {
        if (c >= u'A' && c <= u'Z') c = c - u'A' + u'a';
        return c * 2;
    }
    switch (c) {
    case u'ñ':
    case u'Ñ':
        return Enie;
    case u'á':
    case u'à':
    case u'â':
    case u'ä':
    case u'ã':
    case u'Á':
    case u'À':
    case u'Â':
    case u'Ä':
    case u'Ã':
        return u'a' * 2;
    case u'é':
    case u'è':
    case u'ê':
    case u'ë':
    case u'É':
    case u'È':
    case u'Ê':
    case u'Ë':
        return u'e' * 2;
    case u'í':
    case u'ì':
    case u'î':
    case u'ï':
    case u'Í':
    case u'Ì':
    case u'Î':
    case u'Ï':
        return u'i' * 2;
    case u'ó':
    case u'ò':
    case u'ô':
    case u'ö':
    case u'õ':
    case u'Ó':
    case u'Ò':
    case u'Ô':
    case u'Ö':
    case u'Õ':
        return u'o' * 2;
    case u'ú':
    case u'ù':
    case u'û':
    case u'ü':
    case u'Ú':
    case u'Ù':
    case u'Û':
    case u'Ü':
        return u'u' * 2;
    case u'ç':
    case u'Ç':
        return u'c' * 2;
    default:
        break;
    }
    // Other letters: fold case, keep them above the ASCII range.
    const char16_t q = QChar(c).toCaseFolded().unicode();
    return q >= 0xFEFF ? char16_t(0xFFFF) : char16_t(0x100 + q);
}

int CompararUtf16(const char16_t* a, int na, const char16_t* b, int nb) {
    const int n = std::min(na, nb);
    for (int i = 0; i < n; ++i) {
        const char16_t pa = Peso(a[i]);
        const char16_t pb = Peso(b[i]);
        if (pa != pb) return pa < pb ? -1 : 1;
    }
    return na == nb ? 0 : (na < nb ? -1 : 1);
}

int ColacionSqlite(void*, int na, const void* a, int nb, const void* b) {
    return CompararUtf16(static_cast<const char16_t*>(a), na / 2, static_cast<const char16_t*>(b),
                         nb / 2);
}

} // namespace

QString Clave(const QString& texto) {
    QString k(texto.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i)
        k[i] = QChar(Peso(texto[i].unicode()));
    return k;
}

int Comparar(const QString& a, const QString& b) {
    return CompararUtf16(reinterpret_cast<const char16_t*>(a.utf16()), int(a.size()),
                         reinterpret_cast<const char16_t*>(b.utf16()), int(b.size()));
}

bool Registrar(sqlite3* db) {
    return sqlite3_create_collation(db, NombreColacion, SQLITE_UTF16_ALIGNED, nullptr,
                                    &ColacionSqlite) == SQLITE_OK;
}

} // namespace OrdenEspanol
