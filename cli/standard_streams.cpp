#include "cli/standard_streams.h"

#include "link/wine.h"

#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <atomic>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace
{

std::atomic<UINT> g_consoleCodePage = 0;

// At the end of the run what is still buffered goes out in UTF-8 first.
void flushAndRestore()
{
    std::fflush(stdout);
    std::fflush(stderr);
    restoreConsole();
}

} // namespace

void prepareStandardStreams()
{
    // Text mode would write CR LF for every LF, and 0x1A would end a read.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    if (::GetConsoleWindow() == nullptr)
        return;
    const UINT previous = ::GetConsoleOutputCP();
    if (previous == 0 || previous == CP_UTF8 || !::SetConsoleOutputCP(CP_UTF8))
        return;
    g_consoleCodePage = previous;
    std::atexit(flushAndRestore);
}

void restoreConsole()
{
    if (const UINT previous = g_consoleCodePage.exchange(0); previous != 0)
        ::SetConsoleOutputCP(previous);
}

int endOfRun(int code)
{
    std::fflush(stdout);
    std::fflush(stderr);
    restoreConsole();
    // The files of the run are closed by now, or were written straight through (the
    // traffic log).
    endProcessUnderWine(code);
    return code;
}
#else
void prepareStandardStreams() {}

void restoreConsole() {}

int endOfRun(int code)
{
    std::fflush(stdout);
    std::fflush(stderr);
    return code;
}
#endif
