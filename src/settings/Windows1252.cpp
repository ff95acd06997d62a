#include "Windows1252.h"

#include <QList>

namespace {

// Code points of the bytes 0x80 to 0x9F. The five bytes the code page leaves
// undefined decode to the C1 control of the same value, as Windows itself
// does, so that any byte survives a read and a rewrite.
constexpr char16_t BloqueAlto[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char ByteDe(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (BloqueAlto[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

namespace Windows1252 {

QString Decodificar(QByteArrayView bytes) {
    QString texto(bytes.size(), Qt::Uninitialized);
    QChar* destino = texto.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        destino[i] = (b >= 0x80 && b < 0xA0) ? QChar(BloqueAlto[b - 0x80]) : QChar(b);
    }
    return texto;
}

QByteArray Codificar(QStringView texto) {
    QByteArray bytes;
    bytes.reserve(texto.size());
    // By code point, so that a character outside the basic plane gives one
    // '?' and not two.
    for (char32_t c : texto.toUcs4())
        bytes.append(ByteDe(c));
    return bytes;
}

} // namespace Windows1252
