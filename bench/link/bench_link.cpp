// Transaction throughput, reply pick-up latency and CPU cost of a silent wait, for the
// utility's link and for a bare client (write, poll(), read) against the same simulator.
#include "bench/support/bare_client.h"
#include "link/hardware_serial_port.h"
#include "link/link.h"
#include "tests/support/sim_process.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace
{

// This and the latency count must stay multiples of the block count in measure(), since the rate
// is divided by this full number: 3000 over 10 blocks is 300 calls a block.
constexpr int kTransactions = 3000;
constexpr int kLatencySamples = 1000;
constexpr int kSilentWaits = 10;

// User plus system time of this process with all its threads, in nanoseconds. The simulators are
// separate processes and are not included.
qint64 cpuNs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000000000 +
           (qint64(usage.ru_utime.tv_usec) + usage.ru_stime.tv_usec) * 1000;
}

struct Figures {
    double perSecond = 0;
    double medianUs = 0;
    double p99Us = 0;
    double cpuMsPerWait = 0;
};

// Takes the values by copy because it sorts them. The index is p times the count, held to the last
// element: of 1000 samples, 0.5 picks index 500 and 0.99 index 990. Nanoseconds go in,
// microseconds come out, and an empty set gives 0.
double percentile(std::vector<qint64> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(p * double(values.size())));
    return double(values[at]) / 1000.0;
}

// The simulator stamps each reply with the monotonic time at which its line end was written.
std::vector<qint64> replyStamps(const SimProcess &sim)
{
    std::vector<qint64> stamps;
    for (const QString &line : sim.transcript()) {
        if (!line.startsWith(QLatin1Char('@')))
            continue;
        // A line such as "@123 < OK" splits into "123" and "<" and yields the stamp 123; stamped
        // lines with another marker are skipped.
        const QStringList parts = line.mid(1).split(QLatin1Char(' '));
        if (parts.size() >= 2 && parts.at(1) == QLatin1String("<"))
            stamps.push_back(parts.at(0).toLongLong());
    }
    return stamps;
}

// Pairs the nth return with the nth stamped reply, so it relies on one reply line per call and on
// a simulator that served this client alone. One additional line would shift every later pair. The
// return times and the stamps must also come from the same clock in the same unit.
std::vector<qint64> latencies(const std::vector<qint64> &returns, const SimProcess &sim)
{
    const std::vector<qint64> stamps = replyStamps(sim);
    std::vector<qint64> result;
    for (size_t i = 0; i < returns.size() && i < stamps.size(); ++i)
        result.push_back(returns[i] - stamps[i]);
    return result;
}

// Each figure alternates the two clients in small blocks, so that the machine's drifting
// speed weighs on both alike.
struct Client {
    std::function<void(const char *)> fast;
    std::function<void(const char *)> stamped;
    std::function<void(const char *)> silent;
    // Not owned. It must be the simulator that the stamped call talks to, as its transcript
    // supplies the reply times for the latencies.
    const SimProcess *stampedSim;
    qint64 elapsedNs = 0;
    std::vector<qint64> returns{};
    qint64 cpu = 0;
};

