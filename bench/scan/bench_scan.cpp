// How long the connect scan takes to give up when no controller answers: on a silent line,
// and on a line that streams without line ends at each of the five speeds (a device that
// talks all the time, or garbage from a device set to another speed).
#include "device/connect_sequence.h"
#include "link/hardware_serial_port.h"
#include "link/link.h"
#include "link/speeds.h"
#include "tests/support/sim_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace
{

constexpr int kRuns = 3;

struct Scan {
    double seconds = 0;
    bool found = false;
};

// The slowest of a few scans against a fresh simulator each time, in seconds; -1 when the
// simulator did not start.
Scan slowestScan(const QStringList &simArgs)
{
    Scan slowest;
    for (int run = 0; run < kRuns; ++run) {
        SimProcess sim(simArgs);
        if (!sim.started())
            return {-1, false};
        HardwareSerialPort port;
        TrafficLog log;
        Link link(port, log);
        QElapsedTimer timer;
        timer.start();
        const ConnectOutcome outcome = connectDevice(link, sim.path());
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        slowest.seconds = std::max(slowest.seconds, seconds);
        slowest.found = slowest.found || outcome.found;
    }
    return slowest;
}

QString cell(const Scan &scan)
{
    if (scan.seconds < 0)
        return QStringLiteral("no sim");
    return QString::number(scan.seconds, 'f', 2) +
           (scan.found ? QStringLiteral(" found") : QString());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    out << "Connect scan with no controller: slowest of " << kRuns
        << " runs, in seconds (goal: <= 3 s)\n"
        << "reply bound: " << Link::kMaxReplyBytes << " bytes or " << Link::kMaxReplyMs
        << " ms, idle limit " << Link::kIdleLimitMs << " ms\n\n";
    out << QStringLiteral("line speed").leftJustified(14)
        << QStringLiteral("silent").rightJustified(10)
        << QStringLiteral("streaming").rightJustified(12) << '\n';
    out.flush();
    for (int speed = 0; speed < int(kBaudRates.size()); ++speed) {
        const QStringList base{QStringLiteral("--speed"), QString::number(speed),
                               QStringLiteral("--fault")};
        const Scan silent = slowestScan(base + QStringList{QStringLiteral("silence")});
        const Scan streaming = slowestScan(base + QStringList{QStringLiteral("babble")});
        out << QString::number(kBaudRates.at(speed)).leftJustified(14)
            << cell(silent).rightJustified(10) << cell(streaming).rightJustified(12) << '\n';
        out.flush();
    }
    return 0;
}
