#pragma once

#include "cli/cli_options.h"

#include <QString>
#include <functional>

// A command checked once, its arguments and its file, and then carried out on a unit: the
// options name the unit's port and bus ID. A batch carries it out on each of its units.
using UnitJob = std::function<int(const CliOptions &unit)>;
struct PreparedCommand {
    // The exit code when the check failed, with the reason already said; no job then.
    int code = ExitDone;
    UnitJob job;
};

// One command of varo-cli: its name, its synopsis for --help, and what runs it.
struct CliCommand {
    const char *name;
    const char *synopsis;
    const char *help;
    bool needsPort;
    int (*run)(const CliOptions &options);
    // Checks a command that runs on several units at once; nothing for a command that runs
    // on one unit only.
    PreparedCommand (*prepareBatch)(const CliOptions &options);
};

int runPorts(const CliOptions &options);
int runSend(const CliOptions &options);
int runGet(const CliOptions &options);
int runSet(const CliOptions &options);
int runIdentify(const CliOptions &options);
int runScan(const CliOptions &options);
int runTable(const CliOptions &options);
int runBackup(const CliOptions &options);
int runRestore(const CliOptions &options);
int runVerify(const CliOptions &options);

PreparedCommand prepareIdentify(const CliOptions &options);
PreparedCommand prepareBackupFolder(const CliOptions &options);
PreparedCommand prepareRestore(const CliOptions &options);
PreparedCommand prepareVerify(const CliOptions &options);
PreparedCommand prepareTableWrite(const CliOptions &options);
PreparedCommand prepareSelftestInput(const CliOptions &options);

// Carries out a prepared command on the unit of the options.
int runPrepared(const PreparedCommand &prepared, const CliOptions &options);

struct CliSession;
// get and set of ptp N on the second variant, which keeps the position as a one-entry
// table of output n.
int getSinglePosition(CliSession &session, int n);
int setSinglePositionOf(CliSession &session, int n, const QString &position);
int runSelftest(const CliOptions &options);
