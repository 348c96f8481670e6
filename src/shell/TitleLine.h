// Texts that name the program everywhere it shows itself.
#pragma once

#include <QString>

// The caption at start-up, and the first line of the about box and usage page.
inline QString TitleLine()
{
    return QStringLiteral("Velmora 에디터 by Quendrel  (버젼 1.6)");
}
