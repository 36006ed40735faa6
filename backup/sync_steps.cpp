/*
 * Walks one ordered list of steps in either direction and hands each step that applies to a body,
 * which reads it from the device or writes it there. Reading and writing share that loop and
 * differ only in their bodies: plain parameters go through the parameter access, tables and the PT
 * mode through the host. The same filter decides what is counted and what is run, so the progress
 * total matches the steps carried out. The tables form a single entry in the list but count as
 * four, and they report progress and ask for a stop on their own.
 */
#include "backup/sync_steps.h"

#include "params/catalogue.h"
#include "params/parameter_access.h"
#include "params/sync_scope.h"

#include <utility>

namespace
{

constexpr int kTables = 4;

// Runs the body on leaving the scope, also when an error passes through.
template <class Body> class AtExit
{
public:
    // The body must not throw: it runs in a destructor, where an escaping exception ends the
    // program. Copying is deleted because each copy would run the body again.
    explicit AtExit(Body body) : m_body(std::move(body)) {}
    ~AtExit() { m_body(); }
    AtExit(const AtExit &) = delete;
    AtExit &operator=(const AtExit &) = delete;

private:
    Body m_body;
};

bool isPtMode(const SyncStep &step)
{
    return step.mnemonic == u"ptm";
}

// The catalogue row of a step: its Set row, or for the version, which is only read, its
// Read row.
const ParamRow *stepRow(const SyncStep &step)
{
    const QString mnemonic = step.mnemonic.toString();
    if (const ParamRow *row = findSetRow(mnemonic, step.channel))
        return row;
    return findReadRow(mnemonic, step.channel);
}

// A parameter step that passes here has a catalogue row, which is why the bodies can dereference
// stepRow() without checking it.
bool runsIn(const SyncStep &step, SyncDirection direction, int profile)
{
    if (!stepInScope(step, profile))
        return false;
    // Decided before the row lookup, so a table step runs in both directions without needing a
    // row.
    if (step.kind == SyncStepKind::PageTables)
        return true;
    const ParamRow *row = stepRow(step);
    if (!row)
        return false;
    // The PT mode is written by its selector, not by a Set of its row.
    if (direction == SyncDirection::UiToDevice)
        return row->settable() || isPtMode(step);
    return row->readable();
}

// The steps in scope in order; each step calls its body, which returns false to end the
// synchronisation there.
template <class Body>
SyncOutcome runSteps(SyncDirection direction, int profile, const ProgressReport &progress,
                     const StopRequest &stop, Body body)
{
    SyncOutcome outcome;
    outcome.total = syncStepCount(direction, profile);
    reportProgress(progress, 0, outcome.total);
    for (const SyncStep &step : syncScope()) {
        if (!runsIn(step, direction, profile))
            continue;
        if (stopAsked(stop)) {
            outcome.stopped = true;
            return outcome;
        }
        // The table step returns true even when stopped midway, having already counted its
        // finished tables; without the second test four more would be added.
        if (!body(step, outcome) || outcome.stopped)
            return outcome;
        outcome.done += step.kind == SyncStepKind::PageTables ? kTables : 1;
        reportProgress(progress, outcome.done, outcome.total);
    }
    return outcome;
}

// Each table is one step: the request to stop is asked between tables, never inside one.
void transferTables(SyncHost &host, SyncDirection direction, const ProgressReport &progress,
                    const StopRequest &stop, SyncOutcome &outcome)
{
    host.beginTables();
    // Set up once beginTables() has returned, so endTables() follows a stop, an error or a normal
    // end alike.
    AtExit end([&host] { host.endTables(); });
    for (int n = 1; n <= kTables; ++n) {
        // The first table is not asked about, since runSteps() asked just before this step. A stop
        // before table 3 adds 2 to done.
        if (n > 1 && stopAsked(stop)) {
            outcome.done += n - 1;
            outcome.stopped = true;
            return;
        }
        host.transferTable(n, direction);
        // The last table's report is left to runSteps(), which adds all four at once: starting
        // from 10 done, this reports 11, 12 and 13, and the caller 14.
        if (n < kTables)
            reportProgress(progress, outcome.done + n, outcome.total);
    }
}

} // namespace

int syncStepCount(SyncDirection direction, int profile)
{
    int count = 0;
    for (const SyncStep &step : syncScope()) {
        if (runsIn(step, direction, profile))
            count += step.kind == SyncStepKind::PageTables ? kTables : 1;
    }
    return count;
}

SyncOutcome readAllParameters(ParameterAccess &access, int profile, SyncHost &host,
                              const ProgressReport &progress, const StopRequest &stop)
{
    constexpr auto direction = SyncDirection::DeviceToUi;
    return runSteps(direction, profile, progress, stop,
                    [&](const SyncStep &step, SyncOutcome &outcome) {
                        if (step.kind == SyncStepKind::PageTables) {
                            transferTables(host, direction, progress, stop, outcome);
                            return true;
                        }
                        try {
                            if (isPtMode(step)) {
                                host.setPtmUpdating(true);
                                // Destroyed before the handler below runs, so the updating state
                                // is off again whether the read succeeds or throws.
                                AtExit clear([&host] { host.setPtmUpdating(false); });
                                access.read(*stepRow(step));
                            } else {
                                access.read(*stepRow(step));
                            }
                        } catch (const ConversionError &error) {
                            outcome.conversionError = error;
                            // Ends the run without counting the failed step. Other exceptions are
                            // not caught here and reach the caller.
                            return false;
                        }
                        return true;
                    });
}

SyncOutcome writeAllParameters(ParameterAccess &access, int profile, SyncHost &host,
                               const ProgressReport &progress, const StopRequest &stop)
{
    constexpr auto direction = SyncDirection::UiToDevice;
    return runSteps(direction, profile, progress, stop,
                    [&](const SyncStep &step, SyncOutcome &outcome) {
                        if (step.kind == SyncStepKind::PageTables)
                            transferTables(host, direction, progress, stop, outcome);
                        else if (isPtMode(step))
                            host.writePtMode();
                        else
                            access.set(*stepRow(step));
                        return true;
                    });
}
