/*
 * Turns the command line into a CliOptions, checks it as a whole, runs one command and derives the
 * exit code of the process. Options are read up to the first word that is not one; that word is
 * looked up in kCommands and the rest are its arguments. The checks on ports, IDs, output files
 * and batches come before the log is started and the command runs. A command then runs directly,
 * under a report, or as a batch job prepared once for several units. Its code finally passes the
 * output check and the stop check, in that order, since each may replace it.
 */
#include "backup/output_file.h"
#include "cli/batch.h"
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/log_file.h"
#include "cli/standard_streams.h"
#include "link/link.h"
#include "link/port_address.h"
#include "link/port_name.h"
#include "params/conversion_error.h"
#include "params/integer_conversion.h"
#include "varo_version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <array>
#include <cstdio>
#include <optional>

namespace
{

// New commands are added here; each runs through the same core as the window.
const std::array kCommands{
    CliCommand{"ports", "ports", "print the serial ports present, one per line", false, runPorts,
               nullptr},
    CliCommand{"send", "send TEXT",
               "send TEXT as one command (with --rs485, addressed to the unit of --id) and "
               "print the traffic-log lines it added: the command as sent and one reply line, "
               "taken as soon as its line end arrives; a reply of several lines (a table "
               "listing) shows only its first line, use \"table read\" for those. When no "
               "reply came nothing is printed on standard output, standard error says so and "
               "the exit code is 1. TEXT may hold printable ASCII only (space to tilde); any "
               "other character is refused, nothing is sent, exit 2",
               true, runSend, nullptr},
    CliCommand{"get", "get MNEMONIC [CHANNEL]",
               "read one parameter and print the set command that writes back what was "
               "read (ver and gsw: the text the window shows); get ptp N on a unit the "
               "connect scan found to be of profile 0 to 2 lists table N and prints "
               "\"ptp N VALUE\" when it holds exactly one position, else the window's "
               "message on standard error and exit 1. No reply, a reply from another unit, or "
               "a reply that is not a value (\"ERR\", \"RS485 Timeout\", a character outside "
               "printable ASCII, or no number where the parameter is a number) prints nothing "
               "on standard output, says why on standard error, exit 1",
               true, runGet, nullptr},
    CliCommand{"set", "set MNEMONIC [CHANNEL] VALUE...",
               "set one parameter and print the traffic-log lines it added (nothing when no "
               "reply came); exit 1 unless the reply is OK, with the reason on standard "
               "error; a value holding a character outside printable ASCII is refused, "
               "nothing sent, exit 2. set ptp N VALUE on a unit the connect scan found to be "
               "of profile 0 to 2 checks that VALUE is a position (an optional minus sign and "
               "decimal digits within the signed 32-bit range) and sends ptc N, ptw N VALUE "
               "and pte N, exit 1 with \"設定失敗\" when one is not answered OK (RS485: the "
               "unit of --id is asked its version first)",
               true, runSet, nullptr},
    CliCommand{
        "identify", "identify",
        "find the controller's speed and print \"speed K BAUD\", \"identification TEXT\" and "
        "\"profile P\"; with --rs485 --id N, the unit N answers the identification",
        true, runIdentify, prepareIdentify},
    CliCommand{"table",
               "table read N [--svg FILE] | write N [FILE] | clear N | reload N | generate START "
               "INTERVAL COUNT",
               "page-trigger table N (1 to 4). read: the listing on RS232, entry by entry (at most "
               "90) on RS485; the positions on standard output, the window's message on standard "
               "error; exit 0 at an end marker or the 90-entry bound, 1 otherwise (a listed "
               "line that is not a position ends the listing with exit 1). --svg FILE: a read "
               "that ends with exit 0 also draws the table into FILE as an SVG picture, its "
               "positions as ticks on an axis from the lowest to the highest, those out of "
               "ascending order or repeated in red. write: the "
               "positions of FILE or standard input (no FILE or \"-\"), one per line, each an "
               "optional minus sign and decimal digits within the signed 32-bit range; before "
               "anything is sent, the first line that is not a position is refused with "
               "\"設定失敗\", its number and text, and more than 90 lines with "
               "\"設定位置超過90個\" (exit 1, the device's table as it was), and an input "
               "without a line with \"no positions to write\" (exit 1, nothing sent: an empty "
               "input clears no table); then prints \"設定完成\", or exits 1 with \"設定失敗\" "
               "and the reason. A FILE that cannot be read: its name and the reason, exit 1. "
               "clear: sends ptc N alone, which empties table N, and prints \"設定完成\", or "
               "exits 1 with \"設定失敗\" and the reason. reload: sends pte N and prints "
               "the traffic-log lines; exit 1 unless the reply is OK. generate: no device; "
               "prints COUNT (1 to 100000) positions from START, INTERVAL apart, or exits 1 with "
               "the window's message",
               false, runTable, prepareTableWrite},
    CliCommand{"scan", "scan",
               "with --rs485: ask every bus ID of --id (default 1-9; IDs 1 to 255) for its "
               "version, at --speed K or else at each speed of the connect scan in turn until "
               "a unit answers, waiting for each as long as for any reply. Print one line per "
               "unit that answered, \"ID IDENTIFICATION profile P\" (P is ? for an "
               "identification that fits no profile), and exit 0; when none answered, say "
               "\"沒找到裝置\" on standard error and exit 1. On a terminal a progress line "
               "names the ID asked; INT, TERM or HUP prints the units found so far, then "
               "exits 130",
               true, runScan, nullptr},
    CliCommand{"backup", "backup FILE",
               "identify the controller, then write the backup of its profile to FILE (\"-\": "
               "standard output), one set command per line ended by CR LF, and print "
               "\"存檔完成\" (on standard error when FILE is \"-\"). A parameter or table entry "
               "the controller gave no value for (no reply, or a reply that is not a value) is "
               "written as its head alone; such lines are named with the reason on standard "
               "error under \"下列指令沒有回應\", \"存檔完成\" is not printed and the exit "
               "code is 1. A regular FILE is replaced only once every byte is written; a device "
               "or FIFO is written in place. A FILE that cannot be written: \"Cannot create "
               "file FILE: REASON\" or \"Cannot write file FILE: REASON\", exit 1, an old "
               "FILE kept whole",
               true, runBackup, prepareBackupFolder},
    CliCommand{"restore", "restore FILE [--store]",
               "send every line of FILE (\"-\": standard input) as a command expecting \"OK\", "
               "then with --store \"fsp\"; prints \"成功\", or \"下列指令無法正常設定\" and the "
               "lines not accepted (\"fsp\" last when the store was refused), exit 1. A line "
               "holding a character outside printable ASCII is not sent and is listed. A FILE "
               "that cannot be opened, holds a NUL byte, is UTF-16 text or is larger than 1 MiB "
               "is refused with its name and the reason, nothing sent, exit 1; a UTF-8 "
               "byte-order mark is dropped. A stop before the end sends no \"fsp\"",
               true, runRestore, prepareRestore},
    CliCommand{"verify", "verify FILE",
               "take the backup of the controller into memory and compare it with the lines "
               "of FILE (\"-\": standard input, read as restore reads it); prints \"no "
               "differences\", exit 0, or the differences, exit 1: \"- LINE\" for a line of "
               "FILE the device does not hold, \"+ LINE\" for a line of the device FILE does "
               "not hold. Parameters are compared by mnemonic and channel wherever they stand "
               "(the last of a repeated one counts), each table as its entries in order. Lines "
               "the device gave no value for are named on standard error, exit 1. Sends no set "
               "command",
               true, runVerify, prepareVerify},
    CliCommand{
        "selftest", "selftest input | selftest output1|output2 [--seconds N]",
        "run a test-cable self-test of the identified controller, stepped every 10 ms as "
        "the window does. input: with the cable from Output1 to Input, print \"測試成功\" "
        "and exit 0, or print \"測試失敗\" and the combination that failed with the reply "
        "received, and exit 1. output1, output2: with the lamp end on that connector, light "
        "its four lamps one after the other for N seconds (default 10), then return its four "
        "outputs to Normal and exit 0. INT, TERM or HUP returns the outputs to Normal first "
        "and exits 130",
        true, runSelftest, prepareSelftestInput},
};

// The text in lines of at most 78 columns, each indented by six blanks.
QString wrapped(const QString &text)
{
    // The indent is not counted: 6 blanks and 72 characters make the 78 columns.
    constexpr qsizetype kWidth = 72;
    QString result;
    QString line;
    // Skipping empty parts makes a run of several blanks count as one.
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        // The 1 is the blank before the word. A line of 66 takes a word of 5, which makes 72, but
        // not one of 6. The test for an empty line keeps a word longer than the width from pushing
        // out a blank line; it stands alone, over length.
        if (!line.isEmpty() && line.size() + 1 + word.size() > kWidth) {
            result += QStringLiteral("      ") + line + u'\n';
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    // The last line is still being filled when the words run out, so it is added here.
    return result + QStringLiteral("      ") + line + u'\n';
}

// The options and exit codes are fixed text that repeats limits checked elsewhere, such as the
// speed index 0 to 4 and the 256 IDs of a range. A change to one of those has to be made here as
// well.
void printHelp()
{
    out() << "Usage: varo-cli [options] COMMAND [ARGS...]\n"
             "Talks to a VARO position-trigger controller over a serial line. The options\n"
             "come before COMMAND.\n\n"
             "Options:\n"
             "  --port PATH   serial device to open (required by device commands); give\n"
             "                it again for each further port of a batch. A PATH beginning\n"
             "                \"/\", \"./\" or \"../\" is taken as given, any other name under\n"
             "                /dev (pts/3 is /dev/pts/3). A serial device server's port\n"
             "                is named by its address, HOST an IPv4 address, [IPv6] or a\n"
             "                host name: rfc2217://HOST:PORT (RFC 2217: the line's speed\n"
             "                is set through the server) or tcp://HOST:PORT (raw TCP: the\n"
             "                server's own speed, tried once; identify prints \"speed -\n"
             "                (the server's)\" and no speed change is possible). A server\n"
             "                that cannot be reached within 5 s, refuses or is busy is\n"
             "                exit 3\n"
             "  --speed K     open at speed index K: 0 9600, 1 19200, 2 38400, 3 57600,\n"
             "                4 115200 baud; without it, device commands find the speed\n"
             "                by the connect scan first\n"
             "  --rs485       talk to an addressed unit on an RS485 bus\n"
             "  --id N        bus ID of that unit (default 1); any decimal integer, as the\n"
             "                window's ID box takes it. With --rs485, a range LOW-HIGH (at\n"
             "                most 256 IDs) or several --id options name several units of\n"
             "                the bus, served one after the other\n"
             "  --report FILE append one CSV row per unit to FILE (identify, backup,\n"
             "                restore, verify, table write, table clear, selftest input):\n"
             "                time, port, bus ID, identification, profile, command, result\n"
             "                (ok, failed, no-device, interrupted) and detail; a header\n"
             "                row when FILE is new or empty (a device or a FIFO: once a\n"
             "                run). Before anything is sent the lock is taken, FILE opened\n"
             "                and a new report's header written; a row that still cannot\n"
             "                be written is said on standard error, exit 1. Runs that\n"
             "                share a regular FILE take turns through the lock file\n"
             "                FILE.lock\n"
             "  --log FILE    append the traffic to FILE as it happens, one line each,\n"
             "                \"HH:MM:SS.mmm  LINE\" (with several ports \"HH:MM:SS.mmm  PORT\n"
             "                LINE\"), after a head line \"# varo-cli VERSION TIME PORT...\";\n"
             "                control characters as \\xHH. Every command and reply on the\n"
             "                wire is there, each once, also those of backup, identify and\n"
             "                verify. A FILE that cannot be written (a FIFO without a\n"
             "                reader: \"no reader on FIFO FILE\") is told once and the run\n"
             "                goes on\n"
             "  --help        show this text\n"
             "  --version     show the program's name and version\n\n"
             "backup, restore and verify identify the controller first, by the connect scan\n"
             "or at --speed K alone; on RS485 the unit of --id is then asked its version.\n"
             "They show a progress line on standard error when it is a terminal.\n\n"
             "Several ports, or several bus units, make a batch: identify, backup FOLDER,\n"
             "restore, verify, table write, table clear and selftest input run on every\n"
             "port at once, one port to a thread; other commands take one port and one\n"
             "unit (exit 2).\n"
             "Each unit's lines are printed whole, prefixed \"PORT: \" (\"PORT#ID: \" on a\n"
             "bus), then \"N of M ports succeeded\" (units) on standard error. A FILE\n"
             "\"-\" is read once for every unit. backup FOLDER writes PORTBASE.txt (on a bus\n"
             "PORTBASE-ID.txt) into that existing folder for each unit; a server's address\n"
             "gives PORTBASE and the report's port as rfc2217-HOST-PORT or tcp-HOST-PORT.\n"
             "Local ports and addresses mix in one batch. The batch exits 0\n"
             "when every unit succeeded, 130 when stopped, the units' code when all failed\n"
             "alike, else 1.\n\n"
             "Commands:\n";
    // The commands come from the table, so a new entry appears without a change here. The help
    // texts hold Chinese messages, hence the decoding from UTF-8.
    for (const CliCommand &command : kCommands)
        out() << "  " << command.synopsis << '\n' << wrapped(QString::fromUtf8(command.help));
    out() << "\nExit codes:\n"
             "  0    done\n"
             "  1    refused, a check failed, no reply, a reply that is not a value, a\n"
             "       file that cannot be read or written, or a scan that found no unit\n"
             "  2    usage error (an output file that is another output or a port of the\n"
             "       run, a port name holding a control character), or a character a\n"
             "       command may not carry (printable ASCII only)\n"
             "  3    a port that cannot be opened or used, or no device found\n"
             "       (\"沒找到裝置\") by a command that identifies the controller\n"
             "  4    standard output could not be written\n"
             "  130  stopped by INT, TERM or HUP: the transaction on the wire finishes,\n"
             "       nothing more is sent, the port is closed and standard error says what\n"
             "       was done\n"
             "  141  standard output closed by its reader (nothing more is said)\n"
             "A command that gets no reply says \"no reply from the device (COMMAND on PORT)\"\n"
             "(on RS485 \"no reply from unit N\") on standard error. Text from the device\n"
             "reaches a terminal with its control characters written as \\xHH, a pipe or a\n"
             "file as it came.\n";
    out().flush();
}

// The options of the run, given before the command.
const QStringList kRunOptions{QStringLiteral("--port"),  QStringLiteral("--speed"),
                              QStringLiteral("--rs485"), QStringLiteral("--id"),
                              QStringLiteral("--log"),   QStringLiteral("--report")};

// Returns the exit code so that a caller can say the reason and leave in one statement.
int usage(const QString &text)
{
    err() << "varo-cli: " << text << "\nTry 'varo-cli --help'." << Qt::endl;
    return ExitUsage;
}

// Reads the number that follows an option. i is moved onto that number, so the caller's loop goes
// on behind it: with "--speed 3" at index 0, i becomes 1 and value 3. On false, value may already
// have been overwritten, so it must not be used.
bool readInt(const QStringList &args, int &i, int low, int high, int &value)
{
    if (i + 1 >= args.size())
        return false;
    bool ok = false;
    value = args.at(++i).toInt(&ok);
    // The range alone would not do: toInt gives 0 for "fast", which lies within 0 to 4.
    return ok && value >= low && value <= high;
}

// A bus carries far fewer units; a range beyond this is a typing slip, not a batch.
constexpr int kMaxRangeIds = 256;

// The window's ID box takes any decimal integer, so the option does too; a range LOW-HIGH
// names every ID from LOW to HIGH. Gives why the value is none of these, or nothing.
std::optional<QString> readBusIds(const QStringList &args, int &i, QList<int> &ids)
{
    const QString notAnId = QStringLiteral("--id needs a bus ID, a decimal integer");
    if (i + 1 >= args.size())
        return notAnId;
    const QString text = args.at(++i);
    try {
        // A plain integer is tried first. Only a text that does not convert, such as "3-7", goes
        // on to the range pattern. The IDs are appended, so several --id options add up.
        ids.append(toInteger(text));
        return std::nullopt;
    } catch (const ConversionError &) {
    }
    // Nine digits at most keep both ends below the limit of an int, so neither the conversion nor
    // the difference below can overflow. Signs are not matched, which leaves the hyphen one
    // meaning.
    static const QRegularExpression range(QStringLiteral("^([0-9]{1,9})-([0-9]{1,9})$"));
    const QRegularExpressionMatch match = range.match(text);
    if (!match.hasMatch())
        return notAnId;
    const int low = match.captured(1).toInt();
    const int high = match.captured(2).toInt();
    // The difference is one less than the number of IDs: 1-256 differs by 255 and names 256 IDs,
    // which is allowed, while 0-256 is refused.
    if (low > high || high - low >= kMaxRangeIds)
        return QStringLiteral("--id LOW-HIGH needs LOW not above HIGH and at most %1 IDs")
            .arg(kMaxRangeIds);
    for (int id = low; id <= high; ++id)
        ids.append(id);
    return std::nullopt;
}

// The device path a --port name stands for, as the serial port takes it on Unix: a name
// beginning "/", "./" or "../" is a path as given, any other a name under /dev.
QString portPath(const QString &name)
{
#ifdef Q_OS_UNIX
    // An empty name stays empty, so that the later check for a missing port still sees it. With
    // the prefix it would name the directory /dev/.
    if (name.isEmpty() || name.startsWith(u'/') || name.startsWith(u"./") ||
        name.startsWith(u"../"))
        return name;
    // "ttyUSB0" becomes "/dev/ttyUSB0".
    return QStringLiteral("/dev/") + name;
#else
    return name;
#endif
}

bool holdsControlCharacter(const QString &text)
{
    // There is no second list of control characters here: a text holds one if the escaping used
    // for messages changes it.
    return controlsEscaped(text) != text;
}

// The file a path names, so that two spellings of one file compare equal: a symlink counts
// as what it points to, a file yet to be made as its absolute path.
QString sameFileName(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // The canonical path is empty for a file that does not exist. The absolute path is then tidied
    // as text only: in /tmp, "x/../a.log" becomes "/tmp/a.log".
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// The files the run writes, each with the words that name it in a usage error.
QList<std::pair<QString, QString>> outputTargets(const CliOptions &options)
{
    QList<std::pair<QString, QString>> targets;
    if (!options.log.isEmpty())
        targets.append({QStringLiteral("--log"), options.log});
    if (!options.report.isEmpty())
        targets.append({QStringLiteral("--report"), options.report});
    const QStringList &args = options.args;
    // "-" is standard output and no file, so it cannot clash with one. A wrong number of arguments
    // is left to the command's own check.
    if (options.command == u"backup" && args.size() == 1 && args.first() != u"-")
        targets.append({QStringLiteral("the backup FILE"), args.first()});
    // The same form that runTable() accepts as a picture. The two conditions must change together,
    // or a picture file would escape the comparison with the ports and the other outputs.
    if (options.command == u"table" && args.value(0) == u"read" && args.value(2) == u"--svg" &&
        args.size() == 4)
        targets.append({QStringLiteral("--svg"), args.at(3)});
    return targets;
}

// The same port twice would be opened by two threads at once: one port however spelled.
QString samePortName(const QString &port)
{
    // A server's port by host and port number, whichever of the two ways it is spoken to;
    // never a file's name.
    if (const std::optional<PortAddress> address = parsePortAddress(port))
        return QStringLiteral("network ") + address->samePortKey();
    // Reached only by names that are not server addresses. Under Windows naming, ports are
    // compared by their own identity and not as files.
    if (thisSystemNaming() == PortNaming::Windows)
        return windowsPortIdentity(port);
    return sameFileName(port);
}

// Why the units the options name cannot make a run, or nothing.
std::optional<QString> unitsProblem(const CliOptions &options)
{
    // The same port twice would be opened by two threads at once.
    QSet<QString> ports;
    // All ports are gathered before the first output is looked at, because each output is compared
    // with every one of them.
    for (const QString &port : options.ports) {
        const QString name = samePortName(port);
        if (ports.contains(name))
            return QStringLiteral("port %1 is given twice").arg(controlsEscaped(port));
        ports.insert(name);
    }
    // An output written onto a port would go to the controller as commands; two outputs in
    // one file would mix.
    QHash<QString, QString> written;
    // Where ports are not named the Windows way, a local port went through sameFileName() too, so
    // an output that is a symlink to a port's device is recognised as that port.
    for (const auto &[what, path] : outputTargets(options)) {
        const QString name = sameFileName(path);
        if (ports.contains(name))
            return QStringLiteral("%1 %2 is one of the run's ports")
                .arg(what, controlsEscaped(path));
        // The value kept for a name is the wording of the output that came first, so the message
        // can name both: "--log and --report name the same file".
        if (written.contains(name))
            return QStringLiteral("%1 and %2 name the same file %3")
                .arg(written.value(name), what, controlsEscaped(path));
        written.insert(name, what);
    }
    QSet<int> ids;
    // Catches overlaps as well as repeats: "--id 1-5 --id 3" names unit 3 twice.
    for (const int id : options.ids) {
        if (ids.contains(id))
            return QStringLiteral("bus ID %1 is given twice").arg(id);
        ids.insert(id);
    }
    // Holds for scan as well, whose IDs are not yet told apart from units to run on.
    if (options.ids.size() > 1 && !options.rs485)
        return QStringLiteral("several bus IDs need --rs485");
    return std::nullopt;
}

// Whether the command carries out what a production line records: it may make a batch and
// write a report row.
bool runsOnUnits(const CliCommand &command, const CliOptions &options)
{
    // The caller relies on this test: prepareBatch is called for several units only after this
    // function has said yes, so it is not null there.
    if (!command.prepareBatch)
        return false;
    // One table entry covers all subcommands of table and of selftest, so the first argument
    // decides. A missing one gives an empty text and therefore false.
    if (options.command == u"table")
        return options.args.value(0) == u"write" || options.args.value(0) == u"clear";
    if (options.command == u"selftest")
        return options.args.value(0) == u"input";
    return true;
}

int runCommand(const CliCommand &command, const CliOptions &options)
{
    try {
        return command.run(options);
    } catch (const LinkStopped &) {
        // For commands that let a stop pass through. One that can say more, such as how much of a
        // table was written, catches it itself and does not get here. A batch hands its job to
        // runBatch() and does not come this way.
        return stoppedRun(QStringLiteral("%1 stopped; nothing more was sent").arg(options.command));
    }
}

// Everything was written, or the run ends with an error: output that went nowhere must
// not look like success. A reader that closed its end is told nothing more (exit 141).
int withOutputChecked(int code)
{
    // These codes already tell of the output, so a second message would add nothing.
    if (code == ExitOutputFailed || code == ExitOutputClosed)
        return code;
    if (standardOutputLost())
        return ExitOutputClosed;
    out().flush();
    // The stream is flushed into stdout first, then stdout itself. ferror is asked too, because a
    // write that failed earlier leaves its mark there even when the last flush has nothing more to
    // write and succeeds.
    if (out().status() == QTextStream::Ok && std::fflush(stdout) == 0 && !std::ferror(stdout))
        return code;
    err() << "varo-cli: cannot write to standard output" << Qt::endl;
    // Only success is replaced. A command that ended with 1 keeps its 1 even if the output was
    // lost as well, since that is the earlier reason.
    return code == ExitDone ? ExitOutputFailed : code;
}

// A stop that came while the last transaction was finishing still ends the run as stopped.
int withStopChecked(int code)
{
    // A run that already ended as stopped has said so, and one whose reader is gone stays silent.
    // Any other code gives way: a command that finished with 0 while the stop arrived ends with
    // 130.
    if (!stopRequested() || code == ExitInterrupted || code == ExitOutputClosed)
        return code;
    err() << "stopped; the command had finished before the stop" << Qt::endl;
    return ExitInterrupted;
}

} // namespace

int runCommandLine(int argc, char *argv[])
{
    // Comes before anything that might open a file or a port: the system gives out the lowest free
    // descriptor, so with standard output closed a file could become number 1 and receive the
    // ordinary output.
    occupyClosedStandardDescriptors();
    ignoreFileSizeSignal();
    prepareStandardStreams();
    installStopHandlers();
    QCoreApplication app(argc, argv);
    // arguments() needs the application object made just above. The first entry is the program's
    // name and is dropped.
    const QStringList args = app.arguments().mid(1);
    CliOptions options;
    // Declared outside the loop because the place where the options end is where the command
    // stands.
    int i = 0;
    for (; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // Help and version end the run as soon as they are met. What follows is not looked at, but
        // options before them were already checked: "--speed 9 --help" is a usage error.
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            printHelp();
            return withOutputChecked(ExitDone);
        } else if (arg == QLatin1String("--version")) {
            out() << "varo-cli " << varo::kVersion << Qt::endl;
            return withOutputChecked(ExitDone);
        } else if (arg == QLatin1String("--port")) {
            // The value is the next argument, so an option at the very end has none. Reading it
            // moves i, and the loop then continues behind it.
            if (i + 1 >= args.size())
                return usage(QStringLiteral("--port needs a PATH"));
            const QString &name = args.at(++i);
            // It would split the messages and the report's detail that name the port.
            if (holdsControlCharacter(name))
                return usage(QStringLiteral("--port %1 holds a control character")
                                 .arg(controlsEscaped(name)));
            // Whatever looks like an address must also parse as one. A malformed address is
            // refused with its reason and is not tried as a device name instead.
            if (isPortAddress(name)) {
                QString problem;
                const std::optional<PortAddress> address = parsePortAddress(name, &problem);
                if (!address)
                    return usage(
                        QStringLiteral("--port %1: %2").arg(controlsEscaped(name), problem));
                // The address is kept in the form the parser writes, not as it was typed.
                options.ports.append(address->text());
            } else {
                options.ports.append(portPath(name));
            }
            // The first port stands for the run where only one is used; the list is what decides
            // on a batch.
            options.port = options.ports.first();
        } else if (arg == QLatin1String("--speed")) {
            // A repeated --speed overwrites the earlier one, unlike --port and --id, which
            // collect.
            if (!readInt(args, i, 0, 4, options.speed))
                return usage(QStringLiteral("--speed needs an index from 0 to 4"));
        } else if (arg == QLatin1String("--rs485")) {
            options.rs485 = true;
        } else if (arg == QLatin1String("--id")) {
            if (const std::optional<QString> problem = readBusIds(args, i, options.ids))
                return usage(*problem);
            // The first ID stands for the unit of a single run: "--id 4-6" sets it to 4.
            // readBusIds() has added at least one when it reports no problem, so the list is not
            // empty here.
            options.id = options.ids.first();
            // Kept apart from the number, because an ID given as the default value could not
            // otherwise be told from none given.
            options.idGiven = true;
        } else if (arg == QLatin1String("--log")) {
            if (i + 1 >= args.size())
                return usage(QStringLiteral("--log needs a FILE"));
            options.log = args.at(++i);
        } else if (arg == QLatin1String("--report")) {
            if (i + 1 >= args.size())
                return usage(QStringLiteral("--report needs a FILE"));
            options.report = args.at(++i);
        } else if (arg.startsWith(QLatin1String("--"))) {
            // Must stay behind the known options, as they begin with the same two hyphens. A word
            // with a single hyphen, other than -h, is not caught here: it ends the options and is
            // then looked up as a command.
            return usage(QStringLiteral("unknown option %1").arg(arg));
        } else {
            break;
        }
    }
    // The loop ran to the end without meeting a command. This has to be settled before at(i),
    // which must not be given an index past the last argument.
    if (i >= args.size())
        return usage(QStringLiteral("no command given"));
    options.command = args.at(i);
    options.args = args.mid(i + 1);
    // An option after the command would be taken for one of its arguments, and a command
    // that takes none would run without it: a report asked for and never written.
    for (const QString &arg : std::as_const(options.args)) {
        // Only the options of the run are looked for, as whole words. Those that belong to a
        // command, such as --store, --seconds or --svg, pass.
        if (kRunOptions.contains(arg))
            return usage(QStringLiteral("%1 after the command %2: options go before the "
                                        "command (varo-cli [options] COMMAND [ARGS...])")
                             .arg(arg, options.command));
    }

    for (const CliCommand &command : kCommands) {
        // The matching round leaves the function on each of its ways, so getting past the loop
        // means that no name fitted.
        if (options.command != QLatin1String(command.name))
            continue;
        // Nothing for these to take: an argument is a mistake, not something to pass over.
        if ((options.command == u"identify" || options.command == u"ports") &&
            !options.args.isEmpty())
            return usage(QStringLiteral("%1 takes no arguments").arg(options.command));
        // For table this flag is off, because generate needs no port; runTable() asks for one
        // where it is needed.
        if (command.needsPort && options.port.isEmpty())
            return usage(QStringLiteral("%1 needs --port PATH").arg(options.command));
        if (const std::optional<QString> problem = unitsProblem(options))
            return usage(*problem);
        // The IDs of a scan are what it asks, not units to run on one after the other.
        const bool scan = options.command == u"scan";
        // Two ports, or one port with "--id 1-3", make a batch. For scan the same range is still a
        // single run.
        const bool several = options.ports.size() > 1 || (!scan && options.ids.size() > 1);
        // Must come before prepareBatch is used below, since that pointer is null for commands
        // that run on one unit only.
        if (several && !runsOnUnits(command, options))
            return usage(QStringLiteral("%1 takes one --port and at most one --id; several "
                                        "units take identify, backup, restore, verify, table "
                                        "write, table clear and selftest input")
                             .arg(options.command));
        // Also refuses a report for a single unit whose command makes no report row, such as table
        // read.
        if (!options.report.isEmpty() && !runsOnUnits(command, options))
            return usage(QStringLiteral("--report is for identify, backup, restore, verify, "
                                        "table write, table clear and selftest input"));
        // Started only after the checks above, so a command line refused by them leaves the log
        // file untouched.
        if (!options.log.isEmpty())
            startLogFile(options.log, options.ports);
        int code = ExitDone;
        if (several) {
            // Arguments and input file are checked once for all units. Without a job the reason
            // has been printed already, and the code goes out as it is.
            const PreparedCommand prepared = command.prepareBatch(options);
            code = prepared.job ? runBatch(options, prepared.job) : prepared.code;
        } else if (!options.report.isEmpty()) {
            // A report for one unit wraps the ordinary run, so the command behaves as it does
            // without one. The lambda is called within this statement, which is why it may hold
            // references.
            code = runReported(options, [&] { return runCommand(command, options); });
        } else {
            code = runCommand(command, options);
        }
        // The stop check comes last and therefore wins: a stopped run whose output also failed
        // ends with 130, not 4. Output closed by its reader keeps its own code.
        return withStopChecked(withOutputChecked(code));
    }
    return usage(QStringLiteral("unknown command %1").arg(options.command));
}

int main(int argc, char *argv[])
{
    // The application object lives inside this call and is gone when it returns; both streams are
    // flushed after that, so words written on the way out are not lost. The code goes through
    // endOfRun() last, and what that gives is the exit status of the process.
    const int code = runCommandLine(argc, argv);
    standardOut().flush();
    standardErr().flush();
    return endOfRun(code);
}
