#pragma once

#include "link/progress.h"

#include <QStringList>

class Link;

struct ReplayOutcome {
    // The lines the controller did not answer "OK", in the order sent, then "fsp" when
    // the store was asked for and not accepted. Empty when everything was accepted.
    QStringList failed;
    // How many of the file's lines were taken in turn, sent or refused before sending.
    int sent = 0;
    // The stop request ended the replay after sent lines; "fsp" was not sent.
    bool stopped = false;
};

// Sends every line as a command, first to last, each expecting "OK" exactly; a refused
// line does not stop the replay. A line holding a character a command may not carry is
// not sent and counts as refused. With store, "fsp" follows, even after refused lines.
// Every command and reply goes to the traffic log. The stop request is asked before each
// line, except inside a table: a clear line and the write lines of the same table that
// follow it go out together, so that a stop never leaves a table cleared or half-written.
ReplayOutcome replayBackup(Link &link, const QStringList &lines, bool store,
                           const ProgressReport &progress = {}, const StopRequest &stop = {});
