/*
 * Tests the setting program's main window from the outside: controls are looked up by object name,
 * driven by clicks, timer signals or named handlers, and then read back together with the form's
 * state. init() gives each test a new TForm1 on a scripted port and a scripted user interface,
 * which supply prepared answers and record what was asked; cleanup() takes them down and clears
 * the stored settings that tests would otherwise share. Tests of real dialogs use QtUserInterface
 * or a subclass instead. There a zero timer is queued before the blocking call, so that its lambda
 * runs inside the dialog's event loop and closes it.
 */
#include "app/composition/composition.h"
#include "app/controllers.h"
#include "app/debug_password.h"
#include "app/handler_table.h"
#include "app/main_window.h"
#include "app/qt_user_interface.h"
#include "app/widgets/radio_group.h"
#include "app/widgets/status_bar.h"
#include "app/windows/about_window.h"
#include "app/windows/debug_window.h"
#include "app/windows/list_window.h"
#include "tests/support/scripted_port.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/test_main.h"
#include "varo_version.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimeZone>
#include <QTimer>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace
{

// A port whose system port list can be made unreadable.
class FlakyPort : public ScriptedPort
{
public:
    // While true, a reading of the port list throws instead of returning.
    bool failEnumeration = false;
    // Counts failed readings too, so a test can tell a list that was not read from one that was
    // read and had not changed.
    int enumerations = 0;

    QStringList enumeratePorts() override
    {
        ++enumerations;
        if (failEnumeration)
            throw SerialError(u"no port list"_s);
        return ScriptedPort::enumeratePorts();
    }
};

// Compares the object's class with the one its kind calls for. A null object gives false for every
// kind, since qobject_cast passes null through.
bool hasKind(QObject *object, ControlKind kind)
{
    switch (kind) {
    case ControlKind::Label:
        return qobject_cast<QLabel *>(object);
    case ControlKind::Button:
        // Both button kinds are QPushButtons; being checkable is what separates them, so no button
        // satisfies both.
        return qobject_cast<QPushButton *>(object) &&
               !qobject_cast<QPushButton *>(object)->isCheckable();
    case ControlKind::ToggleButton:
        return qobject_cast<QPushButton *>(object) &&
               qobject_cast<QPushButton *>(object)->isCheckable();
    case ControlKind::Edit:
        return qobject_cast<QLineEdit *>(object);
    case ControlKind::ComboBox:
        return qobject_cast<QComboBox *>(object);
    case ControlKind::CheckBox:
        return qobject_cast<QCheckBox *>(object);
    case ControlKind::RadioButton:
        return qobject_cast<QRadioButton *>(object);
    case ControlKind::RadioGroup:
        return qobject_cast<RadioGroup *>(object);
    case ControlKind::GroupBox:
        // A radio group is ruled out, so it cannot stand in for a plain group box.
        return qobject_cast<QGroupBox *>(object) && !qobject_cast<RadioGroup *>(object);
    case ControlKind::Memo:
    case ControlKind::Note:
    case ControlKind::LogPane:
        // These three kinds share a class, so a mix-up among them is not noticed here.
        return qobject_cast<QPlainTextEdit *>(object);
    case ControlKind::PageControl:
        return qobject_cast<QTabWidget *>(object);
    case ControlKind::StatusBar:
        return qobject_cast<StatusBar *>(object);
    case ControlKind::Panel:
    case ControlKind::Page:
        return qobject_cast<QWidget *>(object);
    }
    // Reached only by a value that is none of the cases above.
    return false;
}

// Whether a control can raise the event at all.
bool canRaise(QObject *object, EventKind event)
{
    // A handler table row that names an object of a class not accepted here fails
    // everySenderExistsWithItsKindAndRaisesOneHandler().
    switch (event) {
    case EventKind::Click:
        return qobject_cast<QAction *>(object) || qobject_cast<QPushButton *>(object);
    case EventKind::CheckClick:
        return qobject_cast<QCheckBox *>(object) || qobject_cast<QRadioButton *>(object);
    case EventKind::SelectionChange:
        return qobject_cast<RadioGroup *>(object);
    case EventKind::Pick:
    case EventKind::FocusEnter:
        return qobject_cast<QComboBox *>(object);
    case EventKind::KeyTyped:
        return qobject_cast<QPlainTextEdit *>(object);
    case EventKind::CharsReceived:
        return qobject_cast<SerialPort *>(object);
    case EventKind::TimerTick:
        return qobject_cast<QTimer *>(object);
    case EventKind::DoubleClick:
        return qobject_cast<StatusBar *>(object);
    case EventKind::PageChange:
        return qobject_cast<QTabWidget *>(object);
    case EventKind::WindowClose:
        return qobject_cast<TForm1 *>(object);
    }
    return false;
}

// The names a file view shows in its folder.
QStringList listedNames(const QAbstractItemView *view)
{
    QStringList names;
    // A file model is a tree, so rows are counted below the view's root index, the folder on show,
    // and not at the model's top level.
    const QModelIndex folder = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(folder); ++row)
        names.append(view->model()->index(row, 0, folder).data().toString());
    return names;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, with init() and cleanup()
// around each test and around each row of a _data function. A test declared outside that section
// would not run.
class TestApp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void compositionNamesExistWithTheirKinds();
    void everySenderExistsWithItsKindAndRaisesOneHandler();
    void namesAreUnique();

    void freshStart();
    void portListKeepsNameAndPutsExtraPortsFirst();
    void portListFollowsPluggingWhileDisconnected_data();
    void portListFollowsPluggingWhileDisconnected();
    void portListIsNotReadWhileConnected();

    void passwordUnlocksAndLocks_data();
    void passwordUnlocksAndLocks();
    void debugPasswordCanBeChanged();
    void passwordDialogLowersCaseAndEmptiesAtEveryShowing();

    void leavingPagesStopsPollingAndEngineeringTest();
    void trainTogglesKeepAtMostOneDown();
    void radioGroupClampsAndReportsChanges();
    void handlerErrorsAreShownAndTheWindowGoesOn();
    void statusListShowsWhatItIsGiven();
    void logPaneFollowsTheTrafficLog();
    void logMenuIsNamedInTheWindowsLanguage();
    void logMenuSavesTheLinesWithTheirTimes();
    void logMenuTellsAFailedSave();
    void logMenuCopiesAndClears();
    void logFileAppendsTheTrafficAfterAHeadLine();
    void logFileThatCannotBeWrittenIsToldOnce();
    void logTextStaysClearOfTheClearButton();
    void statusMessagesAreShownWhole_data();
    void statusMessagesAreShownWhole();
    void logSaveNoteIsShownWhole();
    void fileDialogFollowsTheLanguage();
    void eachFileDialogKeepsItsOwnPlace();
    void logFileOnAFifoWithoutReaderIsToldOnce();
    void allFilesFilterShowsEveryFile_data();
    void allFilesFilterShowsEveryFile();
    void fileDialogsAreMadeOnFirstLookUpAndKept();
    void secondaryWindowsAreMadeWhenFirstShown();

private:
    // Stands before m_form, which is built with a reference to it: members are destroyed in
    // reverse order, so the form goes first.
    std::unique_ptr<ScriptedUserInterface> m_ui;
    // Handed to the form in init() and not deleted by this class; it serves the tests for changing
    // the port's behaviour behind the window's back.
    FlakyPort *m_port = nullptr;
    std::unique_ptr<TForm1> m_form;
};

void TestApp::initTestCase()
{
    // Moves the standard paths to separate test locations, so it has to come before anything looks
    // one up.
    QStandardPaths::setTestModeEnabled(true);
    // An earlier run that was broken off may have left settings that would upset the first test.
    QSettings(u"VARO"_s, u"varo-setting"_s).clear();
}

void TestApp::init()
{
    m_ui = std::make_unique<ScriptedUserInterface>();
    m_port = new FlakyPort;
    // The ports must be set before the form is built, because the form fills its list during
    // construction: freshStart() finds the first one selected without a further reading.
    m_port->ports = {u"/dev/ttyS0"_s, u"/dev/ttyS1"_s};
    m_form = std::make_unique<TForm1>(*m_ui, m_port);
}

