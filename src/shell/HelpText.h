#pragma once

#include <QString>

// The usage text shown on the last tab, exactly as the program carries it.
QString HelpText();
