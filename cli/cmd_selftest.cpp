/*
 * Runs the controller's self-tests from the command line. The arguments become a connector number
 * and a duration before a port is opened; then the unit is identified and its variant handed to a
 * sequencer that is stepped once per tick. The input test runs until the sequencer gives a
 * verdict, the lamp test until its time is up. A stop request is looked at between steps and
 * leaves through interrupted(), so finish() is called while the session is still open. A single
 * run and a unit of a batch share selftestUnit().
 */
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/unit_scope.h"
#include "device/bus_id.h"
#include "diagnostics/self_test.h"
#include "diagnostics/self_test_messages.h"
#include "link/serial_error.h"

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>

namespace
{

// The window's Timer1 period; the sequencer's pauses count these ticks.
constexpr int kTickMs = 10;
constexpr int kDefaultSeconds = 10;
constexpr int kMaxSeconds = 24 * 60 * 60;

// Waits for the next tick; a tick that comes due late is not made up.
class Ticker
{
public:
    Ticker() { m_clock.start(); }
    void wait()
    {
        const qint64 now = m_clock.elapsed();
        // msleep takes an unsigned number, so a due time already past must not reach it: the
        // negative difference would turn into a huge sleep.
        if (m_due > now)
            QThread::msleep(quint64(m_due - now));
        // Due at 20 and called at 14, it sleeps 6 ms and the next tick is due at 30. Called at 47
        // it does not sleep, and the next is due at 57, not 30.
        m_due = std::max(m_due, now) + kTickMs;
    }
    qint64 elapsed() const { return m_clock.elapsed(); }

private:
    QElapsedTimer m_clock;
    // The first wait() thus ends about 10 ms after construction, not at once.
    qint64 m_due = kTickMs;
};

struct SelftestArgs {
    // 0 for the input test, else the lamp connector 1 or 2.
    int connector = 0;
    int seconds = kDefaultSeconds;
};

bool parseArgs(const QStringList &args, SelftestArgs &parsed)
{
    if (args.isEmpty())
        return false;
    const QString &kind = args.first();
    if (kind == QLatin1String("output1") || kind == QLatin1String("output2"))
        parsed.connector = kind.endsWith(u'2') ? 2 : 1;
    else if (kind != QLatin1String("input") || args.size() != 1)
        return false;
    if (args.size() == 1)
        return true;
    // The duration is either absent or complete: "output1 --seconds" without a number is refused
    // like a surplus argument.
    if (args.size() != 3 || args.at(1) != QLatin1String("--seconds"))
        return false;
    bool ok = false;
    parsed.seconds = args.at(2).toInt(&ok);
    // ok must be tested on its own, because toInt gives 0 for text that is no number and 0 is an
    // accepted duration.
    return ok && parsed.seconds >= 0 && parsed.seconds <= kMaxSeconds;
}

int interrupted(SelfTestSequencer &sequencer, Variant variant, int connector)
{
    // finish() comes before the message, which is then true when it is printed.
    sequencer.finish(variant, connector);
    err() << "interrupted; outputs returned to Normal" << Qt::endl;
    return ExitInterrupted;
}

int runInput(SelfTestSequencer &sequencer, Variant variant)
{
    sequencer.startInput(variant);
    Ticker ticker;
    for (;;) {
        // The input test has connector 0 in the arguments, but its cable is plugged into Output1,
        // so 1 is what finish() gets.
        if (stopRequested())
            return interrupted(sequencer, variant, 1);
        ticker.wait();
        const SelfTestResult result = sequencer.step();
        if (result == SelfTestResult::Running)
            continue;
        out() << selfTestText::resultText(result) << Qt::endl;
        if (result == SelfTestResult::Passed)
            return ExitDone;
        const int combination = sequencer.failedCombination();
        const QString failed =
            QStringLiteral("combination %1: expected \"%2\", received \"%3\"")
                .arg(QString::number(combination), SelfTestSequencer::expectedReply(combination),
                     sequencer.failedReply());
        noteListed({failed});
        out() << "combination " << combination << ": expected \""
              << SelfTestSequencer::expectedReply(combination) << "\", received \""
              << forOut(sequencer.failedReply()) << '"' << Qt::endl;
        return ExitRefused;
    }
}

int runLamps(SelfTestSequencer &sequencer, Variant variant, int connector, int seconds)
{
    sequencer.startLamps(variant, connector);
    Ticker ticker;
    // The time is checked before each step: 0 seconds starts and finishes the test without a step,
    // and a step begun just before the end may run one tick over.
    while (ticker.elapsed() < qint64(seconds) * 1000) {
        if (stopRequested())
            return interrupted(sequencer, variant, connector);
        ticker.wait();
        sequencer.step();
    }
    sequencer.finish(variant, connector);
    return ExitDone;
}

int selftestUsage()
{
    err() << "selftest takes input, or output1 or output2 with an optional --seconds N "
             "(0 to "
          << kMaxSeconds << ')' << Qt::endl;
    return ExitUsage;
}

int selftestUnit(const CliOptions &options, const SelftestArgs &args)
{
    CliSession session;
    // A stop ends the test between steps, and the outputs are then returned to Normal
    // before the port closes: the link itself is never stopped.
    session.link.setStopRequest({});
    if (const int code = openSession(options, session); code != ExitDone)
        return code;
    try {
        // The variant decides the commands; on a bus only the unit's own answer tells it.
        const BusIdOutcome identified = selectBusId(session.link, options.id);
        // Noted ahead of the version check, so that an identification refused below is recorded
        // too.
        if (answer(session.link.lastExchange()))
            noteIdentity(identified.identification, identified.profile);
        if (identified.message == DeviceMessage::VersionError) {
            err() << versionErrorText(identified.identification) << Qt::endl;
            return ExitRefused;
        }
        // The link no longer reacts to a stop, so it is asked for here. No test has started yet
        // and finish() is not needed.
        if (stopRequested())
            return ExitInterrupted;
        const Variant variant = variantOfProfile(identified.profile);
        int testState = 0;
        SelfTestSequencer sequencer(session.link, testState);
        if (args.connector == 0)
            return runInput(sequencer, variant);
        return runLamps(sequencer, variant, args.connector, args.seconds);
    } catch (const SerialError &error) {
        err() << error.text() << Qt::endl;
        return ExitNoDevice;
    }
}

} // namespace

int runSelftest(const CliOptions &options)
{
    SelftestArgs args;
    if (!parseArgs(options.args, args))
        return selftestUsage();
    return selftestUnit(options, args);
}

PreparedCommand prepareSelftestInput(const CliOptions &options)
{
    SelftestArgs args;
    if (!parseArgs(options.args, args) || args.connector != 0) {
        err() << "several units take selftest input only" << Qt::endl;
        return {ExitUsage, {}};
    }
    // The job runs after this function has returned, so it holds its own copy of the arguments.
    return {ExitDone, [args](const CliOptions &unit) { return selftestUnit(unit, args); }};
}
