#pragma once

#include <QStringList>

// What the command line asked for.
struct CliOptions {
    QString port;
    int speed = -1; // -1: not given
    bool rs485 = false;
    bool idGiven = false;
    int id = 1;
    QString command;
    QStringList args;
};

enum ExitCode {
    ExitDone = 0,
    ExitRefused = 1,
    ExitUsage = 2,
    ExitNoDevice = 3,
    ExitOutputFailed = 4,
    ExitInterrupted = 130,
    ExitOutputClosed = 141
};
