/*
 * Checks the forcing and trigger commands, the forced-row table, the variant choice, the self-test
 * sequencer and the virtual pulse and train, with no window and no serial device. The sequencer
 * tests share one scripted port, one link and one state number. A test loads the replies, starts
 * the sequencer and calls step() once per timer tick, then compares the lines the port collected
 * with the expected commands. Time is counted in ticks and never waited for, so silent ticks are
 * part of what is verified.
 */
#include "diagnostics/forced_rows.h"
#include "diagnostics/forcing.h"
#include "diagnostics/self_test.h"
#include "diagnostics/virtual_pulse.h"
#include "link/command_line.h"
#include "link/link.h"
#include "tests/diagnostics/cable_port.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace Qt::StringLiterals;

// QTest::addColumn and QFETCH carry values through the meta-type system, so the enums used as
// column types are declared to it here.
Q_DECLARE_METATYPE(Variant)
Q_DECLARE_METATYPE(Output)
Q_DECLARE_METATYPE(ForcedState)

// The engineering-test commands and the self-test sequencer over a scripted port.
class TstDiagnostics : public QObject
{
    Q_OBJECT

private:
    // The order of these members matters: m_link is initialised from m_port and m_log, so both
    // must be constructed before it and destroyed after it.
    CablePort m_port;
    TrafficLog m_log;
    Link m_link{m_port, m_log};
    // The sequencer is given this variable and reports through it which test runs. The tests below
    // expect 2 and 3 for the first variant's lamp test on connector 1 and 2, 4 for its input test,
    // 5, 6 and 7 for the same tests of the second variant, and 0 when none runs.
    int m_testState = 0;

    // Steps until the sequencer has taken `steps` steps; returns the ticks that took.
    int runSteps(SelfTestSequencer &sequencer, int steps, SelfTestResult *last = nullptr)
    {
        // A step is recognised by new lines in the port, since step() also returns Running on the
        // silent ticks between two steps. The limit of 10000 ticks ends the loop when the
        // sequencer has stopped writing. The value left in last is the result of the tick that
        // wrote, which is where Passed or Failed shows up.
        int ticks = 0;
        for (int taken = 0; taken < steps && ticks < 10000;) {
            const int before = int(m_port.written.size());
            const SelfTestResult result = sequencer.step();
            ++ticks;
            if (m_port.written.size() != before) {
                ++taken;
                if (last)
                    *last = result;
            }
        }
        return ticks;
    }

private slots:
    // QTest calls this before each test function and each data row, while the fixture object stays
    // the same. Whatever a test changes on the port or the link has to be put back here: a
    // readError left from failedLineEndsTheTest would break the next row, and an okReply with an
    // address would not suit an unaddressed link.
    void init()
    {
        m_port.written.clear();
        m_port.replies.clear();
        m_port.input.clear();
        m_port.inputReplies.clear();
        m_port.okReply = "OK\r\n";
        m_port.readError.clear();
        m_port.open(9600);
        m_link.setRs485(false);
        m_link.setRs485Id(1);
        m_log.clear();
        m_testState = 0;
    }

