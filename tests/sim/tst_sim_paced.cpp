#include "link/hardware_serial_port.h"
#include "link/link.h"
#include "link/speeds.h"
#include "link/traffic_log.h"
#include "tests/support/test_bin_dir.h"
#include "tests/support/test_main.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace
{

constexpr int kBitsPerCharacter = 11;
constexpr int kTransactions = 20;

// The processor time the process has used so far, in milliseconds, from /proc.
qint64 processorMs(qint64 pid)
{
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const qint64 ticks = fields.value(11).toLongLong() + fields.value(12).toLongLong();
    return ticks * 1000 / ::sysconf(_SC_CLK_TCK);
}

} // namespace

// varo-sim --paced: a byte crosses the line no faster than the line's speed allows, and the
// waits between bytes sleep instead of spinning.
class TstSimPaced : public QObject
{
    Q_OBJECT

private slots:
    void repliesKeepTheLineTime_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("watchProcessor");
        // Long commands and short replies, then the other way round, so that most of each
        // run is spent waiting on one side of the line. The processor is watched over the
        // slow runs only, which last long enough for its clock ticks to tell.
        QTest::newRow("9600, commands") << 0 << u"ptw 1 -2000000000"_s << u"OK"_s << true;
        QTest::newRow("9600, replies") << 0 << u"idn"_s << u"VARO_K410 0 2 5"_s << true;
        QTest::newRow("38400, replies") << 2 << u"idn"_s << u"VARO_K410 0 2 5"_s << false;
    }
    void repliesKeepTheLineTime()
    {
        QFETCH(int, speed);
        QFETCH(QString, command);
        QFETCH(QString, reply);
        QFETCH(bool, watchProcessor);
        QProcess sim;
        sim.start(testBinDir() + u"/varo-sim"_s,
                  {u"--paced"_s, u"--speed"_s, QString::number(speed)});
        QVERIFY(sim.waitForReadyRead(5000));
        const QString path = QString::fromLocal8Bit(sim.readLine()).trimmed();
        HardwareSerialPort port;
        TrafficLog log;
        Link link(port, log);
        port.setPortName(path);
        link.openAtSpeed(speed);

        // A command is taken only once its carriage return has crossed, and its reply is
        // had only once the reply's own carriage return has.
        qint64 bytes = 0;
        const qint64 processorBefore = processorMs(sim.processId());
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kTransactions; ++i) {
            QCOMPARE(link.transact(command), reply);
            bytes += command.size() + 1 + reply.size() + 1;
        }
        const qint64 elapsedMs = clock.elapsed();
        const qint64 processorUsed = processorMs(sim.processId()) - processorBefore;
        link.close();
        sim.terminate();
        QVERIFY(sim.waitForFinished(5000));

        const qint64 wireMs = bytes * kBitsPerCharacter * 1000 / kBaudRates.at(speed);
        QVERIFY2(elapsedMs >= wireMs,
                 qPrintable(u"%1 ms for %2 ms on the wire"_s.arg(elapsedMs).arg(wireMs)));
        // A simulator that spun between bytes would use the processor all that time, or
        // as much of it as a busy machine gives.
        if (watchProcessor)
            QVERIFY2(
                processorUsed >= 0 && processorUsed * 4 < elapsedMs,
                qPrintable(u"%1 ms of processor in %2 ms"_s.arg(processorUsed).arg(elapsedMs)));
    }
};

VARO_TEST_GUILESS_MAIN(TstSimPaced)
#include "tst_sim_paced.moc"
