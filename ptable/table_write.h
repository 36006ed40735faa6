#pragma once

#include "link/progress.h"
#include "ptable/ptable_messages.h"

#include <QStringList>
#include <optional>

class Link;

struct TableWriteOutcome {
    // Every command was answered "OK": the lines are now the output's stored table.
    bool written = false;
    PtableMessages messages;
};

// Why lines cannot be written at all, before anything is sent: a line that is not a
// position (the first one is named), or more than 90 of them.
std::optional<PtableNote> tableWriteRefusal(const QStringList &lines);

// Writes the lines as table n (1 to 4): "ptc n", then "ptw n line" for each line, each
// expecting "OK"; the first other reply ends the write. While silent, success shows no
// box; the failure boxes are shown regardless. Progress counts the commands sent.
TableWriteOutcome writeTable(Link &link, int n, const QStringList &lines, bool silent,
                             const ProgressReport &progress = {});

// "pte n": the controller reloads table n. The reply is returned, not judged.
QString reloadTable(Link &link, int n);
