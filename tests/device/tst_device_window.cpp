/*
 * Drives a real TForm1 through its named controls and checks what a user would see: captions,
 * enabled and hidden controls, message boxes, status panels and the traffic log. The other end is
 * a simulator process, a raw TCP server in front of one, or a port with scripted replies, and
 * message boxes and choice lists go to a scripted interface that records them. Each test builds
 * its own window, so no link, speed or bus ID carries over between tests. Most tests select the
 * connection way and connect by mouse, note a position in the log or the simulator's input, act,
 * and then compare what was added since.
 */
#include "app/connection_controls.h"
#include "app/controllers.h"
#include "app/main_window.h"
#include "app/profile_layout.h"
#include "app/widgets/radio_group.h"
#include "app/widgets/status_bar.h"
#include "device/connection_state.h"
#include "tests/support/scripted_port.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/ser2net_process.h"
#include "tests/support/sim_process.h"
#include "tests/support/test_main.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

using Box = ScriptedUserInterface::Box;

// The window with its boxes scripted, on a simulated controller or a scripted port.
struct Window {
    // The simulator is created in the initializer list because the form, built in the body, is
    // given its path as a listed port.
    explicit Window(const QStringList &simArgs) : m_sim(std::make_unique<SimProcess>(simArgs))
    {
        form = std::make_unique<TForm1>(ui, SimProcess::windowPort(), QStringList{m_sim->path()});
    }
    // Uses a scripted port in place of a simulator. m_sim stays null here, so sim() must not be
    // called on such a window.
    explicit Window(ScriptedPort *port) { form = std::make_unique<TForm1>(ui, port); }

    // Valid only for a window built from simulator arguments; otherwise this dereferences a null
    // pointer.
    SimProcess &sim() { return *m_sim; }

    // The default type is enough for questions about enabling, hiding and geometry. Name the real
    // class when its own text, items or index are needed.
    template <class T = QWidget> T *get(const QString &name) const
    {
        return form->control<T>(name);
    }
    // Runs a handler by name with the named control as its sender. Tests that set a combo box in
    // code call its handler this way, since Qt emits activated only for a user's choice and not
    // for setCurrentIndex. It also reaches the handler of a button that is disabled.
    void runNamedHandler(const QString &handler, const QString &sender)
    {
        form->runNamedHandler(handler, form->context().names.object(sender));
    }
    // Sends real mouse events, so a disabled button does not react. A test that clicks thereby
    // also relies on the button being enabled at that moment.
    void click(const QString &button)
    {
        QTest::mouseClick(get<QPushButton>(button), Qt::LeftButton);
    }
    // isHidden reads the control's own hidden state. isVisible would also depend on the parents
    // and on the window being on screen, so it would not tell which controls a layout has hidden.
    bool shown(const QString &name) const { return !get(name)->isHidden(); }
    QString connectCaption() const { return get<QPushButton>(u"btnComport"_s)->text(); }

    // Members are destroyed in reverse order, so form goes first, while the interface it was given
    // and the simulator it talks to still exist. Keep form last.
    std::unique_ptr<SimProcess> m_sim;
    ScriptedUserInterface ui;
    std::unique_ptr<TForm1> form;
};

// True only if every listed control is in the wanted state. The two answers are not opposites:
// with some controls enabled and others not, both calls return false, so a half-switched window
// fails either check.
bool allListedControlsEnabled(const Window &w, bool enabled)
{
    for (const QString &name : connectionControls()) {
        if (w.get(name)->isEnabled() != enabled)
            return false;
    }
    return true;
}

// Builds one scripted reply, ended by carriage return and line feed.
QByteArray line(const char *text)
{
    return QByteArray(text) + "\r\n";
}

} // namespace

