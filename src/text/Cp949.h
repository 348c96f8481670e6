// The save files keep their texts as CP949 bytes (Microsoft code page 949);
// the program works in Unicode. The same on every system: no system codec.
#pragma once

#include <QByteArray>
#include <QString>

#include <string_view>

// Each byte sequence that is no character becomes one U+FFFD, except a lead
// byte at the end, the first half of a character its field cut off: dropped.
QString DecodeCp949(std::string_view bytes);
// Each character the code page lacks becomes '?'.
QByteArray EncodeCp949(const QString& text);
// The text cut to at most maxBytes bytes of its CP949 form, never inside a
// double-byte character.
QString CutToCp949Bytes(const QString& text, int maxBytes);
