#include "tests/support/cli_run.h"
#include "tests/support/sim_process.h"
#include "tests/support/test_bin_dir.h"
#include "tests/support/test_files.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <QSet>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace
{

const QString kIdent = u"VARO_K410 0 2 5"_s;

QStringList atFirstSpeed(const SimProcess &sim, const QStringList &args)
{
    return QStringList{u"--port"_s, sim.path(), u"--speed"_s, u"0"_s} + args;
}

bool writeLines(const QString &path, const QStringList &lines)
{
    return writeFile(path, (lines.join(u"\r\n"_s) + u"\r\n"_s).toLatin1());
}

// Runs varo-cli with what `prepare` does in the child before the program starts (closing a
// standard descriptor, lowering a limit); standard output and error are pipes as far as
// they are left open.
CliRun runCliWith(const QStringList &arguments, const std::function<void()> &prepare)
{
    QProcess process;
    process.setChildProcessModifier(prepare);
    process.start(testBinDir() + u"/varo-cli"_s, arguments);
    process.closeWriteChannel();
    CliRun result;
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // A program ended by a signal has no exit code of its own.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// In the child: files may grow to `bytes` at most, as under "ulimit -f".
std::function<void()> limitFileSize(rlim_t bytes)
{
    return [bytes] {
        const rlimit limit{bytes, bytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
}

// The lines of a section of a text: from the line `head` to the first empty line.
QStringList sectionLines(const QString &text, const QString &head)
{
    const QStringList lines = text.split(u'\n');
    const qsizetype from = lines.indexOf(head);
    QStringList section;
    for (qsizetype i = from + 1; from >= 0 && i < lines.size() && !lines.at(i).isEmpty(); ++i)
        section.append(lines.at(i));
    return section;
}

QStringList allCaptured(const QString &text, const QString &pattern)
{
    QStringList found;
    for (const QRegularExpressionMatch &match : QRegularExpression(pattern).globalMatch(text))
        found.append(match.captured(1));
    return found;
}

QSet<QString> wordsOf(const QStringList &texts)
{
    QSet<QString> words;
    for (const QString &text : texts) {
        for (const QString &word : text.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts))
            words.insert(word);
    }
    return words;
}

QString sourceFile(const char *path)
{
    QFile file(QStringLiteral(VARO_SOURCE_DIR "/") + QLatin1String(path));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// What --help says about the command line: its options, the commands' synopses, the
// table's subcommands and the options of single commands, and the exit-code table.
struct HelpFacts {
    QSet<QString> options;
    QStringList synopses;
    QSet<QString> commands;
    QSet<QString> tableSubcommands;
    QSet<QString> commandOptions;
    QString exitCodes;
};

HelpFacts helpFacts(const QString &help)
{
    HelpFacts facts;
    for (const QString &line : sectionLines(help, u"Options:"_s)) {
        if (line.startsWith(u"  --"_s))
            facts.options.insert(line.mid(2).section(u' ', 0, 0));
    }
    for (const QString &line : sectionLines(help, u"Commands:"_s)) {
        if (line.startsWith(u"  "_s) && line.at(2).isLetter())
            facts.synopses.append(line.mid(2));
    }
    for (const QString &synopsis : std::as_const(facts.synopses)) {
        facts.commands.insert(synopsis.section(u' ', 0, 0));
        for (const QString &option : allCaptured(synopsis, u"(--[a-z]+)"_s))
            facts.commandOptions.insert(option);
        if (synopsis.startsWith(u"table "_s)) {
            for (const QString &part : synopsis.mid(6).split(u'|'))
                facts.tableSubcommands.insert(part.trimmed().section(u' ', 0, 0));
        }
    }
    const qsizetype from = help.indexOf(u"Exit codes:\n"_s);
    const qsizetype to = help.indexOf(u"\nA command that gets no reply"_s, from);
    if (from >= 0 && to > from)
        facts.exitCodes = help.mid(from, to - from + 1);
    return facts;
}

} // namespace

// What varo-cli itself promises about a run: one command per send, no value that adds to the
// line, a run without any reply said so, output that went nowhere failing, and device text
// that cannot drive a terminal.
class TstCliE2e : public QObject
{
    Q_OBJECT

private slots:
    // One rule for what a command may carry: printable ASCII. Anything else is refused
    // with one message naming the character, before anything is sent.
    void valueThatAddsToTheLineSendsNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("character");
        QTest::newRow("set, carriage returns")
            << QStringList{u"set"_s, u"ptp"_s, u"1"_s, u"1500\rfac\rfsp"_s} << u"U+000D"_s;
        QTest::newRow("set, line feed in the second value")
            << QStringList{u"set"_s, u"od"_s, u"5"_s, u"6\nfac"_s} << u"U+000A"_s;
        QTest::newRow("set, addressed to another unit")
            << QStringList{u"--rs485"_s, u"set"_s, u"mul"_s, u"5\rfac 9"_s} << u"U+000D"_s;
        QTest::newRow("set, beyond Latin-1")
            << QStringList{u"set"_s, u"lts"_s, u"1\u4E2D"_s} << u"'\u4E2D' (U+4E2D)"_s;
        QTest::newRow("set, escape")
            << QStringList{u"set"_s, u"ifp"_s, u"1\x1B[2J"_s} << u"U+001B"_s;
        QTest::newRow("send, carriage return")
            << QStringList{u"send"_s, u"ver\rfac"_s} << u"U+000D"_s;
        QTest::newRow("send, line feed") << QStringList{u"send"_s, u"ver\nfsp"_s} << u"U+000A"_s;
        QTest::newRow("send, Latin-1")
            << QStringList{u"send"_s, u"ifp \u00E9\u20AC"_s} << u"'\u00E9' (U+00E9)"_s;
        QTest::newRow("send, end of text") << QStringList{u"send"_s, u"ver\x03"_s} << u"U+0003"_s;
        QTest::newRow("send, delete") << QStringList{u"send"_s, u"ver\x7F"_s} << u"U+007F"_s;
        QTest::newRow("send, vertical tab") << QStringList{u"send"_s, u"v\ver"_s} << u"U+000B"_s;
        QTest::newRow("send, form feed") << QStringList{u"send"_s, u"v\fer"_s} << u"U+000C"_s;
        QTest::newRow("send, next line") << QStringList{u"send"_s, u"ver\u0085"_s} << u"U+0085"_s;
    }
    void valueThatAddsToTheLineSendsNothing()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, character);
        SimProcess sim({u"--ident"_s, kIdent});
        QVERIFY(sim.started());
        const CliRun refused = runCli(atFirstSpeed(sim, args));
        QCOMPARE(refused.err,
                 u"指令含有無法傳送的字元 %1 (a command may hold printable ASCII only; "
                 u"%1 cannot be sent)\n"_s.arg(character));
        QCOMPARE(refused.out, QString());
        QCOMPARE(refused.exitCode, 2);
        // A command sent afterwards is all that the controller ever saw or noted.
        QCOMPARE(runCli(atFirstSpeed(sim, {u"send"_s, u"ver"_s})).exitCode, 0);
        const QStringList transcript = sim.transcript();
        QCOMPARE(transcript.size(), 3);
        QVERIFY(transcript.first().startsWith(u"# varo-sim on "_s));
        QCOMPARE(transcript.mid(1), (QStringList{u"> ver"_s, u"< "_s + kIdent}));
    }

    // A command that got no reply prints nothing as if it had, and says which command on
    // which port went unanswered.
    void noReplyFromTheDevice_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("command");
        QTest::newRow("send") << QStringList{u"send"_s, u"ver"_s} << u"ver"_s;
        QTest::newRow("set") << QStringList{u"set"_s, u"ptp"_s, u"1"_s, u"5"_s} << u"ptp 1 5"_s;
        QTest::newRow("get") << QStringList{u"get"_s, u"ptp"_s, u"1"_s} << u"ptp 1"_s;
        QTest::newRow("reload") << QStringList{u"table"_s, u"reload"_s, u"2"_s} << u"pte 2"_s;
    }
    void noReplyFromTheDevice()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, command);
        SimProcess sim({u"--fault"_s, u"silence"_s});
        QVERIFY(sim.started());
        const CliRun run = runCli(atFirstSpeed(sim, args));
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err, u"no reply from the device (%1 on %2)\n"_s.arg(command, sim.path()));
        QCOMPARE(run.exitCode, 1);
    }

    // The bus scan asks every ID of the range for its version and lists the units that
    // answered: here units 2, 5 and 12 at 38400 baud, which the scan reaches by trying the
    // speeds in turn; the profiles are those of the identification table (7 and 9, none).
    void busScanListsTheUnitsThatAnswer()
    {
        SimProcess sim({u"--rs485"_s, u"--speed"_s, u"2"_s, u"--unit"_s, u"2=VARO_K410 0 2 5"_s,
                        u"--unit"_s, u"5=VARO_M410_V20 0 2 5"_s, u"--unit"_s,
                        u"12=NOT_A_VARO 1"_s});
        QVERIFY(sim.started());
        const CliRun run =
            runCli({u"--port"_s, sim.path(), u"--rs485"_s, u"--id"_s, u"1-12"_s, u"scan"_s});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.out, u"2 VARO_K410 0 2 5 profile 7\n"
                          "5 VARO_M410_V20 0 2 5 profile 9\n"
                          "12 NOT_A_VARO 1 profile ?\n"_s);
        QCOMPARE(run.exitCode, 0);
        // At the speed that answered, every ID was asked once, in order.
        QStringList asked;
        for (const QString &command : sim.drainedSince(0, 2).commands()) {
            if (command.startsWith(u"ver"_s))
                asked.append(command);
        }
        QStringList expected;
        for (int id = 1; id <= 12; ++id)
            expected.append(u"ver "_s + QString::number(id));
        QCOMPARE(asked, expected);
    }

    // --log appends each run's traffic after a head line; a log that cannot be written is
    // told once and changes neither the output nor the exit code.
    void logFileKeepsTheTrafficOfEveryRun()
    {
        SimProcess sim({u"--ident"_s, kIdent});
        QVERIFY(sim.started());
        QTemporaryDir dir;
        const QString file = dir.filePath(u"traffic.log"_s);
        for (int run = 0; run < 2; ++run) {
            const CliRun got =
                runCli(atFirstSpeed(sim, {u"--log"_s, file, u"get"_s, u"soe"_s, u"0"_s}));
            QCOMPARE(got.exitCode, 0);
            QCOMPARE(got.err, QString());
        }
        QFile log(file);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(log.readAll()).split(u'\n');
        const QRegularExpression head(
            u"^# varo-cli [0-9.]+ \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d"
            "[+-]\\d\\d:\\d\\d "_s +
            QRegularExpression::escape(sim.path()) + u"$"_s);
        const QRegularExpression stamp(u"^\\d\\d:\\d\\d:\\d\\d\\.\\d{3}  "_s);
        QCOMPARE(lines.size(), 7); // two runs of head, command, reply, and the last LF
        for (const int at : {0, 3}) {
            QVERIFY2(head.match(lines.at(at)).hasMatch(), qPrintable(lines.at(at)));
            QVERIFY2(stamp.match(lines.at(at + 1)).hasMatch(), qPrintable(lines.at(at + 1)));
            QCOMPARE(lines.at(at + 1).mid(14), u"soe 0"_s);
            QCOMPARE(lines.at(at + 2).mid(14), u"255"_s);
        }
        QCOMPARE(lines.last(), QString());

        const CliRun full =
            runCli(atFirstSpeed(sim, {u"--log"_s, u"/dev/full"_s, u"get"_s, u"soe"_s, u"0"_s}));
        QCOMPARE(full.out, u"soe 0 255\n"_s);
        QCOMPARE(full.err, u"varo-cli: cannot write the log file /dev/full: No space left on "
                           "device; the run goes on without it\n"_s);
        QCOMPARE(full.exitCode, 0);
    }

    // table read --svg draws what was read; a read that failed draws nothing.
    void tableReadDrawsThePicture()
    {
        SimProcess sim({u"--ident"_s, kIdent});
        QVERIFY(sim.started());
        QCOMPARE(
            runCli(atFirstSpeed(sim, {u"table"_s, u"write"_s, u"3"_s}), "100\n300\n200\n").exitCode,
            0);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"table3.svg"_s);
        const CliRun run =
            runCli(atFirstSpeed(sim, {u"table"_s, u"read"_s, u"3"_s, u"--svg"_s, file}));
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, u"100\n300\n200\n"_s);
        QFile svg(file);
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(svg.readAll());
        QCOMPARE(text.count(u"class=\"tick\""_s), 3);
        QCOMPARE(text.count(u"stroke=\"red\""_s), 1); // 200 after 300

        sim.control(u"fault silence"_s);
        const QString none = dir.filePath(u"none.svg"_s);
        const CliRun silent =
            runCli(atFirstSpeed(sim, {u"table"_s, u"read"_s, u"3"_s, u"--svg"_s, none}));
        QCOMPARE(silent.exitCode, 1);
        QVERIFY(!QFile::exists(none));
    }

    // A scan that finds nobody says so and exits 1; IDs outside 1-255 and a scan without
    // --rs485 are usage errors, and nothing is sent for them.
    void busScanWithoutUnits_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty range")
            << QStringList{u"--rs485"_s, u"--speed"_s, u"0"_s, u"--id"_s, u"20-22"_s} << 1
            << u"沒找到裝置 (no unit answered on %1 at 9600 baud, IDs 20-22)\n"_s;
        QTest::newRow("ID 0") << QStringList{u"--rs485"_s, u"--id"_s, u"0-3"_s} << 2
                              << u"scan asks bus IDs 1 to 255; 0 is not one\n"_s;
        QTest::newRow("ID 256") << QStringList{u"--rs485"_s, u"--id"_s, u"256"_s} << 2
                                << u"scan asks bus IDs 1 to 255; 256 is not one\n"_s;
        QTest::newRow("RS232") << QStringList{} << 2
                               << u"scan asks the units of an RS485 bus: give --rs485\n"_s;
    }
    void busScanWithoutUnits()
    {
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        SimProcess sim({u"--rs485"_s, u"--unit"_s, u"2=VARO_K410 0 2 5"_s});
        QVERIFY(sim.started());
        const CliRun run =
            runCli(QStringList{u"--port"_s, sim.path()} + options + QStringList{u"scan"_s});
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err, error.contains(u"%1"_s) ? error.arg(sim.path()) : error);
        QCOMPARE(run.exitCode, exitCode);
        if (exitCode == 2)
            QCOMPARE(sim.drainedSince(0).commands(), QStringList());
    }

    // A command that identifies the controller first names where it looked.
    void noDeviceNamesThePortAndSpeeds_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("speeds");
        QTest::newRow("scan") << QStringList{} << u"9600 to 115200"_s;
        QTest::newRow("one speed") << QStringList{u"--speed"_s, u"2"_s} << u"38400"_s;
    }
    void noDeviceNamesThePortAndSpeeds()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, speeds);
        SimProcess sim({u"--fault"_s, u"silence"_s});
        QVERIFY(sim.started());
        QTemporaryDir dir;
        const QString file = dir.filePath(u"backup.txt"_s);
        const CliRun run =
            runCli(QStringList{u"--port"_s, sim.path()} + options + QStringList{u"backup"_s, file});
        QVERIFY2(run.err.startsWith(u"沒找到裝置 (no device found on "_s + sim.path() + u" at "_s +
                                    speeds + u" baud)\n"_s),
                 qPrintable(run.err));
        QCOMPARE(run.exitCode, 3);
        QVERIFY(!QFile::exists(file));
    }

    // The README, --help and the Tab completion name the same commands and options, and
    // the README lists every exit code with the words of --help.
    void documentsAgreeWithHelp()
    {
        const CliRun help = runCli({u"--help"_s});
        QCOMPARE(help.exitCode, 0);
        const HelpFacts facts = helpFacts(help.out);
        for (const char *code : {"0", "1", "2", "3", "4", "130", "141"})
            QVERIFY2(facts.exitCodes.contains(u"\n  "_s + QLatin1String(code) + u' '), code);
        QVERIFY(facts.commands.contains(u"table"_s) && facts.commandOptions.contains(u"--svg"_s));

        const QString readme = sourceFile("README.md");
        QVERIFY2(readme.contains(facts.exitCodes), qPrintable(facts.exitCodes));
        const qsizetype from = readme.indexOf(u"### varo-cli commands and options\n\n```\n"_s);
        QVERIFY(from >= 0);
        const QString block = readme.mid(from).section(u"```"_s, 1, 1);
        const QString options = block.section(u"Commands:"_s, 0, 0);
        QCOMPARE(wordsOf(allCaptured(options, u"(--[a-z0-9-]+)"_s)), facts.options);
        QStringList readmeSynopses;
        for (const QString &line : block.section(u"Commands:\n"_s, 1).split(u'\n')) {
            if (line.startsWith(u"  "_s))
                readmeSynopses.append(line.mid(2));
        }
        QCOMPARE(readmeSynopses, facts.synopses);

        const QString completion = sourceFile("packaging/varo-cli.bash-completion");
        const QRegularExpression commands(
            u"\"\"\\)\\s*COMPREPLY=\\(\\$\\(compgen -W \"([^\"]+)\""_s);
        QCOMPARE(wordsOf({commands.match(completion).captured(1)}), facts.commands);
        const QRegularExpression subcommands(
            u"table\\)\\s*if \\[\\[ -z \\$subcommand \\]\\]; then\\s*COMPREPLY=\\(\\$\\(compgen -W "
            u"\"([^\"]+)\""_s);
        QCOMPARE(wordsOf({subcommands.match(completion).captured(1)}), facts.tableSubcommands);
        QCOMPARE(wordsOf(allCaptured(completion, u"local options=\"([^\"]+)\""_s)), facts.options);
        QCOMPARE(wordsOf(allCaptured(completion, u"options\\+=\" ([^\"]+)\""_s)),
                 facts.commandOptions);
    }

    // The manual page is written from --help when the program is built: it holds every
    // option, every command's synopsis and the exit-code table.
    void manualPageSaysWhatHelpSays()
    {
#ifndef VARO_MAN_PAGE
        QSKIP("help2man was not found when the build was configured: no manual page");
#else
        QProcess man;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"MANWIDTH"_s, u"300"_s);
        environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
        man.setProcessEnvironment(environment);
        man.start(u"man"_s, {u"--no-hyphenation"_s, u"--no-justification"_s, u"-l"_s,
                             QStringLiteral(VARO_MAN_PAGE)});
        QVERIFY(man.waitForFinished(10000));
        QCOMPARE(man.exitCode(), 0);
        const QString page = QString::fromUtf8(man.readAllStandardOutput()).simplified();
        const HelpFacts facts = helpFacts(runCli({u"--help"_s}).out);
        QVERIFY(!facts.synopses.isEmpty());
        for (const QString &option : facts.options)
            QVERIFY2(page.contains(option), qPrintable(option));
        for (const QString &synopsis : facts.synopses)
            QVERIFY2(page.contains(synopsis.simplified()), qPrintable(synopsis));
        const QString codes = facts.exitCodes.simplified();
        QVERIFY2(page.contains(codes), qPrintable(codes + u"\n\n"_s + page));
