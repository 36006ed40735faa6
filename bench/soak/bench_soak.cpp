// Soak: 100,000 transactions, 1,000 backups and 1,000 disconnects and connects (the connect
// procedure of the window and varo-cli) against one simulated controller, in ten equal
// tenths with the three kinds interleaved. Prints the resident memory and open descriptors
// of this client and of that simulator at the start, after one of each, after every tenth
// and once the port is closed, with the median time per transaction, per backup and per
// connect of each tenth. On a shared machine the times move with the other load, so each
// tenth also times transactions on a link and a simulator started for that tenth alone,
// interleaved with the soaked ones, and shows the fastest tenth of its transactions (the
// 10th percentile), which the other load touches least: the soaked link against the fresh
// one, and the low percentile against the first tenth's, show what the soak itself costs.
#include "backup/backup_lines.h"
#include "device/connect_sequence.h"
#include "link/hardware_serial_port.h"
#include "link/link.h"
#include "ptable/table_write.h"
#include "tests/support/sim_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int kTenths = 10;
constexpr int kTransactions = 100000;
constexpr int kBackups = 1000;
constexpr int kConnects = 1000;
// Each tenth runs this many rounds of (transactions, one backup, one disconnect and connect).
constexpr int kRounds = kBackups / kTenths;
constexpr int kTransactionsPerRound = kTransactions / kTenths / kRounds;
static_assert(kConnects / kTenths == kRounds);
// One transaction on the fresh link follows every fifth on the soaked one, so that both
// meet the same load.
constexpr int kFreshEvery = 5;
constexpr int kFreshPerRound = kTransactionsPerRound / kFreshEvery;

const QString kIdent = QStringLiteral("VARO_M410_V20 0 2 5");
constexpr int kProfile = 9;
constexpr int kTableEntries = 90;

qint64 nowNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

// The varo-sim children of this process.
QList<qint64> simulatorPids()
{
    QList<qint64> pids;
    const QString parent = QString::number(::getpid());
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!number || !stat.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLatin1(stat.readAll());
        // "PID (COMMAND) STATE PPID ..."; the command may hold blanks, the part after it not.
        const QStringList after = text.mid(text.lastIndexOf(QLatin1Char(')')) + 2).split(u' ');
        if (text.contains(QLatin1String("(varo-sim)")) && after.value(1) == parent)
            pids.append(pid);
    }
    return pids;
}

struct Usage {
    qint64 rssKiB = 0;
    int descriptors = 0;
};

Usage usageOf(const QString &pid)
{
    Usage usage;
    QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
    if (statm.open(QIODevice::ReadOnly))
        usage.rssKiB =
            statm.readAll().split(' ').value(1).toLongLong() * ::sysconf(_SC_PAGESIZE) / 1024;
    // Listing the folder holds one descriptor of its own, the same at every count.
    usage.descriptors = int(QDir(QStringLiteral("/proc/%1/fd").arg(pid))
                                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)
                                .size());
    return usage;
}

// The machine's load over the last minute.
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll().split(' ').value(0));
}

double percentile(std::vector<qint64> values, double p)
{
    if (values.empty())
        return 0;
    const auto at = values.begin() + std::ptrdiff_t(double(values.size() - 1) * p);
    std::nth_element(values.begin(), at, values.end());
    return double(*at);
}

double median(const std::vector<qint64> &values)
{
    return percentile(values, 0.5);
}

// What went wrong, told once every figure is taken: reading the simulator's transcript
// then would cost the client memory the figures would count.
struct Failure {
    QString what;
    // How many commands the soaked link had sent with the one that failed; 0 on a fresh link.
    qint64 command = 0;
};

struct Tenth {
    std::vector<qint64> transactionNs;
    std::vector<qint64> freshNs;
    std::vector<qint64> backupNs;
    std::vector<qint64> connectNs;
    std::vector<Failure> failures;
};

// A link to a simulated controller and the procedures the soak runs over it.
class Client
{
public:
    Client(const SimProcess &sim, bool soaked) : m_sim(sim), m_soaked(soaked) {}

    bool connect(Tenth &tenth)
    {
        const qint64 start = nowNs();
        const ConnectOutcome outcome = connectDevice(m_link, m_sim.path());
        tenth.connectNs.push_back(nowNs() - start);
        const bool found = outcome.found && outcome.profile == kProfile;
        if (!found)
            fail(tenth, QStringLiteral("connect: found %1, identification '%2'")
                            .arg(outcome.found)
                            .arg(outcome.identification));
        return found;
    }

    void disconnectAndConnect(Tenth &tenth)
    {
        m_link.close();
        connect(tenth);
    }

    void close() { m_link.close(); }

    void transaction(Tenth &tenth, std::vector<qint64> &times)
    {
        const qint64 start = nowNs();
        const QString reply = m_link.queryLogged(QStringLiteral("gp"));
        times.push_back(nowNs() - start);
        if (reply != u"0")
            fail(tenth, QStringLiteral("gp: reply '%1' after %2 ms")
                            .arg(reply)
                            .arg((nowNs() - start) / 1000000));
    }

