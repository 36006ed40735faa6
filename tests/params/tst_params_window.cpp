/*
 * Checks the main window from two sides: its control names against a hand-written design list, and
 * its handlers against a serial line. The line is either a ScriptedPort, which hands out queued
 * replies and records what was written, or a simulator process that keeps its own list of received
 * commands. Tests run handlers by name, type into the log pane or feed in bytes, then compare the
 * commands sent, the log, the controls and the recorded message boxes. Windows are locals of the
 * test functions, so no state passes between tests. The link has to be opened, and scripted
 * replies queued, before a handler that talks to the device is run.
 */
#include "app/control_map.h"
#include "app/controllers.h"
#include "app/handler_table.h"
#include "app/main_window.h"
#include "app/widgets/log_pane.h"
#include "app/widgets/radio_group.h"
#include "tests/support/design_names.h"
#include "tests/support/scripted_port.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/sim_process.h"
#include "tests/support/test_main.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace
{

// Given to the simulator as its identification and expected back in the log, so both sides of the
// comparison come from this one constant.
const QString kIdent = u"VARO_K410 0 2 5"_s;
// Used both as the simulator's unit number and as the link's RS485 id. The two must agree, and the
// id also shows up in the expected command text, "ver 3".
constexpr int kBusId = 3;
// The simulator is started with this speed and the link is opened with it; changing only one side
// would leave them at different speeds.
constexpr int kFastSpeed = 4;

// The main window with scripted dialogs; its 10 ms timer is stopped so that tests tick
// it by hand.
struct Window {
    explicit Window(SerialPort *serial) : port(serial), form(ui, serial)
    {
        form.control<QTimer>(u"Timer1"_s)->stop();
        // Tests count ticks exactly, so the count has to start from a known value: the first
        // position poll is expected on the sixth tick from here.
        form.state().timerTick = 0;
    }

    // Runs the handler directly with the named object as its sender, without a mouse click. A
    // failing QVERIFY leaves only this helper; the failure is recorded, but the calling test
    // carries on with its next line.
    void press(const QString &handler, const QString &button)
    {
        QVERIFY(form.runNamedHandler(handler, form.context().names.object(button)));
    }

    // Calls the timer handler in a plain loop, so no time passes and no events are handled between
    // ticks beyond what the handler does itself.
    void tick(int times)
    {
        for (int i = 0; i < times; ++i)
            form.controller<ParameterController>().Timer1Timer();
    }

    // Goes through the tab widget, so that its page change signal reaches the window as it would
    // for a user. Choosing the page already shown emits no such signal.
    void showPage(const QString &page)
    {
        auto *pages = form.control<QTabWidget>(u"pcControl"_s);
        pages->setCurrentWidget(form.control<QWidget>(page));
    }

    LogPane *pane() { return form.control<LogPane>(u"mmUartList"_s); }
    QStringList log() { return form.trafficLog().lines(); }

    // Must stay declared before form: members are built in declaration order, and form's
    // constructor is given ui. In the same way the form is destroyed first, while ui still exists.
    ScriptedUserInterface ui;
    // The same port that form was given, kept under its base type so that the derived windows can
    // name it or cast it.
    SerialPort *port;
    TForm1 form;
};

// The cast to ScriptedPort is valid because this constructor itself creates the port, and the base
// class has stored the pointer before scripted is initialised from it. The link starts closed; a
// test calls open() when it wants a connection, which lets it check behaviour before that too.
struct ScriptedWindow : Window {
    ScriptedWindow() : Window(new ScriptedPort), scripted(static_cast<ScriptedPort *>(port))
    {
        scripted->setPortName(u"scripted"_s);
    }
    void open() { form.link().openAtSpeed(0); }
    void arrive(const QByteArray &bytes)
    {
        // The port reports every byte pending, a leftover line feed included.
        scripted->input.append(bytes);
        emit scripted->rxChar(scripted->input.size());
    }

    // The object that port also points to, under its own type, for access to its replies, its
    // input and its record of written commands.
    ScriptedPort *scripted;
};

struct SimWindow : Window {
    // Builds the simulator's argument list. With rs485 it is "--speed 4 --rs485 --unit" followed
    // by "3=" and the identification; without it, "--speed 4 --ident" and the identification. The
    // faults go at the end, so a test can add failure switches to either form.
    explicit SimWindow(bool rs485, const QStringList &faults = {})
        : Window(SimProcess::newPort()),
          sim((rs485
                   ? QStringList{u"--speed"_s, QString::number(kFastSpeed), u"--rs485"_s,
                                 u"--unit"_s, QString::number(kBusId) + u'=' + kIdent}
                   : QStringList{u"--speed"_s, QString::number(kFastSpeed), u"--ident"_s, kIdent}) +
              faults)
    {
        // The link has to use the same mode and id that the simulator was started with, and both
        // are set before open() connects.
        form.link().setRs485(rs485);
        form.link().setRs485Id(kBusId);
    }
    // Returns false when the simulator did not start or the link did not connect, so callers wrap
    // it in QVERIFY and stop there. The port name can be set only now, since the path comes from
    // the running simulator.
    bool open()
    {
        if (!sim.started())
            return false;
        port->setPortName(sim.path());
        form.link().openAtSpeed(kFastSpeed);
        return form.link().connected();
    }

    // A member of the derived class, so it is destroyed before the base's form: the simulator goes
    // away while the window still exists.
    SimProcess sim;
};

// Every row's controls as the design's pages name them, written out here: label, Set and
// Read, then the value controls, the unit labels, the captions after the values, the note
// and the group box, each part "-" where the row has none; %1 is the row's channel.
constexpr const char *kDesignNames[][2] = {
    {"ver", "labVer - btnVer | edtVer | - | - | - | gbVer"},
    {"fac", "labFac btnFac - | - | - | - | - | gbSave"},
    {"fsp", "labFsp btnFsp - | - | - | - | - | gbSave"},
    {"flp", "labFlp btnFlp - | - | - | - | - | gbSave"},
    {"rsp", "labGp btnRsp btnGp | edtRsp | - | - | - | gbBase"},
    {"gp", "- - btnGpTimer | edtGpTimer | - | - | - | gbBase"},
    {"si0", "labSi0 btnSi0 btnSi0R | cbSi0 | - | - | - | gbBase"},
    {"ifp", "labIfp btnIfp btnIfpR | edtIfp | - | - | - | gbBase"},
    {"si1", "labSi1 btnSi1 btnSi1R | cbSi1 | - | - | - | gbBase"},
    {"dir", "labDir btnDir btnDirR | cbDir | - | - | - | gbBase"},
    {"isp", "labIsp btnIsp btnIspR | edtIsp | - | - | - | gbBase"},
    {"abs", "labAbs btnAbs btnAbsR | cbAbs | - | - | - | gbBase"},
    {"soe", "labSoe btnSoe btnSoeR | cbSoe1 cbSoe2 cbSoe3 cbSoe4 cbSoe5 cbSoe6 cbSoe7 cbSoe8 | - "
            "| - | - | gbBase"},
    {"soi", "labSoi btnSoi btnSoiR | cbSoi1 cbSoi2 cbSoi3 cbSoi4 cbSoi5 cbSoi6 cbSoi7 cbSoi8 | - "
            "| - | - | gbBase"},
    {"ptm", "- - btnPtmR | rgPtm | - | - | - | gbPageTable3"},
    {"ptp", "labPtp%1 btnPtp%1 btnPtp%1R | edtPtp%1 | - | - | - | gbPageTrigger1"},
    {"ptj", "labPtja btnPtj - | cbPtj1 cbPtj2 | - | labPtjb labPtjc | - | gbPageTrigger1"},
    {"ptd", "labPtd%1 btnPtd%1 btnPtd%1R | edtPtd%1 | labPtd%1E | - | - | gbPageTrigger1"},
    {"ple", "labPle btnPle btnPleR | cbPle | - | - | - | gbPageTrigger1"},
    {"plc", "labPlc btnPlc%1 - | - | - | - | - | gbPageTrigger1"},
    {"pls", "labPls%1 btnPls%1 btnPls%1R | edtPls%1 | - | - | - | gbPageTrigger1"},
    {"ptl", "labPtl%1 btnPtl%1 btnPtl%1R | edtPtl%1 | - | - | - | gbPageTable3"},
    {"pto",
     "labPto%1 btnPto%1 btnPto%1R | cbPto%11 cbPto%12 cbPto%13 cbPto%14 | - | - | - | gbPto"},
    {"lti", "labLti btnLti btnLtiR | cbLti | - | - | - | gbLineTrigger"},
    {"ifl", "labIfl btnIfl btnIflR | edtIfl | - | - | - | gbLineTrigger"},
    {"mul", "labMul btnMul btnMulR | edtMul | - | - | - | gbLineTrigger"},
    {"div", "labDiv btnDiv btnDivR | edtDiv | - | - | - | gbLineTrigger"},
    {"drp", "labDrp btnDrp btnDrpR | edtDrp | - | - | - | gbLineTrigger"},
    {"ltm", "labLtm%1 btnLtm%1 btnLtm%1R | cbLtm%1 | - | - | - | gbLineTrigger"},
    {"ltd", "labLtd%1 btnLtd%1 btnLtd%1R | edtLtd%1 | labLtd%1E | - | - | gbLineTrigger"},
    {"ltx", "- btnLtx%1 btnLtx%1R | cbLtx%1 | - | - | - | gbLineTrigger2"},
    {"lty", "- btnLty%1 btnLty%1R | cbLty%1 | - | - | - | gbLineTrigger2"},
    {"lto", "labLto%1 btnLto%1 btnLto%1R | cbLto%11 cbLto%12 cbLto%13 cbLto%14 | - | - | - "
            "| gbLineTrigger"},
    {"lts", "labLts btnLts btnLtsR | edtLts | labLtsE | - | memLts | gbOption"},
    {"pts", "labPts btnPts btnPtsR | edtPts | labPtsE | - | - | gbOption"},
    {"od", "labOd btnOd btnOdR | edtOd1 edtOd2 | labOd1E labOd2E | - | memOd | gbOption"},
    {"dsw", "labDsw btnDsw btnDswR | edtDsw | - | - | - | gbDsw"},
    {"rto", "labRto btnRto btnRtoR | edtRto1 edtRto2 | - | - | - | gbRto"},
    {"gsw", "- - btnGsw | edtGsw | - | - | - | gbGsw"},
};

// The names of one part, "-" for none.
QString part(const QStringList &names)
{
    // Empty names are dropped, so a one-element list holding an empty name also comes out as "-".
    // That is how a row without a Set button matches the dash in the middle of "labVer - btnVer".
    QStringList given;
    for (const QString &name : names) {
        if (!name.isEmpty())
            given.append(name);
    }
    return given.isEmpty() ? u"-"_s : given.join(u' ');
}

} // namespace

