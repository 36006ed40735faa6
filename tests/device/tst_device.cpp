/*
 * Checks device detection, bus-ID selection and speed changes without hardware, against a port
 * that plays back canned replies and records what was opened and written. The pure lookups
 * (identification text to profile, reply acceptance, line stacking) are called directly. The other
 * tests build a Rig, run the call under test on its link, then compare the outcome with the port's
 * record and the log. Replies are used up in command order, so a script must match the exact
 * sequence sent. Speed indexes 0 to 4 mean 9600, 19200, 38400, 57600 and 115200 baud.
 */
#include "device/bus_id.h"
#include "device/connect_sequence.h"
#include "device/feature_matrix.h"
#include "device/identification.h"
#include "device/line_stacking.h"
#include "device/speed_change.h"
#include "link/serial_error.h"
#include "tests/support/scripted_link.h"
#include "tests/support/test_main.h"

#include <QHash>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

// A port and link with the controller's replies scripted, one per command line.
struct Rig : ScriptedLink {
    // With no replies given, the port stays silent for the whole test, which is how the no-device
    // case is made.
    explicit Rig(const QList<QByteArray> &replies = {}, bool rs485 = false)
    {
        port.replies = replies;
        link.setRs485(rs485);
    }
};

// Adds the CR LF that ends a reply on the wire. A bare {} in a script stands for silence instead.
QByteArray line(const char *text)
{
    return QByteArray(text) + "\r\n";
}

// These blanks go out before idn at each speed and use up a scripted reply of their own, so the
// first entry of a connect script answers them and the second answers idn.
const QByteArray kBlank = "        ";

// A line by what it shows: the row and, after #, its part ("soi 0#1" is the second line
// of soi's boxes), "group" for a row's group box, or the feature's number.
QString lineId(const LayoutLine &line)
{
    // Must come first, since a feature line has no row to ask for its text.
    if (!line.isRow())
        return u"feature %1"_s.arg(int(line.feature));
    QString id = line.row().text();
    if (line.shape == LineShape::Group)
        return id + u" group"_s;
    return line.part > 0 ? id + u'#' + QString::number(line.part) : id;
}

// Indexes a profile's stacked lines by lineId. Two lines with the same id would overwrite each
// other, so ids have to be unique. The tests hold the result as const, where looking up an absent
// id yields a default StackedLine instead of failing, so a misspelt id can pass unnoticed.
QHash<QString, StackedLine> stacked(int profile, const LineAdvance &advance)
{
    QHash<QString, StackedLine> byId;
    for (const StackedLine &line : stackProfile(profile, advance))
        byId.insert(lineId(*line.line), line);
    return byId;
}

} // namespace

