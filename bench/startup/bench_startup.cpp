// Time from process start until the window is first exposed, and resident memory 2 s
// after start, for varo-setting beside a minimal Qt Widgets window, in one run.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <time.h>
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

struct Sample {
    double mappedMs = 0;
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
    constexpr int kRuns = 5;
    std::vector<double> oursMapped, oursRss, floorMapped, floorRss;
    for (int i = 0; i < kRuns; ++i) {
        const Sample a = runOnce(ours);
        const Sample b = runOnce(floor);
        oursMapped.push_back(a.mappedMs);
        oursRss.push_back(a.residentMiB);
        floorMapped.push_back(b.mappedMs);
        floorRss.push_back(b.residentMiB);
    }
    const double om = median(oursMapped), fm = median(floorMapped);
    const double orss = median(oursRss), frss = median(floorRss);
    out << "median of " << kRuns << " runs      varo-setting  minimal window   ratio\n";
    out << "mapped after start (ms)   " << QString::number(om, 'f', 1).rightJustified(12)
        << QString::number(fm, 'f', 1).rightJustified(15)
        << QString::number(fm > 0 ? om / fm : 0, 'f', 2).rightJustified(8) << "  (goal <= 2.00)\n";
    out << "resident after 2 s (MiB)  " << QString::number(orss, 'f', 1).rightJustified(12)
        << QString::number(frss, 'f', 1).rightJustified(15)
        << QString::number(frss > 0 ? orss / frss : 0, 'f', 2).rightJustified(8)
        << "  (goal < 60 MiB)\n";
    return 0;
}