    // The two variants number outputs and states differently. The first uses eps for PT and els
    // for LT with the output number, then 0 for Normal, 1 for OFF and 2 for ON. The second uses
    // one cw number per output, 128 to 135 with PT and LT alternating, then 0, 2 and 3. LT3 is
    // therefore 129 + 2 * 2 = 133, and ON gives "cw 133 3".
    void forcingCommands_data()
    {
        QTest::addColumn<Variant>("variant");
        QTest::addColumn<Output>("output");
        QTest::addColumn<ForcedState>("state");
        QTest::addColumn<QString>("command");
        const auto N = ForcedState::Normal, ON = ForcedState::On, OFF = ForcedState::Off;
        QTest::newRow("PT1 Normal") << Variant::First << Output::PT1 << N << u"eps 1 0"_s;
        QTest::newRow("PT2 ON") << Variant::First << Output::PT2 << ON << u"eps 2 2"_s;
        QTest::newRow("LT3 OFF") << Variant::First << Output::LT3 << OFF << u"els 3 1"_s;
        QTest::newRow("LT4 Normal") << Variant::First << Output::LT4 << N << u"els 4 0"_s;
        QTest::newRow("cw PT1 OFF") << Variant::Second << Output::PT1 << OFF << u"cw 128 2"_s;
        QTest::newRow("cw LT1 ON") << Variant::Second << Output::LT1 << ON << u"cw 129 3"_s;
        QTest::newRow("cw PT2 Normal") << Variant::Second << Output::PT2 << N << u"cw 130 0"_s;
        QTest::newRow("cw LT2 OFF") << Variant::Second << Output::LT2 << OFF << u"cw 131 2"_s;
        QTest::newRow("cw PT3 ON") << Variant::Second << Output::PT3 << ON << u"cw 132 3"_s;
        QTest::newRow("cw LT3 ON") << Variant::Second << Output::LT3 << ON << u"cw 133 3"_s;
        QTest::newRow("cw PT4 OFF") << Variant::Second << Output::PT4 << OFF << u"cw 134 2"_s;
        QTest::newRow("cw LT4 Normal") << Variant::Second << Output::LT4 << N << u"cw 135 0"_s;
    }
    void forcingCommands()
    {
        QFETCH(Variant, variant);
        QFETCH(Output, output);
        QFETCH(ForcedState, state);
        QTEST(forcingCommand(variant, output, state), "command");
    }

    // Pins the order of the table as well as its size. Of the 20 rows the second variant's PT1 has
    // index 12, which leaves 12 to 19 for the eight outputs of that variant. Inserting a row
    // before it shifts this index.
    void rowsAndPulses()
    {
        QCOMPARE(forcedRows().size(), std::size_t(20));
        QCOMPARE(forcedRows(RowGroup::DebugIo).size(), std::size_t(4));
        QCOMPARE(forcedRows(RowGroup::DebugIo)[1].command(ForcedState::On), u"eds 2 2"_s);
        QCOMPARE(forcedRows(RowGroup::DebugIo)[2].command(ForcedState::Normal), u"ecs 1 0"_s);
        QVERIFY(!forcedRows(RowGroup::DebugIo)[0].pulses());
        const ForcedRow &lt4 = engineeringRow(Variant::First, Output::LT4);
        QVERIFY(lt4.pulses());
        QCOMPARE(pulseCommand(lt4.output), u"elp 4"_s);
        QCOMPARE(engineeringRow(Variant::Second, Output::LT2).command(ForcedState::Off),
                 u"cw 131 2"_s);
        QCOMPARE(forcedRowIndex(engineeringRow(Variant::Second, Output::PT1)), 12);
    }