class TstDevice : public QObject
{
    Q_OBJECT

private slots:
    // The rows repeat the identification table as it stands, so they guard against a row
    // changed by mistake rather than prove the table right.
    void identificationTable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("profile");
        // Model and version decide the profile together: VARO_M410 moves from 8 to 9 between 0 1 6
        // and 0 1 7, while VARO_K410 gives 7 for both. Up to 0 1 4, the dotted and the
        // blank-separated spelling of a version share a profile.
        const QList<std::pair<const char *, int>> known{
            {"KOR_QX V0.0.4", 0},    {"KOR_QX 0 0 4", 0},        {"KOR_QX V0.0.6", 1},
            {"KOR_QX 0 0 6", 1},     {"VARO_K410 V0.0.7", 2},    {"VARO_K410 0 0 7", 2},
            {"VARO_K410 V0.1.1", 3}, {"VARO_K410 0 1 1", 3},     {"VARO_K410 V0.1.3", 3},
            {"VARO_K410 0 1 3", 3},  {"VARO_K450 V0.1.3", 4},    {"VARO_K450 0 1 3", 4},
            {"VARO_K410 V0.1.4", 5}, {"VARO_K410 0 1 4", 5},     {"VARO_K450 V0.1.4", 6},
            {"VARO_K450 0 1 4", 6},  {"VARO_K410 0 1 5", 7},     {"VARO_K410 0 1 6", 7},
            {"VARO_M410 0 1 6", 8},  {"VARO_K410 0 1 7", 7},     {"VARO_M410 0 1 7", 9},
            {"VARO_K410 0 2 0", 7},  {"VARO_M410 0 2 0", 9},     {"VARO_K410 0 2 1", 7},
            {"VARO_M410 0 2 1", 9},  {"VARO_K410_V20 0 2 4", 7}, {"VARO_M410_V20 0 2 4", 9},
            {"VARO_K410 0 2 5", 7},  {"VARO_K410_V20 0 2 5", 7}, {"VARO_M410_V20 0 2 5", 9},
        };
        for (const auto &[text, profile] : known)
            QTest::newRow(text) << QString::fromLatin1(text) << profile;
        // Accepted as a controller by the scan, yet not a known firmware.
        QTest::newRow("other version") << u"KOR_QX V0.0.5"_s << -1;
        // The lookup wants the exact text, so a reply has to be trimmed before it is looked up.
        QTest::newRow("trailing blank") << u"VARO_K410 0 2 5 "_s << -1;
        QTest::newRow("double blank") << u"VARO_K410  0 2 5"_s << -1;
        QTest::newRow("model only") << u"VARO_M410"_s << -1;
        QTest::newRow("K450 newer") << u"VARO_K450 0 2 5"_s << -1;
    }
    void identificationTable()
    {
        QFETCH(QString, text);
        QFETCH(int, profile);
        QCOMPARE(profileFromIdentification(text), profile);
        // Holds for the -1 rows too: being accepted as a controller is a looser test than having a
        // profile, and the scan relies on that to report an unknown version.
        QVERIFY(isControllerReply(text));
        QVERIFY(!isRs485Reply(text));
    }

    void replyAcceptance_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("controller");
        QTest::addColumn<bool>("busUnit");
        QTest::newRow("short") << u"KOR_Q"_s << false << false;
        // Eight characters, one short of VARO_K410; RS485_ST below is likewise one short of
        // RS485_STD.
        QTest::newRow("nine needed") << u"VARO_K41"_s << false << false;
        QTest::newRow("lower case") << u"varo_k410 0 2 5"_s << false << false;
        QTest::newRow("unknown model") << u"VARO_X410 0 2 5"_s << false << false;
        QTest::newRow("leading blank") << u" KOR_QX V0.0.4"_s << false << false;
        QTest::newRow("bus") << u"RS485_STD 1"_s << false << true;
        QTest::newRow("bus bare") << u"RS485_STD"_s << false << true;
        QTest::newRow("bus short") << u"RS485_ST"_s << false << false;
        QTest::newRow("empty") << QString() << false << false;
        // The identification that connectDevice reports for a bus, which is not itself acceptable
        // as a reply.
        QTest::newRow("RS485 text not in table") << u"0 1 3"_s << false << false;
    }
    void replyAcceptance()
    {
        QFETCH(QString, reply);
        QFETCH(bool, controller);
        QFETCH(bool, busUnit);
        QCOMPARE(isControllerReply(reply), controller);
        QCOMPARE(isRs485Reply(reply), busUnit);
        // Applies to all rows, so an identification with a known profile belongs in the other
        // table.
        QCOMPARE(profileFromIdentification(reply), -1);
    }

    void shownLinesStackAndHiddenOnesTakeTheNextPlace()
    {
        // One unit a line, seven a memo: an offset counts what is shown above in the section.
        const auto advance = [](const LayoutLine &line) {
            return line.shape == LineShape::E ? 7 : 1;
        };
        const auto zero = stacked(0, advance);
        // In profile 0, ifp is hidden at 3 and adds nothing, so si1 is shown at 3 as well and dir
        // follows at 4.
        const QList<std::pair<QString, int>> base{
            {u"rsp"_s, 0}, {u"gp"_s, 1},  {u"si0"_s, 2}, {u"ifp"_s, 3},   {u"si1"_s, 3},
            {u"dir"_s, 4}, {u"isp"_s, 5}, {u"abs"_s, 6}, {u"soe 0"_s, 6}, {u"soi 0#1"_s, 6}};
        for (const auto &[id, offset] : base)
            QCOMPARE(zero[id].offset, offset);
        QVERIFY(!zero[u"ifp"_s].shown);
        QVERIFY(zero[u"si1"_s].shown);
        QVERIFY(zero[u"feature %1"_s.arg(int(Feature::SecondEngineering))].shown);
        QVERIFY(!zero[u"pto 1 group"_s].shown);

        const auto nine = stacked(9, advance);
        QCOMPARE(nine[u"lts"_s].offset, 0);
        QCOMPARE(nine[u"lts#1"_s].offset, 1);
        // From lts#1 at 1 to pts at 8 is seven units, the height the lambda gives a memo; counting
        // each line as one would put pts higher up.
        QCOMPARE(nine[u"pts"_s].offset, 8);
        QCOMPARE(nine[u"od#1"_s].offset, 10);
        QCOMPARE(nine[u"od#2"_s].offset, 11);
        QCOMPARE(nine[u"pto 4"_s].offset, 3);
    }

    void scanFindsControllerOnThirdSpeed()
    {
        // Taken in pairs, blanks then idn: silence twice at 9600, silence and "garbage" at 19200,
        // "KOR_Q" and the real identification at 38400. Neither stray text may end the scan early.
        Rig rig(
            QList<QByteArray>{{}, {}, {}, line("garbage"), line("KOR_Q"), line("VARO_K410 0 2 5")});
        const ConnectOutcome outcome = connectDevice(rig.link, u"/dev/ttyS3"_s);
        QVERIFY(outcome.found);
        QCOMPARE(outcome.speedIndex, 2);
        QCOMPARE(outcome.identification, u"VARO_K410 0 2 5"_s);
        QCOMPARE(outcome.profile, 7);
        QCOMPARE(outcome.message, DeviceMessage::None);
        QVERIFY(rig.link.connected());
        QCOMPARE(rig.port.portName(), u"/dev/ttyS3"_s);
        QCOMPARE(rig.port.baudRate, 38400);
        // The port is opened afresh for each speed tried, so three opens mean the scan stopped at
        // the first match.
        QCOMPARE(rig.port.opens, 3);
        const QList<QByteArray> probe{kBlank, "idn"};
        QCOMPARE(rig.port.written, probe + probe + probe);
        // Probing leaves no trace in the log, unlike selectBusId and changeLinkSpeed, which log
        // both command and reply.
        QVERIFY(rig.log.lines().isEmpty());
    }

    // A controller outside the table still counts as found: the link stays open and the message
    // carries the problem, so callers must look at both.
    void unknownVersionStaysConnected()
    {
        Rig rig(QList<QByteArray>{{}, line("KOR_QX V0.0.5")});
        const ConnectOutcome outcome = connectDevice(rig.link, u"p"_s);
        QVERIFY(outcome.found);
        QCOMPARE(outcome.speedIndex, 0);
        QCOMPARE(outcome.profile, -1);
        QCOMPARE(outcome.message, DeviceMessage::VersionError);
        QCOMPARE(deviceMessageText(outcome.message), u"版本檢查錯誤"_s);
        QVERIFY(rig.link.connected());
    }

    void noDeviceClosesEveryPort()
    {
        Rig rig;
        const ConnectOutcome outcome = connectDevice(rig.link, u"p"_s);
        QVERIFY(!outcome.found);
        QCOMPARE(outcome.message, DeviceMessage::NoDevice);
        QCOMPARE(deviceMessageText(outcome.message), u"沒找到裝置"_s);
        QVERIFY(!rig.link.connected());
        // All five speeds were tried, ending at the highest, and the last port was closed as well.
        QCOMPARE(rig.port.opens, 5);
        QCOMPARE(rig.port.baudRate, 115200);
    }

    // An empty port name gives the same message as a fruitless scan, but without opening anything.
    void noPortSelected()
    {
        Rig rig;
        const ConnectOutcome outcome = connectDevice(rig.link, QString());
        QCOMPARE(outcome.message, DeviceMessage::NoDevice);
        QCOMPARE(rig.port.opens, 0);
    }

    void rs485SingleAttempt_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("found");
        QTest::newRow("bus unit") << line("RS485_STD 1") << true;
        QTest::newRow("a plain controller") << line("VARO_K410 0 2 5") << false;
    }
    void rs485SingleAttempt()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, found);
        // The third reply answers typ 0 1, which is sent only after a bus unit has been
        // recognised; the plain controller's row leaves it unused.
        Rig rig({{}, reply, line("OK")}, true);
        rig.link.setRs485Id(4);
        const ConnectOutcome outcome = connectDevice(rig.link, u"p"_s);
        QCOMPARE(outcome.found, found);
        QCOMPARE(rig.link.connected(), found);
        QCOMPARE(rig.port.opens, 1);
        QCOMPARE(rig.port.baudRate, 9600);
        if (!found) {
            QCOMPARE(outcome.message, DeviceMessage::NoDevice);
            QCOMPARE(rig.port.written, (QList<QByteArray>{kBlank, "idn"}));
            return;
        }
        // The probes never carry the bus ID.
        QCOMPARE(rig.port.written, (QList<QByteArray>{kBlank, "idn", "typ 0 1"}));
        QCOMPARE(outcome.speedIndex, 0);
        // This text does not come from the "OK" that answered typ 0 1. It has no profile, so a
        // successful bus connection still reports VersionError until a unit is selected by its ID.
        QCOMPARE(outcome.identification, u"0 1 3"_s);
        QCOMPARE(outcome.profile, -1);
        QCOMPARE(outcome.message, DeviceMessage::VersionError);
    }

    // A port that cannot be opened raises SerialError, which keeps it apart from the ordinary
    // NoDevice outcome. The failed attempt is not counted in opens.
    void serialFailureEndsTheScan()
    {
        Rig rig;
        rig.port.openError = u"port is busy"_s;
        QVERIFY_THROWS_EXCEPTION(SerialError, connectDevice(rig.link, u"p"_s));
        QVERIFY(!rig.link.connected());
        QCOMPARE(rig.port.opens, 0);
    }

    void portVanishingMidScan()
    {
        Rig rig;
        rig.port.readError = u"device removed"_s;
        // Caught by hand because QVERIFY_THROWS_EXCEPTION checks the type but gives no access to
        // the error's text.
        try {
            connectDevice(rig.link, u"p"_s);
            QFAIL("no error");
        } catch (const SerialError &error) {
            QCOMPARE(error.text(), u"device removed"_s);
        }
        QVERIFY(!rig.link.connected());
        // The read error ends the scan at the first speed; the other four are not tried.
        QCOMPARE(rig.port.opens, 1);
    }

    void busIdSelection_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("profile");
        QTest::newRow("known") << line("4 VARO_M410 0 1 7") << 9;
        QTest::newRow("unknown") << line("4 VARO_M410 0 3 0") << -1;
    }
    void busIdSelection()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, profile);
        Rig rig({reply}, true);
        // Stands in for the earlier connect, as selectBusId works on a link that is already open.
        rig.link.openAtSpeed(0);
        const BusIdOutcome outcome = selectBusId(rig.link, 4);
        QCOMPARE(rig.link.rs485Id(), 4);
        QCOMPARE(rig.port.written, QList<QByteArray>{"ver 4"});
        QCOMPARE(rig.log.lines(), (QStringList{u"ver 4"_s, QString::fromLatin1(reply.trimmed())}));
        // Cuts off the "4 " in front of the identification, which fits one-digit IDs only.
        QCOMPARE(outcome.identification, QString::fromLatin1(reply.mid(2).trimmed()));
        QCOMPARE(outcome.profile, profile);
        QCOMPARE(outcome.message, profile < 0 ? DeviceMessage::VersionError : DeviceMessage::None);
    }

    void speedChange_data()
    {
        QTest::addColumn<QList<QByteArray>>("replies");
        QTest::addColumn<bool>("store");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<DeviceMessage>("message");
        QTest::addColumn<QStringList>("panels");
        const QByteArray done = line("UART Change Done");
        QTest::newRow("no store") << QList{done} << false << true << DeviceMessage::Success
                                  << QStringList{u"sum 3"_s, u"UART Change Done"_s};
        QTest::newRow("stored") << QList{done, line("OK")} << true << true << DeviceMessage::Success
                                << QStringList{u"fsp"_s, u"OK"_s};
        // The speed has already changed when storing is refused, so changed is true although the
        // message is SetFailed. Callers must not take that message to mean the old speed still
        // applies.
        QTest::newRow("store refused")
            << QList{done, line("ERR")} << true << true << DeviceMessage::SetFailed
            << QStringList{u"fsp"_s, u"ERR"_s};
        // One character short of "UART Change Done", so it counts as a refusal: the port is not
        // reopened and fsp is not sent, even though storing was asked for.
        QTest::newRow("15 characters")
            << QList{line("UART Change Don")} << true << false << DeviceMessage::SetFailed
            << QStringList{u"sum 3"_s, u"UART Change Don"_s};
        QTest::newRow("silence") << QList<QByteArray>{} << false << false
                                 << DeviceMessage::SetFailed << QStringList{u"sum 3"_s, QString()};
    }
    void speedChange()
    {
        QFETCH(QList<QByteArray>, replies);
        QFETCH(bool, store);
        QFETCH(bool, changed);
        QFETCH(DeviceMessage, message);
        QFETCH(QStringList, panels);
        Rig rig(replies);
        rig.link.openAtSpeed(1);
        QStringList shown;
        const SpeedChangeOutcome outcome =
            changeLinkSpeed(rig.link, 3, store, [&](const QString &command, const QString &reply) {
                // Keeps just the latest pair, so a run that stores ends with fsp and its reply,
                // having replaced those of sum.
                shown = {command, reply};
            });
        QCOMPARE(outcome.changed, changed);
        QCOMPARE(outcome.message, message);
        QCOMPARE(shown, panels);
        QVERIFY(rig.link.connected());
        QCOMPARE(rig.port.baudRate, changed ? 57600 : 19200);
        QCOMPARE(rig.port.opens, changed ? 2 : 1);
        QCOMPARE(rig.port.written.first(), QByteArray("sum 3"));
        QCOMPARE(rig.port.written.contains("fsp"), changed && store);
        // value(0) gives an empty array when the script is empty, so silence is expected in the
        // log as an empty reply line.
        QCOMPARE(rig.log.lines().mid(0, 2),
                 (QStringList{u"sum 3"_s, QString::fromLatin1(replies.value(0).trimmed())}));
        // Two entries for each command: sum alone makes 2, sum and fsp make 4.
        QCOMPARE(rig.log.lines().size(), changed && store ? 4 : 2);
    }

    // Even in RS485 mode with unit 5 selected, sum goes out without a bus ID. The empty callback
    // shows that a caller may do without the panels.
    void speedChangeIsUnaddressed()
    {
        Rig rig({line("UART Change Done")}, true);
        rig.link.setRs485Id(5);
        rig.link.openAtSpeed(0);
        changeLinkSpeed(rig.link, 4, false, {});
        QCOMPARE(rig.port.written, QList<QByteArray>{"sum 4"});
        QCOMPARE(rig.port.baudRate, 115200);
    }

    void reopenFailureLeavesPortClosed()
    {
        Rig rig({line("UART Change Done")});
        rig.link.openAtSpeed(0);
        // Set after the first open, so that it is the reopening at the new speed that fails.
        rig.port.openError = u"cannot open"_s;
        QStringList shown;
        QVERIFY_THROWS_EXCEPTION(
            SerialError,
            changeLinkSpeed(rig.link, 2, true, [&](const QString &c, const QString &r) {
                shown = {c, r};
            }));
        QVERIFY(!rig.link.connected());
        // The reply to sum is shown and logged before the port is reopened, so it survives the
        // exception. Storing was asked for, but fsp is not reached.
        QCOMPARE(shown, (QStringList{u"sum 2"_s, u"UART Change Done"_s}));
        QCOMPARE(rig.log.lines(), (QStringList{u"sum 2"_s, u"UART Change Done"_s}));
    }
};

VARO_TEST_GUILESS_MAIN(TstDevice)
#include "tst_device.moc"
