#pragma once
// The one helper for text literals in the code: UTF-8 (u8 or plain) and
// UTF-16 (u"...") tables both become a QString without a locale in between.
#include <QString>

inline QString L(const char* utf8) {
    return QString::fromUtf8(utf8);
}
inline QString L(const char16_t* utf16) {
    return QString::fromUtf16(utf16);
}
