// The save files keep their texts as CP949 bytes; the program works in Unicode.
#pragma once

#include <QByteArray>
#include <QString>

#include <string_view>

QString DecodeCp949(std::string_view bytes);
QByteArray EncodeCp949(const QString& text);
// The text cut to at most maxBytes bytes of its CP949 form, never inside a
// double-byte character.
QString CutToCp949Bytes(const QString& text, int maxBytes);