    void backup(Tenth &tenth)
    {
        const qint64 start = nowNs();
        const BackupOutcome outcome = writeBackupLines(m_link, kProfile);
        tenth.backupNs.push_back(nowNs() - start);
        if (!outcome.unanswered.isEmpty())
            fail(tenth, QStringLiteral("backup: %1").arg(outcome.reasons.join(u"; ")));
    }

    bool fillTable()
    {
        QStringList positions;
        for (int k = 0; k < kTableEntries; ++k)
            positions.append(QString::number(k * 37));
        return writeTable(m_link, 1, positions, true).written;
    }

private:
    void fail(Tenth &tenth, const QString &what)
    {
        tenth.failures.push_back({what, m_soaked ? m_link.linesSent() : 0});
    }

    const SimProcess &m_sim;
    bool m_soaked;
    HardwareSerialPort m_port;
    TrafficLog m_log;
    Link m_link{m_port, m_log};
};

// A simulator and a link started for one tenth only.
struct Fresh {
    Fresh() : sim({QStringLiteral("--ident"), kIdent}), client(sim, false) {}

    SimProcess sim;
    Client client;
};

QString signedText(qint64 value, const QString &unit = {})
{
    return (value >= 0 ? QStringLiteral("+") : QString()) + QString::number(value) + unit;
}

class Report
{
public:
    Report(QTextStream &out, const QString &simPid) : m_out(out), m_simPid(simPid) {}

    void header()
    {
        const QStringList columns{
            QStringLiteral("client KiB"), QStringLiteral("fds"),       QStringLiteral("sim KiB"),
            QStringLiteral("fds"),        QStringLiteral("tx us"),     QStringLiteral("x first"),
            QStringLiteral("tx p10 us"),  QStringLiteral("x first"),   QStringLiteral("fresh us"),
            QStringLiteral("x vs fresh"), QStringLiteral("backup ms"), QStringLiteral("connect ms"),
            QStringLiteral("errors"),     QStringLiteral("load")};
        m_out << QStringLiteral("point").leftJustified(9);
        for (qsizetype i = 0; i < columns.size(); ++i)
            m_out << columns.at(i).rightJustified(kWidths[i]);
        m_out << '\n';
    }

    void row(const QString &point, const Tenth *tenth = nullptr)
    {
        const Usage client = usageOf(QStringLiteral("self"));
        const Usage sim = usageOf(m_simPid);
        m_rows.push_back({client, sim});
        QStringList cells{QString::number(client.rssKiB), QString::number(client.descriptors),
                          QString::number(sim.rssKiB), QString::number(sim.descriptors)};
        if (tenth) {
            const double tx = median(tenth->transactionNs) / 1000.0;
            const double fresh = median(tenth->freshNs) / 1000.0;
            if (m_firstTx == 0) {
                m_firstTx = tx;
                m_firstAgainstFresh = tx / fresh;
            }
            const double low = percentile(tenth->transactionNs, 0.1) / 1000.0;
            if (m_firstLow == 0)
                m_firstLow = low;
            const double ratio = tx / m_firstTx;
            const double lowRatio = low / m_firstLow;
            const double againstFresh = tx / fresh / m_firstAgainstFresh;
            m_worstRatio = std::max(m_worstRatio, ratio);
            m_worstLow = std::max(m_worstLow, lowRatio);
            m_worstAgainstFresh = std::max(m_worstAgainstFresh, againstFresh);
            m_failures.insert(m_failures.end(), tenth->failures.begin(), tenth->failures.end());
            cells << QString::number(tx, 'f', 1) << QString::number(ratio, 'f', 2)
                  << QString::number(low, 'f', 1) << QString::number(lowRatio, 'f', 2)
                  << QString::number(fresh, 'f', 1) << QString::number(againstFresh, 'f', 2)
                  << QString::number(median(tenth->backupNs) / 1e6, 'f', 1)
                  << QString::number(median(tenth->connectNs) / 1e6, 'f', 2)
                  << QString::number(tenth->failures.size());
        } else {
            for (int i = 0; i < 9; ++i)
                cells << QString();
        }
        cells << loadAverage();
        m_out << point.leftJustified(9);
        for (qsizetype i = 0; i < cells.size(); ++i)
            m_out << cells.at(i).rightJustified(kWidths[i]);
        m_out << '\n';
        m_out.flush();
    }