// The window's side of parameter access: its controls as the rows' values, the handlers, the
// traffic log pane as a terminal and the periodic position read.
class TstParamsWindow : public QObject
{
    Q_OBJECT

private slots:
    // The control map holds, for every part of every row's value, a control of the design's
    // name and of the kind the part needs.
    void controlsMatchTheCatalogue()
    {
        ScriptedWindow w;
        const NameRegistry &names = w.form.context().names;
        const ControlMap &map = ControlMap::instance();
        // First the map is compared with the design rows by name only; the loop after it looks at
        // the real widgets of the window.
        for (const DesignRow &design : designRows())
            QCOMPARE(map.row(design.row->key()).values, design.controls);
        for (const QString &name : valueControlNames()) {
            const NamedControl def = controlNamed(name);
            QObject *control = names.object(name);
            // The object must exist before its type is tested, because a cast of a null pointer
            // gives null too and would report a missing control as one of the wrong kind.
            QVERIFY2(control, qPrintable(name));
            switch (def.kind) {
            case ControlKind::Text:
                QVERIFY2(qobject_cast<QLineEdit *>(control), qPrintable(name));
                break;
            case ControlKind::Check:
                QVERIFY2(qobject_cast<QCheckBox *>(control), qPrintable(name));
                break;
            // An index can live in a combo box or in a radio group. In both cases the number of
            // items must equal the definition's itemCount, or an index valid for the row could
            // have no item to select.
            case ControlKind::Index:
                if (auto *combo = qobject_cast<QComboBox *>(control))
                    QCOMPARE(combo->count(), def.itemCount);
                else if (auto *group = qobject_cast<RadioGroup *>(control))
                    QCOMPARE(group->items().size(), def.itemCount);
                else
                    QFAIL(qPrintable(name));
                break;
            }
        }
    }