void TestApp::cleanup()
{
    // The form refers to the user interface, so it is destroyed before it.
    m_form.reset();
    m_ui.reset();
    // debugPasswordCanBeChanged() stores a password; without this the next test would start with
    // it in place of the default.
    QSettings(u"VARO"_s, u"varo-setting"_s).clear();
}

void TestApp::compositionNamesExistWithTheirKinds()
{
    for (const ControlDef &def : composition::all()) {
        QObject *object = m_form->context().names.object(def.name);
        QVERIFY2(object, qPrintable(def.name));
        QVERIFY2(hasKind(object, def.kind), qPrintable(def.name));
        // Goes back from the object to its name, so an object registered under one name but
        // carrying another fails.
        QCOMPARE(object->objectName(), def.name);
    }
    // Asks contains() and not object(), because looking a file dialog up would already create it.
    for (const QString &name : {u"ComPort1"_s, u"Timer1"_s, u"timPtPulse"_s, u"timLtPulse"_s,
                                u"OpenDialog1"_s, u"SaveDialog1"_s, u"MainMenu1"_s, u"mmClose"_s,
                                u"mmLanguage"_s, u"mmChinese"_s, u"mmEnglish"_s, u"mmAbout"_s})
        QVERIFY2(m_form->context().names.contains(name), qPrintable(name));
}

void TestApp::everySenderExistsWithItsKindAndRaisesOneHandler()
{
    QSet<QString> handlers;
    QSet<QString> senders;
    for (const HandlerRow &row : handlerTable()) {
        QVERIFY2(!handlers.contains(row.name), qPrintable(row.name));
        handlers.insert(row.name);
        // A row without senders would describe a handler that no control starts.
        QVERIFY2(!row.senders.empty(), qPrintable(row.name));
        for (const Sender &sender : row.senders) {
            const QString &name = sender.name;
            const QString where = row.name + u" <- "_s + name;
            QObject *object = m_form->context().names.object(name);
            QVERIFY2(object, qPrintable(where));
            QVERIFY2(canRaise(object, row.event), qPrintable(where));
            // The set spans all rows, so a sender listed for two handlers fails even if the two
            // events differ.
            QVERIFY2(!senders.contains(name), qPrintable(where));
            senders.insert(name);
        }
    }
}

void TestApp::namesAreUnique()
{
    QSet<QString> seen;
    for (const ControlDef &def : composition::all()) {
        // Controls are found by name throughout, so a repeated name would leave it open which of
        // the two a lookup means.
        QVERIFY2(!seen.contains(def.name), qPrintable(def.name));
        seen.insert(def.name);
    }
}

void TestApp::freshStart()
{
    auto *pages = m_form->control<QTabWidget>(u"pcControl"_s);
    QCOMPARE(pages->currentWidget(), m_form->control<QWidget>(u"tsPage1"_s));
    QCOMPARE(pages->count(), 6);
    // Index 5 is the last of the six tabs: the page exists from the start, with its tab hidden.
    QVERIFY(!pages->isTabVisible(5));
    QCOMPARE(m_form->windowTitle(), u"VARO-K410/M410 Setting V2.5"_s);
    // The title's version is the build's: the two move together.
    QVERIFY2(m_form->windowTitle().endsWith(u" V"_s + QString::fromUtf8(varo::kVersion)),
             varo::kVersion);
    QCOMPARE(m_form->centralWidget()->size(), QSize(880, 580));
    QVERIFY(!(m_form->windowFlags() & Qt::WindowMaximizeButtonHint));

    QCOMPARE(m_form->control<RadioGroup>(u"rgComport"_s)->itemIndex(), 0);
    QCOMPARE(m_form->control<QComboBox>(u"cbCmdSum"_s)->currentIndex(), 0);
    QCOMPARE(m_form->control<QComboBox>(u"cbComport"_s)->currentText(), u"/dev/ttyS0"_s);
    QVERIFY(m_form->control<QRadioButton>(u"rbPT1Normal1"_s)->isChecked());
    QVERIFY(m_form->control<QRadioButton>(u"rbECS24Off1"_s)->isChecked() == false);
    QVERIFY(m_form->control<QRadioButton>(u"rbEDS2Normal1"_s)->isChecked());
    QVERIFY(m_form->control<QAction>(u"mmChinese"_s)->isChecked());
    // This timer already runs in a new window, whereas timPtPulse below stays idle.
    QVERIFY(m_form->control<QTimer>(u"Timer1"_s)->isActive());
    QCOMPARE(m_form->control<QTimer>(u"Timer1"_s)->interval(), 10);
    QVERIFY(!m_form->control<QTimer>(u"timPtPulse"_s)->isActive());
    QCOMPARE(m_form->control<QLineEdit>(u"edtPtTable2"_s)->text(), u"100"_s);
    QCOMPARE(m_form->control<QLineEdit>(u"edtEtFreq"_s)->text(), u"1000"_s);
    QCOMPARE(m_form->control<QLineEdit>(u"edtPtp1"_s)->text(), u"0"_s);

    // The form has not been shown, so isVisible() would be false for every control and prove
    // nothing; isHidden() tells whether the widget itself was hidden.
    QVERIFY(m_form->control<QWidget>(u"gbPageTable3"_s)->isHidden());
    QVERIFY(m_form->control<QWidget>(u"gbLineTrigger2"_s)->isHidden());
    QCOMPARE(m_form->link().rs485Id(), 1);
    QVERIFY(!m_form->control<StatusBar>(u"StatusBar1"_s)->panelText(2).isEmpty());
    QCOMPARE(m_form->state().debugPageVisible, false);
    // A port is selected by now, but building the window must not open it.
    QVERIFY(!m_port->isOpen());
}

void TestApp::portListKeepsNameAndPutsExtraPortsFirst()
{
    auto *combo = m_form->control<QComboBox>(u"cbComport"_s);
    combo->setCurrentIndex(1);
    m_port->ports = {u"/dev/ttyACM0"_s, u"/dev/ttyS0"_s, u"/dev/ttyS1"_s};
    m_form->runNamedHandler(u"cbComportEnter"_s, combo);
    // A port that appeared in front moves the chosen one down; the choice stays with it.
    QCOMPARE(combo->currentText(), u"/dev/ttyS1"_s);
    QCOMPARE(combo->currentIndex(), 2);

    m_port->ports.clear();
    m_form->runNamedHandler(u"cbComportEnter"_s, combo);
    // QComboBox reports -1 when nothing is selected, which is what an empty list has to lead to.
    QCOMPARE(combo->count(), 0);
    QCOMPARE(combo->currentIndex(), -1);

    // With nothing selected before, the first port is selected.
    m_port->ports = {u"/dev/ttyS0"_s, u"/dev/ttyS1"_s};
    m_form->runNamedHandler(u"cbComportEnter"_s, combo);
    QCOMPARE(combo->currentIndex(), 0);

    auto *port = new ScriptedPort;
    port->ports = {u"/dev/ttyS0"_s};
    // The third argument adds one path to the port's single entry, which makes the two entries
    // checked below.
    TForm1 form(*m_ui, port, {u"/tmp/sim-pty"_s});
    auto *list = form.control<QComboBox>(u"cbComport"_s);
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->itemText(0), u"/tmp/sim-pty"_s);
    QCOMPARE(list->currentIndex(), 0);
    // The command line's path stays first when the system's ports change.
    port->ports = {u"/dev/ttyACM0"_s, u"/dev/ttyS0"_s};
    // One extra path and two system ports give three entries; the selection must stay on the extra
    // path although another port is new.
    form.context().controllers->get<ConnectionController>().followPorts();
    QCOMPARE(list->itemText(0), u"/tmp/sim-pty"_s);
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->currentText(), u"/tmp/sim-pty"_s);
}