#endif
    }

    // send stays one command and one reply line; a listing is for table read.
    void sendShowsOneReplyLine()
    {
        SimProcess sim;
        QVERIFY(sim.started());
        for (const QString &position : {u"100"_s, u"200"_s})
            QCOMPARE(runCli(atFirstSpeed(sim, {u"send"_s, u"ptw 1 "_s + position})).exitCode, 0);
        const CliRun listing = runCli(atFirstSpeed(sim, {u"send"_s, u"ptr 1"_s}));
        QCOMPARE(listing.out, u"ptr 1\n100\n"_s);
        QCOMPARE(listing.exitCode, 0);

        const CliRun help = runCli({u"--help"_s});
        const QString text = help.out.simplified();
        const qsizetype from = text.indexOf(u"send TEXT "_s);
        const QString send = text.mid(from, text.indexOf(u" get MNEMONIC"_s) - from);
        QVERIFY(send.contains(u"one command"_s));
        QVERIFY(send.contains(u"one reply line"_s));
        QVERIFY(send.contains(u"use \"table read\""_s));
    }

    void outputThatCannotBeWrittenFails_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("get") << QStringList{u"get"_s, u"ver"_s};
        QTest::newRow("table generate")
            << QStringList{u"table"_s, u"generate"_s, u"0"_s, u"10"_s, u"3"_s};
        QTest::newRow("help") << QStringList{u"--help"_s};
    }
    void outputThatCannotBeWrittenFails()
    {
        QFETCH(QStringList, args);
        SimProcess sim;
        QVERIFY(sim.started());
        const CliRun run = runCliToFile(atFirstSpeed(sim, args), u"/dev/full"_s);
        QCOMPARE(run.err, u"varo-cli: cannot write to standard output\n"_s);
        QCOMPARE(run.exitCode, 4);
    }

    // A backup that cannot reach standard output is no backup: exit 4, and no word of
    // success.
    void backupToAFullStandardOutputFails()
    {
        SimProcess sim;
        QVERIFY(sim.started());
        const CliRun run = runCliToFile(atFirstSpeed(sim, {u"backup"_s, u"-"_s}), u"/dev/full"_s);
        QCOMPARE(run.err, u"varo-cli: cannot write the backup to standard output: No space left "
                          u"on device\n"_s);
        QCOMPARE(run.exitCode, 4);
    }

    // A reader that closed its end ends the run with 141 and nothing said; the port is
    // closed as cleanly as after any run, so the next one opens it.
    void closedStandardOutputEndsQuietly_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("backup") << QStringList{u"backup"_s, u"-"_s};
        QTest::newRow("get") << QStringList{u"get"_s, u"ifp"_s};
        QTest::newRow("table read") << QStringList{u"table"_s, u"read"_s, u"1"_s};
    }
    void closedStandardOutputEndsQuietly()
    {
        QFETCH(QStringList, args);
        SimProcess sim;
        QVERIFY(sim.started());
        QCOMPARE(runCli(atFirstSpeed(sim, {u"table"_s, u"write"_s, u"1"_s}), "100\n200\n").exitCode,
                 0);
        int ends[2];
        QVERIFY(::pipe(ends) == 0);
        ::close(ends[0]);
        QProcess cli;
        cli.setChildProcessModifier([writer = ends[1]] { ::dup2(writer, STDOUT_FILENO); });
        cli.setProcessChannelMode(QProcess::SeparateChannels);
        cli.start(testBinDir() + u"/varo-cli"_s, atFirstSpeed(sim, args));
        ::close(ends[1]);
        QVERIFY(cli.waitForFinished(10000));
        QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
        QCOMPARE(cli.exitCode(), 141);
        QCOMPARE(cli.readAllStandardError(), QByteArray());
        QCOMPARE(runCli(atFirstSpeed(sim, {u"get"_s, u"ifp"_s})).out, u"ifp 1000\n"_s);
    }

    // A stop by INT, TERM or HUP lets the transaction on the wire finish, sends nothing
    // more (no store after a part of the file), closes the port and says how far it got.
    void stoppedRestoreSaysWhatWasDone_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("TERM") << int(SIGTERM);
        QTest::newRow("INT") << int(SIGINT);
        QTest::newRow("HUP") << int(SIGHUP);
    }
    void stoppedRestoreSaysWhatWasDone()
    {
        QFETCH(int, signal);
        // Replies come slowly, so that the run is surely stopped part of the way through.
        SimProcess sim({u"--fault"_s, u"slow=300"_s});
        QVERIFY(sim.started());
        QTemporaryDir dir;
        const QString path = dir.filePath(u"restore.txt"_s);
        QStringList lines;
        for (int i = 0; i < 400; ++i)
            lines.append(u"ifp "_s + QString::number(1000 + i));
        QVERIFY(writeLines(path, lines));
        QProcess cli;
        cli.start(testBinDir() + u"/varo-cli"_s,
                  atFirstSpeed(sim, {u"restore"_s, path, u"--store"_s}));
        QTRY_VERIFY_WITH_TIMEOUT(sim.received().size() >= 5, 10000);
        QVERIFY(::kill(pid_t(cli.processId()), signal) == 0);
        QVERIFY(cli.waitForFinished(10000));
        QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
        QCOMPARE(cli.exitCode(), 130);
        const QString said = QString::fromUtf8(cli.readAllStandardError());
        const QRegularExpression stopped(u"^restore stopped after (\\d+) of 400 lines; nothing "
                                         u"stored to flash\n$"_s);
        const QRegularExpressionMatch match = stopped.match(said);
        QVERIFY2(match.hasMatch(), qPrintable(said));
        QCOMPARE(cli.readAllStandardOutput(), QByteArray());
        // Each line sent was answered and counted; after the stop nothing went out.
        const SimTraffic traffic = sim.drainedSince(0);
        const QStringList restored = traffic.commands().filter(u"ifp 1"_s);
        QCOMPARE(restored, lines.mid(0, match.captured(1).toInt()));
        QVERIFY(!traffic.commands().contains(u"fsp"_s));
        QCOMPARE(traffic.ignored(), QStringList());
        QCOMPARE(runCli(atFirstSpeed(sim, {u"get"_s, u"isp"_s})).out, u"isp 0\n"_s);
    }

    // A stopped backup writes no file: the old one stays whole.
    void stoppedBackupWritesNoFile()
    {
        SimProcess sim({u"--fault"_s, u"slow=2000"_s});
        QVERIFY(sim.started());
        QTemporaryDir dir;
        const QString path = dir.filePath(u"backup.txt"_s);
        QVERIFY(writeLines(path, {u"old"_s}));
        QProcess cli;
        cli.start(testBinDir() + u"/varo-cli"_s, atFirstSpeed(sim, {u"backup"_s, path}));
        QTRY_VERIFY_WITH_TIMEOUT(sim.received().size() >= 4, 10000);
        QVERIFY(::kill(pid_t(cli.processId()), SIGTERM) == 0);
        QVERIFY(cli.waitForFinished(10000));
        QCOMPARE(cli.exitCode(), 130);
        const QString said = QString::fromUtf8(cli.readAllStandardError());
        QVERIFY2(
            QRegularExpression(u"^backup stopped after \\d+ of \\d+ steps; no file written\n$"_s)
                .match(said)
                .hasMatch(),
            qPrintable(said));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("old\r\n"));
    }

    // Even a client killed outright, in the middle of a transaction, leaves a port that the
    // next run opens.
    void portOpensAfterAKilledRun()
    {
        SimProcess sim({u"--fault"_s, u"slow=300"_s});
        QVERIFY(sim.started());
        QTemporaryDir dir;
        const QString path = dir.filePath(u"restore.txt"_s);
        QStringList lines;
        for (int i = 0; i < 400; ++i)
            lines.append(u"isp "_s + QString::number(i));
        QVERIFY(writeLines(path, lines));
        for (int round = 0; round < 2; ++round) {
            QProcess cli;
            cli.start(testBinDir() + u"/varo-cli"_s, atFirstSpeed(sim, {u"restore"_s, path}));
            QTRY_VERIFY_WITH_TIMEOUT(sim.received().size() >= 5 * (round + 1), 10000);
            cli.kill();
            QVERIFY(cli.waitForFinished(10000));
            const CliRun next = runCli(atFirstSpeed(sim, {u"get"_s, u"ifp"_s}));
            QCOMPARE(next.err, QString());
            QCOMPARE(next.out, u"ifp 1000\n"_s);
        }
    }

    // With standard descriptors closed, the port, a lock file or the log could take their
    // numbers and get the tool's own messages; they get the null device instead, so that
    // the output written to a closed standard output fails (exit 4) and the controller
    // hears only the commands.
    void closedStandardDescriptors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QList<int>>("closed");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("get, all three closed") << QStringList{u"get"_s, u"ptd"_s, u"1"_s}
                                               << QList<int>{0, 1, 2} << QStringList{u"ptd 1"_s};
        QTest::newRow("table read, input and output closed")
            << QStringList{u"table"_s, u"read"_s, u"1"_s} << QList<int>{0, 1}
            << QStringList{u"ptr 1"_s};
    }
    void closedStandardDescriptors()
    {
        QFETCH(QStringList, args);
        QFETCH(QList<int>, closed);
        QFETCH(QStringList, sent);
        SimProcess sim({u"--ident"_s, kIdent});
        QVERIFY(sim.started());
        QCOMPARE(runCli(atFirstSpeed(sim, {u"table"_s, u"write"_s, u"1"_s}), "100\n200\n").exitCode,
                 0);
        const qsizetype mark = sim.mark();
        const CliRun run = runCliWith(atFirstSpeed(sim, args), [closed] {
            for (const int fd : closed)
                ::close(fd);
        });
        QCOMPARE(run.exitCode, 4);
        QCOMPARE(sim.drainedSince(mark).commands(), sent);
        QCOMPARE(runCli(atFirstSpeed(sim, {u"get"_s, u"ifp"_s})).out, u"ifp 1000\n"_s);
    }

    // A FIFO that nobody reads is no place to block in: the run says so at once.
    void fifoWithoutReader_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");
        QTest::addColumn<bool>("sends");
        QTest::newRow("backup") << QStringList{u"backup"_s, u"PATH"_s} << 1
                                << u"no reader on FIFO PATH\n"_s << true;
        QTest::newRow("table picture")
            << QStringList{u"table"_s, u"read"_s, u"2"_s, u"--svg"_s, u"PATH"_s} << 1
            << u"no reader on FIFO PATH\n"_s << true;
        QTest::newRow("log") << QStringList{u"--log"_s, u"PATH"_s, u"get"_s, u"soe"_s, u"0"_s} << 0
                             << u"varo-cli: no reader on FIFO PATH; the run goes on without it\n"_s
                             << true;
        QTest::newRow("report") << QStringList{u"--report"_s, u"PATH"_s, u"identify"_s} << 1
                                << u"no reader on FIFO PATH\n"_s << false;
    }
    void fifoWithoutReader()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        QFETCH(bool, sends);
        SimProcess sim({u"--ident"_s, kIdent});
        QVERIFY(sim.started());
        QTemporaryDir dir;
        const QString fifo = dir.filePath(u"fifo"_s);
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        args.replaceInStrings(u"PATH"_s, fifo);
        const CliRun run = runCli(atFirstSpeed(sim, args));
        QCOMPARE(run.err, QString(err).replace(u"PATH"_s, fifo));
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(sim.drainedSince(0).commands().isEmpty(), !sends);
    }

    // Under a file size limit a write fails with the system's reason instead of the signal
    // ending the run without a word: the old file stays, standard output gives 4, and the
    // port's lock is not left behind.
    void fileSizeLimit_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");
        QTest::newRow("backup FILE") << QStringList{u"backup"_s, u"FILE"_s} << 300 << 1
                                     << u"Cannot write file FILE: File too large\n"_s;
        QTest::newRow("backup to standard output")
            << QStringList{u"backup"_s, u"-"_s} << 300 << 4
            << u"varo-cli: cannot write the backup to standard output: File too large\n"_s;
    }
    void fileSizeLimit()
    {
        QFETCH(QStringList, args);
        QFETCH(int, limit);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        SimProcess sim({u"--ident"_s, kIdent});
        QVERIFY(sim.started());
        QTemporaryDir dir;
        const QString file = dir.filePath(u"backup.txt"_s);
        QVERIFY(writeLines(file, {u"old"_s}));
        const QString output = dir.filePath(u"output.txt"_s);
        args.replaceInStrings(u"FILE"_s, file);
        const rlim_t bytes = rlim_t(limit);
        const CliRun run = runCliWith(atFirstSpeed(sim, args), [bytes, output] {
            limitFileSize(bytes)();
            const int fd =
                ::open(QFile::encodeName(output).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, STDOUT_FILENO);
        });
        QCOMPARE(run.err, QString(err).replace(u"FILE"_s, file));
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(fileBytes(file), QByteArray("old\r\n"));
        QCOMPARE(runCli(atFirstSpeed(sim, {u"get"_s, u"ifp"_s})).out, u"ifp 1000\n"_s);
    }

    // Under a limit of 0 not even the port's lock file can be written: the port is
    // refused, the run ends by itself, and no lock is left to refuse the next run.
    void portLockUnderAFileSizeLimit()
    {
        SimProcess sim({u"--ident"_s, kIdent});
        QVERIFY(sim.started());
        const CliRun refused =
            runCliWith(atFirstSpeed(sim, {u"get"_s, u"ifp"_s}), limitFileSize(0));
        QVERIFY2(refused.err.startsWith(u"Cannot open serial port "_s + sim.path()),
                 qPrintable(refused.err));
        QCOMPARE(refused.exitCode, 3);
        const CliRun next = runCli(atFirstSpeed(sim, {u"get"_s, u"ifp"_s}));
        QCOMPARE(next.err, QString());
        QCOMPARE(next.out, u"ifp 1000\n"_s);
    }

    // The report is checked before anything is sent by making its lock and a new report's
    // header; a row that still cannot be written is said with the unit's result, exit 1,
    // and leaves no half row.
    void reportThatCannotBeWritten_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("err");
        QTest::addColumn<bool>("sends");
        QTest::addColumn<QByteArray>("report");
        QTest::newRow("no room for the lock")
            << 0 << u"Cannot lock report REPORT (REPORT.lock): the lock file cannot be made\n"_s
            << false << QByteArray("(missing)");
        QTest::newRow("no room for the row")
            << 120 << u"Cannot write report REPORT: File too large; the row not written: "_s << true
            << QByteArray("time,port,bus ID,identification,profile,command,result,detail\r\n");
    }
    void reportThatCannotBeWritten()
    {
        QFETCH(int, limit);
        QFETCH(QString, err);
        QFETCH(bool, sends);
        QFETCH(QByteArray, report);
        SimProcess sim({u"--ident"_s, kIdent});
        QVERIFY(sim.started());
        QTemporaryDir dir;
        const QString path = dir.filePath(u"line.csv"_s);
        const CliRun run = runCliWith(atFirstSpeed(sim, {u"--report"_s, path, u"identify"_s}),
                                      limitFileSize(rlim_t(limit)));
        QVERIFY2(run.err.startsWith(QString(err).replace(u"REPORT"_s, path)), qPrintable(run.err));
        if (sends)
            QVERIFY2(run.err.contains(u",identify,ok,"_s), qPrintable(run.err));
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(fileBytes(path), report);
        QCOMPARE(sim.drainedSince(0).commands().isEmpty(), !sends);
    }

    // A report on a device is appended to without seeking on it.
    void reportOnADevice()
    {
        SimProcess sim({u"--ident"_s, kIdent});
        QVERIFY(sim.started());
        const CliRun run =
            runCli(atFirstSpeed(sim, {u"--report"_s, u"/dev/null"_s, u"identify"_s}));
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
    }

    // --log holds every command and reply on the wire, each once, also of the
    // transactions the window's pane leaves out (identification, backup).
    void logHoldsEveryLineOnTheWire()
    {
        SimProcess sim({u"--ident"_s, kIdent});
        QVERIFY(sim.started());
        QTemporaryDir dir;
        const QString file = dir.filePath(u"traffic.log"_s);
        const CliRun run = runCli(atFirstSpeed(sim, {u"--log"_s, file, u"backup"_s, u"-"_s}));
        QCOMPARE(run.exitCode, 0);
        QStringList wire;
        for (const QString &line : sim.drainedSince(0).lines) {
            if (line.startsWith(u"> "_s) || line.startsWith(u"< "_s))
                wire.append(line.mid(2));
        }
        QStringList logged = QString::fromUtf8(fileBytes(file)).split(u'\n');
        QCOMPARE(logged.takeLast(), QString());
        QVERIFY(logged.takeFirst().startsWith(u"# varo-cli "_s));
        for (QString &line : logged)
            line = line.mid(14);
        QVERIFY(wire.size() > 40);
        QCOMPARE(logged, wire);
    }

    // An output of the run that is one of its ports would go to the controller; two
    // outputs in one file would mix; a port name with a control character splits the
    // messages that name it; an option after the command, or an argument to a command that
    // takes none, would be passed over. Each is a usage error, nothing is sent and no file
    // is written.
    void outputsAndPortsThatCannotBe_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("problem");
        QTest::newRow("log onto the port") << QStringList{u"--log"_s, u"PORT"_s, u"get"_s, u"ifp"_s}
                                           << u"--log PORT is one of the run's ports"_s;
        QTest::newRow("report onto the port")
            << QStringList{u"--report"_s, u"PORT"_s, u"identify"_s}
            << u"--report PORT is one of the run's ports"_s;
        QTest::newRow("backup onto the port")
            << QStringList{u"backup"_s, u"PORT"_s}
            << u"the backup FILE PORT is one of the run's ports"_s;
        QTest::newRow("picture onto the port")
            << QStringList{u"table"_s, u"read"_s, u"1"_s, u"--svg"_s, u"PORT"_s}
            << u"--svg PORT is one of the run's ports"_s;
        QTest::newRow("log and report in one file")
            << QStringList{u"--log"_s, u"DIR/x"_s, u"--report"_s, u"DIR/./x"_s, u"identify"_s}
            << u"--log and --report name the same file DIR/./x"_s;
        QTest::newRow("port given twice by its name under /dev")
            << QStringList{u"--port"_s, u"NAME"_s, u"identify"_s} << u"port PORT is given twice"_s;
        QTest::newRow("report after the command")
            << QStringList{u"identify"_s, u"--report"_s, u"DIR/r.csv"_s}
            << u"--report after the command identify: options go before the command "
               "(varo-cli [options] COMMAND [ARGS...])"_s;
        QTest::newRow("log after the command")
            << QStringList{u"get"_s, u"ifp"_s, u"--log"_s, u"DIR/l.txt"_s}
            << u"--log after the command get: options go before the command "
               "(varo-cli [options] COMMAND [ARGS...])"_s;
        QTest::newRow("identify with an argument")
            << QStringList{u"identify"_s, u"DIR/r.csv"_s} << u"identify takes no arguments"_s;
        QTest::newRow("port name with a line feed")
            << QStringList{u"--port"_s, u"PORT\nx"_s, u"identify"_s}
            << u"--port PORT\\x0Ax holds a control character"_s;
    }
    void outputsAndPortsThatCannotBe()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, problem);
        SimProcess sim({u"--ident"_s, kIdent});
        QVERIFY(sim.started());
        QTemporaryDir dir;
        const QString name = sim.path().mid(5); // pts/N: the same port, named under /dev
        QVERIFY(sim.path().startsWith(u"/dev/"_s));
        args.replaceInStrings(u"NAME"_s, name);
        args.replaceInStrings(u"PORT"_s, sim.path());
        args.replaceInStrings(u"DIR"_s, dir.path());
        const CliRun run = runCli(atFirstSpeed(sim, args));
        problem.replace(u"PORT"_s, sim.path()).replace(u"DIR"_s, dir.path());
        QCOMPARE(run.err, u"varo-cli: "_s + problem + u"\nTry 'varo-cli --help'.\n"_s);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(sim.drainedSince(0).commands(), QStringList());
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());
    }

    // A port name that is no path is a name under /dev, as the serial library takes it,
    // and the error names the path that was tried.
    void portNamesUnderDev()
    {
        SimProcess sim({u"--ident"_s, kIdent});
        QVERIFY(sim.started());
        const CliRun named = runCli(
            {u"--port"_s, sim.path().mid(5), u"--speed"_s, u"0"_s, u"get"_s, u"soe"_s, u"0"_s});
        QCOMPARE(named.out, u"soe 0 255\n"_s);
        QCOMPARE(named.exitCode, 0);
        const CliRun missing =
            runCli({u"--port"_s, u"w/rel1"_s, u"--speed"_s, u"0"_s, u"get"_s, u"ifp"_s});
        QVERIFY2(missing.err.startsWith(u"Cannot open serial port /dev/w/rel1: "_s),
                 qPrintable(missing.err));
        QCOMPARE(missing.exitCode, 3);
    }

    // A stopped scan still names the units it found; on a terminal it shows which ID it
    // asks, and a unit whose identification holds control bytes is listed, escaped there.
    void scanStoppedNamesTheUnitsFound()
    {
        SimProcess sim({u"--rs485"_s, u"--unit"_s, u"2=VARO_K410 0 2 5"_s});
        QVERIFY(sim.started());
        QProcess cli;
        cli.start(testBinDir() + u"/varo-cli"_s,
                  {u"--port"_s, sim.path(), u"--rs485"_s, u"--speed"_s, u"0"_s, u"--id"_s,
                   u"1-60"_s, u"scan"_s});
        QTRY_VERIFY_WITH_TIMEOUT(sim.received().contains(u"ver 4"_s), 10000);
        QVERIFY(::kill(pid_t(cli.processId()), SIGINT) == 0);
        QVERIFY(cli.waitForFinished(5000));
        QCOMPARE(cli.exitCode(), 130);
        QCOMPARE(QString::fromUtf8(cli.readAllStandardOutput()),
                 u"2 VARO_K410 0 2 5 profile 7\n"_s);
        QCOMPARE(QString::fromUtf8(cli.readAllStandardError()),
                 u"scan stopped; 1 unit found so far\n"_s);
    }
    void scanShowsProgressAndOddUnits()
    {
        SimProcess sim({u"--rs485"_s, u"--unit"_s, u"2=VARO\x07X"_s});
        QVERIFY(sim.started());
        const QStringList args{u"--port"_s, sim.path(), u"--rs485"_s, u"--speed"_s,
                               u"0"_s,      u"--id"_s,  u"1-3"_s,     u"scan"_s};
        const CliRun piped = runCli(args);
        QCOMPARE(piped.out, u"2 VARO\x07X profile ?\n"_s);
        QCOMPARE(piped.exitCode, 0);
        const CliRun shown = runCliOnTerminal(args);
        QCOMPARE(shown.out, u"2 VARO\\x07X profile ?\n"_s);
        const CliRun progress = runCliWithErrorsOnTerminal(args);
        QVERIFY2(progress.err.contains(u"scan: ID 3 (3 of 3) at 9600 baud"_s),
                 qPrintable(progress.err));
        QCOMPARE(progress.exitCode, 0);
    }

    // Once standard output's reader has gone, a batch says nothing more, its summary
    // included.
    void batchEndsQuietlyWhenOutputCloses()
    {
        SimProcess first({u"--ident"_s, kIdent});
        SimProcess second({u"--ident"_s, kIdent});
        QVERIFY(first.started() && second.started());
        int ends[2];
        QVERIFY(::pipe(ends) == 0);
        ::close(ends[0]);
        QProcess cli;
        cli.setChildProcessModifier([writer = ends[1]] { ::dup2(writer, STDOUT_FILENO); });
        cli.start(testBinDir() + u"/varo-cli"_s,
                  {u"--port"_s, first.path(), u"--port"_s, second.path(), u"--speed"_s, u"0"_s,
                   u"identify"_s});
        ::close(ends[1]);
        QVERIFY(cli.waitForFinished(10000));
        QCOMPARE(cli.exitCode(), 141);
        QCOMPARE(cli.readAllStandardError(), QByteArray());
    }

    // A device's control characters reach a terminal written out, a pipe as they came.
    // Text is echoed as it was encoded: UTF-8 from the device shows as the characters it
    // encodes, other bytes one by one.
    void deviceTextOnTerminalIsEscaped_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<QString>("out");
        const QString controls = u"\x1b]0;owned\x07\x1b[2J"_s;
        QTest::newRow("terminal") << controls << true << u"ver\n\\x1B]0;owned\\x07\\x1B[2J\n"_s;
        QTest::newRow("pipe") << controls << false << u"ver\n"_s + controls + u'\n';
        QTest::newRow("UTF-8") << u"版本 2"_s << false << u"ver\n版本 2\n"_s;
    }
    void deviceTextOnTerminalIsEscaped()
    {
        QFETCH(QString, reply);
        QFETCH(bool, terminal);
        QFETCH(QString, out);
        SimProcess sim({u"--fault"_s, u"reply=ver:"_s + reply});
        QVERIFY(sim.started());
        const QStringList args = atFirstSpeed(sim, {u"send"_s, u"ver"_s});
        const CliRun run = terminal ? runCliOnTerminal(args) : runCli(args);
        QCOMPARE(run.out, out);
        QCOMPARE(run.exitCode, 0);
    }
};

VARO_TEST_GUILESS_MAIN(TstCliE2e)
#include "tst_cli_e2e.moc"