    // Each row's controls in the map, the names its view gives by the naming rule, are the
    // ones the design lists for the row, and so are the joined X and Y lines and the second
    // variant's single positions.
    void everyRowHasTheDesignsNames()
    {
        const ControlMap &map = ControlMap::instance();
        // Mismatches are gathered and compared with an empty string at the end, so one run reports
        // all differing rows and not just the first.
        QStringList wrong;
        // The mnemonics of the list that some catalogue row has matched, for the check below that
        // the list holds no leftover entries.
        QSet<QString> used;
        for (const ParamRow &row : catalogue()) {
            const QString key = row.key().mnemonic;
            // Entries are found by mnemonic alone, so the rows of different channels share one
            // entry and differ only in what replaces %1.
            const auto *design =
                std::find_if(std::begin(kDesignNames), std::end(kDesignNames),
                             [&](const auto &entry) { return QLatin1StringView(entry[0]) == key; });
            if (design == std::end(kDesignNames)) {
                wrong.append(key + u": not in the design's list"_s);
                continue;
            }
            used.insert(key);
            // Plain text replacement is needed here: for channel 2, "cbPto%11" becomes "cbPto21".
            // QString::arg() would read "%11" as place marker number eleven.
            const QString expected =
                QString::fromLatin1((*design)[1]).replace(u"%1"_s, QString::number(row.channel));
            const RowControls &c = map.row(row.key());
            // Writes the row's names in exactly the layout of the list, with " | " between parts
            // and "-" for an empty one. A change to the separators has to be made in both places.
            const QString found = part({c.label}) + u' ' + part({c.set}) + u' ' + part({c.read}) +
                                  u" | "_s + part(c.values) + u" | "_s + part(c.units) + u" | "_s +
                                  part(c.captions) + u" | "_s + part({c.note}) + u" | "_s +
                                  part({c.group});
            if (found != expected)
                wrong.append(key + u' ' + QString::number(row.channel) + u": "_s + found);
        }
        // Catches the opposite error to the loop above: an entry that no row uses, or a mnemonic
        // listed twice, leaves fewer distinct used keys than entries.
        QCOMPARE(used.size(), qsizetype(std::size(kDesignNames)));
        // The joined X and Y lines and the single positions are not catalogue rows, so the loop
        // above does not reach them; their names are checked for the digits 1 to 4.
        for (int n = 1; n <= 4; ++n) {
            const QString digit = QString::number(n);
            const CombinedControls &xy = map.combined(n);
            QCOMPARE(xy.set, u"btnLtxy"_s + digit);
            QCOMPARE(xy.read, u"btnLtxy"_s + digit + u'R');
            QCOMPARE(xy.captions,
                     (QStringList{u"labLtxy"_s + digit + u'a', u"labLtxy"_s + digit + u'b',
                                  u"labLtxy"_s + digit + u'c'}));
            const SinglePositionControls &single = map.singlePosition(n);
            QCOMPARE(single.label, u"labO1Ptp"_s + digit);
            QCOMPARE(single.set, u"btnO1Ptp"_s + digit);
            QCOMPARE(single.read, u"btnO1Ptp"_s + digit + u'R');
            QCOMPARE(single.edit, u"edtO1Ptp"_s + digit);
        }
        QCOMPARE(wrong.join(u'\n'), QString());
    }

