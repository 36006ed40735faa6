/*
 * Reads, writes, reloads and generates position tables, and gets or sets a single position for
 * other commands. runTable checks the words of the command and picks the helper; generate works
 * without a port, the others open a session of their own. A SerialError from those helpers is
 * caught in runTable. The two single-position functions work on a session the caller has opened
 * and leave that exception to the caller.
 */
#include "link/serial_error.h"
#include "ptable/generator.h"
#include "ptable/single_position.h"
#include "ptable/table_read.h"
#include "ptable/table_text.h"
#include "ptable/table_write.h"
#include "tools/cli/cli_session.h"
#include "tools/cli/commands.h"

#include <QFile>

namespace
{

void printMessages(QTextStream &to, const PtableMessages &messages)
{
    for (const PtableMessage message : messages)
        to << ptableMessageText(message).text << Qt::endl;
}

// Table number 1 to 4, or 0 when the text is not one.
int tableNumber(const QString &text)
{
    // The size is tested first, so an empty text never reaches at(0). "3" gives 3, while "12" and
    // "5" give 0, which runTable takes as a usage error.
    return text.size() == 1 && text.at(0) >= u'1' && text.at(0) <= u'4' ? text.at(0).digitValue()
                                                                        : 0;
}

int usageError(const QString &text)
{
    err() << text << Qt::endl;
    return ExitUsage;
}

int generate(const QStringList &args)
{
    if (args.size() != 3)
        return usageError(QStringLiteral("table generate takes START INTERVAL COUNT"));
    const GenerateOutcome outcome = generateTable(args.at(0), args.at(1), args.at(2));
    // Both kinds of failure return before the loop, so standard output holds either the full set
    // of generated lines or nothing.
    if (outcome.conversionError) {
        err() << forErr(outcome.conversionError->text()) << Qt::endl;
        return ExitRefused;
    }
    if (!outcome.messages.isEmpty()) {
        printMessages(err(), outcome.messages);
        return ExitRefused;
    }
    for (const QString &line : outcome.lines)
        out() << line << '\n';
    out().flush();
    return ExitDone;
}

int read(const CliOptions &options, int n)
{
    CliSession session;
    if (const int code = openSession(options, session); code != ExitDone)
        return code;
    const TableReadOutcome outcome = readTable(session.link, n, false);
    // The lines received are printed before the end is judged, so a listing that broke off still
    // shows its part, with ExitRefused as the sign that it is incomplete.
    for (const QString &line : outcome.lines)
        out() << forOut(line) << '\n';
    out().flush();
    printMessages(err(), outcome.messages);
    if (outcome.end == ReadEnd::Silence)
        err() << "the listing ended without its end marker" << Qt::endl;
    return readReachedEnd(outcome.end) ? ExitDone : ExitRefused;
}

// The positions of the file, or of standard input for "-"; false when it cannot be read.
bool readPositions(const QString &name, QStringList &lines)
{
    // One QFile serves both sources: for "-" it wraps the already open stdin, otherwise it opens
    // the file by name. The caller's list is assigned only after a successful open.
    QFile file;
    if (name == u"-") {
        if (!file.open(stdin, QIODevice::ReadOnly))
            return false;
    } else {
        file.setFileName(name);
        if (!file.open(QIODevice::ReadOnly))
            return false;
    }
    lines = tableLines(QString::fromUtf8(file.readAll()));
    return true;
}

int write(const CliOptions &options, int n, const QString &source)
{
    QStringList lines;
    if (!readPositions(source, lines)) {
        err() << "cannot read the positions" << (source == u"-" ? " from standard input" : "")
              << Qt::endl;
        // An unreadable source counts as a usage error, unlike a table that was read and then
        // refused, which gives ExitRefused.
        return ExitUsage;
    }
    // Checked before the port opens, so that a refused table sends nothing at all.
    if (const auto refusal = tableWriteRefusal(lines)) {
        printMessages(err(), {*refusal});
        return ExitRefused;
    }
    CliSession session;
    if (const int code = openSession(options, session); code != ExitDone)
        return code;
    const TableWriteOutcome outcome = writeTable(session.link, n, lines, false);
    // The same messages go to standard output after a successful write and to standard error after
    // a failed one, so a script reading the output sees only success.
    printMessages(outcome.written ? out() : err(), outcome.messages);
    return outcome.written ? ExitDone : ExitRefused;
}

int reload(const CliOptions &options, int n)
{
    CliSession session;
    if (const int code = openSession(options, session); code != ExitDone)
        return code;
    const int from = session.log.lineCount();
    // The exit code does not depend on the unit's reply; the log lines printed next are what shows
    // it.
    reloadTable(session.link, n);
    printLogSince(session, from);
    return ExitDone;
}

} // namespace

int getSinglePosition(CliSession &session, int n)
{
    const SinglePositionReadOutcome outcome = readSinglePosition(session.link, n, false);
    printMessages(err(), outcome.messages);
    // Without a position nothing goes to standard output, and the messages already printed give
    // the reason.
    if (!outcome.position)
        return ExitRefused;
    out() << "ptp " << n << ' ' << forOut(*outcome.position) << Qt::endl;
    return ExitDone;
}

int setSinglePositionOf(CliSession &session, int n, const QString &position)
{
    const int from = session.log.lineCount();
    const SinglePositionSetOutcome outcome = setSinglePosition(session.link, n, position);
    // The traffic comes first and the verdict after it, so the messages follow the lines they are
    // about.
    printLogSince(session, from);
    printMessages(err(), outcome.messages);
    return outcome.done ? ExitDone : ExitRefused;
}

int runTable(const CliOptions &options)
{
    const QStringList &args = options.args;
    // value() gives an empty string when the argument is missing, so a bare "table" falls through
    // to the usage error below.
    const QString what = args.value(0);
    if (what == u"generate")
        return generate(args.mid(1));
    if (what != u"read" && what != u"write" && what != u"reload")
        return usageError(QStringLiteral("table needs read, write, reload or generate"));
    const int n = tableNumber(args.value(1));
    // Counts the action word too: "write 2 FILE" is three arguments, "read 2" is two. "write 2"
    // alone also passes and reads standard input.
    const qsizetype most = what == u"write" ? 3 : 2;
    if (n == 0 || args.size() > most)
        return usageError(what == u"write" ? QStringLiteral("table write takes N (1 to 4) and FILE")
                                           : QStringLiteral("table %1 takes N (1 to 4)").arg(what));
    // Checked here and not through needsPort, which is false for table because generate uses no
    // port.
    if (options.port.isEmpty())
        return usageError(QStringLiteral("table %1 needs --port PATH").arg(what));
    try {
        if (what == u"read")
            return read(options, n);
        if (what == u"write")
            return write(options, n, args.size() > 2 ? args.at(2) : QStringLiteral("-"));
        return reload(options, n);
    } catch (const SerialError &error) {
        err() << error.text() << Qt::endl;
        return ExitNoDevice;
    }
}
