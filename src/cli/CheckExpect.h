// How the check's rules record what they find.
#pragma once

#include "AllowedValues.h"
#include "CheckRules.h"

inline QString OutOfRange(const CAllowedValues& allowed)
{
    return QStringLiteral("out of range ") + allowed.Text();
}

// Adds a finding when value is not among the allowed; tells whether it was.
inline bool Expect(CheckFindings& findings, const QString& path, qint64 value, const CAllowedValues& allowed)
{
    if (allowed.Contains(value))
        return true;
    findings.push_back({path, QJsonValue(value), OutOfRange(allowed)});
    return false;
}

// "officers[3]": an element's path, as the export and diff name it.
inline QString Element(const QString& array, qsizetype index)
{
    return QStringLiteral("%1[%2]").arg(array).arg(index);
}
