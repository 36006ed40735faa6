#include "backup/replay.h"

#include "link/command_line.h"
#include "link/link.h"
#include "ptable/table_commands.h"

namespace
{

const QString kAccepted = QStringLiteral("OK");
const QString kStore = QStringLiteral("fsp");
constexpr int kTables = 4;

// The table that the line clears, 0 for any other line.
int clearedTable(const QString &line)
{
    for (int n = 1; n <= kTables; ++n) {
        if (line == clearCommand(n))
            return n;
    }
    return 0;
}

// Whether the line writes an entry of table n.
bool writesTable(const QString &line, int n)
{
    return n > 0 && line.startsWith(writeCommand(n, QString()));
}

} // namespace

ReplayOutcome replayBackup(Link &link, const QStringList &lines, bool store,
                           const ProgressReport &progress, const StopRequest &stop)
{
    ReplayOutcome outcome;
    const int total = int(lines.size()) + (store ? 1 : 0);
    reportProgress(progress, 0, total);
    // The table whose clear line went out last, while its write lines follow.
    int table = 0;
    for (const QString &line : lines) {
        const bool withinTable = writesTable(line, table);
        if (!withinTable && stopAsked(stop)) {
            outcome.stopped = true;
            return outcome;
        }
        if (!withinTable)
            table = clearedTable(line);
        // A line holding a character a command may not carry is not sent; it is listed
        // with the refused lines.
        if (!sendableText(line) || link.expectReply(line, kAccepted) != 0)
            outcome.failed.append(line);
        reportProgress(progress, ++outcome.sent, total);
    }
    if (store) {
        if (link.expectReply(kStore, kAccepted) != 0)
            outcome.failed.append(kStore);
        reportProgress(progress, total, total);
    }
    return outcome;
}
