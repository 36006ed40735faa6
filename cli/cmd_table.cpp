/*
 * Reads, writes, clears, reloads and generates page-trigger tables, and gets or sets a single
 * position kept as a one-entry table. runTable() checks the subcommand, the table number and the
 * argument count before a port is opened, then hands over to one function per subcommand. Write
 * and clear are split into a check, which yields a job, and the job itself, so a batch can check
 * its input once and run the same job on each unit. Positions read or generated go to standard
 * output and the reasons for a failure to standard error.
 */
#include "backup/backup_file.h"
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "link/command_line.h"
#include "link/link.h"
#include "link/serial_error.h"
#include "ptable/generator.h"
#include "ptable/single_position.h"
#include "ptable/table_commands.h"
#include "ptable/table_picture.h"
#include "ptable/table_read.h"
#include "ptable/table_text.h"
#include "ptable/table_write.h"

namespace
{

// The stream is the caller's choice: a finished write reports on standard output, while a read
// keeps that stream for positions and sends its messages to standard error.
void printMessages(QTextStream &to, const PtableMessages &messages)
{
    for (const PtableNote &note : messages)
        to << ptableMessageText(note).text << Qt::endl;
}

// The window's message, followed by what happened on the wire.
void printMessagesWithFault(const PtableMessages &messages, const QString &fault)
{
    for (const PtableNote &note : messages)
        err() << ptableMessageText(note).text << " (" << forErr(fault) << ')' << Qt::endl;
}

// The messages a run that failed may show: no word of success beside a failure.
PtableMessages withoutSuccess(const PtableMessages &messages)
{
    PtableMessages kept;
    for (const PtableNote &note : messages) {
        if (note.message != PtableMessage::ReadComplete &&
            note.message != PtableMessage::SetComplete)
            kept.append(note);
    }
    return kept;
}

// Table number 1 to 4, or 0 when the text is not one.
int tableNumber(const QString &text)
{
    // Exactly one character is accepted, so "5", "01" and an empty text all give 0, which the
    // callers answer with a usage error.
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
    // The word "generate" is already cut off here: "table generate 0 100 5" arrives as three
    // arguments.
    if (args.size() != 3)
        return usageError(QStringLiteral("table generate takes START INTERVAL COUNT"));
    const GenerateOutcome outcome = generateTable(args.at(0), args.at(1), args.at(2));
    if (outcome.conversionError) {
        err() << forErr(outcome.conversionError->text()) << Qt::endl;
        return ExitRefused;
    }
    // One message is enough to refuse the whole request; the lines are not printed beside it.
    if (!outcome.messages.isEmpty()) {
        printMessages(err(), outcome.messages);
        return ExitRefused;
    }
    // The window's editor is just emptied by a count below 1; a script asked for nothing.
    if (outcome.lines.isEmpty()) {
        printMessages(err(), {PtableMessage::CountOutOfRange});
        return ExitRefused;
    }
    // A plain line feed keeps a long table from being flushed line by line; the single flush after
    // the loop does it.
    for (const QString &line : outcome.lines)
        out() << line << '\n';
    out().flush();
    return ExitDone;
}

// The picture of what was read, for a report; a read that failed leaves no picture.
int writePicture(const QString &path, int n, const QStringList &lines)
{
    const SaveOutcome saved = saveFileBytes(
        path, tablePictureSvg(tablePicture(lines), QStringLiteral("table %1").arg(n)).toUtf8());
    if (saved.saved)
        return ExitDone;
    err() << forErr(saved.error) << Qt::endl;
    return ExitRefused;
}

int read(const CliOptions &options, int n, const QString &svgPath)
{
    CliSession session;
    if (const int code = openSession(options, session); code != ExitDone)
        return code;
    // The lines are printed before the end of the read is judged, so a read that broke off still
    // shows what it got. Whether the listing is complete is told by the exit code alone.
    const TableReadOutcome outcome = readTable(session.link, n, false);
    // What is read are positions: a line that is not one ends the listing there.
    for (const QString &line : outcome.lines)
        out() << line << '\n';
    out().flush();
    // Asked before any message or picture: once the reader of the output is gone, the run ends
    // without another word.
    if (standardOutputLost())
        return ExitOutputClosed;
    if (readFailed(outcome.end)) {
        err() << forErr(tableReadFaultText(outcome.read(), n, QStringLiteral("table %1").arg(n),
                                           session.link.port().portName()))
              << Qt::endl;
        return ExitRefused;
    }
    // The ends are spelled out without a default, so that a compiler with switch warnings on
    // points here when ReadEnd gains a value.
    switch (outcome.end) {
    case ReadEnd::EmptyReply:
    case ReadEnd::Rs485Timeout:
        // The last exchange is the one that ended the read, so its command and reply are what the
        // fault text quotes.
        printMessagesWithFault(
            withoutSuccess(outcome.messages),
            valueFaultText(session.link.lastExchange(), session.link.lastExchange().command));
        return ExitRefused;
    case ReadEnd::Silence:
        printMessages(err(), withoutSuccess(outcome.messages));
        err() << "the listing ended without its end marker (" << listCommand(n) << " on "
              << session.link.port().portName() << ')' << Qt::endl;
        return ExitRefused;
    case ReadEnd::NoData:
    case ReadEnd::EndMarker:
    case ReadEnd::Bound:
    case ReadEnd::NotAPosition:
    case ReadEnd::Cut:
    case ReadEnd::Unending:
    case ReadEnd::Stopped:
        break;
    }
    if (!svgPath.isEmpty()) {
        // A picture that cannot be written decides the exit code, and the read's own message is
        // then not shown.
        if (const int code = writePicture(svgPath, n, outcome.lines); code != ExitDone)
            return code;
    }
    printMessages(err(), outcome.messages);
    return ExitDone;
}

// Writes the lines as table n; no lines clear it (table clear).
int writeUnit(const CliOptions &options, int n, const QStringList &lines)
{
    const QString what =
        lines.isEmpty() ? QStringLiteral("table clear") : QStringLiteral("table write");
    CliSession session;
    if (const int code = openSession(options, session); code != ExitDone)
        return code;
    // Declared outside the try, because both handlers ask it how many commands were carried out.
    // writeTable() counts them through the callback that report() gives it.
    CountingProgress progress(what);
    TableWriteOutcome outcome;
    try {
        outcome = writeTable(session.link, n, lines, false, progress.report());
    } catch (const SerialError &error) {
        progress.finish();
        err() << error.text() << Qt::endl;
        // The clear goes out first: from then on the table is neither the old nor the new.
        if (progress.done() == 0)
            err() << QStringLiteral("table write broke off at its first command; table %1 on "
                                    "the device may have been cleared")
                         .arg(n)
                  << Qt::endl;
        else
            err() << QStringLiteral("table write broke off after %1 of %2 commands; table %3 "
                                    "on the device holds part of the positions")
                         .arg(progress.done())
                         .arg(progress.total())
                         .arg(n)
                  << Qt::endl;
        return ExitNoDevice;
    } catch (const LinkStopped &) {
        progress.finish();
        // Zero means more here than after a serial error. A stop falls between two commands, so
        // none done is none sent; a serial error at zero may have come after the clear had gone
        // out.
        if (progress.done() == 0)
            return stoppedRun(QStringLiteral("%1 stopped; nothing was sent").arg(what));
        return stoppedRun(QStringLiteral("%1 stopped after %2 of %3 commands; table %4 "
                                         "on the device holds part of the positions")
                              .arg(what)
                              .arg(progress.done())
                              .arg(progress.total())
                              .arg(n));
    }
    progress.finish();
    // Success goes to standard output. A refusal goes to standard error with the reply that caused
    // it.
    if (outcome.written) {
        printMessages(out(), outcome.messages);
        return ExitDone;
    }
    printMessagesWithFault(outcome.messages, replyFault(session));
    return ExitRefused;
}

// Does all the checks that need no device: the source is readable, holds at least one line and is
// accepted as a table. Each failure says its reason and returns a code without a job, so no unit
// is touched.
PreparedCommand prepareWrite(int n, const QString &source)
{
    // One position per line, read as a restore reads its file.
    const BackupFileRead file = readLinesOf(source);
    if (!file.lines) {
        err() << forErr(file.error) << Qt::endl;
        return {ExitRefused, {}};
    }
    const QStringList &lines = *file.lines;
    // An input that came empty (a generator that failed, say) is no order to clear the table.
    if (lines.isEmpty()) {
        err() << "no positions to write: "
              << forErr(source == u"-" ? QStringLiteral("standard input") : source)
              << " holds none; \"table clear " << n << "\" empties table " << n << Qt::endl;
        return {ExitRefused, {}};
    }
    // Checked before the port opens, so that a refused table sends nothing at all.
    if (const auto refusal = tableWriteRefusal(lines)) {
        printMessages(err(), {*refusal});
        return {ExitRefused, {}};
    }
    // The lines are copied into the job, so each unit of a batch gets the same content and
    // standard input is read only once.
    return {ExitDone, [n, lines](const CliOptions &unit) { return writeUnit(unit, n, lines); }};
}

PreparedCommand prepareClear(int n)
{
    // An empty list is how writeUnit() knows a clear. prepareWrite() refuses an empty input, so a
    // write cannot turn into one.
    return {ExitDone, [n](const CliOptions &unit) { return writeUnit(unit, n, {}); }};
}

int reload(const CliOptions &options, int n)
{
    CliSession session;
    if (const int code = openSession(options, session); code != ExitDone)
        return code;
    // Marks the end of the log after opening the session, so that what is reported as this
    // command's traffic leaves out the lines of the connect.
    const int from = session.log.lineCount();
    const QString reply = reloadTable(session.link, n);
    return finishOkReply(session, from, reply);
}

} // namespace

