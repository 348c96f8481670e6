#include "app/EditorConsole.h"

#ifdef _WIN32
#include <windows.h>

namespace {

std::wstring Wide(const std::string& utf8)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), length);
    return text;
}

// A console takes the text as UTF-16, whatever its code page; a file or a
// pipe gets the UTF-8 bytes, with the same line ends as on Linux.
void WriteTo(HANDLE handle, const std::string& utf8)
{
    DWORD mode = 0;
    DWORD written = 0;
    if (GetConsoleMode(handle, &mode)) {
        const std::wstring text = Wide(utf8);
        WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    } else {
        WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    }
}

}   // namespace

void PrintToConsole(ConsoleStream stream, const std::string& utf8)
{
    const HANDLE own = GetStdHandle(stream == ConsoleStream::Error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (own && own != INVALID_HANDLE_VALUE && GetFileType(own) != FILE_TYPE_UNKNOWN) {
        WriteTo(own, utf8);
        return;
    }
    // Started from a command prompt without redirection: the prompt's
    // console. Double-clicked: there is none, and nothing is shown.
    static const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    if (!attached)
        return;
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE)
        return;
    WriteTo(console, utf8);
    CloseHandle(console);
}

#else

#include <cstdio>

void PrintToConsole(ConsoleStream stream, const std::string& utf8)
{
    std::fputs(utf8.c_str(), stream == ConsoleStream::Error ? stderr : stdout);
}

#endif
