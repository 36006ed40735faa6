// Every varo-cli command that talks to a controller, against each fault of the simulated
// controller that makes sense for it: it ends within a bound worked out from the wire and
// the link's limits, with the exit code of the README's table, says no word of success
// beside a failure, stores nothing to flash after a stop or a vanished device, answers INT
// within 2.5 s, and leaves the port ready for the next run.
#include "tests/support/sim_process.h"
#include "tests/support/test_bin_dir.h"
#include "tests/support/test_files.h"
#include "tests/support/test_main.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace
{

// The link's limits and the connect scan's shape, which the bounds are made of.
constexpr int kIdleMs = 100;   // a reply's bytes may pause this long
constexpr int kReplyMs = 2000; // no reply, nor the drain after a cut one, lasts longer
constexpr int kSpeeds = 5;     // the connect scan tries each speed...
constexpr int kProbe = 2;      // ...with the wake-up line and "idn"
// Start-up of varo-cli and the simulator's answers, on a loaded machine and under the
// sanitizers.
constexpr int kSlackMs = 3000;
// From INT to the end of the run: the transaction on the wire finishes first.
constexpr int kStopMs = 2500;
// The simulator's speed and the one every run is given, so that no speed scan is needed
// where a command takes --speed alone.
const QString kSpeed = u"0"_s;

// Words that say a command did what it was asked.
const QStringList kSuccessWords{u"讀取完成"_s, u"設定完成"_s, u"存檔完成"_s, u"成功"_s,
                                u"no differences"_s};

enum Exit { Done = 0, Failed = 1, NoPort = 3, OutputLost = 4, Stopped = 130 };

// What happens to the simulator during the run: when it has received the command that
// begins with `after` (the `nth` time), `control` is sent to it, or INT to varo-cli.
struct Injection {
    QString after;
    int nth = 1;
    QString control; // empty: INT to varo-cli
};

struct Row {
    Row() = default;
    Row(QStringList sim, QStringList cli, int exit, int bound,
        std::optional<Injection> inject = std::nullopt, bool stores = false)
        : simArgs(std::move(sim)), cliArgs(std::move(cli)), exitCode(exit), boundMs(bound),
          injection(std::move(inject)), storesToFlash(stores)
    {
    }
    QStringList simArgs;
    QStringList cliArgs;
    int exitCode = 0;
    int boundMs = 0;
    std::optional<Injection> injection;
    // A restore whose lines the device refused still stores what it took.
    bool storesToFlash = false;
};

} // namespace

Q_DECLARE_METATYPE(Row)

namespace
{

QString cliBinary()
{
    return testBinDir() + u"/varo-cli"_s;
}

bool seenNth(const QStringList &received, const QString &prefix, int nth)
{
    int seen = 0;
    for (const QString &command : received)
        if (command.startsWith(prefix) && ++seen == nth)
            return true;
    return false;
}

struct Outcome {
    int exitCode = -1;
    qint64 elapsedMs = 0; // from the start, or from INT when one was sent
    QString out;
    QString err;
};

// Runs varo-cli on the simulators' ports and injects what the row says; varo-cli is killed
// when it outlives the bound by far, which the bound check then reports.
Outcome runAgainst(const QList<SimProcess *> &sims, const QStringList &args,
                   const std::optional<Injection> &injection, int boundMs)
{
    QStringList arguments;
    for (const SimProcess *sim : sims)
        arguments << u"--port"_s << sim->path();
    arguments << u"--speed"_s << kSpeed << args;
    QProcess process;
    process.start(cliBinary(), arguments);
    process.closeWriteChannel();
    QElapsedTimer timer;
    timer.start();
    bool injected = !injection.has_value();
    const qint64 limitMs = qint64(boundMs) + kSlackMs + 10000;
    while (!process.waitForFinished(5)) {
        if (process.state() == QProcess::NotRunning)
            break;
        if (!injected && seenNth(sims.first()->received(), injection->after, injection->nth)) {
            injected = true;
            if (injection->control.isEmpty()) {
                ::kill(pid_t(process.processId()), SIGINT);
                timer.restart();
            } else {
                sims.first()->control(injection->control);
            }
        }
        if (timer.elapsed() > limitMs) {
            process.kill();
            process.waitForFinished();
            break;
        }
    }
    Outcome outcome;
    outcome.elapsedMs = timer.elapsed();
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.out = QString::fromUtf8(process.readAllStandardOutput());
    outcome.err = QString::fromUtf8(process.readAllStandardError());
    if (!injected)
        outcome.err += u"\n(the injection's command never came)"_s;
    return outcome;
}

} // namespace