// Needs an open session. A faulty read, a listed text that is no position, and a read without a
// single position are told apart in that order, and each ends with its own words on standard
// error.
int getSinglePosition(CliSession &session, int n)
{
    const SinglePositionReadOutcome outcome = readSinglePosition(session.link, n, false);
    if (readFailed(outcome.end)) {
        err() << forErr(tableReadFaultText({outcome.lines, outcome.end, outcome.fault}, n,
                                           QStringLiteral("ptp %1").arg(n),
                                           session.link.port().portName()))
              << Qt::endl;
        return ExitRefused;
    }
    if (outcome.position && !isPosition(*outcome.position)) {
        err() << QStringLiteral("ptp %1: the device listed '%2', which is not a position (%3)")
                     .arg(QString::number(n), escapedText(*outcome.position),
                          session.link.port().portName())
              << Qt::endl;
        return ExitRefused;
    }
    // The read itself may have ended well though no single position came of it. A word of
    // completion is dropped then, since the exit code will be 1.
    const PtableMessages messages =
        outcome.position ? outcome.messages : withoutSuccess(outcome.messages);
    // Only these two ends have something on the wire to quote; the other messages stand alone.
    if (outcome.end == ReadEnd::EmptyReply || outcome.end == ReadEnd::Rs485Timeout)
        printMessagesWithFault(messages, valueFaultText(session.link.lastExchange(),
                                                        session.link.lastExchange().command));
    else
        printMessages(err(), messages);
    if (!outcome.position)
        return ExitRefused;
    // Printed in the form of the set command, "ptp 2 1500" for example, so the line can be sent
    // back as it is.
    out() << "ptp " << n << ' ' << *outcome.position << Qt::endl;
    return ExitDone;
}