// The connect button, the profile layout, the connection state, the bus ID and the link
// speed as the window shows them.
class TstDeviceWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests. Test mode is switched on first, and stored settings are cleared
    // so that values left by an earlier run cannot change the language or state a window starts
    // with.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings(u"VARO"_s, u"varo-setting"_s).clear();
    }

    // Looks up every name in the placement table of profile 9 and in the connection list, so a
    // misspelt or removed control fails here by name and not later as a null pointer in another
    // test.
    void everyTableNameIsAControl()
    {
        Window w(new ScriptedPort);
        for (const ControlPlacement &placement : placeProfile(9))
            QVERIFY2(w.get(placement.name), qPrintable(placement.name));
        for (const QString &name : connectionControls())
            QVERIFY2(w.get(name), qPrintable(name));
        // The list check above asks only for a QWidget; these two are asked for as check boxes,
        // the type the connection tests use.
        QVERIFY(w.get<QCheckBox>(u"cbEngineerTest"_s));
        QVERIFY(w.get<QCheckBox>(u"cbO1EngineerTest"_s));
    }

    // The controls switched with the connection, written out control by control as the
    // design lists them: the list the window derives from its control map is exactly this.
    void connectionControlsAreTheDesigns()
    {
        QStringList expected{u"cbCmdSum"_s,
                             u"btnVer"_s,
                             u"btnSynDriverToUi"_s,
                             u"btnSynUiToDriver"_s,
                             u"btnFac"_s,
                             u"btnFsp"_s,
                             u"btnFlp"_s,
                             u"btnBackUpFormFile"_s,
                             u"btnBackUpToFile"_s,
                             u"cbEngineerTest"_s,
                             u"cbO1EngineerTest"_s,
                             u"btnO1SelfTestOutput1"_s,
                             u"btnO1SelfTestOutput2"_s,
                             u"btnO1SelfTestInput"_s,
                             u"btnSelfTestOutput1"_s,
                             u"btnSelfTestOutput2"_s,
                             u"btnSelfTestInput"_s,
                             u"btnRsp"_s,
                             u"btnGp"_s,
                             u"btnGpTimer"_s,
                             u"rgPtm"_s,
                             u"btnPle"_s,
                             u"btnPleR"_s,
                             u"rgPageTriggerTableSelect"_s,
                             u"btnPtd"_s,
                             u"btnPtdR"_s,
                             u"btnPtl"_s,
                             u"btnPtlR"_s,
                             u"btnPtTableWrite"_s,
                             u"btnPtTableRead"_s,
                             u"btnPtTableRun"_s,
                             u"btnPtGen"_s,
                             u"btnLti"_s,
                             u"btnLtiR"_s,
                             u"btnIfl"_s,
                             u"btnIflR"_s,
                             u"btnMul"_s,
                             u"btnMulR"_s,
                             u"btnDiv"_s,
                             u"btnDivR"_s,
                             u"btnDrp"_s,
                             u"btnDrpR"_s,
                             u"btnLts"_s,
                             u"btnLtsR"_s,
                             u"btnPts"_s,
                             u"btnPtsR"_s,
                             u"btnOd"_s,
                             u"btnOdR"_s,
                             u"rbECS1Normal1"_s,
                             u"rbECS14Off1"_s,
                             u"rbECS14On1"_s,
                             u"rbECS2Normal1"_s,
                             u"rbECS24Off1"_s,
                             u"rbECS24On1"_s,
                             u"rbEDS1Normal1"_s,
                             u"rbEDS14Off1"_s,
                             u"rbEDS14On1"_s,
                             u"rbEDS2Normal1"_s,
                             u"rbEDS24Off1"_s,
                             u"rbEDS24On1"_s,
                             u"btnDsw"_s,
                             u"btnDswR"_s,
                             u"btnRto"_s,
                             u"btnRtoR"_s,
                             u"btnGsw"_s};
        // Each row gives two names, the second with an R at the end: Si0 gives btnSi0 and btnSi0R.
        // The six rows add twelve names.
        for (const QString &row : {u"Si0"_s, u"Ifp"_s, u"Si1"_s, u"Dir"_s, u"Isp"_s, u"Abs"_s})
            expected << u"btn"_s + row << u"btn"_s + row + u'R';
        // Four groups of seven rows, two names each, add 56 names. The R follows the digit: row
        // Ptp with n = 2 gives btnPtp2 and btnPtp2R.
        for (int n = 1; n <= 4; ++n) {
            const QString digit = QString::number(n);
            for (const QString &row :
                 {u"Ptp"_s, u"Ptd"_s, u"Pls"_s, u"Ltm"_s, u"Ltxy"_s, u"Lto"_s, u"Ltd"_s})
                expected << u"btn"_s + row + digit << u"btn"_s + row + digit + u'R';
        }
        // These run from 0, not 1, and have no R partner: btnPlc0 to btnPlc4.
        for (int n = 0; n <= 4; ++n)
            expected << u"btnPlc"_s + QString::number(n);
        // A copy is taken because removeDuplicates and sort change the list. removeDuplicates
        // returns how many entries it dropped, so 0 proves that no control is listed twice. Both
        // lists are then sorted, since only the set of names matters and not their order.
        QStringList listed = connectionControls();
        QCOMPARE(listed.removeDuplicates(), 0);
        listed.sort();
        expected.sort();
        QCOMPARE(listed, expected);
    }

    // Before any connection the listed controls are off while the port box stays usable, as it is
    // needed to choose what to connect to. The positions and hidden groups checked here are those
    // of the profile 0 layout.
    void freshStartIsDisconnectedWithProfileZero()
    {
        Window w(new ScriptedPort);
        QCOMPARE(w.connectCaption(), u"連線"_s);
        QVERIFY(allListedControlsEnabled(w, false));
        QVERIFY(w.get(u"cbComport"_s)->isEnabled());
        QVERIFY(!w.get(u"btnRs485Set"_s)->isEnabled());
        QCOMPARE(w.get<QLabel>(u"labRs485Set"_s)->text(), QString());
        QVERIFY(!w.shown(u"btnIfp"_s));
        QCOMPARE(w.get(u"btnSi1"_s)->y(), 85);
        // The label column of a row: 126 px, up to 4 px before the Set button at 140.
        QCOMPARE(w.get(u"labGp"_s)->geometry(), QRect(10, 15, 126, w.get(u"labGp"_s)->height()));
        QVERIFY(w.shown(u"gbO1SelfTest"_s));
        QVERIFY(!w.shown(u"gbPto"_s));

        // Setting the flag in the state does not by itself move the tab; showConnectionState
        // carries it to the window, so it is called after each change. The second round also
        // unchecks the Chinese action, and the connect caption must then be the English one.
        auto *pages = w.get<QTabWidget>(u"pcControl"_s);
        const int debugTab = pages->indexOf(w.get(u"tsPage6"_s));
        w.form->state().debugPageVisible = true;
        w.form->controller<ConnectionController>().showConnectionState();
        QVERIFY(pages->isTabVisible(debugTab));
        w.get<QAction>(u"mmChinese"_s)->setChecked(false);
        w.form->state().debugPageVisible = false;
        w.form->controller<ConnectionController>().showConnectionState();
        QVERIFY(!pages->isTabVisible(debugTab));
        QCOMPARE(w.connectCaption(), u"Connect"_s);
    }

    // The simulator talks at speed item 2, the third in a list counted from zero, so connecting
    // has to get past items 0 and 1 before it is answered. No box may appear for the speeds that
    // failed on the way.
    void controllerAt38400FoundOnThirdSpeed()
    {
        Window w({u"--speed"_s, u"2"_s, u"--ident"_s, u"VARO_M410 0 1 6"_s});
        QVERIFY(w.sim().started());
        w.click(u"btnComport"_s);
        QVERIFY(w.ui.boxes.isEmpty());
        QCOMPARE(w.get<QComboBox>(u"cbCmdSum"_s)->currentText(), u"2 : 38400"_s);
        QCOMPARE(w.form->state().profileIndex, 8);
        QCOMPARE(w.connectCaption(), u"取消連線"_s);
        QVERIFY(allListedControlsEnabled(w, true));
        QVERIFY(!w.get(u"cbComport"_s)->isEnabled());
        QVERIFY(!w.get(u"btnRs485Set"_s)->isEnabled());
        QCOMPARE(w.get<QLabel>(u"labRs485Set"_s)->text(), QString());
        QVERIFY(w.shown(u"gbComportSpeed"_s));
        QVERIFY(w.shown(u"btnSoe"_s));
        // Selecting the found speed must not have run the speed change.
        QCOMPARE(w.sim().received(), (QStringList{u"        "_s, u"idn"_s}));

        // The mark is taken after connecting, so the comparison below covers only what the
        // disconnect itself would send, which must be nothing.
        const qsizetype connected = w.sim().mark();
        // The same button disconnects when a link is open. The controls go off again, but the
        // profile found stays at 8, so the layout is kept.
        w.click(u"btnComport"_s);
        QCOMPARE(w.connectCaption(), u"連線"_s);
        QVERIFY(allListedControlsEnabled(w, false));
        QCOMPARE(w.form->state().profileIndex, 8);
        QCOMPARE(w.sim().drainedSince(connected, 2).text(), QString());
    }

    // An unrecognised version is reported but does not end the connection: one error box appears,
    // profileIndex becomes -1, the link stays open and the caption offers to disconnect. With -1
    // the window falls back to the profile 0 layout, seen by btnO1Ptp1 being shown.
    void unknownVersionStaysConnectedWithProfileZeroLayout()
    {
        Window w({u"--ident"_s, u"KOR_QX V0.0.5"_s});
        w.click(u"btnComport"_s);
        QCOMPARE(w.ui.boxes.size(), 1);
        QCOMPARE(w.ui.boxes[0].title, u"錯誤"_s);
        QCOMPARE(w.ui.boxes[0].text, u"版本檢查錯誤"_s);
        QCOMPARE(w.ui.boxes[0].icon, UserInterface::Icon::Error);
        QCOMPARE(w.form->state().profileIndex, -1);
        QVERIFY(w.form->link().connected());
        QVERIFY(w.shown(u"btnO1Ptp1"_s));
        QCOMPARE(w.connectCaption(), u"取消連線"_s);
    }

    // With a device that does not answer, the connect ends in one error box and a closed link,
    // unlike an unknown version, which leaves the link open.
    void noDeviceFound()
    {
        Window w({u"--fault"_s, u"silence"_s});
        w.click(u"btnComport"_s);
        QCOMPARE(w.ui.boxes.size(), 1);
        QCOMPARE(w.ui.boxes[0].title, u"錯誤"_s);
        QCOMPARE(w.ui.boxes[0].text, u"沒找到裝置"_s);
        QVERIFY(!w.form->link().connected());
        QCOMPARE(w.connectCaption(), u"連線"_s);
    }

    // The ID box lists 1 to 9, so 4 is one of its items and 12 can only be typed. The two units
    // have different idents, so each row expects its own profile and a selection that stayed on
    // unit 1 would be noticed.
    void rs485ConnectThenBusId_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("busId");
        QTest::addColumn<int>("profile");
        QTest::newRow("from the list") << u"4"_s << 4 << 9;
        QTest::newRow("typed, not in the list") << u"12"_s << 12 << 3;
    }
    void rs485ConnectThenBusId()
    {
        QFETCH(QString, typed);
        QFETCH(int, busId);
        QFETCH(int, profile);
        // Three units share the bus. Unit 1 is the one the link addresses after connecting; 4 and
        // 12 are the targets of the two data rows.
        Window w({u"--rs485"_s, u"--unit"_s, u"1=VARO_K410 0 2 5"_s, u"--unit"_s,
                  u"4=VARO_M410 0 1 7"_s, u"--unit"_s, u"12=VARO_K410 0 1 1"_s});
        // Item 1 of this group is the bus way. It is selected before the click because connecting
        // depends on it.
        w.get<RadioGroup>(u"rgComport"_s)->setItemIndex(1);
        w.click(u"btnComport"_s);
        // On the bus this connect raises the version box and still leaves the link open. The count
        // must stay at 1 below, which shows that choosing a unit raises no further box.
        QCOMPARE(w.ui.boxes.size(), 1);
        QCOMPARE(w.ui.boxes[0].text, u"版本檢查錯誤"_s);
        QCOMPARE(w.get<QComboBox>(u"cbCmdSum"_s)->currentText(), u"0 : 9600"_s);
        QVERIFY(w.get(u"btnRs485Set"_s)->isEnabled());
        // The prefix is read from the state, so the test does not depend on its wording. It must
        // not be empty, or the label check would prove only the number.
        const QString prefix = w.form->state().idLabelPrefix;
        QVERIFY(!prefix.isEmpty());
        QCOMPARE(w.get<QLabel>(u"labRs485Set"_s)->text(), prefix + u"1"_s);

        // The box as built takes typed text, whether or not it is an item of its list.
        auto *ids = w.get<QComboBox>(u"cbRs485Set"_s);
        QVERIFY(ids->isEnabled());
        QVERIFY(ids->lineEdit());
        // Selecting the old text makes the typed keys replace it; otherwise they would be added to
        // the ID already there.
        ids->lineEdit()->selectAll();
        QTest::keyClicks(ids->lineEdit(), typed);
        QCOMPARE(ids->currentText(), typed);
        // Taken just before the click, so the first line after this position is the first command
        // the selection sent: "ver 4" or "ver 12".
        const int from = w.form->trafficLog().lineCount();
        w.click(u"btnRs485Set"_s);
        QCOMPARE(w.ui.boxes.size(), 1);
        QCOMPARE(w.form->link().rs485Id(), busId);
        QCOMPARE(w.form->trafficLog().lines().mid(from).first(),
                 u"ver "_s + QString::number(busId));
        QCOMPARE(w.form->state().profileIndex, profile);
        QCOMPARE(w.get<QLabel>(u"labRs485Set"_s)->text(), prefix + QString::number(busId));
        // The group belongs to the profile 9 layout, so it is expected for unit 4 and not for unit
        // 12. This shows that the layout follows the unit chosen.
        QCOMPARE(w.shown(u"gbPto"_s), profile == 9);
    }

    // Connecting to another controller, or choosing another unit on the bus, shows no
    // version of the one before: the field shows the language's caption until the version
    // is read again. A disconnect leaves it as it was.
    void versionFieldForgetsTheLastController_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Chinese") << false << u"版本:"_s;
        QTest::newRow("English") << true << u"Version:"_s;
    }
    // Needs two controllers in one port list, which Window cannot hold, so the form is built
    // directly. The interface is declared before the form, so it outlives it.
    void versionFieldForgetsTheLastController()
    {
        QFETCH(bool, english);
        QFETCH(QString, caption);
        SimProcess first({u"--ident"_s, u"VARO_M410_V20 0 2 5"_s});
        SimProcess second({u"--ident"_s, u"VARO_K410 0 2 5"_s});
        ScriptedUserInterface ui;
        TForm1 form(ui, SimProcess::windowPort(), {first.path(), second.path()});
        // The language is switched before anything is read, because the caption checked after the
        // second connect depends on it.
        if (english)
            form.control<QAction>(u"mmEnglish"_s)->trigger();
        auto *version = form.control<QLineEdit>(u"edtVer"_s);
        auto *connectButton = form.control<QPushButton>(u"btnComport"_s);
        QTest::mouseClick(connectButton, Qt::LeftButton);
        QVERIFY(form.link().connected());
        QTest::mouseClick(form.control<QPushButton>(u"btnVer"_s), Qt::LeftButton);
        // The text with a version read has the Chinese prefix in both data rows; only the empty
        // caption follows the language.
        QCOMPARE(version->text(), u"版本:VARO_M410_V20 0 2 5"_s);
        QTest::mouseClick(connectButton, Qt::LeftButton);
        QVERIFY(!form.link().connected());
        QCOMPARE(version->text(), u"版本:VARO_M410_V20 0 2 5"_s);

        // Ports are listed in the order given to the form, so index 1 is the second simulator.
        form.control<QComboBox>(u"cbComport"_s)->setCurrentIndex(1);
        QTest::mouseClick(connectButton, Qt::LeftButton);
        QVERIFY(form.link().connected());
        // Checked before btnVer is clicked: connecting alone must have removed the first
        // controller's version.
        QCOMPARE(version->text(), caption);
        QTest::mouseClick(form.control<QPushButton>(u"btnVer"_s), Qt::LeftButton);
        QCOMPARE(version->text(), u"版本:VARO_K410 0 2 5"_s);
        QVERIFY(ui.boxes.isEmpty());
    }

    void versionFieldForgetsTheLastUnitOnTheBus()
    {
        Window w({u"--rs485"_s, u"--unit"_s, u"1=VARO_K410 0 2 5"_s, u"--unit"_s,
                  u"4=VARO_M410_V20 0 2 5"_s});
        w.get<RadioGroup>(u"rgComport"_s)->setItemIndex(1);
        w.click(u"btnComport"_s);
        QVERIFY(w.form->link().connected());
        // Sets the ID already in the box, so unit 1 is properly selected and its version can be
        // read before changing units.
        w.click(u"btnRs485Set"_s);
        w.click(u"btnVer"_s);
        auto *version = w.get<QLineEdit>(u"edtVer"_s);
        QCOMPARE(version->text(), u"版本:VARO_K410 0 2 5"_s);
        // The list starts at ID 1, so index 3 is ID 4. Changing the box alone selects nothing; the
        // click on btnRs485Set does.
        w.get<QComboBox>(u"cbRs485Set"_s)->setCurrentIndex(3);
        w.click(u"btnRs485Set"_s);
        QCOMPARE(w.form->state().profileIndex, 9);
        QCOMPARE(version->text(), u"版本:"_s);
        w.click(u"btnVer"_s);
        QCOMPARE(version->text(), u"版本:VARO_M410_V20 0 2 5"_s);
    }

    // The button is disabled without a connection, so the handler is run directly. "4x" must be
    // refused as a whole, not read as 4: the error names the text and the link keeps ID 1.
    void busIdThatIsNotANumber()
    {
        Window w(new ScriptedPort);
        auto *ids = w.get<QComboBox>(u"cbRs485Set"_s);
        QVERIFY(ids->isEditable());
        ids->setEditText(u"4x"_s);
        w.runNamedHandler(u"btnRs485SetClick"_s, u"btnRs485Set"_s);
        QCOMPARE(w.ui.boxes.size(), 1);
        QCOMPARE(w.ui.boxes[0].text, u"'4x' is not a valid integer value"_s);
        QCOMPARE(w.form->link().rs485Id(), 1);
    }

    // The bus IDs the traffic log shows asked ("ver N") from line from on.
    static QStringList askedIds(const Window &w, int from)
    {
        QStringList asked;
        for (const QString &line : w.form->trafficLog().lines().mid(from)) {
            // Dropping the four characters of "ver " leaves the ID, so "ver 5" gives "5". The
            // space in the test leaves out a plain "ver" sent without an ID.
            if (line.startsWith(u"ver "_s))
                asked.append(line.mid(4));
        }
        return asked;
    }

    // The IDs one round of a scan asks, in order; a scan over several speeds repeats this list.
    static QStringList idsOneToNine()
    {
        QStringList ids;
        for (int id = 1; id <= 9; ++id)
            ids.append(QString::number(id));
        return ids;
    }

    // The button follows the chosen way alone: it goes on and off with the group while no link is
    // open. Its caption changes as soon as the language action is triggered.
    void scanButtonIsOfferedOnTheBusWay()
    {
        Window w(new ScriptedPort);
        auto *scan = w.get<QPushButton>(u"btnRs485Scan"_s);
        QVERIFY(!scan->isEnabled());
        w.get<RadioGroup>(u"rgComport"_s)->setItemIndex(1);
        QVERIFY(scan->isEnabled());
        w.get<RadioGroup>(u"rgComport"_s)->setItemIndex(0);
        QVERIFY(!scan->isEnabled());
        QCOMPARE(scan->text(), u"掃描"_s);
        w.form->control<QAction>(u"mmEnglish"_s)->trigger();
        QCOMPARE(scan->text(), u"Scan"_s);
    }

    // Disconnected, the scan tries the speeds in turn on the selected port, lists the
    // units found and puts the chosen one's ID into the ID box; nothing else changes.
    void scanWhileDisconnectedFillsTheIdBox()
    {
        // The bus runs at speed item 2, so the rounds at items 0 and 1 find nobody and the third
        // finds units 2 and 5.
        Window w({u"--rs485"_s, u"--speed"_s, u"2"_s, u"--unit"_s, u"2=VARO_K410 0 2 5"_s,
                  u"--unit"_s, u"5=VARO_M410_V20 0 2 5"_s, u"--unit"_s, u"12=VARO_K410 0 1 1"_s});
        w.get<RadioGroup>(u"rgComport"_s)->setItemIndex(1);
        auto *ids = w.get<QComboBox>(u"cbRs485Set"_s);
        const QString idBefore = ids->currentText();
        const QString labelBefore = w.get<QLabel>(u"labRs485Set"_s)->text();
        // Answers the list with index 1, its second entry, which is unit 5. It is set before the
        // click because the whole scan, list included, runs within that click.
        w.ui.choices = {1};
        w.click(u"btnRs485Scan"_s);

        QCOMPARE(w.ui.boxes.size(), 0);
        QCOMPARE(w.ui.choiceLists.size(), 1);
        QCOMPARE(w.ui.choiceLists[0].items, (QStringList{u"2 VARO_K410 0 2 5 profile 7"_s,
                                                         u"5 VARO_M410_V20 0 2 5 profile 9"_s}));
        QCOMPARE(w.ui.choiceLists[0].caption, u"掃描"_s);
        QCOMPARE(ids->currentText(), u"5"_s);
        // Had the box held 5 from the start, the check above would prove nothing.
        QVERIFY(idBefore != u"5"_s);
        // Three speeds were asked, every ID at each, in order; 12 is past the box's list.
        QCOMPARE(askedIds(w, 0), idsOneToNine() + idsOneToNine() + idsOneToNine());
        // Progress must have been reported during the scan and ended exactly once.
        QVERIFY(!w.ui.progress.isEmpty());
        QCOMPARE(w.ui.progressEnded, 1);

        QVERIFY(!w.form->link().connected());
        // The chosen ID is only put into the box. The link still addresses unit 1 and the label is
        // unchanged, until the set button is used.
        QCOMPARE(w.form->link().rs485Id(), 1);
        QCOMPARE(w.get<QLabel>(u"labRs485Set"_s)->text(), labelBefore);
        QCOMPARE(ids->count(), 9);
        QCOMPARE(w.connectCaption(), u"連線"_s);
    }

    // Connected, the link's speed is scanned as it is; cancelling the list changes nothing.
    void scanWhileConnectedKeepsTheConnection()
    {
        Window w({u"--rs485"_s, u"--unit"_s, u"1=VARO_K410 0 2 5"_s, u"--unit"_s,
                  u"3=VARO_M410_V20 0 2 5"_s});
        w.get<RadioGroup>(u"rgComport"_s)->setItemIndex(1);
        w.click(u"btnComport"_s);
        QVERIFY(w.form->link().connected());
        // Connecting may already have raised a box, so the scan is measured against this count and
        // not against zero.
        const int boxes = w.ui.boxes.size();
        const int from = w.form->trafficLog().lineCount();
        auto *ids = w.get<QComboBox>(u"cbRs485Set"_s);
        const QString idBefore = ids->currentText();
        const QString labelBefore = w.get<QLabel>(u"labRs485Set"_s)->text();
        w.click(u"btnRs485Scan"_s);

        QCOMPARE(w.ui.boxes.size(), boxes);
        QCOMPARE(w.ui.choiceLists.size(), 1);
        QCOMPARE(w.ui.choiceLists[0].items, (QStringList{u"1 VARO_K410 0 2 5 profile 7"_s,
                                                         u"3 VARO_M410_V20 0 2 5 profile 9"_s}));
        // One round of nine IDs and not several: a connected scan stays at the link's speed. The
        // log position taken before the click leaves out what connecting sent.
        QCOMPARE(askedIds(w, from), idsOneToNine());
        QVERIFY(w.form->link().connected());
        QCOMPARE(w.form->link().rs485Id(), 1);
        QCOMPARE(ids->currentText(), idBefore);
        QCOMPARE(w.get<QLabel>(u"labRs485Set"_s)->text(), labelBefore);
        QCOMPARE(w.connectCaption(), u"取消連線"_s);
    }

    void scanThatFindsNoUnitSaysSo()
    {
        // The only unit is 12, which lies beyond the IDs 1 to 9 a scan asks, so every round stays
        // unanswered. Each round ends with ID 9, so the number of times 9 was asked is the number
        // of speeds tried.
        Window w({u"--rs485"_s, u"--unit"_s, u"12=VARO_K410 0 2 5"_s});
        w.get<RadioGroup>(u"rgComport"_s)->setItemIndex(1);
        auto *ids = w.get<QComboBox>(u"cbRs485Set"_s);
        const QString idBefore = ids->currentText();
        w.click(u"btnRs485Scan"_s);
        QCOMPARE(w.ui.boxes.size(), 1);
        QCOMPARE(w.ui.boxes[0].text, u"沒找到裝置"_s);
        QCOMPARE(w.ui.boxes[0].icon, UserInterface::Icon::Error);
        QVERIFY(w.ui.choiceLists.isEmpty());
        // Every speed was tried before giving up.
        QCOMPARE(askedIds(w, 0).count(u"9"_s), 5);
        QCOMPARE(ids->currentText(), idBefore);
        QVERIFY(!w.form->link().connected());
    }

    // The panels show the last command and its reply. Without storing that is the speed change
    // itself; with storing, "fsp" follows it and replaces both texts.
    void speedChange_data()
    {
        QTest::addColumn<bool>("store");
        QTest::addColumn<QString>("firstPanel");
        QTest::addColumn<QString>("secondPanel");
        QTest::newRow("not stored") << false << u"sum 3"_s << u"UART Change Done"_s;
        QTest::newRow("stored") << true << u"fsp"_s << u"OK"_s;
    }
    void speedChange()
    {
        QFETCH(bool, store);
        QFETCH(QString, firstPanel);
        QFETCH(QString, secondPanel);
        Window w(QStringList{});
        w.click(u"btnComport"_s);
        // Two controls differ by one letter: cbbCmdSum is the check box for storing, cbCmdSum the
        // list of speeds.
        w.get<QCheckBox>(u"cbbCmdSum"_s)->setChecked(store);
        // The item's index becomes the command's number, so index 3 sends "sum 3". The log
        // position is taken before the handler runs, as the handler sends the command.
        w.get<QComboBox>(u"cbCmdSum"_s)->setCurrentIndex(3);
        const int from = w.form->trafficLog().lineCount();
        w.runNamedHandler(u"cbCmdSumSelect"_s, u"cbCmdSum"_s);
        QCOMPARE(w.ui.boxes.size(), 1);
        QCOMPARE(w.ui.boxes[0].title, u"成功"_s);
        QCOMPARE(w.ui.boxes[0].text, u"成功"_s);
        QCOMPARE(w.ui.boxes[0].icon, UserInterface::Icon::None);
        auto *bar = w.get<StatusBar>(u"StatusBar1"_s);
        QCOMPARE(bar->panelText(0), firstPanel);
        QCOMPARE(bar->panelText(1), secondPanel);
        // Both rows start with the same two lines, so storing comes after the speed change was
        // confirmed.
        QCOMPARE(w.form->trafficLog().lines().mid(from, 2),
                 (QStringList{u"sum 3"_s, u"UART Change Done"_s}));
        // An answer after the change shows that the window and the controller have both moved to
        // the new speed.
        QCOMPARE(w.form->link().queryLogged(u"ver"_s), u"VARO_K410 0 2 5"_s);
    }

    // A raw TCP server's port given with --port: listed first and kept there by the port
    // refresh, connected by mouse at the server's speed, which no item of the speed box
    // names and which a speed change cannot move: refused before "sum" goes out.
    void rawTcpServerInTheWindow()
    {
        // The server opens the simulator's terminal by path, which a simulator running inside the
        // test process does not offer.
        if (SimProcess::inProcess())
            QSKIP("ser2net serves a simulator's pseudo-terminal");
        // Declared before the server, so the server is stopped first and does not outlive the
        // terminal it serves.
        SimProcess sim;
        Ser2netProcess server({{Ser2netProcess::Kind::RawTcp, sim.path()}});
        QVERIFY(sim.started());
        QVERIFY2(server.started(), qPrintable(server.error()));
        ScriptedUserInterface ui;
        TForm1 form(ui, nullptr, {server.address(0)});
        auto *ports = form.control<QComboBox>(u"cbComport"_s);
        // Runs the port refresh that entering the box causes. The address given at the start must
        // survive it, in first place and still selected.
        form.controller<ConnectionController>().cbComportEnter();
        QCOMPARE(ports->itemText(0), server.address(0));
        QCOMPARE(ports->currentIndex(), 0);
        QTest::mouseClick(form.control<QPushButton>(u"btnComport"_s), Qt::LeftButton);
        QCOMPARE(ui.boxes.size(), 0);
        QVERIFY(form.link().connected());
        QCOMPARE(form.control<QComboBox>(u"cbCmdSum"_s)->currentIndex(), -1);

        form.control<QComboBox>(u"cbCmdSum"_s)->setCurrentIndex(3);
        form.runNamedHandler(u"cbCmdSumSelect"_s, form.context().names.object(u"cbCmdSum"_s));
        QCOMPARE(ui.boxes.size(), 1);
        QCOMPARE(ui.boxes[0].icon, UserInterface::Icon::Error);
        QVERIFY2(ui.boxes[0].text.contains(u"raw TCP"_s), qPrintable(ui.boxes[0].text));
        // A refused change takes the selection back to none, not to the item just picked, since no
        // item describes the server's speed.
        QCOMPARE(form.control<QComboBox>(u"cbCmdSum"_s)->currentIndex(), -1);
        QCOMPARE(form.link().queryLogged(u"ver"_s), u"VARO_K410 0 2 5"_s);
        QTest::mouseClick(form.control<QPushButton>(u"btnComport"_s), Qt::LeftButton);
        // Read after disconnecting. With "ver" as the last entry and no "sum" anywhere, neither
        // the refused change nor the disconnect reached the controller.
        const QStringList received = sim.received();
        QVERIFY2(received.filter(u"sum"_s).isEmpty() && received.last() == u"ver"_s,
                 qPrintable(received.join(u'\n')));
    }

    // Here the command is sent and the controller refuses it. One error box appears, the box keeps
    // item 4 as picked, and "ver" is still answered, so the link goes on at its old speed.
    void refusedSpeedChange()
    {
        Window w({u"--fault"_s, u"refuse=sum"_s});
        w.click(u"btnComport"_s);
        w.get<QComboBox>(u"cbCmdSum"_s)->setCurrentIndex(4);
        w.runNamedHandler(u"cbCmdSumSelect"_s, u"cbCmdSum"_s);
        QCOMPARE(w.ui.boxes.size(), 1);
        QCOMPARE(w.ui.boxes[0].title, u"錯誤"_s);
        QCOMPARE(w.ui.boxes[0].text, u"設定失敗"_s);
        QCOMPARE(w.ui.boxes[0].icon, UserInterface::Icon::Error);
        QCOMPARE(w.get<QComboBox>(u"cbCmdSum"_s)->currentIndex(), 4);
        QCOMPARE(w.form->link().queryLogged(u"ver"_s), u"VARO_K410 0 2 5"_s);
    }

    // The error is shown first, while the window still shows the link it had; then the
    // window shows the port closed.
    void failedReopenShowsThePortClosed()
    {
        // The pointer is kept beside the window so that the port's behaviour can be changed after
        // connecting.
        auto *port = new ScriptedPort;
        port->ports = {u"/dev/ttyS0"_s};
        // Replies are used in order: connecting takes the first two, an empty one and then the
        // version, and the third confirms the speed change.
        port->replies = {{}, line("VARO_K410 0 2 5"), line("UART Change Done")};
        Window w(port);
        w.click(u"btnComport"_s);
        QVERIFY(w.form->link().connected());
        // Set only after the connect, so the first opening succeeds and the reopening at the new
        // speed fails.
        port->openError = u"cannot reopen"_s;
        QString captionWhileShown;
        // Called while the box is open, the only time the caption still offers to disconnect.
        // After the handler returns it has already changed, so it must be captured here.
        w.ui.whileBoxOpen = [&](int) { captionWhileShown = w.connectCaption(); };
        w.get<QComboBox>(u"cbCmdSum"_s)->setCurrentIndex(2);
        w.runNamedHandler(u"cbCmdSumSelect"_s, u"cbCmdSum"_s);
        QCOMPARE(w.ui.boxes.size(), 1);
        QCOMPARE(w.ui.boxes[0].text, u"cannot reopen"_s);
        QCOMPARE(w.ui.boxes[0].icon, UserInterface::Icon::Error);
        QCOMPARE(captionWhileShown, u"取消連線"_s);
        QCOMPARE(w.connectCaption(), u"連線"_s);
        QVERIFY(allListedControlsEnabled(w, false));
        QVERIFY(w.get(u"cbComport"_s)->isEnabled());
    }

    // Losing the port while connecting ends like the other failures: a single error box, a closed
    // link and the controls off.
    void simulatorVanishesDuringConnect()
    {
        Window w({u"--fault"_s, u"vanish-after=2"_s});
        w.click(u"btnComport"_s);
        QCOMPARE(w.ui.boxes.size(), 1);
        QCOMPARE(w.ui.boxes[0].icon, UserInterface::Icon::Error);
        // The serial layer's message, which the design does not word: Chinese, then the
        // English meaning on its own line, whichever language the window shows.
        const QStringList lines = w.ui.boxes[0].text.split(u'\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].contains(u"序列埠"_s), qPrintable(lines[0]));
        QVERIFY2(lines[1].contains(u"serial port"_s, Qt::CaseInsensitive), qPrintable(lines[1]));
        QVERIFY(!w.form->link().connected());
        QCOMPARE(w.connectCaption(), u"連線"_s);
        QVERIFY(allListedControlsEnabled(w, false));
    }

    // The connect succeeds and leaves one box behind, so the failure during the selection is the
    // second box, index 1. After it the set button is off too, which the list of connection
    // controls does not cover.
    void simulatorVanishesDuringBusIdSelection()
    {
        Window w({u"--rs485"_s, u"--fault"_s, u"vanish-after=4"_s});
        w.get<RadioGroup>(u"rgComport"_s)->setItemIndex(1);
        w.click(u"btnComport"_s);
        QVERIFY(w.form->link().connected());
        w.click(u"btnRs485Set"_s);
        QCOMPARE(w.ui.boxes.size(), 2);
        QCOMPARE(w.ui.boxes[1].icon, UserInterface::Icon::Error);
        QVERIFY(!w.form->link().connected());
        QCOMPARE(w.connectCaption(), u"連線"_s);
        QVERIFY(!w.get(u"btnRs485Set"_s)->isEnabled());
        QVERIFY(allListedControlsEnabled(w, false));
    }

    void disconnectSendsNothingAndClearsTheEngineeringTestFirst()
    {
        Window w(QStringList{});
        w.click(u"btnComport"_s);
        QVERIFY(w.form->link().connected());
        auto *box = w.get<QCheckBox>(u"cbEngineerTest"_s);
        box->setChecked(true);
        bool closedWhenCleared = false;
        // Connected after the box was checked, so it sees only the clearing. The result is true
        // only if the link is already closed and the box still enabled at that moment, which fixes
        // the order of a disconnect: close the link, clear the box, then disable the controls.
        connect(box, &QCheckBox::toggled, this, [&](bool on) {
            closedWhenCleared = !on && !w.form->link().connected() && box->isEnabled();
        });
        // Taken after the box was checked, so anything that sent is not counted against the
        // disconnect.
        const qsizetype connected = w.sim().mark();
        w.click(u"btnComport"_s);
        QCOMPARE(w.sim().drainedSince(connected).text(), QString());
        QCOMPARE(w.connectCaption(), u"連線"_s);
        QVERIFY(closedWhenCleared);
        QVERIFY(!box->isChecked());
        QVERIFY(!box->isEnabled());
        QVERIFY(allListedControlsEnabled(w, false));
    }
};

// The moc output is included below because a Q_OBJECT class defined in a source file needs its
// generated code compiled where the class is visible.
VARO_TEST_MAIN(TstDeviceWindow)
#include "tst_device_window.moc"
