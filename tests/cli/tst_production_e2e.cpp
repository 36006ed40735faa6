#include "tests/support/cli_run.h"
#include "tests/support/sim_process.h"
#include "tests/support/test_bin_dir.h"
#include "tests/support/test_main.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace
{

const QString kIdent = u"VARO_K410 0 2 5"_s;
const QString kProfile = u"7"_s;
const QStringList kRestoreLines{u"ifp 1001"_s, u"isp 3"_s,   u"mul 2"_s,
                                u"ptc 1"_s,    u"ptw 1 5"_s, u"ptw 1 9"_s};
const QStringList kReportHeader{u"time"_s,    u"port"_s,    u"bus ID"_s, u"identification"_s,
                                u"profile"_s, u"command"_s, u"result"_s, u"detail"_s};

bool writeLines(const QString &path, const QStringList &lines)
{
    QFile file(path);
    const QByteArray bytes = (lines.join(u"\r\n"_s) + u"\r\n"_s).toUtf8();
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList linesOf(const QString &text)
{
    return text.split(u'\n', Qt::SkipEmptyParts);
}

// The records of an RFC 4180 file, read field by field as the RFC has it.
QList<QStringList> csvRecords(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"')
                field += text.at(++i);
            else if (c == u'"')
                quoted = false;
            else
                field += c;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            record.append(field);
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            record.append(field);
            records.append(record);
            record.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return records;
}

// The report's data rows, each checked to have every column; the header must come first,
// once.
QList<QStringList> reportRows(const QString &path)
{
    const QList<QStringList> records = csvRecords(fileBytes(path));
    if (records.isEmpty() || records.first() != kReportHeader)
        return {{u"(no header)"_s}};
    QList<QStringList> rows = records.mid(1);
    for (const QStringList &row : rows) {
        if (row == kReportHeader || row.size() != kReportHeader.size())
            return {{u"(a header again, or a row that is not whole)"_s}};
    }
    return rows;
}

// The report's row of the port (and bus ID), or nothing.
QStringList rowOf(const QList<QStringList> &rows, const QString &port, const QString &busId = {})
{
    for (const QStringList &row : rows) {
        if (row.at(1) == port && row.at(2) == busId)
            return row;
    }
    return {};
}

// A simulated controller on a port with a name of our own, as a production line's adapters
// have them.
struct Port {
    Port(const QString &dir, const QString &name, const QStringList &simArgs)
        : path(dir + u'/' + name), sim(QStringList{u"--link"_s, dir + u'/' + name} + simArgs)
    {
    }
    QString path;
    SimProcess sim;
};

using Ports = std::vector<std::unique_ptr<Port>>;

QStringList portOptions(const Ports &ports)
{
    QStringList options;
    for (const auto &port : ports)
        options << u"--port"_s << port->path;
    return options + QStringList{u"--speed"_s, u"0"_s};
}

// The lines of the output that belong to the prefix, with the prefix taken off; each
// unit's lines must stand together.
QStringList linesOfUnit(const QString &output, const QString &prefix, bool *together = nullptr)
{
    QStringList found;
    qsizetype first = -1;
    qsizetype last = -1;
    const QStringList lines = linesOf(output);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).startsWith(prefix))
            continue;
        found.append(lines.at(i).mid(prefix.size()));
        first = first < 0 ? i : first;
        last = i;
    }
    if (together)
        *together = found.isEmpty() || last - first + 1 == found.size();
    return found;
}

QString noDevice(const QString &port)
{
    return u"沒找到裝置 (no device found on %1 at 9600 baud)"_s.arg(port);
}

} // namespace

