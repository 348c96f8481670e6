/*
 * On Windows, puts the three standard streams in binary mode and the console output code page at
 * UTF-8 while the object lives; elsewhere it does nothing.
 */
#include "Utf8Console.h"

#ifdef _WIN32
#include <cstdio>
#include <initializer_list>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

CUtf8Console::CUtf8Console()
{
    for (std::FILE* stream : {stdin, stdout, stderr})
        _setmode(_fileno(stream), _O_BINARY);
    const UINT codePage = GetConsoleOutputCP();
    // A code page of 0 means there is no console; the old page is kept only when the switch
    // succeeded.
    if (codePage != 0 && codePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
        m_nPreviousCodePage = codePage;
}

CUtf8Console::~CUtf8Console()
{
    // Flushed first, so buffered text still reaches the console as UTF-8.
    std::fflush(stdout);
    if (m_nPreviousCodePage != 0)
        SetConsoleOutputCP(m_nPreviousCodePage);
}

#else

CUtf8Console::CUtf8Console() = default;
CUtf8Console::~CUtf8Console() = default;

#endif
