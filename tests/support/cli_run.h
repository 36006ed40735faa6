#pragma once

#include <QString>
#include <QStringList>

// What a run of varo-cli left behind.
struct CliRun {
    // -1 when the program did not finish within 10 s.
    int exitCode = -1;
    QString out;
    QString err;
    // Standard output as the bytes written.
    QByteArray outBytes;
};

// Runs varo-cli from the test's program folder with the arguments and waits for it;
// input is its standard input, closed after it.
CliRun runCli(const QStringList &arguments, const QByteArray &input = {});