class TestCliFaultMatrix : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_backup;
    QString m_positions;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The placeholders of a row's arguments: BACKUP, POSITIONS, OUT.
    QStringList resolved(const QStringList &args) const
    {
        QStringList result;
        for (const QString &arg : args)
            result << (arg == u"BACKUP"_s      ? m_backup
                       : arg == u"POSITIONS"_s ? m_positions
                       : arg == u"OUT"_s       ? path(u"out.txt"_s)
                                               : arg);
        return result;
    }

    static void row(const char *name, const Row &r) { QTest::newRow(name) << r; }

private slots:
    void initTestCase()
    {
        VARO_SKIP_CLI_WITHOUT_PTY();
        QVERIFY(m_dir.isValid());
        // A healthy controller's backup, which restore and verify are given.
        SimProcess sim({u"--speed"_s, kSpeed});
        QVERIFY(sim.started());
        m_backup = path(u"golden.txt"_s);
        const Outcome made = runAgainst({&sim}, {u"backup"_s, m_backup}, std::nullopt, 0);
        QCOMPARE(made.exitCode, int(Done));
        m_positions = path(u"positions.txt"_s);
        QVERIFY(writeFile(m_positions, "10\n20\n30\n"));
    }

    void commandAgainstFault_data()
    {
        QTest::addColumn<Row>("row");
        const QStringList silence{u"--fault"_s, u"silence"_s};
        const QStringList garbage{u"--fault"_s, u"garbage"_s};
        const QStringList babble{u"--fault"_s, u"babble"_s};
        const QStringList endless{u"--fault"_s, u"endless"_s};
        // 120 ms between a reply's bytes: each reply is cut after its first byte.
        const QStringList slow{u"--fault"_s, u"slow=120000"_s};
        const QStringList noEol{u"--fault"_s, u"no-eol"_s};
        auto fault = [](const QString &what) { return QStringList{u"--fault"_s, what}; };
        // The connect scan of identify, backup, restore and verify: every speed, two lines
        // each, each line waiting for its reply at most kIdleMs when nothing comes, and at
        // most kReplyMs for its bytes plus kReplyMs for the drain when a stream comes.
        const int scanSilent = kSpeeds * kProbe * kIdleMs;
        const int scanStreaming = kSpeeds * kProbe * 2 * kReplyMs;
        // One transaction: no reply (kIdleMs), a reply streaming (kReplyMs), a cut one and
        // the drain that follows it before the next command (2 × kReplyMs).
        const int oneLine = 2 * kReplyMs;

        row("identify, silence", {silence, {u"identify"_s}, NoPort, scanSilent});
        row("identify, garbage", {garbage, {u"identify"_s}, NoPort, scanSilent});
        row("identify, babble", {babble, {u"identify"_s}, NoPort, scanStreaming});
        row("identify, endless", {endless, {u"identify"_s}, NoPort, scanStreaming});
        row("identify, slow", {slow, {u"identify"_s}, NoPort, scanStreaming});
        row("identify, refuse", {fault(u"refuse=idn"_s), {u"identify"_s}, NoPort, scanSilent});
        row("identify, vanish", {fault(u"vanish-after=1"_s), {u"identify"_s}, NoPort, oneLine});

        // get, set and send take --speed alone: one line.
        for (const auto &[name, sim] : std::initializer_list<std::pair<const char *, QStringList>>{
                 {"silence", silence},
                 {"garbage", garbage},
                 {"babble", babble},
                 {"endless", endless},
                 {"slow", slow},
                 {"no-eol", noEol},
                 {"refuse", fault(u"refuse=ptd"_s)},
                 {"mute", fault(u"mute=ptd"_s)},
                 {"not a number", fault(u"reply=ptd:12abc"_s)}}) {
            row(qPrintable(u"get, "_s + QLatin1StringView(name)),
                {sim, {u"get"_s, u"ptd"_s, u"1"_s}, Failed, oneLine});
            row(qPrintable(u"set, "_s + QLatin1StringView(name)),
                {sim, {u"set"_s, u"ptd"_s, u"1"_s, u"5"_s}, Failed, oneLine});
        }
        row("get, vanish",
            {fault(u"vanish-after=1"_s), {u"get"_s, u"ptd"_s, u"1"_s}, NoPort, oneLine});
        row("send, silence", {silence, {u"send"_s, u"idn"_s}, Failed, oneLine});
        row("send, babble", {babble, {u"send"_s, u"idn"_s}, Failed, oneLine});
        row("send, slow", {slow, {u"send"_s, u"idn"_s}, Failed, oneLine});
        row("get, other unit", {{u"--rs485"_s, u"--fault"_s, u"other-id=2"_s},
                                {u"--rs485"_s, u"--id"_s, u"1"_s, u"get"_s, u"ptd"_s, u"1"_s},
                                Failed,
                                oneLine});

        // A listing: one "ptr" line, then listed lines each within kIdleMs of the last, and
        // every stream or cut line ends it.
        const QStringList read{u"table"_s, u"read"_s, u"1"_s};
        row("table read, silence", {silence, read, Failed, oneLine});
        row("table read, garbage", {garbage, read, Failed, oneLine});
        row("table read, babble", {babble, read, Failed, oneLine});
        row("table read, endless", {endless, read, Failed, oneLine});
        row("table read, slow", {slow, read, Failed, oneLine});
        row("table read, cut listing", {fault(u"cut-listing=0"_s), read, Failed, oneLine});
        row("table read, vanish", {fault(u"vanish-after=1"_s), read, NoPort, oneLine});

        // A table write: ptc, three ptw and pte, each one line.
        const QStringList write{u"table"_s, u"write"_s, u"1"_s, u"POSITIONS"_s};
        row("table write, silence", {silence, write, Failed, oneLine});
        row("table write, babble", {babble, write, Failed, oneLine});
        row("table write, refused position",
            {fault(u"refuse-nth=ptw:2"_s), write, Failed, 5 * oneLine});
        row("table write, vanish", {fault(u"vanish-after=3"_s), write, NoPort, 3 * oneLine});
        row("table reload, refuse",
            {fault(u"refuse=pte"_s), {u"table"_s, u"reload"_s, u"1"_s}, Failed, oneLine});
        row("table clear, slow", {slow, {u"table"_s, u"clear"_s, u"1"_s}, Failed, oneLine});

        // backup, restore and verify identify the controller at --speed first (kProbe
        // lines), then go through the profile's lines; a fault that stops the
        // identification ends them there.
        const QStringList backup{u"backup"_s, u"OUT"_s};
        const QStringList restore{u"restore"_s, u"BACKUP"_s, u"--store"_s};
        const QStringList verify{u"verify"_s, u"BACKUP"_s};
        const int identification = kProbe * oneLine;
        const QStringList paced5{u"--fault"_s, u"slow=5000"_s};
        for (const auto &[name, args] : std::initializer_list<std::pair<const char *, QStringList>>{
                 {"backup", backup}, {"restore", restore}, {"verify", verify}}) {
            const QString n = QLatin1StringView(name);
            row(qPrintable(n + u", silence"_s), {silence, args, NoPort, identification});
            row(qPrintable(n + u", babble"_s), {babble, args, NoPort, identification});
            row(qPrintable(n + u", slow"_s), {slow, args, NoPort, identification});
            // The device vanishes on its tenth line.
            row(qPrintable(n + u", vanish"_s),
                {fault(u"vanish-after=10"_s), args, NoPort, 10 * oneLine});
            // The line starts streaming near the end (5 ms between a reply's bytes give
            // the simulator time to take the fault before the run ends): every later line
            // is cut, each within its bound. A restore still stores what the device took,
            // as it does after lines it refused.
            row(qPrintable(n + u", babble mid-run"_s),
                {paced5, args, Failed, 10 * oneLine, Injection{u"ltd 1"_s, 1, u"fault babble"_s},
                 args == restore});
        }
        row("backup, mute", {fault(u"mute=ifp"_s), backup, Failed, 60 * kIdleMs});
        row("restore, refused line",
            {fault(u"refuse=ifp"_s), restore, Failed, 60 * kIdleMs, std::nullopt, true});
        row("restore, endless mid-run", {paced5, restore, Failed, 10 * oneLine,
                                         Injection{u"ltd 1"_s, 1, u"fault endless"_s}, true});

        // The self-test identifies the controller, then reads the inputs.
        const QStringList selftest{u"selftest"_s, u"input"_s};
        row("selftest, silence", {silence, selftest, Failed, identification});
        row("selftest, garbage", {garbage, selftest, Failed, identification});
        row("selftest, vanish", {fault(u"vanish-after=3"_s), selftest, NoPort, 3 * oneLine});

        // A scan asks each ID of the range once, at --speed.
        row("scan, silence", {{u"--rs485"_s, u"--fault"_s, u"silence"_s},
                              {u"--rs485"_s, u"--id"_s, u"1-3"_s, u"scan"_s},
                              Failed,
                              3 * kProbe * kIdleMs});
        row("scan, other unit", {{u"--rs485"_s, u"--fault"_s, u"other-id=2"_s},
                                 {u"--rs485"_s, u"--id"_s, u"1-3"_s, u"scan"_s},
                                 Failed,
                                 3 * kProbe * oneLine});

        // INT: the run ends within kStopMs of it, whatever it was doing. 20 ms between a
        // reply's bytes keeps each reply whole and the run long.
        const QStringList paced{u"--fault"_s, u"slow=20000"_s};
        row("backup, INT", {paced, backup, Stopped, kStopMs, Injection{u"isp"_s, 1, {}}});
        row("restore, INT", {paced, restore, Stopped, kStopMs, Injection{u"isp"_s, 1, {}}});
        row("verify, INT", {paced, verify, Stopped, kStopMs, Injection{u"isp"_s, 1, {}}});
        // A table write stops between its lines too, and names the table it left partial.
        row("table write, INT", {paced, write, Stopped, kStopMs, Injection{u"ptc"_s, 1, {}}});
    }

    void commandAgainstFault()
    {
        QFETCH(Row, row);
        SimProcess sim(QStringList{u"--speed"_s, kSpeed} + row.simArgs);
        QVERIFY(sim.started());
        QFile::remove(path(u"out.txt"_s));
        const Outcome outcome =
            runAgainst({&sim}, resolved(row.cliArgs), row.injection, row.boundMs);
        const QString said = outcome.out + outcome.err;

        QVERIFY2(outcome.elapsedMs <= row.boundMs + kSlackMs,
                 qPrintable(u"%1 ms against a bound of %2 + %3 ms: %4"_s.arg(outcome.elapsedMs)
                                .arg(row.boundMs)
                                .arg(kSlackMs)
                                .arg(said)));
        QVERIFY2(outcome.exitCode == row.exitCode,
                 qPrintable(u"exit %1: %2"_s.arg(outcome.exitCode).arg(said)));
        if (row.exitCode != Done)
            for (const QString &word : kSuccessWords)
                QVERIFY2(!said.contains(word), qPrintable(said));
        if (row.exitCode != Done)
            QVERIFY2(!outcome.err.trimmed().isEmpty() || !outcome.out.trimmed().isEmpty(),
                     "a failure with nothing said");

        const QStringList received = sim.received();
        QCOMPARE(received.contains(u"fsp"_s), row.storesToFlash);

        // Where the simulator still serves, the port takes the next run at once.
        if (row.simArgs.join(u' ').contains(u"vanish"_s))
            return;
        sim.control(u"fault clear"_s);
        const QStringList next =
            row.simArgs.contains(u"--rs485"_s)
                ? QStringList{u"--rs485"_s, u"--id"_s, u"1"_s, u"get"_s, u"ptd"_s, u"1"_s}
                : QStringList{u"identify"_s};
        const Outcome again = runAgainst({&sim}, next, std::nullopt, 0);
        QVERIFY2(again.exitCode == Done, qPrintable(again.out + again.err));
    }

    // Two ports, one of them streaming: the good one's result, the summary and a report row
    // for each, within the streaming port's bound.
    void batchWithOneStreamingPort()
    {
        SimProcess good({u"--speed"_s, kSpeed});
        SimProcess streaming({u"--speed"_s, kSpeed, u"--fault"_s, u"babble"_s});
        QVERIFY(good.started() && streaming.started());
        const QString report = path(u"report.csv"_s);
        QFile::remove(report);
        const int bound = kProbe * 2 * kReplyMs;
        const Outcome outcome =
            runAgainst({&good, &streaming}, {u"--report"_s, report, u"verify"_s, m_backup},
                       std::nullopt, bound);
        QVERIFY2(outcome.elapsedMs <= bound + kSlackMs, qPrintable(outcome.err));
        QCOMPARE(outcome.exitCode, int(Failed));
        QVERIFY2(outcome.out.contains(good.path() + u": no differences"_s),
                 qPrintable(outcome.out));
        QVERIFY2(outcome.err.contains(u"1 of 2 ports succeeded"_s), qPrintable(outcome.err));
        // The header and one row a unit.
        QCOMPARE(QString::fromUtf8(fileBytes(report)).split(u"\r\n"_s, Qt::SkipEmptyParts).size(),
                 3);
        QVERIFY(!good.received().contains(u"fsp"_s));
    }

    // Outputs that cannot be written end the run at once: a FIFO without a reader, standard
    // output closed.
    void outputsThatCannotBeWritten()
    {
        SimProcess sim({u"--speed"_s, kSpeed});
        QVERIFY(sim.started());
        const QString fifo = path(u"fifo"_s);
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        const Outcome backup = runAgainst({&sim}, {u"backup"_s, fifo}, std::nullopt, 0);
        QVERIFY2(backup.elapsedMs <= kSlackMs, qPrintable(backup.err));
        QCOMPARE(backup.exitCode, int(Failed));
        QVERIFY2(backup.err.contains(u"no reader on FIFO"_s), qPrintable(backup.err));

        // Standard descriptors closed: the run's own words must not reach the port.
        const qsizetype mark = sim.mark();
        QProcess closed;
        closed.setChildProcessModifier([] {
            ::close(0);
            ::close(1);
            ::close(2);
        });
        closed.start(cliBinary(),
                     {u"--port"_s, sim.path(), u"--speed"_s, kSpeed, u"get"_s, u"ptd"_s, u"1"_s});
        QVERIFY(closed.waitForFinished(kSlackMs + 2 * kReplyMs));
        QCOMPARE(closed.exitCode(), int(OutputLost));
        QCOMPARE(sim.drainedSince(mark, kSpeed.toInt()).commands(), QStringList{u"ptd 1"_s});
    }
};

VARO_TEST_GUILESS_MAIN(TestCliFaultMatrix)
#include "tst_cli_fault_matrix.moc"
