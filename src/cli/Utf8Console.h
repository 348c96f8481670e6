// talvenor-cli's standard streams on Windows.
#pragma once

// While it lives, the standard streams carry bytes as they are: UTF-8 with
// "\n" line ends, what talvenor-cli prints on Linux, so that an export made
// on one system imports on the other and scripts compare one text; and
// standard input is read as it is (no end at a Ctrl+Z, no line ends
// changed). A console shows UTF-8 while its output code page says so: that
// is set, and the console's own code page put back at the end, for the
// programs that run in it next. Elsewhere it does nothing.
class CUtf8Console {
public:
    CUtf8Console();
    ~CUtf8Console();
    CUtf8Console(const CUtf8Console&) = delete;
    CUtf8Console& operator=(const CUtf8Console&) = delete;

private:
    unsigned m_nPreviousCodePage = 0;   // 0: no console, or nothing to put back
};