int setSinglePositionOf(CliSession &session, int n, const QString &position)
{
    // The same count serves twice: as the start of the lines to print and, if it has not moved, as
    // the sign that nothing was sent.
    const int from = session.log.lineCount();
    const SinglePositionSetOutcome outcome = setSinglePosition(session.link, n, position);
    if (outcome.done) {
        printLogSince(session, from);
        return ExitDone;
    }
    // A position refused before anything was sent has nothing on the wire to tell.
    if (session.log.lineCount() == from) {
        printMessages(err(), outcome.messages);
        return ExitRefused;
    }
    // The traffic is shown for a refusal that was answered. The reason follows on standard error
    // with or without an answer.
    if (answer(session.link.lastExchange()))
        printLogSince(session, from);
    printMessagesWithFault(outcome.messages, replyFault(session));
    return ExitRefused;
}

int runTable(const CliOptions &options)
{
    const QStringList &args = options.args;
    // value() gives an empty text for an argument that is missing, so a bare "table" ends in the
    // usage error below and a missing number becomes table 0.
    const QString what = args.value(0);
    // Taken out first because it uses no device: the number and port checks further down do not
    // apply to it.
    if (what == u"generate")
        return generate(args.mid(1));
    if (what != u"read" && what != u"write" && what != u"clear" && what != u"reload")
        return usageError(QStringLiteral("table needs read, write, clear, reload or generate"));
    const int n = tableNumber(args.value(1));
    // table read N --svg FILE also draws the table into FILE.
    const bool picture = what == u"read" && args.size() == 4 && args.at(2) == u"--svg";
    // The count includes the subcommand: "write 2 FILE" is three, "read 2 --svg FILE" four, the
    // rest two. "read 2 --svg" has three without being a picture, so it exceeds 2 and is refused.
    const qsizetype most = what == u"write" ? 3 : picture ? 4 : 2;
    if (n == 0 || args.size() > most)
        return usageError(what == u"write" ? QStringLiteral("table write takes N (1 to 4) and FILE")
                          : what == u"read"
                              ? QStringLiteral("table read takes N (1 to 4) and "
                                               "optionally --svg FILE")
                              : QStringLiteral("table %1 takes N (1 to 4)").arg(what));
    // Checked here and not by the command table's needsPort, which would demand a port for
    // generate too.
    if (options.port.isEmpty())
        return usageError(QStringLiteral("table %1 needs --port PATH").arg(what));
    try {
        if (what == u"read")
            return read(options, n, picture ? args.at(3) : QString());
        // A single unit takes the same check and job as a batch, so both refuse the same inputs. A
        // LinkStopped is not caught here and goes on to the caller.
        if (what == u"write")
            return runPrepared(prepareWrite(n, args.size() > 2 ? args.at(2) : QStringLiteral("-")),
                               options);
        if (what == u"clear")
            return runPrepared(prepareClear(n), options);
        return reload(options, n);
    } catch (const SerialError &error) {
        err() << error.text() << Qt::endl;
        return ExitNoDevice;
    }
}

PreparedCommand prepareTableWrite(const CliOptions &options)
{
    const QStringList &args = options.args;
    const int n = tableNumber(args.value(1));
    // A clear with a bad number or a surplus argument does not match, and falls into the usage
    // error below together with the subcommands a batch does not take.
    if (args.value(0) == u"clear" && n != 0 && args.size() == 2)
        return prepareClear(n);
    if (args.value(0) != u"write" || n == 0 || args.size() > 3)
        return {usageError(QStringLiteral("several units take table write N (1 to 4) and FILE, "
                                          "or table clear N, only")),
                {}};
    return prepareWrite(n, args.size() > 2 ? args.at(2) : QStringLiteral("-"));
}