// varo-cli with several ports or bus units at once: each unit's result on its own prefixed
// lines, a summary, the batch's exit code, and a report row per unit.
class TstProductionE2e : public QObject
{
    Q_OBJECT

private slots:
    // The line of the issue: every kind of unit a batch meets, each reported alone, and two
    // runs appending to one report.
    void mixedBatchReportsEachPort()
    {
        QTemporaryDir dir;
        Ports ports;
        ports.push_back(std::make_unique<Port>(dir.path(), u"ttyUSB0"_s, QStringList{}));
        // Only the restore's ifp is refused: a later read of it answers.
        ports.push_back(std::make_unique<Port>(dir.path(), u"ttyUSB1"_s,
                                               QStringList{u"--fault"_s, u"refuse-nth=ifp:1"_s}));
        ports.push_back(std::make_unique<Port>(dir.path(), u"ttyUSB2"_s,
                                               QStringList{u"--fault"_s, u"silence"_s}));
        // The wake-up line and idn come first: the fourth command is the restore's second.
        ports.push_back(std::make_unique<Port>(dir.path(), u"ttyUSB3"_s,
                                               QStringList{u"--fault"_s, u"vanish-after=4"_s}));
        for (const auto &port : ports)
            QVERIFY(port->sim.started());
        const QString file = dir.filePath(u"restore.txt"_s);
        QVERIFY(writeLines(file, kRestoreLines));
        const QString report = dir.filePath(u"report.csv"_s);
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const CliRun run =
            runCli(portOptions(ports) + QStringList{u"--report"_s, report, u"restore"_s, file});
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);

        const QString &ok = ports[0]->path;
        const QString &refusing = ports[1]->path;
        const QString &silent = ports[2]->path;
        const QString &vanishing = ports[3]->path;
        QCOMPARE(run.exitCode, 1);
        bool together = false;
        QCOMPARE(linesOfUnit(run.out, ok + u": "_s), QStringList{u"成功"_s});
        QCOMPARE(linesOfUnit(run.out, refusing + u": "_s, &together),
                 (QStringList{u"下列指令無法正常設定"_s, u"ifp 1001"_s}));
        QVERIFY(together);
        QCOMPARE(linesOf(run.out).size(), 3);
        QCOMPARE(linesOfUnit(run.err, silent + u": "_s), QStringList{noDevice(silent)});
        const QStringList lost = linesOfUnit(run.err, vanishing + u": "_s);
        QCOMPARE(lost.size(), 1);
        QVERIFY2(lost.first().contains(u"disconnected"_s), qPrintable(lost.first()));
        QCOMPARE(linesOf(run.err).size(), 3);
        QCOMPARE(linesOf(run.err).last(), u"1 of 4 ports succeeded"_s);

        // Every line reached the two controllers that answered; the silent one and the one
        // that vanished got no further.
        for (const qsizetype i : {0, 1}) {
            const QStringList got = ports[std::size_t(i)]->sim.drainedSince(0).commands();
            QCOMPARE(got.mid(got.indexOf(u"idn"_s) + 1), kRestoreLines);
        }
        QVERIFY(!ports[2]->sim.received().contains(kRestoreLines.first()));
        QVERIFY(ports[3]->sim.transcript().contains(u"# vanish: exiting without answering"_s));

        const QList<QStringList> rows = reportRows(report);
        QCOMPARE(rows.size(), 4);
        const QString command = u"restore "_s + file;
        QCOMPARE(rowOf(rows, ok).mid(1),
                 (QStringList{ok, QString(), kIdent, kProfile, command, u"ok"_s, QString()}));
        QCOMPARE(rowOf(rows, refusing).mid(1), (QStringList{refusing, QString(), kIdent, kProfile,
                                                            command, u"failed"_s, u"ifp 1001"_s}));
        QCOMPARE(rowOf(rows, silent).mid(1),
                 (QStringList{silent, QString(), QString(), QString(), command, u"no-device"_s,
                              noDevice(silent)}));
        const QStringList vanished = rowOf(rows, vanishing);
        QCOMPARE(vanished.mid(1, 6),
                 (QStringList{vanishing, QString(), kIdent, kProfile, command, u"failed"_s}));
        QCOMPARE(vanished.at(7), lost.first());
        for (const QStringList &row : rows) {
            const QDateTime ended = QDateTime::fromString(row.first(), Qt::ISODate);
            QVERIFY2(QRegularExpression(
                         u"^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$"_s)
                         .match(row.first())
                         .hasMatch(),
                     qPrintable(row.first()));
            QVERIFY(ended >= before && ended <= after);
        }