void TestApp::portListFollowsPluggingWhileDisconnected_data()
{
    // chosen is selected before the change and plugged is the new system list; selected must be
    // current afterwards. gone is the port that the status note has to name, or empty if no note
    // may appear, and viaTimer picks how the reading is started.
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("plugged");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("gone");
    QTest::addColumn<bool>("viaTimer");
    // Before: /dev/ttyS0, /dev/ttyUSB0.
    QTest::newRow("one plugged in front")
        << u"/dev/ttyUSB0"_s << QStringList{u"/dev/ttyACM0"_s, u"/dev/ttyS0"_s, u"/dev/ttyUSB0"_s}
        << u"/dev/ttyUSB0"_s << QString() << true;
    QTest::newRow("one in front pulled") << u"/dev/ttyUSB0"_s << QStringList{u"/dev/ttyUSB0"_s}
                                         << u"/dev/ttyUSB0"_s << QString() << false;
    // With the chosen port gone, the first one left is selected and the note names the lost one.
    QTest::newRow("the chosen one pulled")
        << u"/dev/ttyUSB0"_s << QStringList{u"/dev/ttyACM0"_s, u"/dev/ttyS0"_s} << u"/dev/ttyACM0"_s
        << u"/dev/ttyUSB0"_s << true;
    // Nothing is left to select, so the expected text is empty, but the note still has to name the
    // lost port.
    QTest::newRow("all pulled") << u"/dev/ttyS0"_s << QStringList{} << QString() << u"/dev/ttyS0"_s
                                << false;
}

// The list is read when it opens and on the timer's tick; both reach the same refresh.
void TestApp::portListFollowsPluggingWhileDisconnected()
{
    QFETCH(QString, chosen);
    QFETCH(QStringList, plugged);
    QFETCH(QString, selected);
    QFETCH(QString, gone);
    QFETCH(bool, viaTimer);
    auto *bar = m_form->control<StatusBar>(u"StatusBar1"_s);
    // Kept for the rows without a lost port, where the status text must stay as it is.
    const QString before = bar->panelText(2);
    auto *follow = m_form->control<QTimer>(u"timPortList"_s);
    QVERIFY(follow->isActive());
    QCOMPARE(follow->interval(), 1000);

    m_port->ports = {u"/dev/ttyS0"_s, u"/dev/ttyUSB0"_s};
    auto *combo = m_form->control<QComboBox>(u"cbComport"_s);
    combo->showPopup();
    combo->hidePopup();
    combo->setCurrentIndex(combo->findText(chosen));
    QCOMPARE(combo->currentText(), chosen);

    m_port->ports = plugged;
    // The counter shows that a reading really took place, which an unchanged selection alone would
    // not.
    const int enumerations = m_port->enumerations;
    if (viaTimer) {
        // Emits the signal at once, so the test does not have to wait out the interval of 1000 ms.
        QVERIFY(QMetaObject::invokeMethod(follow, "timeout"));
    } else {
        combo->showPopup();
        combo->hidePopup();
    }
    QVERIFY(m_port->enumerations > enumerations);
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown.append(combo->itemText(i));
    QCOMPARE(shown, plugged);
    QCOMPARE(combo->currentText(), selected);
    if (gone.isEmpty()) {
        QCOMPARE(bar->panelText(2), before);
    } else {
        const QString note = bar->panelText(2);
        QVERIFY2(note.contains(gone) && note.contains(u"已移除"_s) && note.contains(u"is gone"_s),
                 qPrintable(note));
        // Chinese first, then English.
        QVERIFY(note.indexOf(u"已移除"_s) < note.indexOf(u"is gone"_s));
    }
}

void TestApp::portListIsNotReadWhileConnected()
{
    m_port->open(9600);
    auto &connection = m_form->context().controllers->get<ConnectionController>();
    // The port was opened directly and not through the window, so the controller has to be told to
    // look at the connection again.
    connection.showConnectionState();
    QVERIFY(!m_form->control<QTimer>(u"timPortList"_s)->isActive());
    auto *combo = m_form->control<QComboBox>(u"cbComport"_s);
    m_port->ports = {u"/dev/ttyACM0"_s};
    const int enumerations = m_port->enumerations;
    // The timer is stopped by now, but followPorts() must also refuse by itself while the port is
    // open.
    connection.followPorts();
    QCOMPARE(m_port->enumerations, enumerations);
    // Still the two ports from init(), although the system now offers just one.
    QCOMPARE(combo->count(), 2);

    m_port->close();
    connection.showConnectionState();
    QVERIFY(m_form->control<QTimer>(u"timPortList"_s)->isActive());
    connection.followPorts();
    QCOMPARE(combo->count(), 1);
}

void TestApp::passwordUnlocksAndLocks_data()
{
    // Each entry answers one password dialog in turn; visible is the state expected after the last
    // of them.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("visible");
    QTest::newRow("code") << QStringList{u"quenzol"_s} << true;
    QTest::newRow("capitals, lowered by the dialog") << QStringList{u"QUENZOL"_s} << true;
    QTest::newRow("wrong") << QStringList{u"quenzo"_s} << false;
    QTest::newRow("empty entry hides again") << QStringList{u"quenzol"_s, QString()} << false;
    QTest::newRow("wrong entry hides again") << QStringList{u"quenzol"_s, u"x"_s} << false;
    QTest::newRow("unlocked twice") << QStringList{u"Quenzol"_s, u"quenzol"_s} << true;
}

void TestApp::passwordUnlocksAndLocks()
{
    QFETCH(QStringList, entries);
    QFETCH(bool, visible);
    m_ui->passwords = entries;
    auto *bar = m_form->control<StatusBar>(u"StatusBar1"_s);
    for (int i = 0; i < entries.size(); ++i)
        QTest::mouseDClick(bar, Qt::LeftButton);
    // Shows that each double click did ask, so a hidden page means a refused entry and not a
    // dialog that never came.
    QCOMPARE(m_ui->passwordDialogs, entries.size());
    QCOMPARE(m_form->state().debugPageVisible, visible);
}

void TestApp::debugPasswordCanBeChanged()
{
    // Capitals, blanks and an empty word are refused, and a refusal leaves the valid password in
    // force. The dialog lowers what is typed, so a password with capitals could not be entered
    // there.
    QVERIFY(!DebugPassword::store(u"Secret"_s));
    QVERIFY(!DebugPassword::store(u"se cret"_s));
    QVERIFY(!DebugPassword::store(QString()));
    QVERIFY(DebugPassword::matches(u"quenzol"_s));

    QVERIFY(DebugPassword::store(u"otter"_s));
    QVERIFY(DebugPassword::matches(u"otter"_s));
    QVERIFY(!DebugPassword::matches(u"quenzol"_s));
    // Reads the raw setting to see that it holds a marked hash and not the word itself.
    const QString stored = QSettings(u"VARO"_s, u"varo-setting"_s)
                               .value(QLatin1StringView(DebugPassword::kSettingsKey))
                               .toString();
    QVERIFY(stored.startsWith(u"sha256:"_s));
    QVERIFY(!stored.contains(u"otter"_s));
}

void TestApp::passwordDialogLowersCaseAndEmptiesAtEveryShowing()
{
    TfrmDebug dialog;
    QString shown;
    // Queued before askPassword() because that call blocks: the lambda runs in the dialog's event
    // loop, and the locals it captures by reference are still alive then.
    QTimer::singleShot(0, &dialog, [&] {
        QTest::keyClicks(dialog.MaskEdit1(), u"QuEnZ"_s);
        // displayText() gives what the user sees, so five typed letters must come out as five
        // asterisks, while text() would give the letters.
        shown = dialog.MaskEdit1()->displayText();
        // The done() after this key makes the blocking call return even if Return alone does not
        // close the dialog.
        QTest::keyClick(dialog.MaskEdit1(), Qt::Key_Return);
        dialog.done(QDialog::Accepted);
    });
    QCOMPARE(dialog.askPassword(), u"quenz"_s);
    QCOMPARE(shown, u"*****"_s);

    // The same dialog object is shown a second time: the earlier word must be gone, and leaving
    // through Button1 must yield an empty answer.
    bool emptyAtShowing = false;
    QTimer::singleShot(0, &dialog, [&] {
        emptyAtShowing = dialog.MaskEdit1()->text().isEmpty();
        dialog.Button1()->click();
    });
    QCOMPARE(dialog.askPassword(), QString());
    QVERIFY(emptyAtShowing);
}

