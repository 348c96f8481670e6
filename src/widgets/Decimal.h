// The one way the program reads numbers out of texts: the C library's
// atoi/atol, as the edits' texts have always been read. Optional leading
// white space (blank, tab, new line, vertical tab, form feed, carriage
// return), an optional sign, then decimal digits; reading stops at the first
// character that is not a digit ("12abc" reads 12) and a text without digits
// reads 0 ("-", "MAX", "" all read 0).
#pragma once

#include <QStringView>

// The value of the text, saturated to the range of long long.
long long ParseDecimal(QStringView text);

// The value of the text as a 32-bit int, the width of the program's int and
// long: a value beyond the range gives INT_MAX or INT_MIN, as the Windows
// runtime's atoi does ("99999999999" gives 2147483647). Pages that keep "the
// low 8 bits" of a typed number take them from this result.
int ParseInt(QStringView text);
