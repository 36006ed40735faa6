#pragma once

#include "cli/cli_options.h"
#include "cli/commands.h"

#include <QString>
#include <functional>

// Whether the units are told apart by bus ID as well as by port: on RS485 with --id.
bool busIdsNamed(const CliOptions &options);

// How many units the options name: every port, times every bus ID on RS485.
qsizetype unitCount(const CliOptions &options);

// The port's base name where it can stand in a file name: printable ASCII, no path
// separator, no "..". Empty when it cannot. A server's address gives its safe form
// (rfc2217-host-7001), which tells the two ways of reaching one server port apart.
QString portFileBase(const QString &port);

// The port as the report's port column names it: a device path as given, a server's
// address in its safe form.
QString reportPortName(const QString &port);

// The file of a unit's backup in a folder: the port's base name, with "-ID" when units
// are told apart by bus ID, and ".txt".
QString unitFileName(const CliOptions &unit);

// Carries out the job on every unit the options name: one thread and one link per port,
// the units of one bus one after the other. Each unit's lines are printed whole, prefixed
// "PORT: " or "PORT#ID: ", then a summary on standard error; a report row per unit when
// asked for. Gives the exit code of the whole batch.
int runBatch(const CliOptions &options, const UnitJob &job);

// Carries out one command on one unit as ever, and adds its row to the report.
int runReported(const CliOptions &options, const std::function<int()> &run);