    // Each row view's group box is a group box of the window on the view's page.
    void rowViewsStandOnTheirPages()
    {
        ScriptedWindow w;
        const NameRegistry &names = w.form.context().names;
        for (const RowView &view : rowViews()) {
            const QString where = QString::fromUtf16(view.key);
            const auto *group = names.get<QGroupBox>(view.groupName());
            const auto *page = names.get<QWidget>(QString::fromUtf16(view.page));
            // Both pointers are tested before page is used, and the view's key is the message, so
            // a failure tells which view is wrong.
            QVERIFY2(group && page, qPrintable(where));
            QVERIFY2(page->isAncestorOf(group), qPrintable(where));
        }
    }

    // Every part of every row in the map is a control of the window, of the kind the part
    // needs, and the buttons are the design's.
    void everyMappedControlExists()
    {
        ScriptedWindow w;
        const NameRegistry &names = w.form.context().names;
        const ControlMap &map = ControlMap::instance();
        // With equal counts here, walking the map's rows below covers as many rows as the
        // catalogue has.
        QCOMPARE(map.rows().size(), catalogue().size());
        for (const ParamRow *row : map.rows()) {
            const RowControls &controls = map.row(row->key());
            // An empty name means that the row has no such button, so it is skipped. A name that
            // is given must belong to a real push button.
            for (const QString &button : {controls.set, controls.read}) {
                if (!button.isEmpty())
                    QVERIFY2(names.get<QPushButton>(button), qPrintable(button));
            }
            for (const QString &label :
                 QStringList{controls.label} + controls.units + controls.captions) {
                if (!label.isEmpty())
                    QVERIFY2(names.get<QLabel>(label), qPrintable(label));
            }
            if (!controls.group.isEmpty())
                QVERIFY2(names.get<QGroupBox>(controls.group), qPrintable(controls.group));
            // Looked up as a plain QWidget, so this check fixes only that the note exists, not
            // which kind of widget shows it.
            if (!controls.note.isEmpty())
                QVERIFY2(names.get<QWidget>(controls.note), qPrintable(controls.note));
        }
        for (int n = 1; n <= 4; ++n) {
            const CombinedControls &xy = map.combined(n);
            // Unlike a row's parts, these names are not tested for being empty first: a joined
            // line must have both of its buttons and its captions.
            QVERIFY(names.get<QPushButton>(xy.set) && names.get<QPushButton>(xy.read));
            for (const QString &caption : xy.captions)
                QVERIFY2(names.get<QLabel>(caption), qPrintable(caption));
        }
    }

    // The buttons bound to the Set and Read handlers, each naming exactly one row.
    void buttonsFindTheirRows()
    {
        // Expands a compact list in which "*" stands for the channel digit: "btnPtp*" becomes
        // btnPtp1 to btnPtp4, and a name without a star is taken as it is.
        const auto expand = [](const QString &names) {
            QStringList list;
            for (const QString &name : names.split(QLatin1Char(' '))) {
                if (!name.contains(u'*')) {
                    list.append(name);
                    continue;
                }
                // The Plc buttons count from 0, giving btnPlc0 to btnPlc4; the other starred names
                // begin at 1.
                const int first = name.contains(u"Plc") ? 0 : 1;
                for (int n = first; n <= 4; ++n)
                    list.append(QString(name).replace(u'*', QString::number(n)));
            }
            return list;
        };
        // Buttons whose Read partner has the same name with an R added, such as btnPtp1 and
        // btnPtp1R. The loop below derives the Read names from this list.
        const QStringList withRead = expand(
            u"btnSi0 btnIfp btnSi1 btnDir btnIsp btnAbs btnSoe btnSoi btnPtp* btnPtd* btnPle "
            "btnPls* btnPtl* btnPto* btnLti btnIfl btnMul btnDiv btnDrp btnLtm* btnLtd* btnLto* "
            "btnLts btnPts btnOd btnDsw btnRto btnLtx* btnLty*"_s);
        // Adds the buttons that set something but have no partner named with an added R.
        QStringList setButtons = withRead + expand(u"btnRsp btnPlc* btnPtj btnFac btnFsp btnFlp"_s);
        // The continuous-read toggle raises a handler of its own.
        QStringList readButtons = expand(u"btnGp btnVer btnGsw btnPtmR"_s);
        for (const QString &button : withRead)
            readButtons.append(button + u'R');

        QStringList foundSet;
        QStringList foundRead;
        for (const auto &[handler, found] :
             {std::pair{u"btnSetClick"_s, &foundSet}, std::pair{u"btnGetClick"_s, &foundRead}}) {
            for (const Sender &sender : findHandler(handler)->senders) {
                // The row must be present before it is compared: if the binding and the lookup by
                // name both gave null, the comparison would pass without a row.
                QVERIFY2(sender.binding.row, qPrintable(sender.name));
                bool read = false;
                // Two independent routes must agree: the row stored in the handler's binding and
                // the row worked out from the button's name. The lookup also tells Set from Read,
                // which has to fit the handler that the button is bound to.
                QCOMPARE(sender.binding.row, rowOfButton(sender.name, &read));
                QCOMPARE(read, handler == u"btnGetClick");
                found->append(sender.name);
            }
        }
        // The order of senders in the handler table does not matter, so the lists are sorted. They
        // are compared as lists rather than sets, so a button bound twice still fails.
        setButtons.sort();
        readButtons.sort();
        foundSet.sort();
        foundRead.sort();
        QCOMPARE(foundSet, setButtons);
        QCOMPARE(foundRead, readButtons);
    }

