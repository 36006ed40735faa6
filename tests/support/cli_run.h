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

// Runs varo-cli from the test's program folder with the arguments and waits for it; its
// standard output and error are pipes, and input is its standard input, closed after it.
CliRun runCli(const QStringList &arguments, const QByteArray &input = {});

// As runCli, with standard output written to the file at path (/dev/full, say); out stays
// empty.
CliRun runCliToFile(const QStringList &arguments, const QString &path);

// As runCli, with standard output on a terminal (a pseudo-terminal in raw mode); out holds
// what the terminal received.
CliRun runCliOnTerminal(const QStringList &arguments);

// As runCli, with standard error on a terminal; err holds what the terminal received.
CliRun runCliWithErrorsOnTerminal(const QStringList &arguments);
