// Columns a text takes on a terminal, and tables padded by it. A Hangul
// syllable, a CJK character or a fullwidth form takes two columns and a
// combining mark none, so padding by the count of characters would push
// every column after a Korean name two places per syllable to the right.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The columns text takes: two for each East Asian wide or fullwidth
// character, none for a combining mark or an invisible format character,
// one for anything else.
qsizetype DisplayWidth(const QString& text);

enum class ColumnAlign { Left, Right };

// text with blanks added after it (Left) or before it (Right) until it takes
// width columns; text at least that wide is returned as it is.
QString PadToWidth(const QString& text, qsizetype width, ColumnAlign align = ColumnAlign::Left);

// The rows as lines of a table: each column but the last padded to the
// widest of its cells and followed by two blanks, the last as it is; every
// line ends with a newline. align gives each column's alignment (missing
// ones are Left).
QString FormatColumns(const std::vector<QStringList>& rows, const std::vector<ColumnAlign>& align = {});
