// Wall time of a production batch, restore then verify of a profile 9 backup with four full
// tables, on 1 to 8 simulated controllers that keep the line's time, beside the wire time
// of every byte sent and received: what the line itself needs at that speed. The same
// through ser2net on the loopback address, the ports named by their RFC 2217 addresses.
#include "tests/support/ser2net_process.h"
#include "tests/support/sim_process.h"
#include "tests/support/test_bin_dir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <QDir>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace
{

const QString kIdent = QStringLiteral("VARO_M410_V20 0 2 5");
constexpr std::array<long, 5> kBauds = {9600, 19200, 38400, 57600, 115200};
constexpr int kBitsPerCharacter = 11;
constexpr int kTableEntries = 90;
constexpr int kRunMs = 10 * 60 * 1000;

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Processor time, in clock ticks, used so far by each program among this benchmark's
// descendants that are still running (the simulators and ser2net), by program name.
std::map<QString, qint64> descendantTicks()
{
    struct Process {
        qint64 parent;
        QString name;
        qint64 ticks;
    };
    std::map<qint64, Process> processes;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray stat = file.readAll();
        // "pid (name) state ppid ...": the name may hold blanks, so fields count from its ')'.
        const qsizetype open = stat.indexOf('(');
        const qsizetype close = stat.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        if (fields.size() < 13)
            continue;
        processes[pid] = {fields.at(1).toLongLong(),
                          QString::fromUtf8(stat.mid(open + 1, close - open - 1)),
                          fields.at(11).toLongLong() + fields.at(12).toLongLong()};
    }
    std::map<QString, qint64> ticks;
    const qint64 self = getpid();
    for (const auto &[pid, process] : processes) {
        for (qint64 up = process.parent; up > 1;) {
            if (up == self) {
                ticks[process.name] += process.ticks;
                break;
            }
            const auto parent = processes.find(up);
            up = parent == processes.end() ? 0 : parent->second.parent;
        }
    }
    return ticks;
}

// Processor seconds used by children that have ended and been waited for: varo-cli's runs.
double endedChildrenSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Run {
    int exitCode = -1;
    qint64 wallNs = 0;
    QString err;
};