    void typedCommandGoesOutAsTyped_data()
    {
        QTest::addColumn<bool>("rs485");
        QTest::newRow("RS232") << false;
        QTest::newRow("RS485") << true;
    }
    void typedCommandGoesOutAsTyped()
    {
        QFETCH(bool, rs485);
        SimWindow w(rs485);
        QVERIFY(w.open());
        // Receive events are held off until the first transaction.
        w.press(u"btnGetClick"_s, u"btnVer"_s);
        // The backspace is part of the test: it goes to the device as a character of the line and
        // does not remove the x.
        QTest::keyClicks(w.pane(), u"vx"_s);
        QTest::keyClick(w.pane(), Qt::Key_Backspace);
        QTest::keyClicks(w.pane(), u"er"_s);
        QTest::keyClick(w.pane(), Qt::Key_Return);
        QTest::keyClicks(w.pane(), u"ver"_s);
        QTest::keyClick(w.pane(), Qt::Key_Return);
        // Only the command from the Read button carries the unit number, "ver 3", on RS485. Typed
        // lines are expected without it in both modes.
        const QString ver = rs485 ? u"ver %1"_s.arg(kBusId) : u"ver"_s;
        // The simulator's record shows the backspace as the four characters \x08, hence the
        // doubled backslash. The comparison is retried because the simulator is a separate process
        // and may still be reading.
        QTRY_COMPARE(w.sim.received(), (QStringList{ver, u"vx\\x08er"_s, u"ver"_s}));
        QVERIFY(w.form.state().typedLine.isEmpty());
        if (!rs485) {
            // The answer is not part of a transaction; it arrives as a line of its own.
            QTRY_COMPARE(w.log().last(), kIdent);
            // One identification comes from the Read above and one from the typed "ver"; the line
            // with the backspace in it must not produce a third.
            QCOMPARE(w.log().count(kIdent), 2);
        }
    }

    void typingWhileDisconnectedSendsNothing()
    {
        ScriptedWindow w;
        QTest::keyClicks(w.pane(), u"ver"_s);
        // Typed characters are shown in the pane but not collected while the port is closed, so
        // there is nothing for Enter to send.
        QVERIFY(w.form.state().typedLine.isEmpty());
        QTest::keyClick(w.pane(), Qt::Key_Return);
        QVERIFY(w.scripted->written.isEmpty());
        QVERIFY(w.pane()->toPlainText().contains(u"ver"_s));
        // What was typed before the port opened is not part of the next line.
        w.open();
        QTest::keyClicks(w.pane(), u"x"_s);
        QTest::keyClick(w.pane(), Qt::Key_Return);
        QCOMPARE(w.scripted->written, QList<QByteArray>{"x"});
    }

    // The pane as a terminal: a typed line starts on a line of its own, and its answer
    // follows on the next line without an empty line between; the pane shows the lines
    // of the log model, whatever was typed.
    void logPaneIsATerminal_data()
    {
        // The test starts with a Set of fsp, so the expected text in these rows opens with "fsp"
        // and "OK" before anything that was typed.
        QTest::addColumn<bool>("caretAtStart");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QString>("shown");
        QTest::newRow("typed after a reply")
            << false << QStringList{u"idn"_s} << u"VARO\r\n"_s << u"fsp\nOK\nidn\nVARO"_s;
        QTest::newRow("caret moved into an earlier line")
            << true << QStringList{u"idn"_s} << u"VARO\r\n"_s << u"fsp\nOK\nidn\nVARO"_s;
        QTest::newRow("two lines before their answers")
            << false << QStringList{u"ifp"_s, u"mul"_s} << u"2500\r\n3\r\n"_s
            << u"fsp\nOK\nifp\nmul\n2500\n3"_s;
        // Enter on an empty line still counts as a line: it leaves an empty line in the log and an
        // empty command in the port's record.
        QTest::newRow("Enter alone")
            << false << QStringList{QString()} << u"ERR\r\n"_s << u"fsp\nOK\n\nERR"_s;
    }
    void logPaneIsATerminal()
    {
        QFETCH(bool, caretAtStart);
        QFETCH(QStringList, typed);
        QFETCH(QString, answers);
        QFETCH(QString, shown);
        ScriptedWindow w;
        w.open();
        // This single reply is used up by the Set. Answers to typed lines are not read by a
        // transaction; they come in later through arrive().
        w.scripted->replies = {"OK\r\n"};
        w.press(u"btnSetClick"_s, u"btnFsp"_s);
        // Typing must land at the end of the text even when the caret stands elsewhere, so this
        // row expects the same result as the one before it.
        if (caretAtStart)
            w.pane()->moveCursor(QTextCursor::Start);
        for (const QString &line : typed) {
            QTest::keyClicks(w.pane(), line);
            QTest::keyClick(w.pane(), Qt::Key_Return);
        }
        // Answers are delivered in one event. In the row with two lines, "2500\r\n3\r\n" has to be
        // split into two log lines from a single signal.
        w.arrive(answers.toLatin1());
        // The pane shows the answers once the window handles its events.
        QTRY_COMPARE(w.pane()->toPlainText(), shown);
        QCOMPARE(w.log().join(u'\n'), shown);
        // What is sent is what was typed, a line for each Enter.
        QList<QByteArray> sent{"fsp"};
        for (const QString &line : typed)
            sent.append(line.toLatin1());
        QCOMPARE(w.scripted->written, sent);
        // A backspace before anything is typed leaves the answer whole.
        QTest::keyClick(w.pane(), Qt::Key_Backspace);
        QCOMPARE(w.pane()->toPlainText(), shown);
    }