void TestApp::leavingPagesStopsPollingAndEngineeringTest()
{
    auto *pages = m_form->control<QTabWidget>(u"pcControl"_s);
    auto *engineering = m_form->control<QCheckBox>(u"cbEngineerTest"_s);
    auto *o1Engineering = m_form->control<QCheckBox>(u"cbO1EngineerTest"_s);
    auto *poll = m_form->control<QPushButton>(u"btnGpTimer"_s);

    engineering->setChecked(true);
    o1Engineering->setChecked(true);
    // Leaving the first page unchecks cbEngineerTest; cbO1EngineerTest is not touched by this
    // step.
    pages->setCurrentWidget(m_form->control<QWidget>(u"tsPage2"_s));
    QVERIFY(!engineering->isChecked());
    QVERIFY(o1Engineering->isChecked());

    // Flag and button are set directly to imitate a running poll. setChecked() emits no clicked(),
    // so the button is not pressed in the user's sense.
    m_form->state().pollPosition = true;
    poll->setChecked(true);
    pages->setCurrentWidget(m_form->control<QWidget>(u"tsPage3"_s));
    QVERIFY(!m_form->state().pollPosition);
    QVERIFY(!poll->isChecked());

    // Between two pages that are neither the first nor the second nothing changes.
    m_form->state().pollPosition = true;
    engineering->setChecked(true);
    pages->setCurrentWidget(m_form->control<QWidget>(u"tsPage4"_s));
    QVERIFY(!m_form->state().pollPosition);
    QVERIFY(!engineering->isChecked());
}

void TestApp::trainTogglesKeepAtMostOneDown()
{
    QList<QPushButton *> toggles;
    for (int n = 1; n <= 4; ++n)
        toggles.append(m_form->control<QPushButton>(u"btnLT%1Pulse"_s.arg(n)));
    m_form->control<QWidget>(u"gbO1EngineerTest"_s)->show();
    m_form->show();
    m_form->control<QCheckBox>(u"cbO1EngineerTest"_s)->setChecked(true);
    // A train that never runs out, so that the toggles can be watched while it runs; the
    // click on another toggle stops it.
    m_form->control<QLineEdit>(u"edtO1EtCount"_s)->setText(u"-1"_s);
    QList<bool> whileRunning;
    // Called from within the click further down, while the train is still running, which is the
    // only moment at which the pressed toggle can be observed.
    m_ui->onDeliverEvents = [&] {
        // Acts on the first delivery alone, so the states are recorded once and the third toggle
        // is clicked once.
        if (m_ui->deliveries != 1)
            return;
        for (QPushButton *toggle : toggles)
            whileRunning.append(toggle->isChecked());
        toggles[2]->click();
    };

    // Returns only after the train has been stopped, so the recorded list is complete at the next
    // line.
    toggles[0]->click();
    QCOMPARE(whileRunning, (QList<bool>{true, false, false, false}));
    for (QPushButton *toggle : toggles)
        QVERIFY(!toggle->isChecked());
    // The callback holds references to this function's locals and must not outlive them.
    m_ui->onDeliverEvents = nullptr;
}

void TestApp::radioGroupClampsAndReportsChanges()
{
    RadioGroup group;
    QSignalSpy clicks(&group, &RadioGroup::clicked);
    group.setItems({u"a"_s, u"b"_s, u"c"_s});
    QCOMPARE(group.itemIndex(), -1);
    // An index past the end is clamped to the last item, so 7 becomes 2 with three items; a
    // negative one, as further down, becomes -1, which means no choice.
    group.setItemIndex(7);
    QCOMPARE(group.itemIndex(), 2);
    QVERIFY(group.button(2)->isChecked());
    // A choice set by the program is reported like a user's click, but setting the same index
    // again just below is not.
    QCOMPARE(clicks.size(), 1);
    group.setItemIndex(2);
    QCOMPARE(clicks.size(), 1);
    group.setItemIndex(-5);
    QCOMPARE(group.itemIndex(), -1);
    for (int i = 0; i < 3; ++i)
        QVERIFY(!group.button(i)->isChecked());
    group.button(1)->click();
    QCOMPARE(group.itemIndex(), 1);
    // The two reports are the jump to the last item and this click; the reset to -1 in between
    // added none.
    QCOMPARE(clicks.size(), 2);
    // A shorter list keeps a choice by clamping it: index 1 becomes 0 when one item is left.
    group.setItems({u"x"_s});
    QCOMPARE(group.itemIndex(), 0);
    QVERIFY(group.button(0)->isChecked());
}

void TestApp::handlerErrorsAreShownAndTheWindowGoesOn()
{
    // The next reading throws SerialError inside the handler, and the window has to turn that into
    // a single error box.
    m_port->failEnumeration = true;
    auto *combo = m_form->control<QComboBox>(u"cbComport"_s);
    // The result tells that a handler of this name was found and run, not that it succeeded; an
    // unknown name gives false, as the last check shows.
    QVERIFY(m_form->runNamedHandler(u"cbComportEnter"_s, combo));
    QCOMPARE(m_ui->boxes.size(), 1);
    QCOMPARE(m_ui->boxes.at(0).text, u"no port list"_s);
    QCOMPARE(m_ui->boxes.at(0).icon, UserInterface::Icon::Error);

    // The once-a-second reading stays quiet and keeps the list; the box came once.
    const int enumerations = m_port->enumerations;
    QVERIFY(QMetaObject::invokeMethod(m_form->control<QTimer>(u"timPortList"_s), "timeout"));
    QVERIFY(m_port->enumerations > enumerations);
    QCOMPARE(m_ui->boxes.size(), 1);
    QCOMPARE(combo->count(), 2);

    m_port->failEnumeration = false;
    QVERIFY(m_form->runNamedHandler(u"cbComportEnter"_s, combo));
    QCOMPARE(m_ui->boxes.size(), 1);
    QCOMPARE(combo->count(), 2);
    QVERIFY(!m_form->runNamedHandler(u"noSuchHandler"_s, nullptr));
}

void TestApp::statusListShowsWhatItIsGiven()
{
    TfrmList list;
    bool centred = false;
    bool closeHasFocus = false;
    // Runs inside showList(), which blocks until the click at the end of this lambda closes the
    // window.
    QTimer::singleShot(0, &list, [&] {
        centred = list.edtStatus()->alignment() & Qt::AlignHCenter;
        // Noted here and compared later: a failed QVERIFY would return from the lambda before the
        // click and leave the window open.
        closeHasFocus = list.focusWidget() == list.btnClose();
        list.btnClose()->click();
    });
    list.showList(u"錯誤"_s, u"下列指令無法正常設定"_s, {u"ptp 1 5"_s, u"ltd 2 9"_s}, u"確定"_s);
    QVERIFY(centred);
    QVERIFY(closeHasFocus);
    QVERIFY(list.memStatus()->isReadOnly());
    QCOMPARE(list.windowTitle(), u"錯誤"_s);
    QCOMPARE(list.edtStatus()->text(), u"下列指令無法正常設定"_s);
    QCOMPARE(list.memStatus()->toPlainText(), u"ptp 1 5\nltd 2 9"_s);
    QCOMPARE(list.btnClose()->text(), u"確定"_s);
    QVERIFY(!list.isVisible());
}

void TestApp::logPaneFollowsTheTrafficLog()
{
    auto *pane = m_form->control<QPlainTextEdit>(u"mmUartList"_s);
    m_form->trafficLog().logLine(u"ver"_s);
    m_form->trafficLog().logLine(u"VARO_K410 V0.2.5"_s);
    // Shown together once the window handles its events.
    QCOMPARE(pane->toPlainText(), QString());
    QCoreApplication::processEvents();
    QCOMPARE(pane->toPlainText(), u"ver\nVARO_K410 V0.2.5"_s);

    // Typed keys stay in the pane as ordinary editing and reach the log model.
    pane->moveCursor(QTextCursor::End);
    QTest::keyClick(pane, Qt::Key_Return);
    QTest::keyClicks(pane, u"gp"_s);
    QVERIFY(pane->toPlainText().endsWith(u"gp"_s));
    // What is typed after Return counts as a log line of its own, without the log being called.
    QCOMPARE(m_form->trafficLog().lines().constLast(), u"gp"_s);

    // Clearing reaches the pane at once, whereas logged lines wait for the event loop.
    m_form->trafficLog().clear();
    QVERIFY(pane->toPlainText().isEmpty());
}

