/*
 * Turns the command line into a CliOptions and runs the matching entry of the command table.
 * Options are read up to the first word that is not one; that word is the command and the rest are
 * its arguments. The same table feeds the help text, so a new entry shows up there without further
 * work. Results of commands and of the help pass through withOutputChecked, which turns a success
 * into an error when standard output could not be written.
 */
#include "params/conversion_error.h"
#include "params/integer_conversion.h"
#include "tools/cli/cli_session.h"
#include "tools/cli/commands.h"

#include <QCoreApplication>
#include <array>
#include <cstdio>

namespace
{

// New commands are added here; each runs through the same core as the window.
const std::array kCommands{
    CliCommand{"ports", "ports", "print the serial ports present, one per line", false, runPorts},
    CliCommand{"send", "send TEXT",
               "send TEXT as one command (with --rs485, addressed to the unit of --id) and "
               "print the traffic-log lines it added: the command as sent and one reply line, "
               "taken as soon as its line end arrives; a reply of several lines (a table "
               "listing) shows only its first line, use \"table read\" for those; exit 1 when "
               "no reply came; TEXT holding a line end, a NUL or a character beyond Latin-1 is a "
               "usage error",
               true, runSend},
    CliCommand{"get", "get MNEMONIC [CHANNEL]",
               "read one parameter and print the set command that writes back what was "
               "read (ver and gsw: the text the window shows); get ptp N on a unit the "
               "connect scan found to be of profile 0 to 2 lists table N and prints "
               "\"ptp N VALUE\" when it holds exactly one position, else the window's "
               "message on standard error and exit 1",
               true, runGet},
    CliCommand{"set", "set MNEMONIC [CHANNEL] VALUE...",
               "set one parameter and print the traffic-log lines it added; exit 1 unless "
               "the reply is OK; set ptp N VALUE on a unit the connect scan found to be of "
               "profile 0 to 2 sends ptc N, ptw N VALUE and pte N, exit 1 with \"設定失敗\" "
               "when one is not answered OK (RS485: the unit of --id is asked its version "
               "first)",
               true, runSet},
    CliCommand{
        "identify", "identify",
        "find the controller's speed and print \"speed K BAUD\", \"identification TEXT\" and "
        "\"profile P\"; with --rs485 --id N, the unit N answers the identification",
        true, runIdentify},
    CliCommand{"table", "table read N | write N [FILE] | reload N | generate START INTERVAL COUNT",
               "page-trigger table N (1 to 4). read: the listing on RS232, entry by entry (at most "
               "90) on RS485; the positions on standard output, the window's message on standard "
               "error; exit 0 at an end marker or the 90-entry bound, 1 otherwise. write: the "
               "positions of FILE or standard input (no FILE or \"-\"), one per line; prints "
               "\"設定完成\", or exits 1 with \"設定位置超過90個\" (nothing sent) or \"設定失敗\". "
               "reload: sends pte N and prints the traffic-log lines. generate: no device; prints "
               "COUNT positions from START, INTERVAL apart, or exits 1 with the window's message",
               false, runTable},
    CliCommand{"backup", "backup FILE",
               "identify the controller, then write the backup of its profile to FILE (\"-\": "
               "standard output), one set command per line ended by CR LF, and print "
               "\"存檔完成\" (on standard error when FILE is \"-\"). Lines the controller "
               "left unanswered are still written; they are named on standard error under "
               "\"下列指令沒有回應\" and the exit code is 1. A FILE that cannot be created: "
               "\"Cannot create file FILE\", exit 1, the old FILE kept whole",
               true, runBackup},
    CliCommand{"restore", "restore FILE [--store]",
               "send every line of FILE (\"-\": standard input) as a command expecting \"OK\", "
               "then with --store \"fsp\"; prints \"成功\", or \"下列指令無法正常設定\" and the "
               "lines not accepted (\"fsp\" last when the store was refused), exit 1. A FILE "
               "that cannot be opened: \"Cannot open file FILE\", nothing sent, exit 1",
               true, runRestore},
    CliCommand{"verify", "verify FILE",
               "take the backup of the controller into memory and compare it with the lines "
               "of FILE (\"-\": standard input); prints \"no differences\", exit 0, or a line "
               "diff, exit 1: \"- LINE\" for a line of FILE the device does not hold, \"+ "
               "LINE\" for a line of the device FILE does not hold. Sends no set command",
               true, runVerify},
    CliCommand{
        "selftest", "selftest input | selftest output1|output2 [--seconds N]",
        "run a test-cable self-test of the identified controller, stepped every 10 ms as "
        "the window does. input: with the cable from Output1 to Input, print \"測試成功\" "
        "and exit 0, or print \"測試失敗\" and the combination that failed with the reply "
        "received, and exit 1. output1, output2: with the lamp end on that connector, light "
        "its four lamps one after the other for N seconds (default 10), then return its four "
        "outputs to Normal and exit 0. Ctrl-C returns the outputs to Normal first and exits "
        "130",
        true, runSelftest},
};

// The text in lines of at most 78 columns, each indented by six blanks.
QString wrapped(const QString &text)
{
    // 72 characters of text plus the indent of six make the 78 columns.
    constexpr qsizetype kWidth = 72;
    QString result;
    QString line;
    // Skipping empty parts folds runs of blanks into one, so spacing inside a help text is not
    // kept.
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        // The 1 stands for the blank before the word. On a line of 70, a word of one character
        // gives 72 and fits, one of two gives 73 and starts a new line. A word longer than the
        // width is not split: it gets a line of its own that runs over.
        if (!line.isEmpty() && line.size() + 1 + word.size() > kWidth) {
            result += QStringLiteral("      ") + line + u'\n';
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    // The loop stores a line only when the next word overflows it, so the last one is still
    // pending here.
    return result + QStringLiteral("      ") + line + u'\n';
}

void printHelp()
{
    out() << "Usage: varo-cli [options] COMMAND [ARGS...]\n"
             "Talks to a VARO position-trigger controller over a serial line.\n\n"
             "Options:\n"
             "  --port PATH   serial device to open (required by device commands)\n"
             "  --speed K     open at speed index K: 0 9600, 1 19200, 2 38400, 3 57600,\n"
             "                4 115200 baud; without it, device commands find the speed\n"
             "                by the connect scan first\n"
             "  --rs485       talk to an addressed unit on an RS485 bus\n"
             "  --id N        bus ID of that unit (default 1); any decimal integer, as the\n"
             "                window's ID box takes it\n"
             "  --help        show this text\n\n"
             "backup, restore and verify identify the controller first, by the connect scan\n"
             "or at --speed K alone; on RS485 the unit of --id is then asked its version.\n"
             "They show a progress line on standard error when it is a terminal.\n\n"
             "Commands:\n";
    // Synopses are streamed as they are, but the help texts hold characters beyond ASCII and are
    // decoded as UTF-8 before wrapping, so that the width counts characters and not bytes.
    for (const CliCommand &command : kCommands)
        out() << "  " << command.synopsis << '\n' << wrapped(QString::fromUtf8(command.help));
    out() << "\nExit codes: 0 done, 1 the device refused or a check failed, 2 usage error,\n"
             "3 port error or no device, 4 the output could not be written, 130 interrupted.\n"
             "When the device sent nothing at all, \"no reply from the device\" is said on\n"
             "standard error. Text from the device reaches a terminal with its control\n"
             "characters written as \\xHH, a pipe or a file as it came.\n";
    // Flushed here so the text is handed on before withOutputChecked looks at the stream's status.
    out().flush();
}

int usage(const QString &text)
{
    // Goes to standard error, so a script that captures the output does not take the message for
    // data.
    err() << "varo-cli: " << text << "\nTry 'varo-cli --help'." << Qt::endl;
    return ExitUsage;
}

// Reads the word after the option at i and leaves i on it, so the loop's own increment then steps
// to the next option. With "--speed 3 identify" and i at 0, i becomes 1, value becomes 3 and the
// loop goes on at 2. On false, value may already be overwritten, by 0 for a text that is no
// number, so the caller must not go on with it.
bool readInt(const QStringList &args, int &i, int low, int high, int &value)
{
    if (i + 1 >= args.size())
        return false;
    bool ok = false;
    value = args.at(++i).toInt(&ok);
    return ok && value >= low && value <= high;
}

// The window's ID box takes any decimal integer, so the option does too.
bool readBusId(const QStringList &args, int &i, int &id)
{
    // Moves i as readInt does but sets no range, so a command with limits on the ID has to check
    // them itself. When the conversion throws, id keeps its former value.
    if (i + 1 >= args.size())
        return false;
    try {
        id = toInteger(args.at(++i));
    } catch (const ConversionError &) {
        return false;
    }
    return true;
}

// Everything was written, or the run ends with an error: output that went nowhere must
// not look like success.
int withOutputChecked(int code)
{
    out().flush();
    // The stream's status shows a failed write by QTextStream, fflush pushes out what stdio still
    // holds, and ferror reports an earlier error on stdout that a later flush would not repeat.
    if (out().status() == QTextStream::Ok && std::fflush(stdout) == 0 && !std::ferror(stdout))
        return code;
    err() << "varo-cli: cannot write to standard output" << Qt::endl;
    // Only a success is replaced. A command that already failed keeps its code, since its own
    // reason tells the caller more than the lost output.
    return code == ExitDone ? ExitOutputFailed : code;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Drops the program name, so index 0 is the first word the user typed.
    const QStringList args = app.arguments().mid(1);
    CliOptions options;
    int i = 0;
    for (; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // Acts as soon as it is reached: words after it are not looked at, but a faulty option
        // before it has already ended the run with a usage error.
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            printHelp();
            return withOutputChecked(ExitDone);
        } else if (arg == QLatin1String("--port")) {
            if (i + 1 >= args.size())
                return usage(QStringLiteral("--port needs a PATH"));
            // Takes the next word whatever it looks like, so "--port --rs485" makes "--rs485" the
            // path and does not switch the bus mode on.
            options.port = args.at(++i);
        } else if (arg == QLatin1String("--speed")) {
            if (!readInt(args, i, 0, 4, options.speed))
                return usage(QStringLiteral("--speed needs an index from 0 to 4"));
        } else if (arg == QLatin1String("--rs485")) {
            options.rs485 = true;
        } else if (arg == QLatin1String("--id")) {
            if (!readBusId(args, i, options.id))
                return usage(QStringLiteral("--id needs a bus ID, a decimal integer"));
            // Lets a command tell an explicit "--id 1" from the default of 1; identify asks the
            // unit under its own ID only when this is set.
            options.idGiven = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            // Catches two dashes only. A word such as "-x" ends the options and is then refused as
            // an unknown command.
            return usage(QStringLiteral("unknown option %1").arg(arg));
        } else {
            break;
        }
    }
    if (i >= args.size())
        return usage(QStringLiteral("no command given"));
    options.command = args.at(i);
    // Passed on unread, so options that belong to a command, such as --store of restore, stand
    // after its name. A --port placed there is left to the command as a plain argument and does
    // not set options.port.
    options.args = args.mid(i + 1);

    for (const CliCommand &command : kCommands) {
        if (options.command != QLatin1String(command.name))
            continue;
        // Refused before the command runs, so commands marked needsPort can count on a non-empty
        // path.
        if (command.needsPort && options.port.isEmpty())
            return usage(QStringLiteral("%1 needs --port PATH").arg(options.command));
        return withOutputChecked(command.run(options));
    }
    return usage(QStringLiteral("unknown command %1").arg(options.command));
}
