/*
 * Tells Wine by an export its ntdll has and Windows' own lacks; the lookup runs once and its
 * result is kept.
 */
#include "link/wine.h"

#include <QLibrary>
#include <QString>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

bool runningUnderWine()
{
#ifdef Q_OS_WIN
    static const bool wine = QLibrary::resolve(QStringLiteral("ntdll"), "wine_get_version");
    return wine;
#else
    return false;
#endif
}

void endProcessUnderWine(int code)
{
#ifdef Q_OS_WIN
    if (runningUnderWine())
        ::TerminateProcess(::GetCurrentProcess(), UINT(code));
#else
    Q_UNUSED(code);
#endif
}