    // Memory growth is counted from the row after one of each, once the first use of every
    // path has built what it keeps for good, to the last tenth; descriptors from the start
    // to the row after the port closed, when the client holds what it held at the start.
    void summary()
    {
        const Point &start = m_rows.front();
        const Point &warm = m_rows.at(1);
        const Point &last = m_rows.at(m_rows.size() - 2);
        const Point &closed = m_rows.back();
        m_out << '\n' << QStringLiteral("goal").leftJustified(44) << "result\n";
        line(QStringLiteral("client memory growth under 1 MiB"),
             signedText(last.client.rssKiB - warm.client.rssKiB, QStringLiteral(" KiB")) +
                 QStringLiteral(" after one of each (") +
                 signedText(last.client.rssKiB - start.client.rssKiB, QStringLiteral(" KiB")) +
                 QStringLiteral(" from the start)"));
        line(QStringLiteral("simulator memory growth under 1 MiB"),
             signedText(last.sim.rssKiB - warm.sim.rssKiB, QStringLiteral(" KiB")) +
                 QStringLiteral(" after one of each (") +
                 signedText(last.sim.rssKiB - start.sim.rssKiB, QStringLiteral(" KiB")) +
                 QStringLiteral(" from the start)"));
        line(QStringLiteral("0 descriptors more"),
             QStringLiteral("client ") +
                 signedText(closed.client.descriptors - start.client.descriptors) +
                 QStringLiteral(" once closed, simulator ") +
                 signedText(last.sim.descriptors - start.sim.descriptors));
        line(QStringLiteral("no tenth's median above 1.2x the first's"),
             QStringLiteral("highest %1x; 10th percentile %2x; against the fresh link %3x")
                 .arg(QString::number(m_worstRatio, 'f', 2), QString::number(m_worstLow, 'f', 2),
                      QString::number(m_worstAgainstFresh, 'f', 2)));
        line(QStringLiteral("errors"), QString::number(m_failures.size()));
        m_out.flush();
    }

    const std::vector<Failure> &failures() const { return m_failures; }

private:
    struct Point {
        Usage client;
        Usage sim;
    };
    static constexpr int kWidths[] = {11, 5, 9, 5, 8, 9, 11, 9, 10, 12, 11, 12, 8, 7};

    void line(const QString &goal, const QString &result)
    {
        m_out << goal.leftJustified(44) << result << '\n';
    }

    QTextStream &m_out;
    QString m_simPid;
    std::vector<Point> m_rows;
    double m_firstTx = 0;
    double m_firstAgainstFresh = 0;
    double m_firstLow = 0;
    double m_worstRatio = 0;
    double m_worstLow = 0;
    double m_worstAgainstFresh = 0;
    std::vector<Failure> m_failures;
};

// Each failure, and for one on the soaked link the simulator's transcript around the
// command it failed on.
void tellFailures(const std::vector<Failure> &failures, const SimProcess &sim)
{
    if (failures.empty())
        return;
    QTextStream err(stderr);
    const QStringList transcript = sim.transcript();
    for (const Failure &failure : failures) {
        err << failure.what << '\n';
        qint64 seen = 0;
        for (qsizetype i = 0; failure.command > 0 && i < transcript.size(); ++i) {
            if (transcript.at(i).startsWith(QLatin1String("> ")) && ++seen == failure.command) {
                err << "  the simulator around it:\n    "
                    << transcript.mid(std::max<qsizetype>(0, i - 4), 9)
                           .join(QStringLiteral("\n    "))
                    << '\n';
                break;
            }
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    SimProcess sim({QStringLiteral("--ident"), kIdent});
    const QList<qint64> pids = sim.started() ? simulatorPids() : QList<qint64>{};
    if (pids.size() != 1) {
        out << "varo-sim did not start (set VARO_BIN_DIR to the folder holding it)\n";
        return 1;
    }
    out << "varo-sim as " << kIdent << " (profile " << kProfile
        << ") on a pseudo-terminal at 9600 baud, table 1 of " << kTableEntries
        << " entries; each tenth " << kRounds << " rounds of " << kTransactionsPerRound
        << " transactions (gp), one backup and one disconnect and connect, and " << kFreshPerRound
        << " transactions on the tenth's fresh link\n\n";

    Report report(out, QString::number(pids.first()));
    report.header();
    report.row(QStringLiteral("start"));

    Client soaked(sim, true);
    Tenth warmUp;
    if (!soaked.connect(warmUp) || !soaked.fillTable()) {
        out << "the simulated controller was not found\n";
        return 1;
    }
    soaked.transaction(warmUp, warmUp.transactionNs);
    soaked.backup(warmUp);
    soaked.disconnectAndConnect(warmUp);
    report.row(QStringLiteral("one each"));

    for (int t = 1; t <= kTenths; ++t) {
        Tenth tenth;
        tenth.transactionNs.reserve(kTransactions / kTenths);
        tenth.freshNs.reserve(kRounds * kFreshPerRound);
        {
            auto fresh = std::make_unique<Fresh>();
            Tenth unused;
            if (!fresh->sim.started() || !fresh->client.connect(unused)) {
                out << "a fresh simulated controller was not found\n";
                return 1;
            }
            for (int round = 0; round < kRounds; ++round) {
                for (int i = 0; i < kTransactionsPerRound; ++i) {
                    soaked.transaction(tenth, tenth.transactionNs);
                    if (i % kFreshEvery == 0)
                        fresh->client.transaction(tenth, tenth.freshNs);
                }
                soaked.backup(tenth);
                soaked.disconnectAndConnect(tenth);
            }
        }
        report.row(QString::number(t * 10) + QStringLiteral(" %"), &tenth);
    }
    soaked.close();
    report.row(QStringLiteral("closed"));
    report.summary();
    tellFailures(report.failures(), sim);
    return 0;
}
