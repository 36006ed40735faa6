#include "app/parent_console.h"

#ifdef Q_OS_WIN
#include <cstdio>
#include <windows.h>

namespace
{

// A stream the starting program gave us (a pipe, a file) keeps working as it is.
bool inherited(DWORD which)
{
    const HANDLE handle = ::GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

} // namespace

void useParentConsole()
{
    const bool in = inherited(STD_INPUT_HANDLE);
    const bool out = inherited(STD_OUTPUT_HANDLE);
    const bool err = inherited(STD_ERROR_HANDLE);
    if ((in && out && err) || !::AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!in)
        std::freopen("CONIN$", "r", stdin);
    if (!out)
        std::freopen("CONOUT$", "w", stdout);
    if (!err)
        std::freopen("CONOUT$", "w", stderr);
}
#else
void useParentConsole() {}
#endif