        // A second run appends its rows under the same header: a verify against what the
        // restored unit holds, which the unit that refused a line does not.
        const QString saved = dir.filePath(u"saved.txt"_s);
        QCOMPARE(runCli({u"--port"_s, ok, u"--speed"_s, u"0"_s, u"backup"_s, saved}).exitCode, 0);
        const CliRun again =
            runCli(QStringList{u"--port"_s, ok, u"--port"_s, refusing, u"--speed"_s, u"0"_s,
                               u"--report"_s, report, u"verify"_s, saved});
        QCOMPARE(again.exitCode, 1);
        const QStringList differences = linesOfUnit(again.out, refusing + u": "_s);
        QVERIFY2(differences.contains(u"- ifp 1001"_s), qPrintable(again.out));
        QVERIFY2(differences.contains(u"+ ifp 1000"_s), qPrintable(again.out));
        QCOMPARE(linesOfUnit(again.out, ok + u": "_s), QStringList{u"no differences"_s});
        const QList<QStringList> appended = reportRows(report);
        QCOMPARE(appended.size(), 6);
        QCOMPARE(appended.mid(0, 4), rows);
        QCOMPARE(rowOf(appended.mid(4), ok).mid(6), (QStringList{u"ok"_s, QString()}));
        QCOMPARE(rowOf(appended.mid(4), refusing).mid(6),
                 (QStringList{u"failed"_s, differences.join(u"; "_s)}));
    }

    // 0 when every unit succeeded; when every unit failed alike, their code; else 1.
    void exitCodeOfTheBatch_data()
    {
        QTest::addColumn<QList<QStringList>>("simArgs");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("succeeded");
        const QStringList fine;
        const QStringList refuses{u"--fault"_s, u"refuse=isp"_s};
        const QStringList silent{u"--fault"_s, u"silence"_s};
        QTest::newRow("every port succeeds") << QList<QStringList>{fine, fine, fine} << 0 << 3;
        QTest::newRow("no port has a controller") << QList<QStringList>{silent, silent} << 3 << 0;
        QTest::newRow("every port refuses") << QList<QStringList>{refuses, refuses} << 1 << 0;
        QTest::newRow("one of two fails") << QList<QStringList>{fine, silent} << 1 << 1;
        QTest::newRow("failures that differ") << QList<QStringList>{refuses, silent} << 1 << 0;
    }
    void exitCodeOfTheBatch()
    {
        QFETCH(QList<QStringList>, simArgs);
        QFETCH(int, exitCode);
        QFETCH(int, succeeded);
        QTemporaryDir dir;
        Ports ports;
        for (const QStringList &args : simArgs) {
            ports.push_back(std::make_unique<Port>(
                dir.path(), u"ttyS"_s + QString::number(ports.size()), args));
            QVERIFY(ports.back()->sim.started());
        }
        const QString file = dir.filePath(u"restore.txt"_s);
        QVERIFY(writeLines(file, kRestoreLines));
        const CliRun run = runCli(portOptions(ports) + QStringList{u"restore"_s, file});
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(linesOf(run.err).value(linesOf(run.err).size() - 1),
                 u"%1 of %2 ports succeeded"_s.arg(succeeded).arg(simArgs.size()));
    }

    // The units of one bus are served one after the other, each under its own ID; a missing
    // one is reported alone.
    void busUnitsOneAfterTheOther_data()
    {
        QTest::addColumn<QStringList>("idOptions");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("range") << QStringList{u"--id"_s, u"1-3"_s} << QList<int>{1, 2, 3};
        QTest::newRow("several --id")
            << QStringList{u"--id"_s, u"3"_s, u"--id"_s, u"2"_s, u"--id"_s, u"1"_s}
            << QList<int>{3, 2, 1};
    }
    void busUnitsOneAfterTheOther()
    {
        QFETCH(QStringList, idOptions);
        QFETCH(QList<int>, order);
        QTemporaryDir dir;
        const QString secondIdent = u"VARO_M410_V20 0 2 5"_s;
        Port bus(dir.path(), u"ttyUSB0"_s,
                 {u"--rs485"_s, u"--unit"_s, u"1"_s, u"--unit"_s, u"2="_s + secondIdent});
        QVERIFY(bus.sim.started());
        const QString file = dir.filePath(u"restore.txt"_s);
        QVERIFY(writeLines(file, kRestoreLines));
        const QString report = dir.filePath(u"report.csv"_s);
        const CliRun run =
            runCli(QStringList{u"--port"_s, bus.path, u"--speed"_s, u"0"_s, u"--rs485"_s} +
                   idOptions + QStringList{u"--report"_s, report, u"restore"_s, file});
        QCOMPARE(run.exitCode, 1);
        const QString unit = bus.path + u"#%1: "_s;
        QCOMPARE(linesOfUnit(run.out, unit.arg(1)), QStringList{u"成功"_s});
        QCOMPARE(linesOfUnit(run.out, unit.arg(2)), QStringList{u"成功"_s});
        QCOMPARE(linesOfUnit(run.err, unit.arg(3)),
                 QStringList{u"沒找到裝置 (no reply from unit 3 (ver on %1))"_s.arg(bus.path)});
        QCOMPARE(linesOf(run.err).last(), u"2 of 3 units succeeded"_s);

        // On the wire each unit's lines come whole, in the order the units were named.
        QList<int> served;
        for (const QString &command : bus.sim.drainedSince(0).commands()) {
            const QStringList fields = command.split(u' ');
            if (fields.first() == u"ver")
                served.append(fields.value(1).toInt());
        }
        QCOMPARE(served, order);
        const QStringList commands = bus.sim.drainedSince(0).commands();
        for (const int id : {1, 2}) {
            QStringList addressed;
            for (const QString &line : kRestoreLines) {
                QStringList fields = line.split(u' ');
                fields.insert(1, QString::number(id));
                addressed.append(fields.join(u' '));
            }
            const qsizetype from = commands.indexOf(addressed.first());
            QVERIFY(from >= 0);
            QCOMPARE(commands.mid(from, addressed.size()), addressed);
        }

        const QList<QStringList> rows = reportRows(report);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rowOf(rows, bus.path, u"1"_s).mid(3, 4),
                 (QStringList{kIdent, kProfile, u"restore "_s + file, u"ok"_s}));
        QCOMPARE(rowOf(rows, bus.path, u"2"_s).mid(3, 4),
                 (QStringList{secondIdent, u"9"_s, u"restore "_s + file, u"ok"_s}));
        QCOMPARE(rowOf(rows, bus.path, u"3"_s).mid(3, 4),
                 (QStringList{QString(), QString(), u"restore "_s + file, u"no-device"_s}));
    }

    // What cannot run on several units is refused before any port opens.
    void usageErrorsSendNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("get") << QStringList{u"get"_s, u"ifp"_s};
        QTest::newRow("set") << QStringList{u"set"_s, u"isp"_s, u"4"_s};
        QTest::newRow("send") << QStringList{u"send"_s, u"ver"_s};
        QTest::newRow("table read") << QStringList{u"table"_s, u"read"_s, u"1"_s};
        QTest::newRow("table reload") << QStringList{u"table"_s, u"reload"_s, u"1"_s};
        QTest::newRow("ports") << QStringList{u"ports"_s};
        QTest::newRow("selftest output1") << QStringList{u"selftest"_s, u"output1"_s};
        QTest::newRow("backup to standard output") << QStringList{u"backup"_s, u"-"_s};
        QTest::newRow("backup, one base name twice")
            << QStringList{u"--port"_s, u"{other}"_s, u"backup"_s, u"{dir}"_s};
        QTest::newRow("the same port twice") << QStringList{u"--port"_s, u"{0}"_s, u"identify"_s};
        QTest::newRow("several IDs without --rs485")
            << QStringList{u"--id"_s, u"1-2"_s, u"identify"_s};
        QTest::newRow("an ID twice")
            << QStringList{u"--rs485"_s, u"--id"_s, u"1-2"_s, u"--id"_s, u"2"_s, u"identify"_s};
        QTest::newRow("a range too wide")
            << QStringList{u"--rs485"_s, u"--id"_s, u"1-257"_s, u"identify"_s};
    }
    void usageErrorsSendNothing()
    {
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        Ports ports;
        ports.push_back(std::make_unique<Port>(dir.path(), u"ttyUSB0"_s, QStringList{}));
        ports.push_back(std::make_unique<Port>(dir.path(), u"ttyUSB1"_s, QStringList{}));
        Port other(elsewhere.path(), u"ttyUSB0"_s, {});
        for (const auto &port : ports)
            QVERIFY(port->sim.started());
        QVERIFY(other.sim.started());
        const qsizetype mark = ports[0]->sim.mark();
        args.replaceInStrings(u"{0}"_s, ports[0]->path);
        args.replaceInStrings(u"{other}"_s, other.path);
        args.replaceInStrings(u"{dir}"_s, dir.path());
        const CliRun run = runCli(portOptions(ports) + args);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
        QVERIFY(!run.err.isEmpty());
        QCOMPARE(ports[0]->sim.drainedSince(mark).commands(), QStringList());
        QCOMPARE(ports[1]->sim.drainedSince(0).commands(), QStringList());
        QCOMPARE(other.sim.drainedSince(0).commands(), QStringList());
    }

    // One file per unit, each the backup that a run on that unit alone writes. A port
    // named as Windows names a device (COM3.txt would open the port COM3 there) gets a file
    // name that is no device's, on every system.
    void backupFolderHoldsOneFilePerUnit_data()
    {
        QTest::addColumn<bool>("bus");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("ports") << false << QStringList{u"ttyUSB0"_s, u"ttyUSB1"_s}
                               << QStringList{u"ttyUSB0.txt"_s, u"ttyUSB1.txt"_s};
        QTest::newRow("ports named as Windows devices")
            << false << QStringList{u"COM3"_s, u"con"_s}
            << QStringList{u"COM3-port.txt"_s, u"con-port.txt"_s};
        QTest::newRow("bus units") << true << QStringList{} << QStringList{};
    }
    void backupFolderHoldsOneFilePerUnit()
    {
        QFETCH(bool, bus);
        QFETCH(QStringList, names);
        QFETCH(QStringList, files);
        QTemporaryDir dir;
        QTemporaryDir folder;
        Ports ports;
        QStringList options{u"--speed"_s, u"0"_s};
        // Each unit holds a value of its own, so that a file that went to the wrong name
        // shows.
        QList<std::pair<QString, QStringList>> units; // file name, options of that unit alone
        if (bus) {
            ports.push_back(std::make_unique<Port>(
                dir.path(), u"ttyUSB0"_s,
                QStringList{u"--rs485"_s, u"--unit"_s, u"1"_s, u"--unit"_s, u"2"_s}));
            options += QStringList{u"--port"_s, ports[0]->path, u"--rs485"_s, u"--id"_s, u"1-2"_s};
            for (const int id : {1, 2})
                units.append({u"ttyUSB0-%1.txt"_s.arg(id),
                              {u"--port"_s, ports[0]->path, u"--speed"_s, u"0"_s, u"--rs485"_s,
                               u"--id"_s, QString::number(id)}});
        } else {
            for (qsizetype i = 0; i < names.size(); ++i) {
                ports.push_back(std::make_unique<Port>(dir.path(), names.at(i), QStringList{}));
                options += QStringList{u"--port"_s, ports.back()->path};
                units.append(
                    {files.at(i), {u"--port"_s, ports.back()->path, u"--speed"_s, u"0"_s}});
            }
        }
        for (const auto &port : ports)
            QVERIFY(port->sim.started());
        int value = 2000;
        for (const auto &[name, alone] : units)
            QCOMPARE(
                runCli(alone + QStringList{u"set"_s, u"ifp"_s, QString::number(++value)}).exitCode,
                0);

        const CliRun run = runCli(options + QStringList{u"backup"_s, folder.path()});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(linesOf(run.out).size(), units.size());
        for (const QString &line : linesOf(run.out))
            QVERIFY2(line.endsWith(u": 存檔完成"_s), qPrintable(line));
        for (const auto &[name, alone] : units) {
            const QString expected = dir.filePath(u"expected-"_s + name);
            QCOMPARE(runCli(alone + QStringList{u"backup"_s, expected}).exitCode, 0);
            QCOMPARE(fileBytes(folder.filePath(name)), fileBytes(expected));
        }
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), units.size());
    }

    // "-" is read once, and every port gets all of it.
    void standardInputGoesToEveryPort_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("printed");
        QTest::newRow("restore") << QStringList{u"restore"_s, u"-"_s} << kRestoreLines
                                 << kRestoreLines << u"成功"_s;
        QTest::newRow("table write")
            << QStringList{u"table"_s, u"write"_s, u"2"_s, u"-"_s} << QStringList{u"70"_s, u"-80"_s}
            << QStringList{u"ptc 2"_s, u"ptw 2 70"_s, u"ptw 2 -80"_s} << u"設定完成"_s;
    }
    void standardInputGoesToEveryPort()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, input);
        QFETCH(QStringList, sent);
        QFETCH(QString, printed);
        QTemporaryDir dir;
        Ports ports;
        for (const QString &name : {u"ttyUSB0"_s, u"ttyUSB1"_s, u"ttyUSB2"_s}) {
            ports.push_back(std::make_unique<Port>(dir.path(), name, QStringList{}));
            QVERIFY(ports.back()->sim.started());
        }
        const CliRun run = runCli(portOptions(ports) + args, (input.join(u'\n') + u'\n').toUtf8());
        QCOMPARE(run.exitCode, 0);
        for (const auto &port : ports) {
            QCOMPARE(linesOfUnit(run.out, port->path + u": "_s), QStringList{printed});
            const QStringList got = port->sim.drainedSince(0).commands();
            const qsizetype from = got.indexOf(sent.first());
            QVERIFY(from >= 0);
            QCOMPARE(got.mid(from), sent);
        }
    }

    // A stop lets each port finish its transaction and say how far it got; a unit already
    // done keeps its result, and a bus unit not yet begun is not begun.
    void stopEndsEveryPortCleanly_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("TERM") << int(SIGTERM);
        QTest::newRow("INT") << int(SIGINT);
    }
    void stopEndsEveryPortCleanly()
    {
        QFETCH(int, signal);
        QTemporaryDir dir;
        const QStringList units{u"--rs485"_s, u"--unit"_s, u"1"_s, u"--unit"_s, u"2"_s};
        Port fast(dir.path(), u"ttyUSB0"_s, units);
        // Replies come slowly, so that this bus is surely stopped part of the way through.
        Port slow(dir.path(), u"ttyUSB1"_s, units + QStringList{u"--fault"_s, u"slow=2000"_s});
        QVERIFY(fast.sim.started());
        QVERIFY(slow.sim.started());
        QStringList lines;
        for (int i = 0; i < 200; ++i)
            lines.append(u"isp "_s + QString::number(i));
        const QString file = dir.filePath(u"restore.txt"_s);
        QVERIFY(writeLines(file, lines));
        const QString report = dir.filePath(u"report.csv"_s);
        QProcess cli;
        cli.start(testBinDir() + u"/varo-cli"_s,
                  {u"--port"_s, fast.path, u"--port"_s, slow.path, u"--speed"_s, u"0"_s,
                   u"--rs485"_s, u"--id"_s, u"1-2"_s, u"--report"_s, report, u"restore"_s, file,
                   u"--store"_s});
        QTRY_VERIFY_WITH_TIMEOUT(fast.sim.received().contains(u"fsp 2"_s), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(slow.sim.received().contains(u"isp 1 0"_s), 10000);
        QVERIFY(::kill(pid_t(cli.processId()), signal) == 0);
        QVERIFY(cli.waitForFinished(20000));
        QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
        QCOMPARE(cli.exitCode(), 130);
        const QString out = QString::fromUtf8(cli.readAllStandardOutput());
        const QString err = QString::fromUtf8(cli.readAllStandardError());
        QCOMPARE(linesOfUnit(out, fast.path + u"#1: "_s), QStringList{u"成功"_s});
        QCOMPARE(linesOfUnit(out, fast.path + u"#2: "_s), QStringList{u"成功"_s});
        const QStringList stopped = linesOfUnit(err, slow.path + u"#1: "_s);
        QCOMPARE(stopped.size(), 1);
        const QRegularExpressionMatch match =
            QRegularExpression(
                u"^restore stopped after (\\d+) of 200 lines; nothing stored to flash$"_s)
                .match(stopped.first());
        QVERIFY2(match.hasMatch(), qPrintable(stopped.first()));
        QCOMPARE(linesOfUnit(err, slow.path + u"#2: "_s),
                 QStringList{u"stopped before it began; nothing was sent"_s});
        QCOMPARE(linesOf(err).last(), u"2 of 4 units succeeded"_s);

        // Each line sent was answered and counted; after the stop nothing went out.
        const QStringList commands = slow.sim.drainedSince(0).commands();
        QStringList restored;
        for (const QString &command : commands) {
            if (command.startsWith(u"isp 1 "_s))
                restored.append(u"isp "_s + command.mid(6));
        }
        QCOMPARE(restored, lines.mid(0, match.captured(1).toInt()));
        QCOMPARE(commands.last(), u"isp 1 "_s + lines.at(restored.size() - 1).mid(4));
        QVERIFY(!commands.contains(u"fsp 1"_s));
        QVERIFY(!commands.contains(u"ver 2"_s));

        const QList<QStringList> rows = reportRows(report);
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rowOf(rows, fast.path, u"1"_s).at(6), u"ok"_s);
        QCOMPARE(rowOf(rows, fast.path, u"2"_s).at(6), u"ok"_s);
        QCOMPARE(rowOf(rows, slow.path, u"1"_s).mid(6),
                 (QStringList{u"interrupted"_s, stopped.first()}));
        QCOMPARE(rowOf(rows, slow.path, u"2"_s).at(6), u"interrupted"_s);
    }

    // With one port and one unit the run prints what it always printed; the report only
    // gains its row, quoted as RFC 4180 has it and with no control character in it.
    void singleUnitWithReportPrintsAsBefore_data()
    {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QStringList>("fileLines");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("detail");
        QTest::newRow("ok") << QStringList{} << kRestoreLines << u"ok"_s << QString();
        QTest::newRow("refused, with a comma and quotes")
            << QStringList{} << QStringList{u"isp 3"_s, u"od 1,2 \"x\""_s} << u"failed"_s
            << u"od 1,2 \"x\""_s;
        QTest::newRow("refused, with a control character")
            << QStringList{} << QStringList{u"isp \x1b[2J"_s, u"isp 4"_s} << u"failed"_s
            << u"isp \\x1B[2J"_s;
        QTest::newRow("no device") << QStringList{u"--fault"_s, u"silence"_s} << kRestoreLines
                                   << u"no-device"_s << u"{no device}"_s;
    }
    void singleUnitWithReportPrintsAsBefore()
    {
        QFETCH(QStringList, simArgs);
        QFETCH(QStringList, fileLines);
        QFETCH(QString, result);
        QFETCH(QString, detail);
        QTemporaryDir dir;
        Port port(dir.path(), u"ttyUSB0"_s, simArgs);
        QVERIFY(port.sim.started());
        const QString file = dir.filePath(u"restore.txt"_s);
        QVERIFY(writeLines(file, fileLines));
        const QString report = dir.filePath(u"report.csv"_s);
        const QStringList run{u"--port"_s, port.path, u"--speed"_s, u"0"_s};
        const CliRun plain = runCli(run + QStringList{u"restore"_s, file});
        const CliRun reported =
            runCli(run + QStringList{u"--report"_s, report, u"restore"_s, file});
        QCOMPARE(reported.out, plain.out);
        QCOMPARE(reported.err, plain.err);
        QCOMPARE(reported.exitCode, plain.exitCode);
        const QList<QStringList> rows = reportRows(report);
        QCOMPARE(rows.size(), 1);
        detail.replace(u"{no device}"_s, noDevice(port.path));
        QCOMPARE(rows.first().mid(1),
                 (QStringList{port.path, QString(), result == u"no-device" ? QString() : kIdent,
                              result == u"no-device" ? QString() : kProfile, u"restore "_s + file,
                              result, detail}));
        const QByteArray bytes = fileBytes(report);
        for (const char c : bytes)
            QVERIFY(uchar(c) >= 0x20 || c == '\r' || c == '\n');
        if (detail.contains(u'"'))
            QVERIFY(bytes.contains(",\"od 1,2 \"\"x\"\"\"\r\n"));
    }

    // Another run that holds the report is waited for, before anything is sent: the check
    // takes the lock too. The unit is served and its row goes in once the other lets go.
    void reportWaitsForItsLock()
    {
        QTemporaryDir dir;
        Port port(dir.path(), u"ttyUSB0"_s, {});
        QVERIFY(port.sim.started());
        const QString report = dir.filePath(u"report.csv"_s);
        QLockFile held(report + u".lock"_s);
        QVERIFY(held.tryLock(0));
        QProcess cli;
        cli.start(testBinDir() + u"/varo-cli"_s, {u"--port"_s, port.path, u"--speed"_s, u"0"_s,
                                                  u"--report"_s, report, u"identify"_s});
        QVERIFY(!cli.waitForFinished(500));
        QCOMPARE(port.sim.received(), QStringList());
        QVERIFY(!QFile::exists(report));
        held.unlock();
        QVERIFY(cli.waitForFinished(10000));
        QCOMPARE(cli.exitCode(), 0);
        const QList<QStringList> rows = reportRows(report);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().mid(3, 4), (QStringList{kIdent, kProfile, u"identify"_s, u"ok"_s}));
    }

    // The input self-test on every port: a broken wire fails its port alone, and the
    // report names the combination that failed.
    void selftestInputOnEveryPort()
    {
        QTemporaryDir dir;
        Port good(dir.path(), u"ttyUSB0"_s, {u"--cable"_s});
        Port broken(dir.path(), u"ttyUSB1"_s, {u"--cable"_s, u"--fault"_s, u"broken-wire=LT2"_s});
        QVERIFY(good.sim.started());
        QVERIFY(broken.sim.started());
        const QString report = dir.filePath(u"report.csv"_s);
        const CliRun run = runCli({u"--port"_s, good.path, u"--port"_s, broken.path, u"--speed"_s,
                                   u"0"_s, u"--report"_s, report, u"selftest"_s, u"input"_s});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(linesOfUnit(run.out, good.path + u": "_s), QStringList{u"測試成功"_s});
        // LT2 is input bit 2: combination 4 is the first to need it.
        const QString failed = u"combination 4: expected \"000C\", received \"0008\""_s;
        QCOMPARE(linesOfUnit(run.out, broken.path + u": "_s), (QStringList{u"測試失敗"_s, failed}));
        const QList<QStringList> rows = reportRows(report);
        QCOMPARE(rowOf(rows, good.path).at(6), u"ok"_s);
        QCOMPARE(rowOf(rows, broken.path).mid(6), (QStringList{u"failed"_s, failed}));
    }

    // On a terminal the batch shows one progress line, taken off before each unit's lines.
    void oneProgressLineOnATerminal()
    {
        QTemporaryDir dir;
        Ports ports;
        for (const QString &name : {u"ttyUSB0"_s, u"ttyUSB1"_s}) {
            ports.push_back(std::make_unique<Port>(dir.path(), name, QStringList{}));
            QVERIFY(ports.back()->sim.started());
        }
        const QString file = dir.filePath(u"restore.txt"_s);
        QVERIFY(writeLines(file, kRestoreLines));
        const CliRun run =
            runCliWithErrorsOnTerminal(portOptions(ports) + QStringList{u"restore"_s, file});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.contains(u"\r1 of 2 ports done"_s), qPrintable(run.err));
        QVERIFY2(run.err.contains(u"\r2 of 2 ports done"_s), qPrintable(run.err));
        QVERIFY(run.err.endsWith(u"2 of 2 ports succeeded\r\n"_s) ||
                run.err.endsWith(u"2 of 2 ports succeeded\n"_s));
        // No unit's own progress line: only the batch's.
        QVERIFY2(!run.err.contains(u"restore "_s), qPrintable(run.err));
    }
};

VARO_TEST_GUILESS_MAIN(TstProductionE2e)
#include "tst_production_e2e.moc"