namespace
{

// Lines stamped 10:00:00.005, 10:00:01.250, ... in turn, at +08:00.
void useSteppedClock(TrafficLog &log)
{
    // The lambda outlives this function as the log's clock, so the counter is held by a shared
    // pointer.
    auto step = std::make_shared<int>(0);
    log.setClock([step] {
        // Each reading of the clock moves one entry on and wraps after four: 5 gives 10:00:00.005,
        // 1250 gives 10:00:01.250, 61999 gives 10:01:01.999 and 3600000 gives 11:00:00.000.
        static const int offsetsMs[] = {5, 1250, 61999, 3600000};
        // The fixed offset of 8 * 3600 seconds makes the stamps independent of the machine's own
        // time zone.
        const QDateTime start(QDate(2026, 12, 15), QTime(10, 0), QTimeZone(8 * 3600));
        return start.addMSecs(offsetsMs[(*step)++ % 4]);
    });
}

QAction *logMenuEntry(TForm1 &form, const QString &name)
{
    // The menu names its entries as it opens.
    emit form.control<QMenu>(u"pmUartList"_s)->aboutToShow();
    return form.control<QAction>(name);
}

} // namespace

void TestApp::logMenuIsNamedInTheWindowsLanguage()
{
    QCOMPARE(logMenuEntry(*m_form, u"miLogCopy"_s)->text(), u"複製"_s);
    QCOMPARE(logMenuEntry(*m_form, u"miLogSave"_s)->text(), u"存檔…"_s);
    QCOMPARE(logMenuEntry(*m_form, u"miLogClear"_s)->text(), u"清除"_s);
    // The language changes in the running window; the entries follow at the menu's next opening,
    // which logMenuEntry() imitates.
    m_form->control<QAction>(u"mmEnglish"_s)->trigger();
    QCOMPARE(logMenuEntry(*m_form, u"miLogCopy"_s)->text(), u"Copy"_s);
    QCOMPARE(logMenuEntry(*m_form, u"miLogSave"_s)->text(), u"Save log…"_s);
    QCOMPARE(logMenuEntry(*m_form, u"miLogClear"_s)->text(), u"Clear"_s);
    QCOMPARE(m_form->control<QPlainTextEdit>(u"mmUartList"_s)->contextMenuPolicy(),
             Qt::CustomContextMenu);
}

void TestApp::logMenuSavesTheLinesWithTheirTimes()
{
    TrafficLog &log = m_form->trafficLog();
    useSteppedClock(log);
    log.logLine(u"ver"_s);
    log.logLine(u"VARO_K410 0 2 5"_s);
    log.logLine(u"ptp 2 1"_s);
    log.logLine(u"答\x01"_s);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"bench.log"_s);
    {
        // A longer file already stands at the path, so anything the save left of it would spoil
        // the exact comparison below.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older log that is much longer than the new one\n\n\n\n\n\n\n\n\n\n\n\n\n");
    }
    // The scripted interface gives this path as the answer to the save dialog.
    m_ui->saveNames = {path};
    logMenuEntry(*m_form, u"miLogSave"_s)->trigger();

    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Each line is the time with milliseconds, two blanks and the text in UTF-8. The control
    // character 1 is written out as the four characters \x01, so it cannot upset a reader of the
    // file.
    const QByteArray expected = "10:00:00.005  ver\n"
                                "10:00:01.250  VARO_K410 0 2 5\n"
                                "10:01:01.999  ptp 2 1\n"
                                "11:00:00.000  \xE7\xAD\x94\\x01\n";
    QCOMPARE(saved.readAll(), expected);
    QVERIFY(m_ui->boxes.isEmpty());
    QVERIFY(m_form->control<StatusBar>(u"StatusBar1"_s)->panelText(2).contains(path));

    // Cancelling the dialog writes nothing.
    log.logLine(u"later"_s);
    // The one prepared file name was used by the first save, so this time the dialog gives none.
    logMenuEntry(*m_form, u"miLogSave"_s)->trigger();
    // The file is still open and read to its end, so it has to be rewound before it is compared
    // again.
    QVERIFY(saved.seek(0));
    QCOMPARE(saved.readAll(), expected);
}

void TestApp::logMenuTellsAFailedSave()
{
    m_form->trafficLog().logLine(u"ver"_s);
    QTemporaryDir dir;
    // The folder does not exist, so the file cannot be created; the save must report that and not
    // make the folder itself.
    m_ui->saveNames = {dir.filePath(u"no-such-folder/bench.log"_s)};
    logMenuEntry(*m_form, u"miLogSave"_s)->trigger();
    QCOMPARE(m_ui->boxes.size(), 1);
    QCOMPARE(m_ui->boxes[0].icon, UserInterface::Icon::Error);
    QVERIFY2(m_ui->boxes[0].text.contains(u"bench.log"_s), qPrintable(m_ui->boxes[0].text));
    QVERIFY(!QFile::exists(dir.filePath(u"no-such-folder/bench.log"_s)));
}

void TestApp::logMenuCopiesAndClears()
{
    auto *pane = m_form->control<QPlainTextEdit>(u"mmUartList"_s);
    m_form->trafficLog().logLine(u"ver"_s);
    m_form->trafficLog().logLine(u"VARO_K410 0 2 5"_s);
    // The clipboard is shared by the whole process, so a text from an earlier test could otherwise
    // pass for the copy.
    QGuiApplication::clipboard()->clear();
    // Nothing is selected yet, in which case the whole log is copied; with a selection, as further
    // down, just that part is.
    logMenuEntry(*m_form, u"miLogCopy"_s)->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), u"ver\nVARO_K410 0 2 5"_s);
    QCOMPARE(pane->toPlainText(), u"ver\nVARO_K410 0 2 5"_s);

    QTextCursor cursor = pane->textCursor();
    // Together with the next line this selects positions 0 to 3, the three letters "ver":
    // KeepAnchor leaves the start in place while the cursor moves.
    cursor.setPosition(0);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    // textCursor() returned a copy, so the selection has no effect on the pane until it is set
    // back.
    pane->setTextCursor(cursor);
    logMenuEntry(*m_form, u"miLogCopy"_s)->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), u"ver"_s);

    logMenuEntry(*m_form, u"miLogClear"_s)->trigger();
    QCOMPARE(m_form->trafficLog().lineCount(), 0);
    QVERIFY(pane->toPlainText().isEmpty());
}

void TestApp::logFileAppendsTheTrafficAfterAHeadLine()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"traffic.log"_s);
    {
        // The content of an existing file must survive, since each run appends to it.
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("# an earlier run\n");
    }
    TrafficLog &log = m_form->trafficLog();
    useSteppedClock(log);
    // Two seconds before the first stamp of the stepped clock, so the head line's time cannot be
    // confused with a traffic line's.
    const QDateTime start(QDate(2026, 12, 15), QTime(9, 59, 58), QTimeZone(8 * 3600));
    m_form->context().controllers->get<TrafficLogController>().startLogFile(path, start,
                                                                            u"/dev/ttyUSB0"_s);
    // A transaction the pane leaves out (identification, backup) is in the file all the same.
    Link &link = m_form->context().link;
    link.port().setPortName(u"/dev/ttyUSB0"_s);
    link.openAtSpeed(0);
    // The reply ends with a carriage return, which query() must have removed from the text it
    // returns.
    m_port->replies = {"VARO_K410 0 2 5\r"};
    QCOMPARE(link.query(u"ver"_s), u"VARO_K410 0 2 5"_s);
    // query() keeps its lines out of the log model; queryLogged(), used in the next test, puts
    // them in.
    QCOMPARE(log.lineCount(), 0);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The head line gives the program, its version, the start time with its offset from UTC, and
    // the port; it comes once, before the traffic.
    const QByteArray expected = "# an earlier run\n"
                                "# varo-setting " +
                                QByteArray(varo::kVersion) +
                                " 2026-12-15T09:59:58+08:00 /dev/ttyUSB0\n"
                                "10:00:00.005  ver\n"
                                "10:00:01.250  VARO_K410 0 2 5\n";
    QCOMPARE(file.readAll(), expected);
    // A log file that opens normally is not announced, so the usual text is still there.
    QVERIFY(m_form->control<StatusBar>(u"StatusBar1"_s)->panelText(2) == u"VARO setting utility"_s);
}

