#pragma once

#include "link/progress.h"

#include <QStringList>

class Link;

struct ReplayOutcome {
    // The lines the controller did not answer "OK", in the order sent, then "fsp" when
    // the store was asked for and not accepted. Empty when everything was accepted.
    QStringList failed;
};

// Sends every line as a command, first to last, each expecting "OK" exactly; a refused
// line does not stop the replay. A line holding a character a command may not carry is
// not sent and counts as refused. With store, "fsp" follows, even after refused lines.
// Every command and reply goes to the traffic log.
ReplayOutcome replayBackup(Link &link, const QStringList &lines, bool store,
                           const ProgressReport &progress = {});