    // An empty refused column means that the field is passed on as it stands, even when it is
    // empty or no number: "3k Hz" is accepted because its characters can be sent. Refusal depends
    // on the characters alone, and the column then holds the way the message names the character.
    void triggerFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("refused");
        QTest::newRow("number") << u"1000"_s << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("not a number") << u"3k Hz"_s << QString();
        QTest::newRow("carriage return") << u"1000\rfac"_s << u"U+000D"_s;
        QTest::newRow("line feed") << u"1000\nfac"_s << u"U+000A"_s;
        // The _s literal takes its length from the array, so this string is three characters long
        // and the NUL really reaches the check.
        QTest::newRow("NUL") << u"10\0"_s << u"U+0000"_s;
        QTest::newRow("beyond ASCII") << u"1000é"_s << u"'é' (U+00E9)"_s;
        QTest::newRow("backspace") << u"1\b2"_s << u"U+0008"_s;
    }
    void triggerFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, refused);
        QString thrown;
        // For a refused field the first call throws, so control goes straight to the handler and
        // no comparison is made with a command. For an accepted field both commands must end in
        // the field's text, unchanged.
        try {
            QCOMPARE(triggerFrequencyCommand(field), u"etf "_s + field);
            QCOMPARE(triggerCountCommand(2, field), u"elc 2 "_s + field);
        } catch (const CommandRefused &error) {
            // The one bilingual message: Chinese first, then what it means.
            QVERIFY(error.text().startsWith(u"指令含有無法傳送的字元 "_s + refused + u" ("_s));
            thrown = refused;
        }
        // With no exception thrown stays empty, which equals the empty refused of an accepted row.
        // A field that should have been refused but was not fails here.
        QCOMPARE(thrown, refused);
    }

    // The boundary lies between 2 and 3: profiles -1 to 2 give the second variant, 3 to 9 the
    // first.
    void variants()
    {
        for (int profile = -1; profile <= 9; ++profile)
            QCOMPARE(variantOfProfile(profile), profile >= 3 ? Variant::First : Variant::Second);
    }

    // Combination p is answered by 8 + p as four upper-case hex digits, so "000A" is 10 - 8 = 2.
    // The text must match as a whole: "8" and "000a" have a fitting value but still give -1, as do
    // "0007" and "0010" just outside the range.
    void decodeReplyByWholeText_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("combination");
        QTest::newRow("0008") << u"0008"_s << 0;
        QTest::newRow("000A") << u"000A"_s << 2;
        QTest::newRow("000F") << u"000F"_s << 7;
        QTest::newRow("lower case") << u"000a"_s << -1;
        QTest::newRow("short") << u"8"_s << -1;
        QTest::newRow("trailing blank") << u"0008 "_s << -1;
        QTest::newRow("0007") << u"0007"_s << -1;
        QTest::newRow("0010") << u"0010"_s << -1;
        QTest::newRow("empty") << QString() << -1;
    }
    void decodeReplyByWholeText()
    {
        QFETCH(QString, reply);
        QTEST(SelfTestSequencer::decodeReply(reply), "combination");
    }

    // The lamps are listed in the order in which they light, PT and LT alternating, without their
    // state. The state texts are columns of their own because OFF and ON are 1 and 2 in the first
    // variant but 2 and 3 in the second.
    void lampTestCyclesAndEnds_data()
    {
        QTest::addColumn<Variant>("variant");
        QTest::addColumn<int>("connector");
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("lamps");
        QTest::addColumn<QString>("offState");
        QTest::addColumn<QString>("onState");
        QTest::newRow("first, Output1")
            << Variant::First << 1 << 2
            << QStringList{u"eps 1"_s, u"els 1"_s, u"eps 2"_s, u"els 2"_s} << u"1"_s << u"2"_s;
        QTest::newRow("first, Output2")
            << Variant::First << 2 << 3
            << QStringList{u"eps 3"_s, u"els 3"_s, u"eps 4"_s, u"els 4"_s} << u"1"_s << u"2"_s;
        QTest::newRow("second, Output1")
            << Variant::Second << 1 << 5
            << QStringList{u"cw 128"_s, u"cw 129"_s, u"cw 130"_s, u"cw 131"_s} << u"2"_s << u"3"_s;
        QTest::newRow("second, Output2")
            << Variant::Second << 2 << 6
            << QStringList{u"cw 132"_s, u"cw 133"_s, u"cw 134"_s, u"cw 135"_s} << u"2"_s << u"3"_s;
    }
    void lampTestCyclesAndEnds()
    {
        QFETCH(Variant, variant);
        QFETCH(int, connector);
        QFETCH(QStringList, lamps);
        QFETCH(QString, offState);
        QFETCH(QString, onState);
        // Builds the four commands of one position. The lamp with index lit is ON and the others
        // are OFF, so -1 at the start and 4 within the cycle both give a position with all lamps
        // dark.
        const auto forced = [&](int lit) {
            QStringList commands;
            for (int k = 0; k < 4; ++k)
                commands.append(lamps.at(k) + u' ' + (k == lit ? onState : offState));
            return commands;
        };
        SelfTestSequencer sequencer(m_link, m_testState);
        sequencer.startLamps(variant, connector);
        QTEST(m_testState, "state");
        QCOMPARE(m_port.sent(), forced(-1));

        // Positions 1, 2, 3, 4 (all off), 0, 1, each 22 ticks after the one before.
        for (const int position : {1, 2, 3, 4, 0, 1}) {
            m_port.written.clear();
            // The first 21 ticks must stay silent and the 22nd must send the whole position. A
            // pause that is one tick too short fails the check for emptiness, one that is too long
            // fails the comparison after it.
            for (int tick = 1; tick < 22; ++tick)
                sequencer.step();
            QVERIFY(m_port.written.isEmpty());
            sequencer.step();
            QCOMPARE(m_port.sent(), forced(position));
            QCOMPARE(sequencer.testPhase(), position);
        }
        m_port.written.clear();
        sequencer.finish(variant, connector);
        QCOMPARE(m_testState, 0);
        QStringList normal;
        for (const QString &lamp : lamps)
            normal.append(lamp + u" 0"_s);
        QCOMPARE(m_port.sent(), normal);
        // After finish() the sequencer may still be ticked by its owner. It then sends nothing and
        // keeps answering Running, so that result does not prove that a test is active.
        for (int tick = 0; tick < 50; ++tick)
            QCOMPARE(sequencer.step(), SelfTestResult::Running);
        QCOMPARE(m_port.sent(), normal);
        // Nothing of the self-test goes to the traffic log.
        QVERIFY(m_log.lines().isEmpty());
    }

    // failedAt is the combination whose reply is wrong, or -1 when the test passes. Combination 4
    // expects "000C", so "000D" fails there. In the last row the one reply is used up by
    // combination 0, and the port stays silent for combination 1.
    void inputTest_data()
    {
        QTest::addColumn<Variant>("variant");
        QTest::addColumn<QStringList>("replies");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("failedAt");
        const int passed = int(SelfTestResult::Passed), failed = int(SelfTestResult::Failed);
        QTest::newRow("first, all right") << Variant::First << rightReplies(8) << passed << -1;
        QTest::newRow("second, all right") << Variant::Second << rightReplies(8) << passed << -1;
        QTest::newRow("000D at combination 4")
            << Variant::First << rightReplies(4) + QStringList{u"000D"_s} << failed << 4;
        QTest::newRow("lower case 000a")
            << Variant::Second << rightReplies(2) + QStringList{u"000a"_s} << failed << 2;
        QTest::newRow("8 at combination 0") << Variant::First << QStringList{u"8"_s} << failed << 0;
        QTest::newRow("silence at combination 1")
            << Variant::Second << rightReplies(1) << failed << 1;
    }
    void inputTest()
    {
        QFETCH(Variant, variant);
        QFETCH(QStringList, replies);
        QFETCH(int, result);
        QFETCH(int, failedAt);
        const bool first = variant == Variant::First;
        m_port.inputReplies = replyLines(replies);
        SelfTestSequencer sequencer(m_link, m_testState);
        sequencer.startInput(variant);
        QCOMPARE(m_testState, first ? 4 : 7);
        QCOMPARE(m_port.sent(),
                 first ? QStringList({u"eps 1 2"_s, u"els 1 2"_s, u"eps 2 2"_s, u"els 2 2"_s})
                       : QStringList({u"cw 128 2"_s, u"cw 129 2"_s, u"cw 130 2"_s, u"cw 131 2"_s}));

        // A failing test ends at the combination that fails: with failedAt 4 five combinations
        // run, 0 to 4.
        const int combinations = failedAt < 0 ? 8 : failedAt + 1;
        for (int p = 0; p < combinations; ++p) {
            m_port.written.clear();
            SelfTestResult last = SelfTestResult::Running;
            QCOMPARE(runSteps(sequencer, 1, &last), 52);
            // Bit 0 of the combination drives PT1, bit 1 LT1 and bit 2 LT2; PT2 is not touched
            // after the start. For p = 5, binary 101, PT1 and LT2 are ON and LT1 is OFF: "eps 1
            // 2", "els 1 1", "els 2 2", or "cw 128 3", "cw 129 2", "cw 131 3". The right reply to
            // it is "000D".
            const auto bit = [p](int b) { return (p >> b) & 1; };
            QStringList expected =
                first ? QStringList{u"eps 1 %1"_s.arg(bit(0) + 1), u"els 1 %1"_s.arg(bit(1) + 1),
                                    u"els 2 %1"_s.arg(bit(2) + 1)}
                      : QStringList{u"cw 128 %1"_s.arg(bit(0) + 2), u"cw 129 %1"_s.arg(bit(1) + 2),
                                    u"cw 131 %1"_s.arg(bit(2) + 2)};
            expected.append(u"cr 254"_s);
            // The tick that reads the last reply also returns the four outputs to Normal, clears
            // the state and delivers the result. This holds for a pass and for a failure, so no
            // further tick is needed to leave the controller released.
            if (p == combinations - 1) {
                expected +=
                    first ? QStringList{u"eps 1 0"_s, u"els 1 0"_s, u"eps 2 0"_s, u"els 2 0"_s}
                          : QStringList{u"cw 128 0"_s, u"cw 129 0"_s, u"cw 130 0"_s, u"cw 131 0"_s};
                QCOMPARE(int(last), result);
                QCOMPARE(m_testState, 0);
            } else {
                QCOMPARE(last, SelfTestResult::Running);
                QCOMPARE(sequencer.testPhase(), p + 1);
            }
            QCOMPARE(m_port.sent(), expected);
        }
        // The failed reply is kept without its line end. For the silent row value(failedAt) lies
        // past the end of the list and gives an empty string, which is what the sequencer must
        // report.
        if (failedAt >= 0) {
            QCOMPARE(sequencer.failedCombination(), failedAt);
            QCOMPARE(sequencer.failedReply(), replies.value(failedAt));
        }
    }

    // The address follows directly after the command word, so "els 1 2 1" is unit 1, LT2, OFF. The
    // second variant's commands stay as they are even though RS485 is switched on.
    void rs485AddressesOnlyTheFirstVariant_data()
    {
        QTest::addColumn<Variant>("variant");
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("first") << Variant::First
                               << QStringList{u"eps 1 1 1"_s, u"els 1 1 1"_s, u"els 1 2 1"_s,
                                              u"cr 1 254"_s};
        QTest::newRow("second") << Variant::Second
                                << QStringList{u"cw 128 2"_s, u"cw 129 2"_s, u"cw 131 2"_s,
                                               u"cr 254"_s};
    }
    void rs485AddressesOnlyTheFirstVariant()
    {
        QFETCH(Variant, variant);
        const bool first = variant == Variant::First;
        m_link.setRs485(true);
        m_link.setRs485Id(1);
        // An addressed controller puts its number before the reply. The first variant needs this
        // prefix on the OK lines and on the answer to "cr 1 254", while the second is answered
        // without one.
        if (first)
            m_port.okReply = "1 OK\r\n";
        m_port.inputReplies = replyLines({first ? u"1 0008"_s : u"0008"_s});
        SelfTestSequencer sequencer(m_link, m_testState);
        sequencer.startInput(variant);
        m_port.written.clear();
        runSteps(sequencer, 1);
        QTEST(m_port.sent(), "commands");
        // The reply matched: the test goes on to combination 1.
        QCOMPARE(sequencer.testPhase(), 1);
        QCOMPARE(m_testState, first ? 4 : 7);
        QVERIFY(m_log.lines().isEmpty());
    }

    // A link that was closed on purpose makes the next due step fail with an empty reply and no
    // exception. Two combinations are done by then, so the failure belongs to combination 2.
    // Compare failedLineEndsTheTest, where the error of the line is thrown.
    void portClosedFailsTheNextStep()
    {
        m_port.inputReplies = replyLines(rightReplies(8));
        SelfTestSequencer sequencer(m_link, m_testState);
        sequencer.startInput(Variant::First);
        runSteps(sequencer, 2);
        m_link.close();
        SelfTestResult result = SelfTestResult::Running;
        for (int tick = 0; tick < 52 && result == SelfTestResult::Running; ++tick)
            result = sequencer.step();
        QCOMPARE(result, SelfTestResult::Failed);
        QCOMPARE(sequencer.failedCombination(), 2);
        QCOMPARE(sequencer.failedReply(), QString());
        QCOMPARE(m_testState, 0);
    }

    // A line that fails ends the running test: its error is all the user is told, and
    // nothing goes on stepping behind the window once it reconnects.
    void failedLineEndsTheTest_data()
    {
        QTest::addColumn<bool>("input");
        QTest::addColumn<bool>("releasing");
        QTest::newRow("input step") << true << false;
        QTest::newRow("lamp step") << false << false;
        QTest::newRow("lamps put back to Normal") << false << true;
    }
    void failedLineEndsTheTest()
    {
        QFETCH(bool, input);
        QFETCH(bool, releasing);
        m_port.inputReplies = replyLines(rightReplies(8));
        SelfTestSequencer sequencer(m_link, m_testState);
        if (input)
            sequencer.startInput(Variant::First);
        else
            sequencer.startLamps(Variant::First, 1);
        QVERIFY(m_testState != 0);
        // Set after the start, so that the starting commands still go through and the error meets
        // a running test.
        m_port.readError = u"the line is gone"_s;
        bool raised = false;
        // In the releasing row finish() throws and the loop is not reached. The other rows throw
        // from step(): 60 ticks are enough for the lamp step after 22 ticks and for the input step
        // after 52.
        try {
            if (releasing)
                sequencer.finish(Variant::First, 1);
            for (int tick = 0; tick < 60; ++tick)
                sequencer.step();
        } catch (const SerialError &) {
            raised = true;
        }
        QVERIFY(raised);
        QCOMPARE(m_testState, 0);
        QVERIFY(!m_link.connected());
    }

    // Three steps and 30 more ticks leave the input test in the middle of its pause. Starting the
    // lamp test has to clear both pause and phase, or its first position would come early or be
    // the wrong one.
    void anotherTestReplacesAnInputTest()
    {
        m_port.inputReplies = replyLines(rightReplies(8));
        SelfTestSequencer sequencer(m_link, m_testState);
        sequencer.startInput(Variant::First);
        runSteps(sequencer, 3);
        for (int tick = 0; tick < 30; ++tick)
            sequencer.step();
        sequencer.startLamps(Variant::Second, 2);
        QCOMPARE(m_testState, 6);
        QCOMPARE(sequencer.testPause(), 0);
        QCOMPARE(sequencer.testPhase(), 0);
        m_port.written.clear();
        // The first step goes from phase 0 to position 1, so the second lamp, cw 133, is lit.
        runSteps(sequencer, 1);
        QCOMPARE(m_port.sent(),
                 (QStringList{u"cw 132 2"_s, u"cw 133 3"_s, u"cw 134 2"_s, u"cw 135 2"_s}));
    }

    void virtualPulseSteps()
    {
        VirtualPulse pulse;
        pulse.start(Output::LT2);
        QCOMPARE(pulse.pulseTarget, Output::LT2);
        // The three initialisers run from left to right, so these are the first, second and third
        // step of the pulse.
        const VirtualStep off = pulse.step(), on = pulse.step(), normal = pulse.step();
        QCOMPARE(off.kind, VirtualStep::Select);
        QCOMPARE(off.state, ForcedState::Off);
        QCOMPARE(on.kind, VirtualStep::Select);
        QCOMPARE(on.state, ForcedState::On);
        QCOMPARE(normal.kind, VirtualStep::SelectAndStop);
        QCOMPARE(normal.state, ForcedState::Normal);
    }

    // A pulse of the train takes three steps: the lowered count is shown, then OFF, then ON. A
    // count of 2 therefore shows 1 and 0, and the pulse that belongs to 0 is still sent. One more
    // step follows before Finish, which carries the count the train was started with.
    void virtualTrainCountsDown()
    {
        VirtualTrain train;
        train.start(2);
        QStringList steps;
        for (int i = 0; i < 8; ++i) {
            const VirtualStep step = train.step();
            switch (step.kind) {
            case VirtualStep::ShowCount:
                steps.append(QString::number(step.value));
                break;
            case VirtualStep::Select:
                steps.append(step.state == ForcedState::On ? u"ON"_s : u"OFF"_s);
                break;
            case VirtualStep::Finish:
                steps.append(u"end "_s + QString::number(step.value));
                break;
            default:
                steps.append(u"-"_s);
                break;
            }
        }
        QCOMPARE(steps, (QStringList{u"1"_s, u"OFF"_s, u"ON"_s, u"0"_s, u"OFF"_s, u"ON"_s, u"-"_s,
                                     u"end 2"_s}));

        // A negative count moves away from zero and so does not end by itself. Thirty steps are
        // ten pulses, which take -1 down to -11.
        train.start(-1);
        for (int i = 0; i < 30; ++i)
            QVERIFY(train.step().kind != VirtualStep::Finish);
        QCOMPARE(train.trainRemaining, -11);
    }
};

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT is included below.
// QTest finds the test slots through it.
VARO_TEST_GUILESS_MAIN(TstDiagnostics)
#include "tst_diagnostics.moc"