void TestApp::logFileThatCannotBeWrittenIsToldOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"no-such-folder/traffic.log"_s);
    auto *bar = m_form->control<StatusBar>(u"StatusBar1"_s);
    m_form->context().controllers->get<TrafficLogController>().startLogFile(
        path, QDateTime::currentDateTime(), u"/dev/ttyS0"_s);
    const QString note = bar->panelText(2);
    QVERIFY2(note.contains(u"記錄檔"_s) && note.contains(u"log file"_s) && note.contains(path),
             qPrintable(note));
    // A marker text: a second report of the same failure would replace it and be noticed.
    bar->setPanelText(2, u"told"_s);
    Link &link = m_form->context().link;
    link.port().setPortName(u"/dev/ttyS0"_s);
    link.openAtSpeed(0);
    m_port->replies = {"VARO_K410 0 2 5\r"};
    link.queryLogged(u"ver"_s);
    QCOMPARE(bar->panelText(2), u"told"_s);
    // The window goes on: the lines are in the log and the pane.
    QCOMPARE(m_form->trafficLog().lines(), (QStringList{u"ver"_s, u"VARO_K410 0 2 5"_s}));
    QVERIFY(m_ui->boxes.isEmpty());
}

void TestApp::logTextStaysClearOfTheClearButton()
{
    m_form->show();
    // Positions are settled only once the window is laid out and on screen, so the measuring has
    // to wait for this.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    auto *pane = m_form->control<QPlainTextEdit>(u"mmUartList"_s);
    auto *clear = m_form->control<QWidget>(u"btnUartListClear"_s);
    QWidget *client = m_form->centralWidget();
    // The button and, further down, the text lines are both mapped to the central widget, because
    // rectangles from different widgets cannot be compared.
    const QRect button(clear->mapTo(client, QPoint()), clear->size());
    // Eight times 20 characters give 160, enough to carry the line as far right as the pane lets
    // it run.
    const QString longLine = u"VARO_M410_V20 0 2 5 "_s.repeated(8);
    m_form->trafficLog().logLine(longLine);
    m_form->trafficLog().logLine(u"OK"_s);
    QTest::keyClicks(pane, u"ver"_s);
    QCOMPARE(pane->document()->blockCount(), 3);
    for (QTextBlock block = pane->document()->firstBlock(); block.isValid(); block = block.next()) {
        QTextCursor start(block);
        QTextCursor end(block);
        end.movePosition(QTextCursor::EndOfBlock);
        // The part of the line that the pane draws, in the window's client area.
        const QRect drawn =
            QRect(pane->cursorRect(start).topLeft(), pane->cursorRect(end).bottomRight())
                .intersected(pane->viewport()->rect());
        // An empty rectangle intersects nothing and would pass the next check without proving
        // anything.
        QVERIFY2(!drawn.isEmpty(), qPrintable(block.text()));
        const QRect inClient(pane->viewport()->mapTo(client, drawn.topLeft()), drawn.size());
        QVERIFY2(!inClient.intersects(button), qPrintable(block.text()));
    }
    // The Clear button still floats over the pane, on top and usable.
    QVERIFY(QRect(pane->mapTo(client, QPoint()), pane->size()).contains(button));
    // childAt() returns the topmost widget at a point, so a pane lying above the button would be
    // found in its place.
    QCOMPARE(client->childAt(button.center()), clear);
}

namespace
{

// Whether a status-bar panel shows text whole, or cut with "…" where its visible part
// ends and whole in its tooltip, at the design's width.
void checkPanelShowsWhole(StatusBar &bar, int panel, const QString &text)
{
    static const int designWidths[] = {200, 200, 400};
    // Direct children only, so that the position in this list is the panel's number. A check that
    // fails in this helper leaves just the helper: the test is marked as failed, but its next
    // statement still runs.
    const QList<QLabel *> panels = bar.findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    QCOMPARE(panels.size(), 3);
    QLabel *label = panels.at(panel);
    QCOMPARE(label->width(), designWidths[panel]);
    // panelText() has to give the full text even when the label shows a cut one.
    QCOMPARE(bar.panelText(panel), text);
    // As QLabel draws it: inside the frame, after half an x, up to the bar's right edge.
    const QRect visible =
        label->contentsRect().intersected(QRect(label->mapFrom(&bar, QPoint()), bar.size()));
    // With 396 visible pixels and an x that is 8 wide, 392 are left for the text.
    const int room = visible.width() - label->fontMetrics().horizontalAdvance(u'x') / 2;
    const QString shown = label->text();
    QVERIFY2(label->fontMetrics().horizontalAdvance(shown) <= room, qPrintable(shown));
    if (shown == text) {
        QVERIFY(label->toolTip().isEmpty());
        return;
    }
    // Without its last character, the ellipsis, the shown text must be the beginning of the full
    // one.
    QVERIFY2(shown.endsWith(u'…') && text.startsWith(shown.chopped(1)), qPrintable(shown));
    QCOMPARE(label->toolTip(), text);
}

} // namespace

void TestApp::statusMessagesAreShownWhole_data()
{
    QTest::addColumn<int>("panel");
    QTest::addColumn<QString>("text");
    // Font and style decide whether a text fits, so the rows name no expected cut;
    // checkPanelShowsWhole() accepts either outcome as long as nothing is lost.
    QTest::newRow("short command") << 0 << u"sum 3"_s;
    QTest::newRow("short reply") << 1 << u"OK"_s;
    QTest::newRow("long reply") << 1 << u"UART Change Done, the port reopens at 57600 baud"_s;
    QTest::newRow("short note") << 2 << u"VARO setting utility"_s;
    QTest::newRow("long note") << 2
                               << u"/dev/ttyUSB0 已移除，改選 /dev/ttyUSB1 · /dev/ttyUSB0 is gone, "
                                  u"/dev/ttyUSB1 selected"_s;
}

void TestApp::statusMessagesAreShownWhole()
{
    QFETCH(int, panel);
    QFETCH(QString, text);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    auto *bar = m_form->control<StatusBar>(u"StatusBar1"_s);
    bar->setPanelText(panel, text);
    checkPanelShowsWhole(*bar, panel, text);
    // A shorter text after a cut one is shown whole, without the old tooltip.
    bar->setPanelText(panel, u"OK"_s);
    checkPanelShowsWhole(*bar, panel, u"OK"_s);
}

void TestApp::logSaveNoteIsShownWhole()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QTemporaryDir dir;
    // The long name, added to the temporary folder's path, is there to make the note wider than
    // its panel.
    const QString path = dir.filePath(u"traffic-of-the-line-3-controller.log"_s);
    m_ui->saveNames = {path};
    m_form->trafficLog().logLine(u"ver"_s);
    logMenuEntry(*m_form, u"miLogSave"_s)->trigger();
    QVERIFY(QFile::exists(path));
    auto *bar = m_form->control<StatusBar>(u"StatusBar1"_s);
    QVERIFY2(bar->panelText(2).contains(path), qPrintable(bar->panelText(2)));
    checkPanelShowsWhole(*bar, 2, bar->panelText(2));
    // The helper would also accept a note that fits; this comparison insists on the cut case, with
    // the whole note in the tooltip.
    QCOMPARE(bar->findChildren<QLabel *>(Qt::FindDirectChildrenOnly).at(2)->toolTip(),
             bar->panelText(2));
}

