#include "backup/replay.h"

#include "link/command_line.h"
#include "link/link.h"
#include "ptable/table_commands.h"

#include <functional>
#include <optional>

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

// While it lives the link does not stop before a command of its own accord: the lines of
// one table go out together, and the replay stops only between tables.
class LinkStopsHeld
{
public:
    explicit LinkStopsHeld(Link &link) : m_link(link), m_request(link.stopRequest())
    {
        m_link.setStopRequest({});
    }
    ~LinkStopsHeld() { m_link.setStopRequest(std::move(m_request)); }
    LinkStopsHeld(const LinkStopsHeld &) = delete;
    LinkStopsHeld &operator=(const LinkStopsHeld &) = delete;

private:
    Link &m_link;
    std::function<bool()> m_request;
};

} // namespace

ReplayOutcome replayBackup(Link &link, const QStringList &lines, bool store,
                           const ProgressReport &progress, const StopRequest &stop)
{
    ReplayOutcome outcome;
    const int total = int(lines.size()) + (store ? 1 : 0);
    reportProgress(progress, 0, total);
    // The table whose clear line went out last, while its write lines follow.
    int table = 0;
    std::optional<LinkStopsHeld> held;
    for (const QString &line : lines) {
        const bool withinTable = writesTable(line, table);
        if (!withinTable) {
            held.reset();
            if (stopAsked(stop)) {
                outcome.stopped = true;
                return outcome;
            }
            table = clearedTable(line);
            if (table > 0)
                held.emplace(link);
        }
        // A line holding a character a command may not carry is not sent; it is listed
        // with the refused lines.
        if (!sendableText(line) || link.expectReply(line, kAccepted) != 0)
            outcome.failed.append(line);
        reportProgress(progress, ++outcome.sent, total);
    }
    held.reset();
    if (store) {
        if (link.expectReply(kStore, kAccepted) != 0)
            outcome.failed.append(kStore);
        reportProgress(progress, total, total);
    }
    return outcome;
}

TablesTouched tablesTouched(const QStringList &lines, int sent, ReplayBreak how)
{
    TablesTouched touched;
    const auto wholeTable = [&touched](int n) {
        if (n > 0 && !touched.whole.contains(n))
            touched.whole.append(n);
    };
    int table = 0;
    for (qsizetype i = 0; i < lines.size() && i < sent; ++i) {
        const QString &line = lines.at(i);
        if (writesTable(line, table))
            continue;
        wholeTable(table);
        table = clearedTable(line);
    }
    // The line the replay broke off on may have cleared or written its table in part.
    const QString next = sent >= 0 && sent < lines.size() ? lines.at(sent) : QString();
    if (table > 0 && writesTable(next, table))
        touched.partial = table;
    else
        wholeTable(table);
    if (how == ReplayBreak::LineFailed && touched.partial == 0)
        touched.partial = clearedTable(next);
    touched.whole.removeAll(touched.partial);
    return touched;
}

QString tablesWrittenText(const QList<int> &tables)
{
    if (tables.isEmpty())
        return {};
    QStringList numbers;
    for (const int n : tables)
        numbers.append(QString::number(n));
    return (tables.size() == 1 ? QStringLiteral("table ") : QStringLiteral("tables ")) +
           numbers.join(QStringLiteral(", ")) + QStringLiteral(" written whole");
}
