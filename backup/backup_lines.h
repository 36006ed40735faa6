#pragma once

#include "link/progress.h"

#include <QList>
#include <QStringList>

class Link;

struct BackupOutcome {
    // The backup, one set command per line, in the file's order.
    QStringList lines;
    // Indices into lines of what the controller left without a value: a parameter that
    // got no reply, or a reply that is not a value (its line is the head alone); an entry
    // asked for on RS485 that came back empty or not a position (the entry's head alone;
    // the table ends there unless it was empty, or was cut off); and the start line of a
    // table whose RS232 listing ended without its end marker, listed a line that is not a
    // position or was cut off, or did not end (the entries from that line on are left out).
    // The file is written all the same; the user is told.
    QList<int> unanswered;
    // Why, for each of unanswered, in English with the command, port and unit.
    QStringList reasons;
    // The stop request ended the reading before the end; the lines are incomplete and are
    // no backup.
    bool stopped = false;

    QStringList unansweredLines() const;
};

// Reads the backup of the controller for the profile: the parameters whose Read is in
// scope, each as the head of its set command followed by the reply, and the four
// tables, listed on RS232 and asked for entry by entry (at most 90) on RS485. Nothing
// goes to the traffic log. Progress counts parameters and tables. It only reads, so the
// stop request is asked before every command and between the lines of a listing.
BackupOutcome writeBackupLines(Link &link, int profile, const ProgressReport &progress = {},
                               const StopRequest &stop = {});

// How many steps writeBackupLines reports for the profile.
int backupStepCount(int profile);