namespace
{

// Qt's own file dialogs of the window; every other box and window is only counted.
class RealFileDialogs : public QtUserInterface
{
public:
    int shown = 0;

    Button messageBox(const QString &, const QString &, Icon, Buttons) override
    {
        ++shown;
        // Answers at once, so a message that comes up during a backup or restore cannot hold the
        // test in a modal box.
        return Ok;
    }
    void messageBoxWithDetails(const QString &, const QString &, Icon, const QStringList &) override
    {
        ++shown;
    }
    void showStatusList(const QString &, const QString &, const QStringList &,
                        const QString &) override
    {
        ++shown;
    }
    void showProgress(const QString &, int, int, bool) override {}
    // The progress is never cancelled, so a backup or restore is not broken off from here.
    bool cancelRequested() override { return false; }
    void endProgress() override {}
};

// What a file dialog proposed when it opened, and the texts it showed.
struct DialogVisit {
    // The dialog's object name. It stays empty if no file dialog came up, which is how the callers
    // notice.
    QString name;
    QString folder;
    QString fileName;
    QStringList texts;
};

// Every text a file dialog shows of its own: titles, labels, buttons, lists, the places
// of its sidebar, the column heads and the menu entries. The folder's files are not.
QStringList fileDialogTexts(QFileDialog *dialog)
{
    QStringList texts{dialog->windowTitle()};
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        texts << label->text();
    for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
        texts << button->text() << button->toolTip();
    for (const QComboBox *combo : dialog->findChildren<QComboBox *>()) {
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
    }
    // Found by the object name that Qt's own dialog gives its sidebar; without a sidebar its texts
    // are simply left out.
    if (const auto *sidebar = dialog->findChild<QAbstractItemView *>(u"sidebar"_s)) {
        for (int row = 0; row < sidebar->model()->rowCount(); ++row)
            texts << sidebar->model()->index(row, 0).data().toString();
    }
    for (const QHeaderView *header : dialog->findChildren<QHeaderView *>()) {
        for (int section = 0; section < header->count(); ++section)
            texts << header->model()->headerData(section, header->orientation()).toString();
    }
    for (const QAction *action : dialog->findChildren<QAction *>())
        texts << action->text();
    return texts;
}

bool holdsChinese(const QStringList &texts)
{
    for (const QString &text : texts) {
        for (const QChar ch : text) {
            // One ideograph is enough. Punctuation used in Chinese text, such as the wide comma,
            // belongs to no script of its own and does not count.
            if (ch.script() == QChar::Script_Han)
                return true;
        }
    }
    return false;
}

// Answers the file dialog that opens next: notes what it proposes, then chooses path, or
// cancels when path is empty.
void answerNextFileDialog(DialogVisit &visit, const QString &path)
{
    // Call this before opening the dialog: the timer fires in the dialog's event loop while the
    // opening call blocks. visit is captured by reference and must live until then; path is
    // copied.
    QTimer::singleShot(0, [&visit, path] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        // With no file dialog open nothing is recorded, and the caller's checks on the visit fail.
        if (!dialog)
            return;
        visit.name = dialog->objectName();
        visit.folder = dialog->directory().absolutePath();
        if (const auto *edit = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s))
            visit.fileName = edit->text();
        visit.texts = fileDialogTexts(dialog);
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        // QFileDialog declares accept() protected, but it is public in QDialog, and the virtual
        // call still reaches the file dialog's version.
        static_cast<QDialog *>(dialog)->accept();
    });
}

} // namespace

// After a use in Chinese, the English window's dialog shows no Chinese, and the other way
// round; the folder it lists is empty, so that only the dialog's own texts count.
void TestApp::fileDialogFollowsTheLanguage()
{
    // One window at a time: each keeps Qt's Chinese texts while it shows Chinese.
    m_form.reset();
    // Declared before the form that refers to it, so that it is destroyed after the form.
    RealFileDialogs ui;
    TForm1 form(ui, new ScriptedPort);
    ui.setWindows(&form, nullptr, nullptr, nullptr);
    QTemporaryDir empty;
    form.control<QFileDialog>(u"dlgSaveLog"_s)->setDirectory(empty.path());
    for (const QString &language :
         {u"mmChinese"_s, u"mmEnglish"_s, u"mmChinese"_s, u"mmEnglish"_s}) {
        form.control<QAction>(language)->trigger();
        DialogVisit visit;
        // The empty path cancels the dialog once its texts are noted, so no file appears in the
        // folder between the rounds.
        answerNextFileDialog(visit, {});
        logMenuEntry(form, u"miLogSave"_s)->trigger();
        QCOMPARE(visit.name, u"dlgSaveLog"_s);
        QVERIFY(!visit.texts.isEmpty());
        // One comparison serves both languages: Chinese must be found after mmChinese and must be
        // absent after mmEnglish.
        QVERIFY2(holdsChinese(visit.texts) == (language == u"mmChinese"_s),
                 qPrintable(language + u": "_s + visit.texts.join(u" | "_s)));
    }
}

// Each file dialog proposes the folder and name of its own last use, whatever another
// dialog chose in between.
void TestApp::eachFileDialogKeepsItsOwnPlace()
{
    // The form from init() is tied to the scripted interface, so this test replaces it with one
    // that opens real file dialogs.
    m_form.reset();
    RealFileDialogs ui;
    TForm1 form(ui, new ScriptedPort);
    ui.setWindows(&form, nullptr, nullptr, nullptr);
    QTemporaryDir logs;
    QTemporaryDir backups;
    QTemporaryDir restores;
    const QString logPath = logs.filePath(u"traffic-en.log"_s);
    const QString backupPath = backups.filePath(u"backup-zh-full.txt"_s);
    const QString restorePath = restores.filePath(u"golden.txt"_s);
    {
        QFile golden(restorePath);
        QVERIFY(golden.open(QIODevice::WriteOnly));
        // Restoring needs a file that exists, whereas the log and the backup create theirs.
        golden.write("si0 0\r\n");
    }
    BackupController &backup = form.controller<BackupController>();
    const auto saveLog = [&form] { logMenuEntry(form, u"miLogSave"_s)->trigger(); };
    const auto saveBackup = [&backup] { backup.btnBackUpToFileClick(); };
    const auto restore = [&backup] { backup.btnBackUpFormFileClick(); };
    const struct {
        std::function<void()> open;
        QString path;
    } uses[] = {{saveLog, logPath}, {saveBackup, backupPath}, {restore, restorePath}};
    // First round: each dialog is answered with a path in a folder of its own.
    for (const auto &use : uses) {
        DialogVisit visit;
        answerNextFileDialog(visit, use.path);
        use.open();
        QVERIFY(!visit.name.isEmpty());
        // A first use may start in the folder another dialog was left in, not with its name.
        for (const auto &other : uses) {
            // Compared without the suffix, "golden" for golden.txt. The dialog's own path is
            // included, since its name has not been chosen yet either.
            QVERIFY2(!visit.fileName.contains(QFileInfo(other.path).completeBaseName()),
                     qPrintable(visit.fileName));
        }
    }
    QVERIFY(QFile::exists(logPath));
    QVERIFY(QFile::exists(backupPath));
    // Second round in the same order; cancelling keeps these visits from choosing anything new.
    for (const auto &use : uses) {
        DialogVisit visit;
        answerNextFileDialog(visit, {});
        use.open();
        QCOMPARE(visit.folder, QFileInfo(use.path).absolutePath());
        QCOMPARE(visit.fileName, QFileInfo(use.path).fileName());
    }
}

void TestApp::logFileOnAFifoWithoutReaderIsToldOnce()
{
#ifndef Q_OS_UNIX
    QSKIP("FIFOs are POSIX's");
#else
    QTemporaryDir dir;
    const QString path = dir.filePath(u"fifo"_s);
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    auto *bar = m_form->control<StatusBar>(u"StatusBar1"_s);
    // A blocking open of a FIFO for writing waits until somebody reads from it, so the test gets
    // past this call only if startLogFile() does not wait.
    m_form->context().controllers->get<TrafficLogController>().startLogFile(
        path, QDateTime::currentDateTime(), u"/dev/ttyS0"_s);
    const QString note = bar->panelText(2);
    QVERIFY2(note.contains(u"no reader on FIFO "_s + path), qPrintable(note));
#endif
}

