#pragma once

#include <QString>
#include <QStringList>

// What a run of varo-cli left behind.
struct CliRun {
    // -1 when the program did not finish within 10 s.
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs varo-cli from the test's program folder with the arguments and waits for it.
CliRun runCli(const QStringList &arguments);