    void unsolicitedLines()
    {
        ScriptedWindow w;
        w.open();
        // Before the first transaction the receive event leaves the bytes in the port's input and
        // logs nothing.
        w.arrive("early\r\n");
        QCOMPARE(w.scripted->input, QByteArray("early\r\n"));
        QVERIFY(w.log().isEmpty());

        w.scripted->replies = {"OK\r\n", "OK\r\n"};
        w.press(u"btnSetClick"_s, u"btnFsp"_s);
        // Taken after the transaction, so that the checks below count only lines that arrive
        // unasked.
        const qsizetype before = w.log().size();
        // The leading line feed stands for the rest of an earlier line end. It must not produce an
        // empty line, and "ab" has no carriage return yet, so the log stays the same length.
        w.arrive("\nab");
        QCOMPARE(w.log().size(), before);
        // The carriage return completes "abc" and the line feed after it adds nothing: one line,
        // not two.
        w.arrive("c\r\n");
        QCOMPARE(w.log().size(), before + 1);
        QCOMPARE(w.log().last(), u"abc"_s);

        // A partial line waits across a transaction, which reads its own reply.
        w.arrive("x");
        w.press(u"btnSetClick"_s, u"btnFlp"_s);
        // A carriage return alone ends the line. The "x" kept from before the transaction joins
        // the "y" to give "xy", logged after the "flp" and "OK" of the transaction.
        w.arrive("y\r");
        QCOMPARE(w.log().mid(before + 1), (QStringList{u"flp"_s, u"OK"_s, u"xy"_s}));
    }

    void clearEmptiesTheLog()
    {
        ScriptedWindow w;
        w.open();
        w.scripted->replies = {"OK\r\n"};
        // Set by hand to stand for a half-received line. Clearing the log must leave it alone, or
        // the rest of that line would later be logged without its beginning.
        w.form.state().rxLine = u"part"_s;
        w.press(u"btnSetClick"_s, u"btnFac"_s);
        w.press(u"btnUartListClearClick"_s, u"btnUartListClear"_s);
        QVERIFY(w.log().isEmpty());
        QVERIFY(w.pane()->toPlainText().isEmpty());
        QCOMPARE(w.form.state().rxLine, u"part"_s);
    }

    void pollingStopsOnPageChange()
    {
        SimWindow w(false);
        QVERIFY(w.open());
        // Moves the simulated position to 4321 first, so that the value the poll reads back is
        // recognisable and cannot be a default.
        w.form.control<QLineEdit>(u"edtRsp"_s)->setText(u"4321"_s);
        w.press(u"btnSetClick"_s, u"btnRsp"_s);
        // The page is changed before polling is switched on, because a page change switches
        // polling off, as the end of this test shows.
        w.showPage(u"tsPage2"_s);
        w.press(u"btnGpTimerClick"_s, u"btnGpTimer"_s);
        auto *toggle = w.form.control<QPushButton>(u"btnGpTimer"_s);
        QVERIFY(toggle->isChecked());
        const auto polls = [&w] { return w.sim.received().count(u"gp"_s); };

        // Five ticks send nothing and the sixth sends the first gp. After that the distance is
        // five ticks: four without a poll, then one with it.
        w.tick(5);
        QCOMPARE(polls(), 0);
        w.tick(1);
        QCOMPARE(polls(), 1);
        QCOMPARE(w.form.control<QLineEdit>(u"edtGpTimer"_s)->text(), u"4321"_s);
        QCOMPARE(w.log().mid(w.log().size() - 2), (QStringList{u"gp"_s, u"4321"_s}));
        w.tick(4);
        QCOMPARE(polls(), 1);
        w.tick(1);
        QCOMPARE(polls(), 2);

        w.showPage(u"tsPage3"_s);
        QVERIFY(!toggle->isChecked());
        QVERIFY(!w.form.state().pollPosition);
        // Marks the place in the simulator's record, so that only what is sent after the page
        // change is examined. Twenty ticks span several poll distances, so a poll still running
        // would show up as text in the drained record.
        const qsizetype stopped = w.sim.mark();
        w.tick(20);
        w.form.link().close();
        QCOMPARE(w.sim.drainedSince(stopped, kFastSpeed).text(), QString());
    }

