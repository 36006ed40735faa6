#include "tests/support/cli_run.h"

#include "tests/support/test_bin_dir.h"

#include <QProcess>

CliRun runCli(const QStringList &arguments)
{
    QProcess process;
    process.start(testBinDir() + QStringLiteral("/varo-cli"), arguments);
    CliRun result;
    if (!process.waitForFinished(10000))
        return result;
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}
