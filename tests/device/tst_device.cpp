#include "device/bus_id.h"
#include "device/connect_sequence.h"
#include "device/feature_matrix.h"
#include "device/identification.h"
#include "device/layout_placer.h"
#include "device/speed_change.h"
#include "link/serial_error.h"
#include "tests/support/scripted_link.h"

#include <QHash>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

struct Geometry {
    bool visible;
    int left;
    int top;
    int width;
};

QHash<QString, Geometry> placed(int profile)
{
    QHash<QString, Geometry> byName;
    for (const ControlPlacement &p : placeProfile(profile))
        byName.insert(p.name, {p.visible, p.left, p.top, p.width});
    return byName;
}

// A port and link with the controller's replies scripted, one per command line.
struct Rig : ScriptedLink {
    explicit Rig(const QList<QByteArray> &replies = {}, bool rs485 = false)
    {
        port.replies = replies;
        link.setRs485(rs485);
    }
};

QByteArray line(const char *text)
{
    return QByteArray(text) + "\r\n";
}

const QByteArray kBlank = "        ";

} // namespace

class TstDevice : public QObject
{
    Q_OBJECT

private slots:
    void identificationTable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("profile");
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
        QVERIFY(isControllerReply(text));
        QVERIFY(!isRs485Reply(text));
    }

    void replyAcceptance_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("controller");
        QTest::addColumn<bool>("busUnit");
        QTest::newRow("short") << u"KOR_Q"_s << false << false;
        QTest::newRow("nine needed") << u"VARO_K41"_s << false << false;
        QTest::newRow("lower case") << u"varo_k410 0 2 5"_s << false << false;
        QTest::newRow("unknown model") << u"VARO_X410 0 2 5"_s << false << false;
        QTest::newRow("leading blank") << u" KOR_QX V0.0.4"_s << false << false;
        QTest::newRow("bus") << u"RS485_STD 1"_s << false << true;
        QTest::newRow("bus bare") << u"RS485_STD"_s << false << true;
        QTest::newRow("bus short") << u"RS485_ST"_s << false << false;
        QTest::newRow("empty") << QString() << false << false;
        QTest::newRow("RS485 text not in table") << u"0 1 3"_s << false << false;
    }
    void replyAcceptance()
    {
        QFETCH(QString, reply);
        QFETCH(bool, controller);
        QFETCH(bool, busUnit);
        QCOMPARE(isControllerReply(reply), controller);
        QCOMPARE(isRs485Reply(reply), busUnit);
        QCOMPARE(profileFromIdentification(reply), -1);
    }

    void everyControlPlacedOnce()
    {
        const QList<ControlPlacement> placements = placeProfile(0);
        QSet<QString> names;
        for (const ControlPlacement &p : placements) {
            QVERIFY2(!names.contains(p.name), qPrintable(p.name));
            names.insert(p.name);
        }
        for (int profile = 1; profile < kProfileCount; ++profile)
            QCOMPARE(placeProfile(profile).size(), placements.size());
    }

    void profileZeroBaseSection()
    {
        const auto at = placed(0);
        QCOMPARE(at[u"labGp"_s].top, 15);
        QCOMPARE(at[u"labGp"_s].left, 10);
        QCOMPARE(at[u"btnRsp"_s].top, 10);
        QCOMPARE(at[u"btnGp"_s].top, 10);
        QCOMPARE(at[u"btnGp"_s].left, 210);
        QCOMPARE(at[u"edtRsp"_s].top, 13);
        QCOMPARE(at[u"edtRsp"_s].width, 150);
        QCOMPARE(at[u"btnGpTimer"_s].top, 35);
        QCOMPARE(at[u"btnSi0"_s].top, 60);
        QVERIFY(!at[u"btnIfp"_s].visible);
        QCOMPARE(at[u"btnIfp"_s].top, 85);
        QCOMPARE(at[u"labIfp"_s].top, 90);
        QVERIFY(at[u"btnSi1"_s].visible);
        QCOMPARE(at[u"btnSi1"_s].top, 85);
        QCOMPARE(at[u"btnDir"_s].top, 110);
        QCOMPARE(at[u"btnIsp"_s].top, 135);
        for (const QString &name : {u"btnAbs"_s, u"btnSoe"_s, u"btnSoi"_s}) {
            QVERIFY2(!at[name].visible, qPrintable(name));
            QCOMPARE(at[name].top, 160);
        }
        QCOMPARE(at[u"cbSoe5"_s].top, 163);
        QCOMPARE(at[u"cbSoi6"_s].top, 165);
        QVERIFY(at[u"gbO1EngineerTest"_s].visible);
        QVERIFY(!at[u"gbEngineerTest"_s].visible);
        QVERIFY(!at[u"gbComportSpeed"_s].visible);
    }

    void profileNineOptionSection()
    {
        const auto at = placed(9);
        QCOMPARE(at[u"btnLts"_s].top, 10);
        QCOMPARE(at[u"labLtsE"_s].left, 440);
        QCOMPARE(at[u"labLtsE"_s].width, ControlPlacement::kKeepWidth);
        QCOMPARE(at[u"memLts"_s].top, 30);
        QCOMPARE(at[u"memLts"_s].left, 285);
        QCOMPARE(at[u"btnPts"_s].top, 50);
        QCOMPARE(at[u"btnOd"_s].top, 75);
        QCOMPARE(at[u"edtOd2"_s].top, 103);
        QCOMPARE(at[u"labOd2E"_s].top, 105);
        QCOMPARE(at[u"memOd"_s].top, 120);
    }

    void memoAdvancesByItsOwnHeight()
    {
        const auto tall = [](QStringView name) { return name == u"memLts" ? 40 : 77; };
        for (const ControlPlacement &p : placeProfile(9, tall)) {
            if (p.name == u"btnPts")
                QCOMPARE(p.top, 75);
        }
    }

    void ptoGroupOnlyOnProfileNine()
    {
        for (int profile = 0; profile < kProfileCount; ++profile) {
            const auto at = placed(profile);
            const bool nine = profile == 9;
            QCOMPARE(at[u"gbPto"_s].visible, nine);
            QCOMPARE(at[u"btnPto3"_s].visible, nine);
            QCOMPARE(at[u"cbPto44"_s].visible, nine);
        }
        const auto at = placed(9);
        QCOMPARE(at[u"btnPto1"_s].top, 10);
        QCOMPARE(at[u"labPto2"_s].top, 40);
        QCOMPARE(at[u"cbPto31"_s].top, 63);
        QCOMPARE(at[u"cbPto32"_s].left, 335);
        QCOMPARE(at[u"cbPto32"_s].top, 65);
        QCOMPARE(at[u"btnPto4"_s].top, 85);
        QCOMPARE(at[u"cbPto44"_s].width, 45);
    }

    void unknownProfilesLookLikeZero_data()
    {
        QTest::addColumn<int>("profile");
        QTest::newRow("unidentified") << -1;
        QTest::newRow("past the table") << 10;
        QTest::newRow("far out") << -7;
    }
    void unknownProfilesLookLikeZero()
    {
        QFETCH(int, profile);
        const auto zero = placeProfile(0);
        const auto other = placeProfile(profile);
        QCOMPARE(other.size(), zero.size());
        for (int i = 0; i < zero.size(); ++i) {
            QCOMPARE(other[i].name, zero[i].name);
            QCOMPARE(other[i].visible, zero[i].visible);
            QCOMPARE(other[i].top, zero[i].top);
        }
    }

    void secondVariantPositionRows_data()
    {
        QTest::addColumn<int>("profile");
        for (int profile = 0; profile < kProfileCount; ++profile)
            QTest::addRow("P%d", profile) << profile;
    }
    void secondVariantPositionRows()
    {
        QFETCH(int, profile);
        const auto at = placed(profile);
        const bool older = profile <= 2;
        QCOMPARE(at[u"btnO1Ptp1"_s].visible, older);
        QCOMPARE(at[u"edtO1Ptp4"_s].visible, older);
        QCOMPARE(at[u"btnPtp1"_s].visible, !older);
        QCOMPARE(at[u"labPtp4"_s].visible, !older);
        const QString first = older ? u"btnO1Ptp1"_s : u"btnPtp1"_s;
        QCOMPARE(at[first].top, 10);
        // The select row, from profile 5 on, sits between the position and width rows.
        QCOMPARE(at[u"btnPtj"_s].visible, profile >= 5);
        QCOMPARE(at[u"btnPtd1"_s].top, profile >= 5 ? 135 : 110);
    }

    void lineTriggerRowsFollowTheModel()
    {
        const auto seven = placed(7);
        const auto four = placed(4);
        QVERIFY(seven[u"btnDrp"_s].visible);
        QVERIFY(seven[u"btnLtm4"_s].visible);
        QVERIFY(!seven[u"btnLtxy1"_s].visible);
        QCOMPARE(seven[u"btnDrp"_s].top, 110);
        QCOMPARE(seven[u"btnLtd1"_s].top, 235);

        QVERIFY(!four[u"btnDrp"_s].visible);
        QVERIFY(!four[u"cbLtm1"_s].visible);
        QVERIFY(four[u"btnLtxy1"_s].visible);
        QVERIFY(four[u"cbLto44"_s].visible);
        QCOMPARE(four[u"btnLtxy1"_s].top, seven[u"btnDrp"_s].top);
        QCOMPARE(four[u"labLtxy1b"_s].left, 335);
        QCOMPARE(four[u"labLtxy1c"_s].top, 115);
        QCOMPARE(four[u"btnLto1"_s].top, 210);
        QCOMPARE(four[u"btnLtd1"_s].top, 310);
    }

    void fiveButtonLine()
    {
        const auto at = placed(3);
        QCOMPARE(at[u"labPlc"_s].left, 10);
        QCOMPARE(at[u"btnPlc0"_s].left, 140);
        QCOMPARE(at[u"btnPlc4"_s].left, 420);
        QCOMPARE(at[u"btnPlc4"_s].width, 70);
        QCOMPARE(at[u"btnPlc4"_s].top, at[u"btnPle"_s].top + 25);
    }

    void scanFindsControllerOnThirdSpeed()
    {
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
        QCOMPARE(rig.port.opens, 3);
        const QList<QByteArray> probe{kBlank, "idn"};
        QCOMPARE(rig.port.written, probe + probe + probe);
        QVERIFY(rig.log.lines().isEmpty());
    }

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
        QCOMPARE(rig.port.opens, 5);
        QCOMPARE(rig.port.baudRate, 115200);
    }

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
        QCOMPARE(outcome.identification, u"0 1 3"_s);
        QCOMPARE(outcome.profile, -1);
        QCOMPARE(outcome.message, DeviceMessage::VersionError);
    }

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
        try {
            connectDevice(rig.link, u"p"_s);
            QFAIL("no error");
        } catch (const SerialError &error) {
            QCOMPARE(error.text(), u"device removed"_s);
        }
        QVERIFY(!rig.link.connected());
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
        rig.link.openAtSpeed(0);
        const BusIdOutcome outcome = selectBusId(rig.link, 4);
        QCOMPARE(rig.link.rs485Id(), 4);
        QCOMPARE(rig.port.written, QList<QByteArray>{"ver 4"});
        QCOMPARE(rig.log.lines(), (QStringList{u"ver 4"_s, QString::fromLatin1(reply.trimmed())}));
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
        QTest::newRow("store refused")
            << QList{done, line("ERR")} << true << true << DeviceMessage::SetFailed
            << QStringList{u"fsp"_s, u"ERR"_s};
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
        QCOMPARE(rig.log.lines().mid(0, 2),
                 (QStringList{u"sum 3"_s, QString::fromLatin1(replies.value(0).trimmed())}));
        QCOMPARE(rig.log.lines().size(), changed && store ? 4 : 2);
    }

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
        rig.port.openError = u"cannot open"_s;
        QStringList shown;
        QVERIFY_THROWS_EXCEPTION(
            SerialError,
            changeLinkSpeed(rig.link, 2, true, [&](const QString &c, const QString &r) {
                shown = {c, r};
            }));
        QVERIFY(!rig.link.connected());
        QCOMPARE(shown, (QStringList{u"sum 2"_s, u"UART Change Done"_s}));
        QCOMPARE(rig.log.lines(), (QStringList{u"sum 2"_s, u"UART Change Done"_s}));
    }
};

QTEST_GUILESS_MAIN(TstDevice)
#include "tst_device.moc"