    // However a serial failure reaches the window, the user sees it once, and the window then
    // shows the port closed, so that the connect button connects again.
    void serialFailureShowsThePortClosed_data()
    {
        // The row names the handler in which the failure is met; the test picks its way of
        // provoking it by comparing this name.
        QTest::addColumn<QString>("handler");
        QTest::newRow("Set") << u"btnSetClick"_s;
        QTest::newRow("Read") << u"btnGetClick"_s;
        QTest::newRow("poll") << u"Timer1Timer"_s;
        QTest::newRow("typed line") << u"mmUartListKeyPress"_s;
        QTest::newRow("receive event") << u"ComPort1RxChar"_s;
    }
    void serialFailureShowsThePortClosed()
    {
        QFETCH(QString, handler);
        // The simulator exits on its second command, the first being the Read that lets
        // receive events through.
        SimWindow w(false, {u"--fault"_s, u"vanish-after=2"_s});
        QVERIFY(w.open());
        auto &connection = w.form.controller<ConnectionController>();
        // The helper opens the link directly and not through the connect button, so the window is
        // told to bring its caption and controls up to date.
        connection.showConnectionState();
        w.press(u"btnGetClick"_s, u"btnVer"_s);
        const auto caption = [&w] { return w.form.control<QPushButton>(u"btnComport"_s)->text(); };
        QCOMPARE(caption(), u"取消連線"_s);
        QString captionWhileShown;
        // Records the caption at the moment the message box is open. It must still be the
        // connected one then, and change only after the box: the message comes first, the update
        // of the controls second.
        w.ui.whileBoxOpen = [&](int) { captionWhileShown = caption(); };

        if (handler == u"btnSetClick") {
            w.press(handler, u"btnRsp"_s);
        } else if (handler == u"btnGetClick") {
            w.press(handler, u"btnGp"_s);
        } else if (handler == u"Timer1Timer") {
            w.showPage(u"tsPage2"_s);
            w.press(u"btnGpTimerClick"_s, u"btnGpTimer"_s);
            // The first poll falls on the sixth tick, and that poll is the second command, the one
            // on which the simulator exits.
            for (int tick = 0; tick < 6; ++tick)
                w.press(handler, u"Timer1"_s);
        } else {
            // A typed line meets a line that is already gone; the receive event learns that
            // the simulator exited on the typed command while the window was idle.
            if (handler == u"mmUartListKeyPress")
                w.sim.kill();
            QTest::keyClicks(w.pane(), u"ver"_s);
            QTest::keyClick(w.pane(), Qt::Key_Return);
        }
        // Retried because in the receive event row the failure is noticed only once the event loop
        // delivers it; in the other rows the handler meets it itself.
        QTRY_COMPARE(w.ui.boxes.size(), 1);
        // The serial layer's message: Chinese, then the English meaning on its own line.
        const QStringList lines = w.ui.boxes[0].text.split(u'\n');
        QCOMPARE(lines.size(), 2);
        // Only the beginning of each line is compared, so the text after it is free to differ.
        QVERIFY2(lines[0].startsWith(u"序列埠 "_s + w.sim.path() + u"：裝置已拔除或序列埠已關閉"_s),
                 qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith(u"Serial port "_s + w.sim.path() +
                                     u": the device was disconnected or the port was closed"_s),
                 qPrintable(lines[1]));
        QCOMPARE(w.ui.boxes[0].icon, UserInterface::Icon::Error);
        QCOMPARE(captionWhileShown, u"取消連線"_s);
        QVERIFY(!w.form.link().connected());
        QCOMPARE(caption(), u"連線"_s);
        // A closed port shows in the controls as well: device buttons are disabled, and the port
        // selection is enabled for the next connection.
        QVERIFY(!w.form.control<QWidget>(u"btnRsp"_s)->isEnabled());
        QVERIFY(w.form.control<QWidget>(u"cbComport"_s)->isEnabled());

        // Nothing else reports it again: not the poll, not a later event.
        for (int tick = 0; tick < 12; ++tick)
            w.press(u"Timer1Timer"_s, u"Timer1"_s);
        // Runs the event loop for a while, so that a late event from the dead port would have its
        // chance to raise a second box.
        QTest::qWait(100);
        QCOMPARE(w.ui.boxes.size(), 1);
    }

    // A pasted value that would end the line and add commands sends nothing at all.
    void pastedValueThatAddsCommandsIsRefused()
    {
        ScriptedWindow w;
        w.open();
        auto *edit = w.form.control<QLineEdit>(u"edtPtp1"_s);
        edit->clear();
        QGuiApplication::clipboard()->setText(u"1500\rfac\rfsp"_s);
        edit->paste();
        // Makes sure that the line edit kept the carriage returns. Had the paste replaced them,
        // the refusal below would not be tested at all.
        QCOMPARE(edit->text(), u"1500\rfac\rfsp"_s);
        // Enough replies for three commands, so if the value were sent as separate lines they
        // would be answered and appear in the port's record.
        w.scripted->replies = {"OK\r\n", "OK\r\n", "OK\r\n"};
        w.press(u"btnSetClick"_s, u"btnPtp1"_s);
        // The refusal comes before both the write and the log entry, so neither holds even the
        // first part of the value.
        QVERIFY(w.scripted->written.isEmpty());
        QVERIFY(w.log().isEmpty());
        QCOMPARE(w.ui.boxes.size(), 1);
        QCOMPARE(w.ui.boxes[0].text, u"指令含有無法傳送的字元 U+000D (a command may hold printable "
                                     u"ASCII only; U+000D cannot be sent)"_s);
        QCOMPARE(w.ui.boxes[0].icon, UserInterface::Icon::Error);
    }

