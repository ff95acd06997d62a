#pragma once
// Settings files and pick lists are single-byte Windows-1252 text, shared
// with whatever editor the office uses on them. Qt 6.4 has no codec for it,
// hence this one: Latin-1 except for the 0x80-0x9F block.
#include <QByteArray>
#include <QString>

namespace Windows1252 {

QString Decodificar(QByteArrayView bytes);
// A character that the code page lacks becomes '?'.
QByteArray Codificar(QStringView texto);

} // namespace Windows1252
