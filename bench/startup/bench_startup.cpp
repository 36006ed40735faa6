// Time from process start until the window is first exposed, the processor time the
// process has used by then, and resident memory 2 s after start, for varo-setting beside
// a minimal Qt Widgets window, in one run. The processor time varies less than the wall
// time on a machine that is busy with other work.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace
{

qint64 nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

qint64 residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// User and system time of all the process's threads, those that have ended included.
double cpuMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // The fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    const double ticks = double(fields.at(11).toLongLong() + fields.at(12).toLongLong());
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

struct Sample {
    double mappedMs = 0;
    double cpuMs = 0;
    double residentMiB = 0;
};

Sample runOnce(const QString &program)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VARO_REPORT_MAPPED"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    const qint64 start = nowNs();
    process.start(program, {});
    Sample sample;
    while (process.waitForReadyRead(5000)) {
        const QByteArray line = process.readLine();
        if (line.startsWith("mapped ")) {
            sample.mappedMs = double(line.mid(7).trimmed().toLongLong() - start) / 1e6;
            sample.cpuMs = cpuMs(process.processId());
            break;
        }
    }
    const qint64 waitMs = 2000 - (nowNs() - start) / 1000000;
    if (waitMs > 0)
        QThread::msleep(waitMs);
    sample.residentMiB = double(residentKiB(process.processId())) / 1024.0;
    process.terminate();
    if (!process.waitForFinished(3000))
        process.kill();
    return sample;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString dir = QCoreApplication::applicationDirPath();
    const QString ours = dir + QStringLiteral("/varo-setting");
    const QString floor = dir + QStringLiteral("/bench_minimal_window");
    // The number of runs may be given; more runs steady the medians on a busy machine.
    const int runs = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 5;
    std::vector<double> oursMapped, oursCpu, oursRss, floorMapped, floorCpu, floorRss;
    for (int i = 0; i < runs; ++i) {
        const Sample a = runOnce(ours);
        const Sample b = runOnce(floor);
        oursMapped.push_back(a.mappedMs);
        oursCpu.push_back(a.cpuMs);
        oursRss.push_back(a.residentMiB);
        floorMapped.push_back(b.mappedMs);
        floorCpu.push_back(b.cpuMs);
        floorRss.push_back(b.residentMiB);
    }
    const double om = median(oursMapped), fm = median(floorMapped);
    const double oc = median(oursCpu), fc = median(floorCpu);
    const double orss = median(oursRss), frss = median(floorRss);
    out << "median of " << runs << " runs      varo-setting  minimal window   ratio\n";
    out << "mapped after start (ms)   " << QString::number(om, 'f', 1).rightJustified(12)
        << QString::number(fm, 'f', 1).rightJustified(15)
        << QString::number(fm > 0 ? om / fm : 0, 'f', 2).rightJustified(8) << "  (goal <= 1.50)\n";
    out << "processor time by then (ms)" << QString::number(oc, 'f', 1).rightJustified(11)
        << QString::number(fc, 'f', 1).rightJustified(15)
        << QString::number(fc > 0 ? oc / fc : 0, 'f', 2).rightJustified(8) << "\n";
    out << "resident after 2 s (MiB)  " << QString::number(orss, 'f', 1).rightJustified(12)
        << QString::number(frss, 'f', 1).rightJustified(15)
        << QString::number(frss > 0 ? orss / frss : 0, 'f', 2).rightJustified(8)
        << "  (goal <= 50 MiB)\n";
    return 0;
}