Run runCli(const QStringList &arguments)
{
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(testBinDir() + QStringLiteral("/varo-cli"), arguments);
    Run run;
    if (!process.waitForFinished(kRunMs))
        return run;
    run.wallNs = clock.nsecsElapsed();
    run.exitCode = process.exitCode();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The bytes a transcript line stands for: "\xHH" is one byte, and each command ended with
// its CR, each reply line with CR LF.
qint64 wireBytes(const QStringList &transcript)
{
    qint64 bytes = 0;
    for (const QString &line : transcript) {
        const bool received = line.startsWith(QLatin1String("> "));
        if (!received && !line.startsWith(QLatin1String("< ")))
            continue;
        const QString text = line.mid(2);
        qint64 count = 0;
        for (qsizetype i = 0; i < text.size(); ++i, ++count) {
            if (text.at(i) == QLatin1Char('\\') && text.mid(i + 1, 1) == QLatin1String("x"))
                i += 3;
        }
        bytes += count + (received ? 1 : 2);
    }
    return bytes;
}

double seconds(qint64 ns)
{
    return double(ns) / 1e9;
}

// Makes the backup every configuration restores: profile 9, four tables of 90 entries.
bool makeBackup(const QString &path, const QString &dir)
{
    SimProcess sim(
        {QStringLiteral("--ident"), kIdent, QStringLiteral("--speed"), QStringLiteral("4")});
    if (!sim.started())
        return false;
    const QStringList at{QStringLiteral("--port"), sim.path(), QStringLiteral("--speed"),
                         QStringLiteral("4")};
    for (int table = 1; table <= 4; ++table) {
        const QString positions = dir + QStringLiteral("/table%1.txt").arg(table);
        QFile file(positions);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        for (int i = 0; i < kTableEntries; ++i)
            file.write(QByteArray::number(-2000000000 + table * 1000000 + i * 12345) + '\n');
        file.close();
        if (runCli(at + QStringList{QStringLiteral("table"), QStringLiteral("write"),
                                    QString::number(table), positions})
                .exitCode != 0)
            return false;
    }
    return runCli(at + QStringList{QStringLiteral("backup"), path}).exitCode == 0;
}

struct Row {
    int ports;
    int speed;
    Run restore;
    Run verify;
    qint64 wireNs = 0;
    // Processor seconds over the restore and the verify: varo-cli, the simulators, ser2net.
    double cliCpu = 0;
    double simsCpu = 0;
    double serverCpu = 0;
};

enum class Via { Local, Ser2net };

Row measure(int ports, int speed, Via via, const QString &backup)
{
    std::vector<std::unique_ptr<SimProcess>> sims;
    QList<Ser2netProcess::Line> lines;
    QStringList arguments;
    for (int i = 0; i < ports; ++i) {
        sims.push_back(std::make_unique<SimProcess>(
            QStringList{QStringLiteral("--paced"), QStringLiteral("--ident"), kIdent,
                        QStringLiteral("--speed"), QString::number(speed)}));
        lines.append({Ser2netProcess::Kind::Rfc2217, sims.back()->path()});
    }
    std::unique_ptr<Ser2netProcess> server;
    if (via == Via::Ser2net) {
        server = std::make_unique<Ser2netProcess>(lines);
        if (!server->started())
            out() << server->error() << Qt::endl;
    }
    for (int i = 0; i < ports; ++i)
        arguments << QStringLiteral("--port") << (server ? server->address(i) : lines.at(i).device);
    arguments << QStringLiteral("--speed") << QString::number(speed);
    Row row{ports, speed, {}, {}, 0, 0, 0, 0};
    const auto ticksBefore = descendantTicks();
    const double cliBefore = endedChildrenSeconds();
    row.restore = runCli(arguments + QStringList{QStringLiteral("restore"), backup});
    row.verify = runCli(arguments + QStringList{QStringLiteral("verify"), backup});
    row.cliCpu = endedChildrenSeconds() - cliBefore;
    const double tick = double(sysconf(_SC_CLK_TCK));
    for (const auto &[name, ticks] : descendantTicks()) {
        const auto before = ticksBefore.find(name);
        const double used =
            double(ticks - (before == ticksBefore.end() ? 0 : before->second)) / tick;
        (name == QLatin1String("ser2net") ? row.serverCpu : row.simsCpu) += used;
    }
    // The ports run side by side: the batch can be no faster than its busiest line.
    for (const auto &sim : sims) {
        const qint64 bytes = wireBytes(sim->transcript());
        row.wireNs = std::max(row.wireNs,
                              bytes * kBitsPerCharacter * 1000000000 / kBauds[std::size_t(speed)]);
    }
    return row;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("profile9.txt"));
    if (!makeBackup(backup, dir.path())) {
        out() << "cannot make the backup to restore (is VARO_BIN_DIR set?)" << Qt::endl;
        return 1;
    }
    QFile file(backup);
    file.open(QIODevice::ReadOnly);
    const int lines = int(file.readAll().count('\n'));

    // bench_production [RUNS]: the runs of each configuration, the fastest shown.
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 3;
    out() << "Production batch: restore, then verify, of a profile 9 backup (" << lines
          << " lines, four tables of " << kTableEntries << ") on paced varo-sim, the fastest of "
          << runs << " runs\n"
          << "cores: " << QThread::idealThreadCount() << "\n\n";
    out() << "ports   baud  via      restore s  verify s   wall s   wire s  wall/wire  vs 1 port"
             "  exit   cpu s: cli   sims  server  cores busy\n";
    struct Configuration {
        int ports;
        int speed;
        Via via;
    };
    const std::array<Configuration, 7> configurations{{{1, 4, Via::Local},
                                                       {2, 4, Via::Local},
                                                       {4, 4, Via::Local},
                                                       {8, 4, Via::Local},
                                                       {1, 0, Via::Local},
                                                       {1, 4, Via::Ser2net},
                                                       {8, 4, Via::Ser2net}}};
    qint64 single = 0;
    for (const auto &[ports, speed, via] : configurations) {
        // The fastest of a few runs: the machine's other work only ever adds time. The slow
        // line's row takes a quarter of a minute a run and swings little, so it runs once.
        std::optional<Row> fastest;
        for (int run = 0; run < (speed == 4 ? runs : 1); ++run) {
            Row row = measure(ports, speed, via, backup);
            if (!fastest || row.restore.exitCode != 0 || row.verify.exitCode != 0 ||
                row.restore.wallNs + row.verify.wallNs <
                    fastest->restore.wallNs + fastest->verify.wallNs)
                fastest = std::move(row);
            if (fastest->restore.exitCode != 0 || fastest->verify.exitCode != 0)
                break;
        }
        const Row &row = *fastest;
        const qint64 wall = row.restore.wallNs + row.verify.wallNs;
        // Each way is set against its own single port.
        if (ports == 1 && speed == 4)
            single = wall;
        const QString versusSingle = speed == 4 && single > 0
                                         ? QString::number(double(wall) / double(single), 'f', 2)
                                         : QStringLiteral("-");
        out() << QString::asprintf(
                     "%5d %6ld  %-7s %10.3f %9.3f %8.3f %8.3f %10.2f ", ports,
                     kBauds[std::size_t(speed)], via == Via::Local ? "local" : "ser2net",
                     seconds(row.restore.wallNs), seconds(row.verify.wallNs), seconds(wall),
                     seconds(row.wireNs), double(wall) / double(row.wireNs))
              << versusSingle.rightJustified(10) << "  "
              << QString(QString::number(row.restore.exitCode) + u'/' +
                         QString::number(row.verify.exitCode))
                     .leftJustified(4)
              << QString::asprintf("  %10.3f %6.3f %7.3f %11.2f", row.cliCpu, row.simsCpu,
                                   row.serverCpu,
                                   (row.cliCpu + row.simsCpu + row.serverCpu) / seconds(wall))
              << Qt::endl;
        if (row.restore.exitCode != 0 || row.verify.exitCode != 0)
            out() << row.restore.err << row.verify.err << Qt::endl;
    }
    out() << "\nwire s: bytes sent and received on the busiest port x 11 bits / baud. A reply's\n"
             "last byte may cross while the next command goes out (full duplex), so wall time\n"
             "can fall just below it.\n"
             "cpu s: processor time over the restore and the verify of varo-cli, of the\n"
             "simulators and of ser2net; cores busy: their sum over the wall time.\n";
    return 0;
}
