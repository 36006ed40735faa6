#include "params/conversion_error.h"
#include "params/memory_value_slots.h"
#include "params/parameter_access.h"
#include "params/row_commands.h"
#include "params/value_entry.h"
#include "tests/support/cli_run.h"
#include "tests/support/sim_link.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

const QString kIdent = u"VARO_K410 0 2 5"_s;
constexpr int kBusId = 3;
constexpr int kFastSpeed = 4;

// Values that differ from the controller's start values and that it accepts.
QStringList sampleValues(const ParamRow &row, int serial)
{
    QStringList texts;
    for (const ParamValue &value : row.values) {
        switch (value.encoding) {
        case Encoding::Text:
            texts.append(QString::number(1000 + serial));
            break;
        case Encoding::TextPair:
            texts << QString::number(serial) << QString::number(-serial);
            break;
        case Encoding::Index:
        case Encoding::RadioIndex:
            texts.append(QString::number(value.itemCount - 1));
            break;
        case Encoding::IndexPlusOne:
            texts.append(QString::number(value.itemCount));
            break;
        case Encoding::Mask8:
            texts.append(u"149"_s);
            break;
        case Encoding::Mask4:
            texts.append(u"10"_s);
            break;
        case Encoding::None:
            break;
        }
    }
    return texts;
}

} // namespace

// Set and Read of the catalogue against the simulated controller over a pseudo-terminal.
class TstParamsE2e : public QObject
{
    Q_OBJECT

private:
    struct Session : SimLink {
        explicit Session(bool rs485, const QStringList &extra = {})
            : SimLink(simArguments(rs485) + extra)
        {
            link.setRs485(rs485);
            link.setRs485Id(kBusId);
        }
        static QStringList simArguments(bool rs485)
        {
            QStringList args{u"--speed"_s, QString::number(kFastSpeed)};
            if (rs485)
                args << u"--rs485"_s << u"--unit"_s << QString::number(kBusId) + u'=' + kIdent;
            else
                args << u"--ident"_s << kIdent;
            return args;
        }
        bool open() { return SimLink::open(kFastSpeed); }
        // The line as it goes over the wire on this way.
        QString wire(const QString &command) const
        {
            return link.rs485() ? Link::addressCommand(command, kBusId) : command;
        }
    };

    static CliRun runCli(const Session &session, const QStringList &args)
    {
        return ::runCli(QStringList{u"--port"_s, session.sim.path(), u"--speed"_s,
                                    QString::number(kFastSpeed)} +
                        args);
    }

private slots:
    void everyRow_data()
    {
        QTest::addColumn<bool>("rs485");
        QTest::newRow("RS232") << false;
        QTest::newRow("RS485") << true;
    }
    void everyRow()
    {
        QFETCH(bool, rs485);
        Session s(rs485);
        QVERIFY(s.open());
        MemoryValueSlots written;
        ParameterAccess writer(s.link, written);
        QStringList expected;
        QList<const ParamRow *> actions;
        int serial = 0;

        // Every row with a value: Set it, then Read it into fresh controls, which must
        // then give the same set command.
        for (const ParamRow &row : catalogue()) {
            if (!row.settable() || row.values.isEmpty())
                continue;
            QVERIFY(enterValues(row, sampleValues(row, ++serial), written).isEmpty());
            const QString command = setCommand(row, written);
            QCOMPARE(writer.set(row), u"OK"_s);
            expected.append(s.wire(command));
            if (!row.readable())
                continue;
            MemoryValueSlots fresh;
            ParameterAccess reader(s.link, fresh);
            reader.read(row);
            QCOMPARE(setCommand(row, fresh), command);
            expected.append(s.wire(readCommand(row)));
        }

        // The rows that are only read.
        MemoryValueSlots shown;
        ParameterAccess reader(s.link, shown);
        QVERIFY(reader.getClick(u"btnVer"_s));
        QCOMPARE(shown.text(u"edtVer"_s), u"版本:"_s + kIdent);
        QVERIFY(reader.getClick(u"btnGpTimer"_s));
        QCOMPARE(shown.text(u"edtGpTimer"_s), written.text(u"edtRsp"_s));
        QVERIFY(reader.getClick(u"btnGsw"_s));
        QVERIFY(!shown.text(u"edtGsw"_s).isEmpty());
        expected << s.wire(u"ver"_s) << s.wire(u"gp"_s) << s.wire(u"gsw"_s);

        // The actions last: the factory reset and the flash load change what is in use.
        for (const ParamRow &row : catalogue()) {
            if (row.settable() && row.values.isEmpty()) {
                QCOMPARE(writer.set(row), u"OK"_s);
                expected.append(s.wire(setCommand(row, written)));
            }
        }
        QCOMPARE(s.sim.received(), expected);
        QCOMPARE(s.log.lineCount(), 2 * expected.size());
    }

