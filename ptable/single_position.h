#pragma once

#include "ptable/ptable_messages.h"
#include "ptable/table_read.h"

#include <QStringList>
#include <optional>

class Link;

// The single trigger position of output n on the second variant, which keeps it as a
// table of one entry.

struct SinglePositionSetOutcome {
    // All three commands were answered "OK": table is then the output's stored table.
    bool done = false;
    QStringList table;
    PtableMessages messages;
};

// "ptc n", "ptw n position", "pte n", each expecting "OK"; the first other reply ends it
// with "設定失敗". A value that is not a position is refused before anything is sent.
SinglePositionSetOutcome setSinglePosition(Link &link, int n, const QString &position);

struct SinglePositionReadOutcome {
    // Every line read; the output's stored table whatever the ending.
    QStringList lines;
    ReadEnd end = ReadEnd::Silence;
    // The line or entry that failed the read, as it came.
    QString fault;
    // The position when exactly one was read and the read did not fail.
    std::optional<QString> position;
    PtableMessages messages;
};

// Reads table n and accepts it when it holds exactly one position. RS232 lists it with
// "ptr n"; RS485 asks entry by entry with the bus ID, because an unaddressed listing on
// a shared bus can be answered by several units at once. Silent reads show no box.
SinglePositionReadOutcome readSinglePosition(Link &link, int n, bool silent);
