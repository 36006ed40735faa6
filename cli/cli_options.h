#pragma once

#include <QList>
#include <QStringList>

// What the command line asked for.
struct CliOptions {
    // The port this run (or this unit of a batch) talks to: the first --port.
    QString port;
    // Every --port, in the order given.
    QStringList ports;
    int speed = -1; // -1: not given
    bool rs485 = false;
    bool idGiven = false;
    // The bus ID this run (or this unit of a batch) talks to: the first one given.
    int id = 1;
    // Every bus ID given, ranges spelled out, in the order given.
    QList<int> ids;
    // The CSV file that gets one row per unit, empty when none was asked for.
    QString report;
    // The file the traffic is appended to, empty when none was asked for.
    QString log;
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