    void conversionErrorEndsTheCombinedRead()
    {
        Session s(false, {u"--fault"_s, u"reply=ltx:many"_s});
        QVERIFY(s.open());
        const qsizetype opened = s.sim.mark();
        MemoryValueSlots controls;
        ParameterAccess access(s.link, controls);
        try {
            access.ltxyClick(u"btnLtxy2R"_s);
            QFAIL("the Read went through");
        } catch (const ConversionError &error) {
            QCOMPARE(error.text(), u"'many' is not a valid integer value"_s);
        }
        s.link.close();
        const SimTraffic traffic = s.sim.drainedSince(opened, kFastSpeed);
        QCOMPARE(traffic.commands(), QStringList{u"ltx 2"_s});
        QCOMPARE(traffic.ignored(), QStringList());
    }

    void cli_data()
    {
        QTest::addColumn<QStringList>("simExtra");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("get text") << QStringList{} << QStringList{u"set ptp 1 1500"_s}
                                  << QStringList{u"get"_s, u"ptp"_s, u"1"_s} << 0
                                  << u"ptp 1 1500\n"_s << QString() << QStringList{u"ptp 1"_s};
        QTest::newRow("get mask") << QStringList{} << QStringList{u"set soe 0 149"_s}
                                  << QStringList{u"get"_s, u"soe"_s, u"0"_s} << 0
                                  << u"soe 0 149\n"_s << QString() << QStringList{u"soe 0"_s};
        QTest::newRow("get pair") << QStringList{} << QStringList{u"set od 10 20"_s}
                                  << QStringList{u"get"_s, u"od"_s} << 0 << u"od 10 20\n"_s
                                  << QString() << QStringList{u"od"_s};
        QTest::newRow("get index without item")
            << QStringList{u"--fault"_s, u"reply=si0:12"_s} << QStringList{}
            << QStringList{u"get"_s, u"si0"_s} << 0 << u"si0 -1\n"_s << QString()
            << QStringList{u"si0"_s};
        QTest::newRow("get position")
            << QStringList{} << QStringList{u"set rsp 25"_s} << QStringList{u"get"_s, u"gp"_s} << 0
            << u"rsp 25\n"_s << QString() << QStringList{u"gp"_s};
        QTest::newRow("get version")
            << QStringList{} << QStringList{} << QStringList{u"get"_s, u"ver"_s} << 0
            << u"版本:"_s + kIdent + u'\n' << QString() << QStringList{u"ver"_s};
        QTest::newRow("get hidden") << QStringList{} << QStringList{u"set lty 4 30"_s}
                                    << QStringList{u"get"_s, u"lty"_s, u"4"_s} << 0
                                    << u"lty 4 30\n"_s << QString() << QStringList{u"lty 4"_s};
        QTest::newRow("get not an integer")
            << QStringList{u"--fault"_s, u"reply=soi:x1"_s} << QStringList{}
            << QStringList{u"get"_s, u"soi"_s, u"0"_s} << 1 << QString()
            << u"'x1' is not a valid integer value\n"_s << QStringList{u"soi 0"_s};
        QTest::newRow("set") << QStringList{} << QStringList{}
                             << QStringList{u"set"_s, u"ptj"_s, u"2"_s, u"5"_s} << 0
                             << u"ptj 2 5\nOK\n"_s << QString() << QStringList{u"ptj 2 5"_s};
        QTest::newRow("set refused")
            << QStringList{u"--fault"_s, u"refuse=ptl"_s} << QStringList{}
            << QStringList{u"set"_s, u"ptl"_s, u"3"_s, u"9"_s} << 1 << u"ptl 3 9\nERR\n"_s
            << QString() << QStringList{u"ptl 3 9"_s};
        QTest::newRow("set action")
            << QStringList{} << QStringList{} << QStringList{u"set"_s, u"fsp"_s} << 0
            << u"fsp\nOK\n"_s << QString() << QStringList{u"fsp"_s};
        QTest::newRow("set value no control holds")
            << QStringList{} << QStringList{} << QStringList{u"set"_s, u"pto"_s, u"1"_s, u"16"_s}
            << 2 << QString() << u"16 is out of range 0 to 15\n"_s << QStringList();
    }
    void cli()
    {
        QFETCH(QStringList, simExtra);
        QFETCH(QStringList, before);
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(QStringList, sent);
        Session s(false, simExtra);
        QVERIFY(s.sim.started());
        for (const QString &command : before)
            QCOMPARE(runCli(s, command.split(u' ')).exitCode, 0);
        const qsizetype prepared = s.sim.mark();
        const CliRun result = runCli(s, args);
        QCOMPARE(result.err, err);
        QCOMPARE(result.out, out);
        QCOMPARE(result.exitCode, exitCode);
        const SimTraffic traffic = s.sim.drainedSince(prepared, kFastSpeed);
        QCOMPARE(traffic.commands(), sent);
        QCOMPARE(traffic.ignored(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TstParamsE2e)
#include "tst_params_e2e.moc"
