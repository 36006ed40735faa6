#pragma once

#include "link/progress.h"

#include <QList>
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
// The link's own stop request is not asked there either.
ReplayOutcome replayBackup(Link &link, const QStringList &lines, bool store,
                           const ProgressReport &progress = {}, const StopRequest &stop = {});

// How a replay ended before its last line.
enum class ReplayBreak {
    // Stopped before line `sent`, which never went out.
    Stopped,
    // The line failed on line `sent`: it went out, or part of it did.
    LineFailed,
};

// What the first `sent` lines of a replay did to the controller's tables in use.
struct TablesTouched {
    // The tables whose clear line and every write line of the same table that follows it
    // are among those lines, in the order cleared.
    QList<int> whole;
    // The table whose clear line is among them and whose write lines go on after them:
    // the device holds part of it. 0 when there is none.
    int partial = 0;
};
TablesTouched tablesTouched(const QStringList &lines, int sent, ReplayBreak how);

// "table 1 written whole", "tables 1, 2 written whole", or nothing.
QString tablesWrittenText(const QList<int> &tables);