std::pair<Figures, Figures> measure(Client &a, Client &b)
{
    constexpr int kBlocks = 10;
    for (int block = 0; block < kBlocks; ++block) {
        for (Client *c : {&a, &b}) {
            const qint64 start = nowNs();
            for (int i = 0; i < kTransactions / kBlocks; ++i)
                c->fast("gp");
            c->elapsedNs += nowNs() - start;
            // Runs after the elapsed time has been taken, so the latency samples do not weigh on
            // the throughput figure. The clock is read directly after each call returns, before
            // anything else can add to the delay.
            for (int i = 0; i < kLatencySamples / kBlocks; ++i) {
                c->stamped("gp");
                c->returns.push_back(nowNs());
            }
        }
    }
    for (Client *c : {&a, &b}) {
        // The processor time covers only the silent calls, one client after the other, so neither
        // client's cost enters the other's figure.
        const qint64 cpuStart = cpuNs();
        for (int i = 0; i < kSilentWaits; ++i)
            c->silent("gp");
        c->cpu = cpuNs() - cpuStart;
    }
    auto figures = [](const Client &c) {
        Figures f;
        // For example, 3000 transactions in 1.5e9 ns give 2000 per second.
        f.perSecond = kTransactions / (double(c.elapsedNs) / 1e9);
        const std::vector<qint64> l = latencies(c.returns, *c.stampedSim);
        f.medianUs = percentile(l, 0.5);
        f.p99Us = percentile(l, 0.99);
        // Nanoseconds to milliseconds, then shared over the waits: 20,000,000 ns over 10 waits is
        // 2 ms each.
        f.cpuMsPerWait = double(c.cpu) / 1e6 / kSilentWaits;
        return f;
    };
    return {figures(a), figures(b)};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList fast{QStringLiteral("--speed"), QStringLiteral("4")};
    const QStringList stamped = fast + QStringList{QStringLiteral("--stamp")};
    const QStringList silent =
        fast + QStringList{QStringLiteral("--fault"), QStringLiteral("silence")};
    // Each client gets its own simulator for each of the three roles. The stamped transcripts then
    // hold one client's replies only, and the options for stamping and silence do not touch the
    // throughput runs.
    SimProcess simA(fast), simB(fast), stampedA(stamped), stampedB(stamped), silentA(silent),
        silentB(silent);
    for (const SimProcess *sim : {&simA, &simB, &stampedA, &stampedB, &silentA, &silentB}) {
        if (!sim->started()) {
            out << "varo-sim did not start (set VARO_BIN_DIR to the folder holding it)\n";
            return 1;
        }
    }

    // Declared after the simulators and before the links, so that on leaving main the links go
    // first, then the log and ports, and the simulators last.
    HardwareSerialPort fastPort, stampedPort, silentPort;
    TrafficLog log;
    Link fastLink(fastPort, log), stampedLink(stampedPort, log), silentLink(silentPort, log);
    // The port names are set before the links open, as each open needs to know its device.
    fastPort.setPortName(simA.path());
    stampedPort.setPortName(stampedA.path());
    silentPort.setPortName(silentA.path());
    fastLink.openAtSpeed(4);
    stampedLink.openAtSpeed(4);
    silentLink.openAtSpeed(4);
    BareClient bareFast(simB.path()), bareStamped(stampedB.path()), bareSilent(silentB.path());

    // The link's timings include converting the command to a QString as well as the logged query
    // itself.
    Client viaLink{[&](const char *c) { fastLink.queryLogged(QString::fromLatin1(c)); },
                   [&](const char *c) { stampedLink.queryLogged(QString::fromLatin1(c)); },
                   [&](const char *c) { silentLink.queryLogged(QString::fromLatin1(c)); },
                   &stampedA};
    // The bare client waits with the link's own idle limit, so that both give up on a silent
    // simulator by the same measure.
    Client viaBare{[&](const char *c) { bareFast.transact(c, Link::kIdleLimitMs); },
                   [&](const char *c) { bareStamped.transact(c, Link::kIdleLimitMs); },
                   [&](const char *c) { bareSilent.transact(c, Link::kIdleLimitMs); }, &stampedB};
    const auto [ours, bare] = measure(viaLink, viaBare);

    // The ratio is the link's figure over the bare client's, so above 1 is better for throughput
    // and worse for latency and processor time. A bare figure of 0 prints a ratio of 0 instead of
    // dividing by it.
    auto row = [&](const char *name, double a, double b, const char *unit) {
        out << QString::fromLatin1(name).leftJustified(34)
            << QString::number(a, 'f', 1).rightJustified(12)
            << QString::number(b, 'f', 1).rightJustified(12)
            << QString::number(b > 0 ? a / b : 0, 'f', 2).rightJustified(8) << "  " << unit << '\n';
    };
    out << QStringLiteral("figure").leftJustified(34)
        << QStringLiteral("queryLogged").rightJustified(12)
        << QStringLiteral("bare").rightJustified(12) << QStringLiteral("ratio").rightJustified(8)
        << '\n';
    row("transactions per second", ours.perSecond, bare.perSecond, "1/s (goal: ratio >= 0.9)");
    row("pick-up latency, median", ours.medianUs, bare.medianUs, "us (goal: ratio <= 1.2)");
    row("pick-up latency, 99th percentile", ours.p99Us, bare.p99Us, "us");
    row("CPU per silent 100 ms wait", ours.cpuMsPerWait, bare.cpuMsPerWait, "ms (goal: <= 1 ms)");
    out.flush();
    return 0;
}
