/*
 * Builds the argument list from the wide command line on Windows, and from argv elsewhere or when
 * that command line cannot be split.
 */
#include "app/program_arguments.h"

#ifdef Q_OS_WIN
#include <windows.h>
// shellapi.h needs what windows.h defines.
#include <shellapi.h>
#endif

QStringList programArguments(int argc, char **argv)
{
    QStringList arguments;
#ifdef Q_OS_WIN
    int count = 0;
    // CommandLineToArgvW returns one block, so a single LocalFree releases the strings too.
    if (LPWSTR *wide = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            arguments.append(QString::fromWCharArray(wide[i]));
        ::LocalFree(wide);
        return arguments;
    }
#endif
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}
