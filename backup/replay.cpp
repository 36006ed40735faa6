#include "backup/replay.h"

#include "link/command_line.h"
#include "link/link.h"

namespace
{

const QString kAccepted = QStringLiteral("OK");
const QString kStore = QStringLiteral("fsp");

} // namespace

ReplayOutcome replayBackup(Link &link, const QStringList &lines, bool store,
                           const ProgressReport &progress)
{
    ReplayOutcome outcome;
    const int total = int(lines.size()) + (store ? 1 : 0);
    int done = 0;
    reportProgress(progress, done, total);
    for (const QString &line : lines) {
        // A line holding a character a command may not carry is not sent; it is listed
        // with the refused lines.
        if (!sendableText(line) || link.expectReply(line, kAccepted) != 0)
            outcome.failed.append(line);
        reportProgress(progress, ++done, total);
    }
    if (store) {
        if (link.expectReply(kStore, kAccepted) != 0)
            outcome.failed.append(kStore);
        reportProgress(progress, ++done, total);
    }
    return outcome;
}
