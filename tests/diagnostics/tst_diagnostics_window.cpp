/*
 * Runs the engineering test mode, the virtual pulses and trains and the cable self-tests through
 * the real main window, its handlers and its controls. Window builds the form on a scripted port
 * or on a simulator process and replaces the running timer by ticks that the tests give by hand.
 * Message boxes, progress and event delivery go through the scripted user interface, whose
 * callbacks let a test act while the window is busy or a box is open. The results are read from
 * the commands sent, the traffic log, the state of the controls and the boxes shown.
 */
#include "app/control_map.h"
#include "app/controllers.h"
#include "app/diagnostics_controller.h"
#include "app/handler_table.h"
#include "app/main_window.h"
#include "app/parameter_controller.h"
#include "app/widgets/status_bar.h"
#include "diagnostics/self_test_messages.h"
#include "tests/diagnostics/cable_port.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/sim_process.h"
#include "tests/support/test_main.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace
{

using Box = ScriptedUserInterface::Box;

// Identities for the simulator: the window treats the first as the first variant and the second as
// the second, whose control names carry O1.
const QString kFirstIdent = u"VARO_K410 0 2 5"_s;
const QString kSecondIdent = u"KOR_QX 0 0 6"_s;
// No train of these tests needs this many deliveries of pending events.
constexpr int kRunaway = 100;

// The names of a forced-output group as the window spells them: rb, the infix, the output,
// the state, 1; and the Pulse buttons.
QStringList engineeringControls(bool second)
{
    // Gives for example rbPT1On1, btnCmdEpp1 and btnCmdElp1 for the first group, and rbO1PT1On1
    // and btnEngTestPulsePt1 for the second, where "PT" is turned into "Pt". The first list has 24
    // radios, 8 pulse buttons, 4 burst buttons and 2 fields; the second has 24 radios, 8 pulse
    // buttons and 4 train buttons.
    QStringList names;
    const QString infix = second ? u"O1"_s : QString();
    for (const QString &output : {u"PT"_s, u"LT"_s}) {
        for (int n = 1; n <= 4; ++n) {
            for (const QString &state : {u"Normal1"_s, u"On1"_s, u"Off1"_s})
                names.append(u"rb"_s + infix + output + QString::number(n) + state);
            if (second)
                names.append(u"btnEngTestPulse"_s + output.left(1) + output.right(1).toLower() +
                             QString::number(n));
            else
                names.append((output == u"PT" ? u"btnCmdEpp"_s : u"btnCmdElp"_s) +
                             QString::number(n));
        }
    }
    // The second group's count field edtO1EtCount is left out, because it is enabled even while
    // the group is not; see enableOnUntick.
    if (second) {
        for (int n = 1; n <= 4; ++n)
            names.append(u"btnLT"_s + QString::number(n) + u"Pulse"_s);
    } else {
        for (int n = 1; n <= 4; ++n)
            names.append(u"btnEtLt"_s + QString::number(n));
        names << u"edtEtFreq"_s << u"edtEtCount"_s;
    }
    return names;
}

// The main window with scripted boxes, its 10 ms timer stopped so that tests tick it by
// hand, on a scripted controller or on varo-sim.
struct Window {
    explicit Window(CablePort *scripted) : port(scripted)
    {
        // The link is opened directly instead of through the Connect button, so no connect
        // sequence appears in sent(). The controls then have to be told of the connection by
        // showConnectionState().
        form = std::make_unique<TForm1>(ui, port);
        stopTimer();
        port->setPortName(u"scripted"_s);
        form->link().openAtSpeed(0);
        form->controller<ConnectionController>().showConnectionState();
    }
    explicit Window(const QStringList &simArgs) : sim(std::make_unique<SimProcess>(simArgs))
    {
        // The window starts disconnected here, and a test raises btnComportClick when it wants the
        // connect sequence. port stays null, which makes sent() ask the simulator.
        form = std::make_unique<TForm1>(ui, SimProcess::windowPort(), QStringList{sim->path()});
        stopTimer();
    }
    void stopTimer()
    {
        // With the timer stopped and its counter at zero, the tests decide alone how many ticks
        // pass, and expected counts such as 52 hold exactly.
        form->control<QTimer>(u"Timer1"_s)->stop();
        form->state().timerTick = 0;
    }

    template <class T = QWidget> T *get(const QString &name) const
    {
        return form->control<T>(name);
    }
    void raise(const QString &handler, const QString &sender)
    {
        // Calls the handler by its name with the named control as sender. A signal is not needed,
        // so a timer handler can be raised even when its timer is not active.
        QVERIFY(form->runNamedHandler(handler, form->context().names.object(sender)));
    }
    // setChecked() signals a change of state and no click. Selecting a radio that is already
    // selected does nothing, so a test that needs a real click uses QTest::mouseClick.
    void select(const QString &radio) { get<QAbstractButton>(radio)->setChecked(true); }
    bool selected(const QString &radio) const { return get<QAbstractButton>(radio)->isChecked(); }
    void tick(const QString &box, bool on) { get<QCheckBox>(box)->setChecked(on); }
    void timer(int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            form->controller<ParameterController>().Timer1Timer();
    }
    // Ticks until a box more than `boxes` is shown; returns the ticks taken.
    int timerUntilBox(int boxes, int limit = 1000)
    {
        // The limit ends the loop when the expected box does not come; the tick count returned
        // then differs from what the test compares it with. A box shown inside a tick is counted
        // with that tick.
        int ticks = 0;
        while (ui.boxes.size() <= boxes && ticks < limit) {
            timer(1);
            ++ticks;
        }
        return ticks;
    }
    QStringList sent() const { return port ? port->sent() : sim->received(); }
    // Everything the simulator noted since the mark, with the window's port closed first.
    SimTraffic drainedSince(qsizetype mark)
    {
        form->link().close();
        return sim->drainedSince(mark);
    }
    QStringList log() const { return form->trafficLog().lines(); }
    int testState() const { return form->state().testState; }
    bool allEnabled(const QStringList &names, bool enabled) const
    {
        // Asks whether the whole list is in the given state. A mixed list gives false for both
        // values of enabled, so a false for true does not mean that the controls are disabled.
        for (const QString &name : names) {
            if (get(name)->isEnabled() != enabled)
                return false;
        }
        return true;
    }

    // The form is built from ui and, in the simulator case, from the path of sim. It is declared
    // last and therefore destroyed first, while both still exist.
    ScriptedUserInterface ui;
    CablePort *port = nullptr;
    std::unique_ptr<SimProcess> sim;
    std::unique_ptr<TForm1> form;
};

// Each output's command with the state appended.
QStringList withState(const QStringList &outputs, const QString &state)
{
    QStringList commands;
    for (const QString &output : outputs)
        commands.append(output + u' ' + state);
    return commands;
}

QStringList repeated(const QStringList &commands, int times)
{
    QStringList all;
    for (int i = 0; i < times; ++i)
        all += commands;
    return all;
}

} // namespace

