// Transaction throughput, reply pick-up latency and CPU cost of a silent wait, for the
// utility's link and for a bare client (write, poll(), read) against the same simulator.
#include "link/hardware_serial_port.h"
#include "link/link.h"
#include "tests/support/sim_process.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kTransactions = 3000;
constexpr int kLatencySamples = 1000;
constexpr int kSilentWaits = 10;

qint64 nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

qint64 cpuNs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000000000 +
           (qint64(usage.ru_utime.tv_usec) + usage.ru_stime.tv_usec) * 1000;
}

// The simplest client that works: raw line settings, write, poll(), read to the CR.
class BareClient
{
public:
    explicit BareClient(const QString &path)
    {
        m_fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        termios tio{};
        tcgetattr(m_fd, &tio);
        cfmakeraw(&tio);
        tio.c_cflag |= PARENB | PARODD | CLOCAL | CREAD;
        cfsetispeed(&tio, B115200);
        cfsetospeed(&tio, B115200);
        tcsetattr(m_fd, TCSANOW, &tio);
    }
    ~BareClient() { ::close(m_fd); }

    QByteArray transact(const QByteArray &command, int idleMs)
    {
        tcflush(m_fd, TCIOFLUSH);
        const QByteArray line = command + '\r';
        if (::write(m_fd, line.constData(), size_t(line.size())) != line.size())
            return {};
        QByteArray reply;
        char buffer[256];
        for (;;) {
            pollfd pfd{m_fd, POLLIN, 0};
            if (::poll(&pfd, 1, idleMs) <= 0)
                return reply;
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return reply;
            for (ssize_t i = 0; i < n; ++i) {
                if (buffer[i] == '\r')
                    return reply;
                if (buffer[i] != '\n')
                    reply.append(buffer[i]);
            }
        }
    }

private:
    int m_fd = -1;
};

struct Figures {
    double perSecond = 0;
    double medianUs = 0;
    double p99Us = 0;
    double cpuMsPerWait = 0;
};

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
        const QStringList parts = line.mid(1).split(QLatin1Char(' '));
        if (parts.size() >= 2 && parts.at(1) == QLatin1String("<"))
            stamps.push_back(parts.at(0).toLongLong());
    }
    return stamps;
}

template <class Run> Figures measure(const QString &path, Run run, SimProcess &stampedSim,
                                     const QString &stampedPath, SimProcess &silentSim,
                                     const QString &silentPath)
{
    Figures f;
    qint64 start = nowNs();
    for (int i = 0; i < kTransactions; ++i)
        run(path, "gp", 100);
    f.perSecond = kTransactions / (double(nowNs() - start) / 1e9);

    std::vector<qint64> returns;
    const size_t before = replyStamps(stampedSim).size();
    for (int i = 0; i < kLatencySamples; ++i) {
        run(stampedPath, "gp", 100);
        returns.push_back(nowNs());
    }
    const std::vector<qint64> stamps = replyStamps(stampedSim);
    std::vector<qint64> latencies;
    for (size_t i = 0; i < returns.size() && before + i < stamps.size(); ++i)
        latencies.push_back(returns[i] - stamps[before + i]);
    f.medianUs = percentile(latencies, 0.5);
    f.p99Us = percentile(latencies, 0.99);

    const qint64 cpuStart = cpuNs();
    for (int i = 0; i < kSilentWaits; ++i)
        run(silentPath, "gp", 100);
    f.cpuMsPerWait = double(cpuNs() - cpuStart) / 1e6 / kSilentWaits;
    Q_UNUSED(silentSim);
    return f;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList fast{QStringLiteral("--speed"), QStringLiteral("4")};
    SimProcess sim(fast);
    SimProcess stamped({QStringLiteral("--speed"), QStringLiteral("4"), QStringLiteral("--stamp")});
    SimProcess silent({QStringLiteral("--speed"), QStringLiteral("4"), QStringLiteral("--fault"),
                       QStringLiteral("silence")});
    if (!sim.started() || !stamped.started() || !silent.started()) {
        out << "varo-sim did not start (set VARO_BIN_DIR to the folder holding it)\n";
        return 1;
    }

    HardwareSerialPort fastPort, stampedPort, silentPort;
    TrafficLog log;
    Link fastLink(fastPort, log), stampedLink(stampedPort, log), silentLink(silentPort, log);
    fastPort.setPortName(sim.path());
    stampedPort.setPortName(stamped.path());
    silentPort.setPortName(silent.path());
    fastLink.openAtSpeed(4);
    stampedLink.openAtSpeed(4);
    silentLink.openAtSpeed(4);
    auto viaLink = [&](const QString &path, const char *command, int) {
        Link &link = path == sim.path() ? fastLink : path == stamped.path() ? stampedLink : silentLink;
        link.queryLogged(QString::fromLatin1(command));
    };
    const Figures ours = measure(sim.path(), viaLink, stamped, stamped.path(), silent, silent.path());
    fastLink.close();
    stampedLink.close();
    silentLink.close();

    BareClient bareFast(sim.path()), bareStamped(stamped.path()), bareSilent(silent.path());
    auto viaBare = [&](const QString &path, const char *command, int idleMs) {
        BareClient &client = path == sim.path() ? bareFast : path == stamped.path() ? bareStamped : bareSilent;
        client.transact(command, idleMs);
    };
    const Figures bare = measure(sim.path(), viaBare, stamped, stamped.path(), silent, silent.path());

    auto row = [&](const char *name, double a, double b, const char *unit) {
        out << QString::fromLatin1(name).leftJustified(34) << QString::number(a, 'f', 1).rightJustified(12)
            << QString::number(b, 'f', 1).rightJustified(12)
            << QString::number(b > 0 ? a / b : 0, 'f', 2).rightJustified(8) << "  " << unit << '\n';
    };
    out << QStringLiteral("figure").leftJustified(34) << QStringLiteral("queryLogged").rightJustified(12)
        << QStringLiteral("bare").rightJustified(12) << QStringLiteral("ratio").rightJustified(8) << '\n';
    row("transactions per second", ours.perSecond, bare.perSecond, "1/s (goal: ratio >= 0.5)");
    row("pick-up latency, median", ours.medianUs, bare.medianUs, "us (goal: ratio <= 1.5)");
    row("pick-up latency, 99th percentile", ours.p99Us, bare.p99Us, "us");
    row("CPU per silent 100 ms wait", ours.cpuMsPerWait, bare.cpuMsPerWait, "ms (goal: <= 1 ms)");
    out.flush();
    return 0;
}