    void conversionErrorIsShownAndEndsTheAction()
    {
        ScriptedWindow w;
        w.open();
        auto *si0 = w.form.control<QComboBox>(u"cbSi0"_s);
        // A starting index that a wrongly accepted reply would probably change; after the failed
        // read it must still be 2.
        si0->setCurrentIndex(2);
        // "abc" answers si0 and the empty reply answers ltx 2. The "1" is left for an lty that
        // must not be sent.
        w.scripted->replies = {"abc\r\n", QByteArray(), "1\r\n"};
        w.press(u"btnGetClick"_s, u"btnSi0R"_s);
        QCOMPARE(si0->currentIndex(), 2);
        w.press(u"btnLtxyClick"_s, u"btnLtxy2R"_s);
        QCOMPARE(w.scripted->written, (QList<QByteArray>{"si0", "ltx 2"}));
        QCOMPARE(w.ui.boxes.size(), 2);
        QCOMPARE(w.ui.boxes.at(0).text, u"'abc' is not a valid integer value"_s);
        QCOMPARE(w.ui.boxes.at(0).icon, UserInterface::Icon::Error);
        QCOMPARE(w.ui.boxes.at(1).text, u"'' is not a valid integer value"_s);
    }

    void ptmReadRunsTheSelectionHandlerOnChange()
    {
        ScriptedWindow w;
        w.open();
        auto *ptm = w.form.control<RadioGroup>(u"rgPtm"_s);
        ptm->setItemIndex(0);
        // Attached after the starting index is set, so that only changes made by the reads are
        // counted.
        QSignalSpy changes(ptm, &RadioGroup::clicked);
        w.scripted->replies = {"1\r\n", "1\r\n", "7\r\n", "0\r\n"};
        for (int i = 0; i < 4; ++i)
            w.press(u"btnGetClick"_s, u"btnPtmR"_s);
        // 0 -> 1 changes, 1 again and 7 (clamped to 1) do not, 0 changes again.
        QCOMPARE(changes.size(), 2);
        QCOMPARE(ptm->itemIndex(), 0);
    }

    // The combined line of an LT output sets and reads the X select, then the Y select; a
    // failed X conversion leaves Y unread.
    void combinedLineTakesXThenY()
    {
        ScriptedWindow w;
        w.open();
        w.form.control<QComboBox>(u"cbLtx3"_s)->setCurrentIndex(3);
        w.form.control<QComboBox>(u"cbLty3"_s)->setCurrentIndex(1);
        // Two replies for the Set of output 3 and two for the Read of output 4, in the order X,
        // then Y.
        w.scripted->replies = {"OK\r\n", "OK\r\n", "30\r\n", "2\r\n"};
        w.press(u"btnLtxyClick"_s, u"btnLtxy3"_s);
        w.press(u"btnLtxyClick"_s, u"btnLtxy4R"_s);
        QCOMPARE(w.scripted->written, (QList<QByteArray>{"ltx 3 3", "lty 3 1", "ltx 4", "lty 4"}));
        QCOMPARE(w.form.control<QComboBox>(u"cbLtx4"_s)->currentIndex(), 30);
        QCOMPARE(w.form.control<QComboBox>(u"cbLty4"_s)->currentIndex(), 2);

        // Index 2 differs from the waiting reply "1", so the check at the end would notice if Y
        // were read in spite of the failed X.
        w.form.control<QComboBox>(u"cbLty2"_s)->setCurrentIndex(2);
        w.scripted->replies = {QByteArray(), "1\r\n"};
        w.press(u"btnLtxyClick"_s, u"btnLtxy2R"_s);
        // Skips the four commands of the first half; the only new one is the X read.
        QCOMPARE(w.scripted->written.mid(4), QList<QByteArray>{"ltx 2"});
        QCOMPARE(w.form.control<QComboBox>(u"cbLty2"_s)->currentIndex(), 2);
    }

    void tablePageEditsFollowTheSelectedPin()
    {
        ScriptedWindow w;
        w.open();
        // Item index 2 selects pin 3. The shared edits, whose names have no digit, then stand for
        // that pin's own edits.
        w.form.control<RadioGroup>(u"rgPageTriggerTableSelect"_s)->setItemIndex(2);
        w.form.control<QLineEdit>(u"edtPtd"_s)->setText(u"50"_s);
        w.scripted->replies = {"OK\r\n", "77\r\n"};
        w.press(u"btnPtdClick"_s, u"btnPtd"_s);
        // The Set sends "ptd 3 50" and also copies the shared value into the pin's own edit, so
        // both places show the same number.
        QCOMPARE(w.form.control<QLineEdit>(u"edtPtd3"_s)->text(), u"50"_s);
        w.press(u"btnPtlRClick"_s, u"btnPtlR"_s);
        // A Read works the other way: the answer to "ptl 3" lands in the pin's edit and in the
        // shared one.
        QCOMPARE(w.form.control<QLineEdit>(u"edtPtl3"_s)->text(), u"77"_s);
        QCOMPARE(w.form.control<QLineEdit>(u"edtPtl"_s)->text(), u"77"_s);
        QCOMPARE(w.scripted->written, (QList<QByteArray>{"ptd 3 50", "ptl 3"}));
    }
};

VARO_TEST_MAIN(TstParamsWindow)
#include "tst_params_window.moc"
