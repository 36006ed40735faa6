#pragma once

#include "tools/cli/cli_options.h"

#include <QString>

// One command of varo-cli: its name, its synopsis for --help, and what runs it.
struct CliCommand {
    const char *name;
    const char *synopsis;
    const char *help;
    bool needsPort;
    int (*run)(const CliOptions &options);
};

int runPorts(const CliOptions &options);
int runSend(const CliOptions &options);
int runGet(const CliOptions &options);
int runSet(const CliOptions &options);
int runIdentify(const CliOptions &options);
int runTable(const CliOptions &options);
int runBackup(const CliOptions &options);
int runRestore(const CliOptions &options);
int runVerify(const CliOptions &options);

struct CliSession;
// get and set of ptp N on the second variant, which keeps the position as a one-entry
// table of output n.
int getSinglePosition(CliSession &session, int n);
int setSinglePositionOf(CliSession &session, int n, const QString &position);
int runSelftest(const CliOptions &options);