// The engineering test mode, the second variant's virtual pulses and the cable
// self-tests as the window runs them.
class TstDiagnosticsWindow : public QObject
{
    Q_OBJECT

private slots:
    // The radio names of the window, each bound to its row and state, and the command each
    // sends, spelled out here.
    void rowTable_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("command");
        // The expected commands are written as literals and not taken from the row table, so a
        // wrong entry in that table cannot confirm itself.
        QTest::newRow("LT3 OFF") << u"rbLT3Off1"_s << u"els 3 1"_s;
        QTest::newRow("PT1 Normal") << u"rbPT1Normal1"_s << u"eps 1 0"_s;
        QTest::newRow("LED2 ON") << u"rbEDS24On1"_s << u"eds 2 2"_s;
        QTest::newRow("LED1 OFF") << u"rbEDS14Off1"_s << u"eds 1 1"_s;
        // The radio names follow no single pattern: the ON and OFF radios of these rows have a 4
        // after the row number and the Normal radio has none. A name therefore has to be looked up
        // and cannot be put together from row and state.
        QTest::newRow("Dout EN 1 Normal") << u"rbECS1Normal1"_s << u"ecs 1 0"_s;
        QTest::newRow("Dout EN 2 ON") << u"rbECS24On1"_s << u"ecs 2 2"_s;
        QTest::newRow("second PT4 ON") << u"rbO1PT4On1"_s << u"cw 134 3"_s;
        QTest::newRow("second LT2 OFF") << u"rbO1LT2Off1"_s << u"cw 131 2"_s;
    }
    void rowTable()
    {
        // Checks the binding in both directions: the radio's name leads to a row and a state, and
        // the control map must lead from these back to the same name. A radio bound to a
        // neighbouring row would fail on its command.
        QFETCH(QString, radio);
        const HandlerRow *handler = findHandler(
            radio.startsWith(u"rbO1") ? u"rbO1TriggerTestClick"_s : u"rbTriggerTestClick"_s);
        const Sender *sender = handler->sender(radio);
        QVERIFY2(sender && sender->binding.forced, qPrintable(radio));
        QTEST(sender->binding.forced->command(sender->binding.state), "command");
        QCOMPARE(ControlMap::instance().radio(*sender->binding.forced, sender->binding.state),
                 radio);
    }

    // The Pulse buttons, each bound to its row.
    void pulseButtons_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("command");
        QTest::newRow("LT4") << u"btnEngineerPulseClick"_s << u"btnCmdElp4"_s << u"elp 4"_s;
        QTest::newRow("PT1") << u"btnEngineerPulseClick"_s << u"btnCmdEpp1"_s << u"epp 1"_s;
        QTest::newRow("second LT2")
            << u"btnEngTestPulseClick"_s << u"btnEngTestPulseLt2"_s << u"cw 131 2"_s;
    }
    void pulseButtons()
    {
        QFETCH(QString, handler);
        QFETCH(QString, button);
        QFETCH(QString, command);
        const Sender *sender = findHandler(handler)->sender(button);
        QVERIFY2(sender && sender->binding.forced, qPrintable(button));
        // The two kinds of Pulse button work differently. A row of the Engineering group has a
        // pulse command of its own, such as "elp 4", while a second-variant pulse is made of
        // forced states and begins with OFF, here "cw 131 2".
        const ForcedRow &row = *sender->binding.forced;
        QCOMPARE(row.group == RowGroup::Engineering ? pulseCommand(row.output)
                                                    : row.command(ForcedState::Off),
                 command);
        QCOMPARE(ControlMap::instance().pulseButton(row), button);
    }

    // Follows both Enable boxes through ticking and unticking. Each box governs its own group and
    // leaves the other alone, and ticking it sends nothing.
    void enableOnUntick()
    {
        Window w(new CablePort);
        const QStringList first = engineeringControls(false);
        const QStringList second = engineeringControls(true);
        QVERIFY(w.allEnabled(first, false));
        QVERIFY(w.allEnabled(second, false));
        QVERIFY(w.get(u"edtO1EtCount"_s)->isEnabled());

        w.tick(u"cbEngineerTest"_s, true);
        QVERIFY(w.sent().isEmpty());
        QVERIFY(w.allEnabled(first, true));
        QVERIFY(w.allEnabled(second, false));

        w.select(u"rbPT2On1"_s);
        QCOMPARE(w.sent(), QStringList{u"eps 2 2"_s});
        // The first variant's commands are logged together with their replies, two lines for one
        // command.
        QCOMPARE(w.log(), (QStringList{u"eps 2 2"_s, u"OK"_s}));

        w.tick(u"cbEngineerTest"_s, false);
        // Unticking releases the rows that are not at Normal. PT2 is the one such row, so a single
        // command is sent and not eight.
        QCOMPARE(w.sent(), (QStringList{u"eps 2 2"_s, u"eps 2 0"_s}));
        QVERIFY(w.selected(u"rbPT2Normal1"_s));
        QVERIFY(w.allEnabled(first, false));

        w.tick(u"cbO1EngineerTest"_s, true);
        QVERIFY(w.allEnabled(second, true));
        QVERIFY(w.allEnabled(first, false));
    }

    // A forced output is first returned to Normal, and then the pulse is sent. LT4 at OFF
    // therefore needs "els 4 0" before "elp 4", while PT1 is already at Normal and gets "epp 1"
    // alone.
    void pulseButton_data()
    {
        QTest::addColumn<QString>("forcedFirst");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("LT4 on OFF") << u"rbLT4Off1"_s << u"btnCmdElp4"_s << u"rbLT4Normal1"_s
                                    << QStringList{u"els 4 1"_s, u"els 4 0"_s, u"elp 4"_s};
        QTest::newRow("PT1 on Normal")
            << QString() << u"btnCmdEpp1"_s << u"rbPT1Normal1"_s << QStringList{u"epp 1"_s};
    }
    void pulseButton()
    {
        QFETCH(QString, forcedFirst);
        QFETCH(QString, button);
        QFETCH(QString, normal);
        Window w(new CablePort);
        w.tick(u"cbEngineerTest"_s, true);
        if (!forcedFirst.isEmpty())
            w.select(forcedFirst);
        w.raise(u"btnEngineerPulseClick"_s, button);
        QTEST(w.sent(), "commands");
        QVERIFY(w.selected(normal));
    }

    // A second click on a selected radio sends nothing, as the third row shows. On RS485 the unit
    // number comes directly after the command word: LED1 OFF for unit 2 is "eds 2 1 1".
    void debugRows_data()
    {
        QTest::addColumn<int>("busId");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("LED1 OFF, RS485 ID 2")
            << 2 << QStringList{u"rbEDS14Off1"_s} << QStringList{u"eds 2 1 1"_s};
        QTest::newRow("LED2 ON") << 0 << QStringList{u"rbEDS24On1"_s} << QStringList{u"eds 2 2"_s};
        QTest::newRow("Dout EN 2 ON twice")
            << 0 << QStringList{u"rbECS24On1"_s, u"rbECS24On1"_s} << QStringList{u"ecs 2 2"_s};
        QTest::newRow("Dout EN 1 OFF then Normal")
            << 0 << QStringList{u"rbECS14Off1"_s, u"rbECS1Normal1"_s}
            << QStringList{u"ecs 1 1"_s, u"ecs 1 0"_s};
    }
    void debugRows()
    {
        QFETCH(int, busId);
        QFETCH(QStringList, clicks);
        auto *port = new CablePort;
        Window w(port);
        if (busId > 0) {
            w.form->link().setRs485(true);
            w.form->link().setRs485Id(busId);
            // An addressed unit answers with its number first, so the scripted reply must carry
            // the same ID as the link.
            port->okReply = QByteArray::number(busId) + " OK\r\n";
        }
        // The rows work whether or not an Enable box is ticked.
        for (const QString &radio : clicks)
            QTest::mouseClick(w.get<QAbstractButton>(radio), Qt::LeftButton);
        QTEST(w.sent(), "commands");
        // Two log lines for a command, itself and its reply.
        QCOMPARE(w.log().size(), 2 * w.sent().size());
    }

    // The frequency is sent before the count, and the digit of the button becomes the output
    // number in elc. An empty count field is no error: the command then goes out with nothing
    // after its blank.
    void burstButtons()
    {
        Window w(new CablePort);
        w.tick(u"cbEngineerTest"_s, true);
        w.raise(u"btnEtLtClick"_s, u"btnEtLt2"_s);
        QCOMPARE(w.sent(), (QStringList{u"etf 1000"_s, u"elc 2 1000"_s}));
        w.get<QLineEdit>(u"edtEtFreq"_s)->setText(u"3000"_s);
        w.get<QLineEdit>(u"edtEtCount"_s)->setText(QString());
        w.raise(u"btnEtLtClick"_s, u"btnEtLt4"_s);
        QCOMPARE(w.sent().mid(2), (QStringList{u"etf 3000"_s, u"elc 4 "_s}));
        QVERIFY(w.ui.boxes.isEmpty());

        // A field that would end the line and start another sends nothing at all.
        w.get<QLineEdit>(u"edtEtCount"_s)->setText(u"5\rfac"_s);
        w.raise(u"btnEtLtClick"_s, u"btnEtLt1"_s);
        // The frequency field still holds a valid 3000. That the number of lines stays at 4 shows
        // that etf is not sent ahead when the count after it is refused.
        QCOMPARE(w.sent().size(), 4);
        QCOMPARE(w.ui.boxes.size(), 1);
        QCOMPARE(w.ui.boxes[0].icon, UserInterface::Icon::Error);
        // The one bilingual refusal, naming the character.
        QCOMPARE(w.ui.boxes[0].text, u"指令含有無法傳送的字元 U+000D (a command may hold printable "
                                     u"ASCII only; U+000D cannot be sent)"_s);
    }

    // Leaving the page acts like unticking the first Enable box: PT1 goes back to Normal with a
    // command. The second group keeps its tick and its forced PT1.
    void leavingTheFirstPageReleasesOnlyTheFirstGroup()
    {
        Window w(new CablePort);
        w.tick(u"cbEngineerTest"_s, true);
        w.tick(u"cbO1EngineerTest"_s, true);
        w.select(u"rbPT1On1"_s);
        w.select(u"rbO1PT1On1"_s);
        w.get<QTabWidget>(u"pcControl"_s)->setCurrentWidget(w.get(u"tsPage2"_s));
        QCOMPARE(w.sent(), (QStringList{u"eps 1 2"_s, u"cw 128 3"_s, u"eps 1 0"_s}));
        QVERIFY(!w.get<QCheckBox>(u"cbEngineerTest"_s)->isChecked());
        QVERIFY(w.get<QCheckBox>(u"cbO1EngineerTest"_s)->isChecked());
        QVERIFY(w.selected(u"rbO1PT1On1"_s));
    }

    void disconnectReleasesRowsWithoutSending()
    {
        Window w(new CablePort);
        w.tick(u"cbEngineerTest"_s, true);
        w.tick(u"cbO1EngineerTest"_s, true);
        w.select(u"rbLT1Off1"_s);
        w.select(u"rbO1LT2On1"_s);
        const QStringList before = w.sent();
        // The same button connects and disconnects; the link is open here, so this click closes
        // it.
        w.raise(u"btnComportClick"_s, u"btnComport"_s);
        QVERIFY(!w.form->link().connected());
        QCOMPARE(w.sent(), before);
        // The release of LT1 is still written to the log, with an empty line in place of the
        // reply, although nothing reached the port. The second variant's release leaves no trace,
        // since its rows are not logged.
        QCOMPARE(w.log().mid(w.log().size() - 2), (QStringList{u"els 1 0"_s, QString()}));
        QVERIFY(w.selected(u"rbLT1Normal1"_s));
        QVERIFY(w.selected(u"rbO1LT2Normal1"_s));
        for (const QString &box : {u"cbEngineerTest"_s, u"cbO1EngineerTest"_s}) {
            QVERIFY(!w.get<QCheckBox>(box)->isChecked());
            // The Enable boxes are themselves disabled without a connection, so the rows cannot be
            // enabled again until the window is connected.
            QVERIFY(!w.get(box)->isEnabled());
        }
        QVERIFY(w.allEnabled(engineeringControls(false) + engineeringControls(true), false));
    }

    // RS485 with ID 3 is switched on, yet the cw commands carry no address and the log stays
    // empty. The scripted port answers with a plain "OK" here.
    void secondVariantRowsAreUnaddressedAndUnlogged()
    {
        Window w(new CablePort);
        w.form->link().setRs485(true);
        w.form->link().setRs485Id(3);
        w.tick(u"cbO1EngineerTest"_s, true);
        w.select(u"rbO1LT1Off1"_s);
        w.select(u"rbO1PT3On1"_s);
        w.select(u"rbO1PT3Normal1"_s);
        QCOMPARE(w.sent(), (QStringList{u"cw 129 2"_s, u"cw 132 3"_s, u"cw 132 0"_s}));
        QVERIFY(w.log().isEmpty());
    }

    // The pulse selects OFF, ON and Normal in turn. Starting from OFF the first step finds its
    // radio already selected and sends nothing, so two commands remain instead of three.
    void singlePulse_data()
    {
        QTest::addColumn<QString>("forcedFirst");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("LT2 from Normal")
            << QString() << u"btnEngTestPulseLt2"_s << u"rbO1LT2Normal1"_s
            << QStringList{u"cw 131 2"_s, u"cw 131 3"_s, u"cw 131 0"_s};
        QTest::newRow("PT4 from OFF")
            << u"rbO1PT4Off1"_s << u"btnEngTestPulsePt4"_s << u"rbO1PT4Normal1"_s
            << QStringList{u"cw 134 3"_s, u"cw 134 0"_s};
    }
    void singlePulse()
    {
        QFETCH(QString, forcedFirst);
        QFETCH(QString, button);
        QFETCH(QString, normal);
        Window w(new CablePort);
        w.tick(u"cbO1EngineerTest"_s, true);
        if (!forcedFirst.isEmpty())
            w.select(forcedFirst);
        // Drops the command that forced the output, so that the comparison below sees the pulse
        // alone.
        w.port->written.clear();
        auto *timer = w.get<QTimer>(u"timPtPulse"_s);
        w.raise(u"btnEngTestPulseClick"_s, button);
        // The click starts the timer and sends nothing by itself; the first command belongs to the
        // first tick.
        QVERIFY(w.sent().isEmpty());
        QVERIFY(timer->isActive());
        for (int tick = 0; tick < 3; ++tick)
            w.raise(u"timPtPulseTimer"_s, u"timPtPulse"_s);
        QVERIFY(!timer->isActive());
        QFETCH(QStringList, commands);
        QCOMPARE(w.sent(), commands);
        QVERIFY(w.selected(normal));
        // A tick that still arrives after the pulse has stopped must not begin another one.
        w.raise(u"timPtPulseTimer"_s, u"timPtPulse"_s);
        QCOMPARE(w.sent(), commands);
    }

    // Ticks that arrive between the steps of a long action neither send nor advance the
    // pulse; once the action is over the pulse goes on from where it stood.
    void singlePulseHoldsDuringALongAction()
    {
        Window w(new CablePort);
        w.tick(u"cbO1EngineerTest"_s, true);
        // Three lines give the table write several progress calls, through which the test slips
        // its ticks in between the steps of the long action.
        w.get<QPlainTextEdit>(u"memPtTable"_s)->setPlainText(u"1\n2\n3"_s);
        auto *timer = w.get<QTimer>(u"timPtPulse"_s);
        w.port->written.clear();
        w.raise(u"btnEngTestPulseClick"_s, u"btnEngTestPulseLt2"_s);
        w.raise(u"timPtPulseTimer"_s, u"timPtPulse"_s);
        QCOMPARE(w.sent(), QStringList{u"cw 131 2"_s});

        int ticks = 0;
        QStringList sentByTicks;
        w.ui.onProgress = [&] {
            // The action writes to the same port, so the length before the tick separates what
            // this tick sent from what the action did.
            const qsizetype before = w.port->written.size();
            w.raise(u"timPtPulseTimer"_s, u"timPtPulse"_s);
            sentByTicks += w.sent().mid(before);
            ++ticks;
        };
        const qsizetype beforeAction = w.port->written.size();
        w.raise(u"btnPtTableWriteClick"_s, u"btnPtTableWrite"_s);
        w.ui.onProgress = {};
        QVERIFY(w.port->written.size() > beforeAction);
        QVERIFY(!w.form->state().longActionRunning);
        // More ticks than the rest of the pulse needs, had they counted.
        QVERIFY(ticks >= 3);
        QCOMPARE(sentByTicks, QStringList());
        // The radio still stands at the state of the one step taken before the action, and the
        // timer has been kept running.
        QVERIFY(w.selected(u"rbO1LT2Off1"_s));
        QVERIFY(timer->isActive());

        // OFF was sent before the action, so two ticks complete the pulse with ON and Normal.
        const qsizetype afterAction = w.port->written.size();
        w.raise(u"timPtPulseTimer"_s, u"timPtPulse"_s);
        w.raise(u"timPtPulseTimer"_s, u"timPtPulse"_s);
        QCOMPARE(w.sent().mid(afterAction), (QStringList{u"cw 131 3"_s, u"cw 131 0"_s}));
        QVERIFY(!timer->isActive());
        QVERIFY(w.selected(u"rbO1LT2Normal1"_s));
    }

    // count: the field's text; stopAfter: deliveries after which the train is stopped by
    // clicking stopper (a toggle, or the Enable box); 0 lets it run out.
    void trains_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("toggle");
        QTest::addColumn<QString>("forcedFirst");
        QTest::addColumn<int>("stopAfter");
        QTest::addColumn<QString>("stopper");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QStringList>("countsShown");
        const QStringList lt1Pair{u"cw 129 2"_s, u"cw 129 3"_s};
        // With count 0 no pulse goes out and LT1 gets no command at all. The one command sent
        // after LT3 was forced returns LT3 to Normal.
        QTest::newRow("count 0, LT3 forced")
            << u"0"_s << u"btnLT1Pulse"_s << u"rbO1LT3On1"_s << 0 << QString()
            << QStringList{u"cw 133 3"_s, u"cw 133 0"_s} << QStringList{u"0"_s};
        // The count is lowered before the pulse, so 3 shows 2, 1 and 0 and yields three pairs. The
        // closing "cw 129 0" leaves the lamp at Normal.
        QTest::newRow("count 3 on LT1") << u"3"_s << u"btnLT1Pulse"_s << QString() << 0 << QString()
                                        << repeated(lt1Pair, 3) + QStringList{u"cw 129 0"_s}
                                        << QStringList{u"2"_s, u"1"_s, u"0"_s};
        QTest::newRow("count 1 on LT2")
            << u"1"_s << u"btnLT2Pulse"_s << QString() << 0 << QString()
            << QStringList{u"cw 131 2"_s, u"cw 131 3"_s, u"cw 131 0"_s} << QStringList{u"0"_s};
        // A negative count runs until it is stopped. Events are delivered three times in a pulse,
        // so 9 deliveries are three whole pulses, and the counts shown are -2, -3 and -4.
        QTest::newRow("negative, second click")
            << u"-1"_s << u"btnLT1Pulse"_s << QString() << 9 << u"btnLT1Pulse"_s
            << repeated(lt1Pair, 3) + QStringList{u"cw 129 0"_s}
            << QStringList{u"-2"_s, u"-3"_s, u"-4"_s};
        // The eighth delivery falls after the OFF of the third pulse: two whole pulses take six,
        // the count and OFF two more. PT2 stays forced while the train runs, and unticking
        // releases it before LT1.
        QTest::newRow("negative, Enable unticked")
            << u"-5"_s << u"btnLT1Pulse"_s << u"rbO1PT2On1"_s << 8 << u"cbO1EngineerTest"_s
            << QStringList{u"cw 130 3"_s} + repeated(lt1Pair, 2) +
                   QStringList{u"cw 129 2"_s, u"cw 130 0"_s, u"cw 129 0"_s}
            << QStringList{u"-6"_s, u"-7"_s, u"-8"_s};
        // Pressing another train button stops the running train and starts none of its own: no cw
        // 133 command follows, and the loop at the end of trains() finds LT3's button released.
        QTest::newRow("LT3 pressed during LT1")
            << u"1000"_s << u"btnLT1Pulse"_s << QString() << 6 << u"btnLT3Pulse"_s
            << repeated(lt1Pair, 2) + QStringList{u"cw 129 0"_s} << QStringList{u"999"_s, u"998"_s};
    }
    void trains()
    {
        QFETCH(QString, count);
        QFETCH(QString, toggle);
        QFETCH(QString, forcedFirst);
        QFETCH(int, stopAfter);
        QFETCH(QString, stopper);
        Window w(new CablePort);
        w.tick(u"cbO1EngineerTest"_s, true);
        if (!forcedFirst.isEmpty())
            w.select(forcedFirst);
        auto *field = w.get<QLineEdit>(u"edtO1EtCount"_s);
        field->setText(count);
        QStringList shown;
        // The train runs inside the click handler and delivers pending events between its steps,
        // so this callback is the place where the test can watch it and stop it. A count is
        // recorded once, when the text of the field changes.
        w.ui.onDeliverEvents = [&] {
            if (shown.isEmpty() || shown.last() != field->text())
                shown.append(field->text());
            if (w.ui.deliveries == stopAfter)
                w.get<QAbstractButton>(stopper)->click();
            // A train that should have ended is stopped here, so that it fails instead of hanging.
            if (w.ui.deliveries == kRunaway)
                w.get<QAbstractButton>(toggle)->setChecked(false);
        };
        // The call returns when the train has ended, so the checks below need no waiting.
        QTest::mouseClick(w.get<QAbstractButton>(toggle), Qt::LeftButton);

        QVERIFY(w.ui.deliveries < kRunaway);
        QTEST(w.sent(), "commands");
        QTEST(shown, "countsShown");
        // While the train runs the field serves as its display; afterwards the entered count has
        // to be there again, also when the train was stopped early.
        QCOMPARE(field->text(), count);
        QVERIFY(!w.form->state().trainRunning);
        for (int n = 1; n <= 4; ++n) {
            const QString lt = u"LT"_s + QString::number(n);
            QVERIFY(!w.get<QAbstractButton>(u"btn"_s + lt + u"Pulse"_s)->isChecked());
            QVERIFY(w.selected(u"rbO1"_s + lt + u"Normal1"_s));
        }
    }

    void trainCountThatIsNotANumber()
    {
        Window w(new CablePort);
        w.tick(u"cbO1EngineerTest"_s, true);
        w.get<QLineEdit>(u"edtO1EtCount"_s)->setText(u"12x"_s);
        QTest::mouseClick(w.get<QAbstractButton>(u"btnLT2Pulse"_s), Qt::LeftButton);
        QVERIFY(w.sent().isEmpty());
        QCOMPARE(w.ui.boxes.size(), 1);
        QCOMPARE(w.ui.boxes[0].text, u"'12x' is not a valid integer value"_s);
        // After the refusal the button stays pressed and the train counts as running, although no
        // command was sent. The state is left by a second click.
        QVERIFY(w.get<QAbstractButton>(u"btnLT2Pulse"_s)->isChecked());
        QVERIFY(w.form->state().trainRunning);
        // The next click releases it and ends the train that never started.
        QTest::mouseClick(w.get<QAbstractButton>(u"btnLT2Pulse"_s), Qt::LeftButton);
        QVERIFY(!w.form->state().trainRunning);
        QVERIFY(w.sent().isEmpty());
    }

    // The state column holds the number that the window keeps while the lamp test runs: 2 for the
    // first variant on Output1 and 6 for the second on Output2. The prompts differ in the
    // connector they name.
    void lampTest_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("lamps");
        QTest::addColumn<QString>("off");
        QTest::addColumn<QString>("on");
        QTest::newRow("first, Output1")
            << u"btnSelfTestOutputClick"_s << u"btnSelfTestOutput1"_s
            << u"請將測試Cable有LED燈的那端接在Output1，並在接下來檢查LED燈是否依序點亮"_s << 2
            << QStringList{u"eps 1"_s, u"els 1"_s, u"eps 2"_s, u"els 2"_s} << u"1"_s << u"2"_s;
        QTest::newRow("second, Output2")
            << u"btnO1SelfTestOutputClick"_s << u"btnO1SelfTestOutput2"_s
            << u"請將測試Cable有LED燈的那端接在Output2，並在接下來檢查LED燈是否依序點亮"_s << 6
            << QStringList{u"cw 132"_s, u"cw 133"_s, u"cw 134"_s, u"cw 135"_s} << u"2"_s << u"3"_s;
    }
    void lampTest()
    {
        QFETCH(QString, handler);
        QFETCH(QString, button);
        QFETCH(QString, prompt);
        QFETCH(int, state);
        QFETCH(QStringList, lamps);
        QFETCH(QString, off);
        QFETCH(QString, on);
        const auto position = [&](int lit) {
            QStringList commands;
            for (int k = 0; k < 4; ++k)
                commands.append(lamps.at(k) + u' ' + (k == lit ? on : off));
            return commands;
        };
        Window w(new CablePort);
        QStringList whileOpen;
        // Two boxes frame the test. Box 0 asks for the cable, and the test starts when it closes;
        // box 1 stays open while the lamps run, and closing it ends the test. The test gives its
        // ticks from inside the boxes, as the timer would.
        w.ui.whileBoxOpen = [&](int box) {
            if (box == 0) {
                // Thirty ticks are more than the 22 of a lamp step, so the silence shows that
                // nothing runs before the cable is confirmed.
                w.timer(30);
                QVERIFY(w.sent().isEmpty());
                return;
            }
            QCOMPARE(w.testState(), state);
            QCOMPARE(w.sent(), position(-1));
            w.timer(21);
            QCOMPARE(w.sent().size(), 4);
            // One tick completes the first 22, and five more periods follow: 21 + 1 + 110 = 132
            // ticks, which are six positions. With the starting position that makes 28 commands.
            w.timer(1 + 22 * 5);
            whileOpen = w.sent();
        };
        w.raise(handler, button);
        QCOMPARE(w.ui.boxes.size(), 2);
        QCOMPARE(w.ui.boxes[0].title, u"確認連接線"_s);
        QCOMPARE(w.ui.boxes[0].text, prompt);
        QCOMPARE(w.ui.boxes[0].icon, UserInterface::Icon::None);
        QCOMPARE(w.ui.boxes[1].title, u"結束"_s);
        QCOMPARE(w.ui.boxes[1].text, u"結束測試"_s);
        QCOMPARE(w.ui.boxes[1].icon, UserInterface::Icon::None);
        QStringList expected = position(-1);
        for (const int lit : {1, 2, 3, 4, 0, 1})
            expected += position(lit);
        QCOMPARE(whileOpen, expected);
        // What follows the commands noted while the box was open must be the four Normal commands
        // and nothing else.
        QCOMPARE(w.sent().mid(expected.size()), withState(lamps, u"0"_s));
        QCOMPARE(w.testState(), 0);
        const int total = int(w.sent().size());
        w.timer(100);
        QCOMPARE(w.sent().size(), total);
        QVERIFY(w.log().isEmpty());
    }

    // A combination takes 52 ticks, so a full pass needs 8 * 52 = 416. The failing row stops after
    // its fifth combination, at 260 ticks, because combination 4 expects "000C" and receives
    // "000D".
    void inputTest_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QStringList>("replies");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("error");
        QTest::newRow("first passes") << u"btnSelfTestInputClick"_s << rightReplies() << 4 << 8 * 52
                                      << u"完成"_s << u"測試成功"_s << false;
        QTest::newRow("second fails at combination 4")
            << u"btnO1SelfTestInputClick"_s << rightReplies(4) + QStringList{u"000D"_s} << 7
            << 5 * 52 << u"錯誤"_s << u"測試失敗"_s << true;
    }
    void inputTest()
    {
        QFETCH(QString, handler);
        QFETCH(QStringList, replies);
        QFETCH(int, state);
        auto *port = new CablePort;
        port->inputReplies = replyLines(replies);
        Window w(port);
        // Without its last five characters, "Click", the name of the handler is the name of its
        // button.
        w.raise(handler, handler.chopped(5));
        QCOMPARE(w.ui.boxes.size(), 1);
        QCOMPARE(w.ui.boxes[0].title, u"確認連接線"_s);
        QCOMPARE(w.ui.boxes[0].text, u"請將測試Cable有LED燈的那端接在Output1，另一端接在Input"_s);
        QCOMPARE(w.testState(), state);
        // The box that asks for the cable is already counted, so this waits for the second box,
        // which brings the result.
        QTEST(w.timerUntilBox(1), "ticks");
        QCOMPARE(w.ui.boxes.size(), 2);
        QTEST(w.ui.boxes[1].title, "title");
        QTEST(w.ui.boxes[1].text, "text");
        QFETCH(bool, error);
        QCOMPARE(w.ui.boxes[1].icon,
                 error ? UserInterface::Icon::Error : UserInterface::Icon::None);
        QCOMPARE(w.testState(), 0);
        QVERIFY(w.log().isEmpty());
    }

    // The input test leaves the window usable for its four seconds; the status bar says
    // that it runs and which of the eight combinations it tries, and shows its own text
    // again before the result comes.
    void inputTestShowsThatItRuns()
    {
        auto *port = new CablePort;
        port->inputReplies = replyLines(rightReplies());
        Window w(port);
        auto *bar = w.get<StatusBar>(u"StatusBar1"_s);
        const QString own = bar->panelText(2);
        QVERIFY(!own.isEmpty());
        QStringList shown;
        // The panel is read while the result box is open. Reading it after the box would not show
        // whether the running text had been removed in time.
        w.ui.whileBoxOpen = [&](int box) {
            if (box == 1)
                shown.append(bar->panelText(2));
        };
        w.raise(u"btnSelfTestInputClick"_s, u"btnSelfTestInput"_s);
        for (int combination = 1; combination <= SelfTestSequencer::kInputCombinations;
             ++combination) {
            // The text counts from 1 while the sequencer's phases count from 0. It must show 1/8
            // right after the start, before any tick, and the 52 ticks at the end of the loop body
            // lead to the next number.
            QCOMPARE(bar->panelText(2), selfTestText::inputRunning(combination));
            QVERIFY(bar->panelText(2).contains(QString::number(combination) + u"/8"_s));
            w.timer(52);
        }
        QCOMPARE(w.ui.boxes.size(), 2);
        QCOMPARE(w.ui.boxes[1].text, u"測試成功"_s);
        QCOMPARE(shown, QStringList{own});
        QCOMPARE(bar->panelText(2), own);
    }

    void disconnectDuringInputTest()
    {
        auto *port = new CablePort;
        port->inputReplies = replyLines(rightReplies());
        Window w(port);
        w.raise(u"btnSelfTestInputClick"_s, u"btnSelfTestInput"_s);
        // Two whole combinations are done when the connection is closed.
        w.timer(2 * 52);
        QCOMPARE(w.sent().count(u"cr 254"_s), 2);
        w.raise(u"btnComportClick"_s, u"btnComport"_s);
        const QStringList before = w.sent();
        // Disconnecting does not stop the input test. It stays in state 4 until its next step is
        // due, 52 ticks later, and that step ends it with the failure box. No Normal commands are
        // sent, since the link is closed.
        QCOMPARE(w.testState(), 4);
        QCOMPARE(w.timerUntilBox(1), 52);
        QCOMPARE(w.ui.boxes[1].text, u"測試失敗"_s);
        QCOMPARE(w.sent(), before);
    }

    // The input test steps on while the new test's cable box is open, and then ends
    // without its Normal commands and without a message.
    void anotherTestReplacesAnInputTest()
    {
        auto *port = new CablePort;
        port->inputReplies = replyLines(rightReplies());
        Window w(port);
        w.raise(u"btnSelfTestInputClick"_s, u"btnSelfTestInput"_s);
        w.timer(52);
        QCOMPARE(w.sent().count(u"cr 254"_s), 1);
        QStringList lampStart;
        w.ui.whileBoxOpen = [&](int box) {
            // Boxes are counted over the whole life of the window: box 0 was the input test's
            // cable prompt, box 1 is the lamp test's and box 2 the one that ends the lamp test.
            if (box == 1) {
                w.timer(52);
                QCOMPARE(w.sent().count(u"cr 254"_s), 2);
                lampStart = w.sent();
            } else if (box == 2) {
                // These 66 ticks are more than the 52 of an input step. An input test that had
                // survived the start of the lamp test would send a third "cr 254", which the count
                // below would show.
                w.timer(22 * 3);
            }
        };
        w.raise(u"btnO1SelfTestOutputClick"_s, u"btnO1SelfTestOutput1"_s);
        QCOMPARE(w.ui.boxes.size(), 3);
        QCOMPARE(w.ui.boxes[2].text, u"結束測試"_s);
        const QStringList lamps{u"cw 128"_s, u"cw 129"_s, u"cw 130"_s, u"cw 131"_s};
        QCOMPARE(w.sent().mid(lampStart.size(), 4), withState(lamps, u"2"_s));
        QCOMPARE(w.sent().count(u"cr 254"_s), 2);
        QVERIFY(!w.sent().contains(u"eps 1 0"_s));
        QCOMPARE(w.sent().mid(w.sent().size() - 4), withState(lamps, u"0"_s));
        const int total = int(w.sent().size());
        // Longer than the 416 ticks of a complete input test, so a leftover test would have had
        // time to send commands or to show its result.
        w.timer(500);
        QCOMPARE(w.ui.boxes.size(), 3);
        QCOMPARE(w.sent().size(), total);
    }

    // Against varo-sim: the lamp test and the input test of each variant run to their
    // messages, with the cable, without it and with one of its wires broken.
    void selfTestsOnTheSimulator_data()
    {
        // inputReads is the number of combinations tried. Without the cable combination 0 still
        // passes, because it expects no input to be set, and the second read fails. LT2 is bit 2
        // and is first ON at combination 4, so its broken wire shows at the fifth read.
        QTest::addColumn<QString>("ident");
        QTest::addColumn<QStringList>("cable");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("inputReads");
        const QStringList fitted{u"--cable"_s};
        QTest::newRow("first, cable") << kFirstIdent << fitted << u"測試成功"_s << 8;
        QTest::newRow("second, cable") << kSecondIdent << fitted << u"測試成功"_s << 8;
        QTest::newRow("first, no cable") << kFirstIdent << QStringList() << u"測試失敗"_s << 2;
        QTest::newRow("second, LT2 wire broken")
            << kSecondIdent << fitted + QStringList{u"--fault"_s, u"broken-wire=LT2"_s}
            << u"測試失敗"_s << 5;
    }
    void selfTestsOnTheSimulator()
    {
        QFETCH(QString, ident);
        QFETCH(QStringList, cable);
        QFETCH(int, inputReads);
        Window w(QStringList{u"--ident"_s, ident} + cable);
        QVERIFY(w.sim->started());
        w.raise(u"btnComportClick"_s, u"btnComport"_s);
        QVERIFY(w.form->link().connected());
        const bool first = ident == kFirstIdent;
        const QString group = first ? QString() : u"O1"_s;
        QVERIFY(!w.get(u"gb"_s + group + u"SelfTest"_s)->isHidden());
        // The connect sequence has sent its own commands, and the comparisons below begin after
        // them.
        const int connected = int(w.sent().size());
        // The blank line of the connect sequence is the only command the controller refuses.
        const qsizetype refusals = w.sim->transcript().count(u"< ERR"_s);

        w.ui.whileBoxOpen = [&](int box) {
            if (box == 1)
                w.timer(22 * 5);
        };
        w.raise(u"btn"_s + group + u"SelfTestOutputClick"_s,
                u"btn"_s + group + u"SelfTestOutput1"_s);
        const QStringList lamps =
            first ? QStringList{u"eps 1"_s, u"els 1"_s, u"eps 2"_s, u"els 2"_s}
                  : QStringList{u"cw 128"_s, u"cw 129"_s, u"cw 130"_s, u"cw 131"_s};
        const QString off = first ? u"1"_s : u"2"_s, on = first ? u"2"_s : u"3"_s;
        QStringList expected;
        for (const int lit : {-1, 1, 2, 3, 4, 0})
            for (int k = 0; k < 4; ++k)
                expected.append(lamps.at(k) + u' ' + (k == lit ? on : off));
        for (const QString &lamp : lamps)
            expected.append(lamp + u" 0"_s);
        QCOMPARE(w.sent().mid(connected), expected);
        QCOMPARE(w.sim->transcript().count(u"< ERR"_s), refusals);
        // The input test is judged by the traffic after this mark, so the commands of the lamp
        // test do not enter its counts.
        const qsizetype lampsDone = w.sim->mark();

        w.ui.whileBoxOpen = nullptr;
        w.raise(u"btn"_s + group + u"SelfTestInputClick"_s, u"btn"_s + group + u"SelfTestInput"_s);
        // The lamp test has shown boxes 0 and 1 and the input test its cable prompt as box 2, so
        // the fourth box is the result.
        w.timerUntilBox(3);
        QCOMPARE(w.ui.boxes.size(), 4);
        QTEST(w.ui.boxes[3].text, "text");
        const SimTraffic traffic = w.drainedSince(lampsDone);
        const QStringList sent = traffic.commands();
        QCOMPARE(sent.count(u"cr 254"_s), inputReads);
        // The four outputs are returned to Normal at the end of the input test, whether it passed
        // or failed.
        QCOMPARE(sent.mid(sent.size() - 4), (QStringList{lamps[0] + u" 0"_s, lamps[1] + u" 0"_s,
                                                         lamps[2] + u" 0"_s, lamps[3] + u" 0"_s}));
        QCOMPARE(traffic.lines.count(u"< ERR"_s), 0);
        QCOMPARE(traffic.ignored(), QStringList());
    }

    // Sends both kinds of engineering command through one connection. The simulator has the first
    // variant's identity but must accept the cw commands as well, without a single ERR.
    void engineeringCommandsOnTheSimulator()
    {
        Window w(QStringList{u"--ident"_s, kFirstIdent});
        w.raise(u"btnComportClick"_s, u"btnComport"_s);
        QVERIFY(w.form->link().connected());
        const qsizetype connected = w.sim->mark();
        w.tick(u"cbEngineerTest"_s, true);
        w.select(u"rbPT2On1"_s);
        w.select(u"rbLT4Off1"_s);
        w.raise(u"btnEngineerPulseClick"_s, u"btnCmdElp4"_s);
        w.raise(u"btnEtLtClick"_s, u"btnEtLt2"_s);
        w.select(u"rbEDS24On1"_s);
        // PT2 is the one row of the first group still forced, since the pulse has already released
        // LT4. LED2 belongs to the debug rows, which the Enable box does not govern, so no "eds 2
        // 0" appears in the list.
        w.tick(u"cbEngineerTest"_s, false);

        w.tick(u"cbO1EngineerTest"_s, true);
        w.raise(u"btnEngTestPulseClick"_s, u"btnEngTestPulsePt4"_s);
        for (int tick = 0; tick < 3; ++tick)
            w.raise(u"timPtPulseTimer"_s, u"timPtPulse"_s);
        // A count of 2 gives the two OFF and ON pairs at the end of the list, followed by Normal.
        w.get<QLineEdit>(u"edtO1EtCount"_s)->setText(u"2"_s);
        QTest::mouseClick(w.get<QAbstractButton>(u"btnLT1Pulse"_s), Qt::LeftButton);

        const SimTraffic traffic = w.drainedSince(connected);
        QCOMPARE(traffic.commands(),
                 (QStringList{u"eps 2 2"_s, u"els 4 1"_s, u"els 4 0"_s, u"elp 4"_s, u"etf 1000"_s,
                              u"elc 2 1000"_s, u"eds 2 2"_s, u"eps 2 0"_s, u"cw 134 2"_s,
                              u"cw 134 3"_s, u"cw 134 0"_s, u"cw 129 2"_s, u"cw 129 3"_s,
                              u"cw 129 2"_s, u"cw 129 3"_s, u"cw 129 0"_s}));
        QCOMPARE(traffic.lines.count(u"< ERR"_s), 0);
        QCOMPARE(traffic.ignored(), QStringList());
        // This line comes from the simulator itself and shows that "elp 4" was carried out and not
        // merely acknowledged.
        QVERIFY(traffic.lines.contains(u"# unit 1: pulse on LT4"_s));
    }
};

// These tests create widgets, which need a QApplication, so the guiless main does not fit here.
VARO_TEST_MAIN(TstDiagnosticsWindow)
#include "tst_diagnostics_window.moc"