void TestApp::allFilesFilterShowsEveryFile_data()
{
    // Descriptions and patterns alternate between the bars; the dialog shows the first pair as
    // "TXT Files (*.txt)".
    const QString backupFilter = u"TXT Files|*.txt|ALL Files|*.*"_s;
    const QString allFirst = u"ALL Files|*.*|TXT Files|*.txt"_s;
    // downKeys is how often the Down key is pressed in the type box, chosen is the filter that
    // must then be selected, and listed tells whether the file without a suffix has to appear.
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("downKeys");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("listed");
    QTest::newRow("TXT Files as opened") << backupFilter << 0 << u"TXT Files (*.txt)"_s << false;
    QTest::newRow("ALL Files chosen") << backupFilter << 1 << u"ALL Files (*.*)"_s << true;
    QTest::newRow("ALL Files as opened") << allFirst << 0 << u"ALL Files (*.*)"_s << true;
    QTest::newRow("TXT Files chosen") << allFirst << 1 << u"TXT Files (*.txt)"_s << false;
}

void TestApp::allFilesFilterShowsEveryFile()
{
    QFETCH(QString, filter);
    QFETCH(int, downKeys);
    QFETCH(QString, chosen);
    QFETCH(bool, listed);
    QTemporaryDir folder;
    // The first name has no dot, so it would be missing if the pattern *.* were taken literally.
    for (const QString &name : {u"backup"_s, u"b.txt"_s}) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    auto *dialog = m_form->control<QFileDialog>(u"OpenDialog1"_s);
    // Qt's own dialog, whichever desktop the test runs on.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    QtUserInterface qtUi;
    qtUi.setWindows(m_form.get(), nullptr, nullptr, nullptr);

    // Runs while openFileName() blocks below. The dialog is the timer's context, so the lambda is
    // dropped if the dialog is destroyed first.
    QTimer::singleShot(0, dialog, [&] {
        // A failed check leaves this function early; the dialog still closes.
        const auto closeAnyway = qScopeGuard([dialog] {
            if (dialog->isVisible())
                dialog->reject();
        });
        auto *types = dialog->findChild<QComboBox *>(u"fileTypeCombo"_s);
        auto *view = dialog->findChild<QListView *>(u"listView"_s);
        // The two widgets are found by the names Qt's own dialog gives them; a native dialog would
        // have neither.
        QVERIFY(types && view);
        // The dialog opens where the last one was left, a folder of an earlier row perhaps.
        dialog->setDirectory(folder.path());
        // Each key press moves the type box one entry down, as a user would, so the dialog's own
        // reaction to the change is tested too.
        for (int i = 0; i < downKeys; ++i)
            QTest::keyClick(types, Qt::Key_Down);
        QCOMPARE(dialog->selectedNameFilter(), chosen);
        // The folder is read in the background; with every file allowed, both names come.
        QTRY_VERIFY(listedNames(view).contains(u"b.txt"_s) &&
                    (!listed || listedNames(view).contains(u"backup"_s)));
        // By now b.txt is listed, so the folder has been read and a missing "backup" is the
        // filter's doing.
        QCOMPARE(listedNames(view).contains(u"backup"_s), listed);
        // Leaving here lets the guard reject the dialog, which is why these rows expect an empty
        // path.
        if (!listed)
            return;
        const QModelIndex folderIndex = view->rootIndex();
        const int row = int(listedNames(view).indexOf(u"backup"_s));
        view->setCurrentIndex(view->model()->index(row, 0, folderIndex));
        // Called through QDialog, where accept() is public. An accepted dialog is no longer
        // visible, so the guard then does nothing.
        static_cast<QDialog *>(dialog)->accept();
    });
    const QString chosenPath = qtUi.openFileName(u"OpenDialog1"_s, filter, u"txt"_s);
    // A check that failed in the lambda ended only the lambda; stopping here avoids a second,
    // misleading failure.
    if (QTest::currentTestFailed())
        return;
    // The suffix "txt" passed above must not be added to the chosen name, which has none.
    QCOMPARE(chosenPath, listed ? folder.filePath(u"backup"_s) : QString());
}

VARO_TEST_MAIN(TestApp)
void TestApp::fileDialogsAreMadeOnFirstLookUpAndKept()
{
    // Named from the start, made only when looked up: the window starts without them.
    QVERIFY(m_form->context().names.contains(u"OpenDialog1"_s));
    // This has to come before the first control<QFileDialog>() call, since that lookup makes the
    // dialog.
    QVERIFY(m_form->findChildren<QFileDialog *>().isEmpty());
    const struct {
        QString name;
        QFileDialog::AcceptMode mode;
        QFileDialog::FileMode files;
    } dialogs[] = {{u"OpenDialog1"_s, QFileDialog::AcceptOpen, QFileDialog::ExistingFile},
                   {u"SaveDialog1"_s, QFileDialog::AcceptSave, QFileDialog::AnyFile},
                   {u"dlgSaveLog"_s, QFileDialog::AcceptSave, QFileDialog::AnyFile}};
    for (const auto &expected : dialogs) {
        auto *dialog = m_form->control<QFileDialog>(expected.name);
        QVERIFY2(dialog, qPrintable(expected.name));
        QCOMPARE(dialog->objectName(), expected.name);
        // With the form as parent, the dialog is deleted together with it.
        QCOMPARE(dialog->parent(), m_form.get());
        QCOMPARE(dialog->acceptMode(), expected.mode);
        QCOMPARE(dialog->fileMode(), expected.files);
        QCOMPARE(dialog->defaultSuffix(), u"txt"_s);
        // A second lookup, by this way or through the names, must return the same object, or the
        // dialog would lose the place it was left in.
        QCOMPARE(m_form->control<QFileDialog>(expected.name), dialog);
        QCOMPARE(m_form->context().names.object(expected.name), dialog);
    }
    // One for each name looked up; the repeated lookups must not have added more.
    QCOMPARE(m_form->findChildren<QFileDialog *>().size(), 3);
}

namespace
{

// Closes the modal window that the next showing opens, as soon as it is up.
void closeNextModalWindow()
{
    // Queue this directly before the showing: the timer fires on the next pass of the event loop,
    // which is then the modal window's. If no dialog is active, it does nothing.
    QTimer::singleShot(0, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
}

} // namespace

void TestApp::secondaryWindowsAreMadeWhenFirstShown()
{
    QtUserInterface qtUi;
    qtUi.setMainWindow(m_form.get());
    QVERIFY(m_form->findChildren<TfrmAboutKor *>().isEmpty());
    QVERIFY(m_form->findChildren<TfrmList *>().isEmpty());
    QVERIFY(m_form->findChildren<TfrmDebug *>().isEmpty());
    // The second pass must still count one window of each class, which shows that the first ones
    // are used again.
    for (int showing = 1; showing <= 2; ++showing) {
        closeNextModalWindow();
        qtUi.showAbout();
        QCOMPARE(m_form->findChildren<TfrmAboutKor *>().size(), 1);
        // Each call closes one window, so it is repeated before every showing; without it the test
        // would hang in the modal loop.
        closeNextModalWindow();
        qtUi.showStatusList(u"caption"_s, u"heading"_s, {u"line"_s}, u"Close"_s);
        QCOMPARE(m_form->findChildren<TfrmList *>().size(), 1);
        closeNextModalWindow();
        qtUi.askPassword();
        QCOMPARE(m_form->findChildren<TfrmDebug *>().size(), 1);
    }
    // Windows handed over are used as they are; none is made beside them.
    TfrmAboutKor about(m_form.get());
    qtUi.setWindows(m_form.get(), &about, nullptr, nullptr);
    closeNextModalWindow();
    qtUi.showAbout();
    // One was made in the loop and the other is the local window, also a child of the form; a
    // third would mean that the one handed over had been passed by.
    QCOMPARE(m_form->findChildren<TfrmAboutKor *>().size(), 2);
}

#include "tst_app.moc"
