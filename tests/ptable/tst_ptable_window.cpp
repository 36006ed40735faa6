/*
 * Exercises the page-trigger controls of the main form through simulated clicks and key strokes,
 * then checks the commands sent, the editor text, the stored tables and the message boxes. A
 * Window pairs a form with a scripted user interface and talks either to a ScriptedPort, whose
 * replies the test queues in advance, or to a simulator process. Scripted tests open the port with
 * openScripted and read the lines back with written(). Simulator tests call connect, take a mark,
 * act, and end with drainedSince, which closes the link. Commands and boxes accumulate over a
 * test, so later comparisons include earlier entries unless the list was cleared.
 */
#include "app/cancel_texts.h"
#include "app/controllers.h"
#include "app/main_window.h"
#include "app/widgets/radio_group.h"
#include "app/widgets/table_picture_strip.h"
#include "tests/support/scripted_port.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/sim_process.h"
#include "tests/support/test_main.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

using Icon = UserInterface::Icon;
// Counted from 1, so it becomes combo index 2 in connect; simArgs and wire use the same number,
// which keeps the simulator, the window and the expected commands on one bus ID.
constexpr int kBusId = 3;
const QString kSecondVariant = u"KOR_QX 0 0 6"_s;

// The main window with scripted boxes, on a scripted port or on the simulated controller.
struct Window {
    // The raw pointer is kept so that tests can queue replies and read what was written; Window
    // itself does not delete it.
    explicit Window(ScriptedPort *port) : scripted(port)
    {
        form = std::make_unique<TForm1>(ui, port);
        port->setPortName(u"scripted"_s);
    }
    // The simulator is created before the form because the form's constructor is given its path.
    // Tests check sim->started() before they connect.
    explicit Window(const QStringList &simArgs) : sim(std::make_unique<SimProcess>(simArgs))
    {
        form = std::make_unique<TForm1>(ui, SimProcess::windowPort(), QStringList{sim->path()});
    }

    // The default QWidget is enough for visibility and geometry checks. The helpers below use the
    // result without a null check, so the name and T must match an existing control.
    template <class T = QWidget> T *get(const QString &name) const
    {
        return form->control<T>(name);
    }
    // The click passes through the button's own event handling, so a disabled button does not
    // react, as it would not for a user.
    void click(const QString &button)
    {
        QTest::mouseClick(get<QPushButton>(button), Qt::LeftButton);
    }
    // The item index counts from 0: in the table selector, item 2 is output 3.
    void choose(const QString &group, int item)
    {
        QTest::mouseClick(get<RadioGroup>(group)->button(item), Qt::LeftButton);
    }
    // Opens the scripted port as a connected profile would leave it.
    void openScripted(int profile)
    {
        // The port is opened and the profile stored before the controller refreshes the window, so
        // the refresh runs with both in place. Calling this again on the same Window switches the
        // profile.
        form->link().openAtSpeed(0);
        form->state().profileIndex = profile;
        form->controller<ConnectionController>().showConnectionState();
    }
    // Connects through the connect button; on RS485 then chooses bus ID 3.
    void connect(bool rs485)
    {
        if (rs485)
            get<RadioGroup>(u"rgComport"_s)->setItemIndex(1);
        click(u"btnComport"_s);
        if (rs485) {
            // The combo index counts from 0, so bus ID 3 is entry 2.
            get<QComboBox>(u"cbRs485Set"_s)->setCurrentIndex(kBusId - 1);
            click(u"btnRs485Set"_s);
        }
        // Boxes shown while connecting are dropped, so later checks see just those of the action
        // under test.
        ui.boxes.clear();
    }
    // Needs the scripted port. Latin-1 maps each byte to one character, so unexpected bytes would
    // show up in a comparison instead of being lost in decoding.
    QStringList written() const
    {
        QStringList lines;
        for (const QByteArray &line : scripted->written)
            lines.append(QString::fromLatin1(line));
        return lines;
    }
    // Everything the simulator noted since the mark, with the window's port closed first.
    SimTraffic drainedSince(qsizetype mark)
    {
        // The link stays closed afterwards, so this has to follow the last click of a test that
        // needs the device.
        form->link().close();
        return sim->drainedSince(mark);
    }
    QPlainTextEdit *editor() const { return get<QPlainTextEdit>(u"memPtTable"_s); }
    QString editorText() const { return editor()->toPlainText(); }
    // Flattens a box to "text|title|icon" so that one string comparison covers its three parts. An
    // icon other than Error reads as "none": a successful write gives "設定完成|完成|none".
    QStringList boxes() const
    {
        QStringList shown;
        for (const ScriptedUserInterface::Box &box : ui.boxes)
            shown.append(box.text + u'|' + box.title +
                         (box.icon == Icon::Error ? u"|error"_s : u"|none"_s));
        return shown;
    }

    // Null when the window runs on the simulator.
    ScriptedPort *scripted = nullptr;
    // Null when the window runs on a scripted port.
    std::unique_ptr<SimProcess> sim;
    ScriptedUserInterface ui;
    // Declared last and therefore destroyed first, while the user interface and the simulator it
    // was built with still exist.
    std::unique_ptr<TForm1> form;
};

// On RS485 the identity is tied to a bus unit, as in "3=KOR_QX 0 0 6"; on RS232 it is passed
// alone.
QStringList simArgs(bool rs485, const QString &ident)
{
    if (rs485)
        return {u"--rs485"_s, u"--unit"_s, QString::number(kBusId) + u'=' + ident};
    return {u"--ident"_s, ident};
}

// Builds the expected line with Link's own addressing, so the simulator tests check which commands
// go out and in what order, not how an address is formed.
QString wire(bool rs485, const QString &command)
{
    return rs485 ? Link::addressCommand(command, kBusId) : command;
}

} // namespace

// The page-trigger page in the window: the PT mode, the table group and the single-position
// rows of the second variant.
class TstPtableWindow : public QObject
{
    Q_OBJECT

private slots:
    void ptModeWrittenOnlyInScope_data()
    {
        QTest::addColumn<int>("profile");
        QTest::addColumn<bool>("writes");
        QTest::newRow("profile 5") << 5 << true;
        QTest::newRow("profile 1") << 1 << false;
        // No identified profile counts as in scope, so the mode is still written.
        QTest::newRow("unidentified") << -1 << true;
    }
    void ptModeWrittenOnlyInScope()
    {
        QFETCH(int, profile);
        QFETCH(bool, writes);
        Window w(new ScriptedPort);
        w.openScripted(profile);
        // One reply for each of the two mode changes; under profile 1 nothing is sent and both
        // stay unused.
        w.scripted->replies = {"OK\r\n", "OK\r\n"};
        w.choose(u"rgPtm"_s, 1);
        // isHidden tells the widget's own hide state. isVisible would also depend on the window
        // being on screen, which this test does not arrange.
        QVERIFY(!w.get(u"gbPageTrigger1"_s)->isHidden());
        QVERIFY(w.get(u"gbPageTrigger2"_s)->isHidden());
        // Choosing the mode already selected runs nothing.
        w.choose(u"rgPtm"_s, 1);
        QCOMPARE(w.written(), writes ? QStringList{u"ptm 1"_s} : QStringList{});
        // Setting the index from code must have the same effect as a click: the groups swap and
        // "ptm 0" is sent.
        w.get<RadioGroup>(u"rgPtm"_s)->setItemIndex(0);
        QVERIFY(w.get(u"gbPageTrigger1"_s)->isHidden());
        QVERIFY(!w.get(u"gbPageTrigger2"_s)->isHidden());
        QCOMPARE(w.written(), writes ? (QStringList{u"ptm 1"_s, u"ptm 0"_s}) : QStringList{});
        QVERIFY(w.ui.boxes.isEmpty());
    }

    // Switching the language changes the captions of the mode group. The selection has to survive
    // that without looking like a new choice, which would send a second "ptm 1".
    void languageSwitchKeepsSinglePositionWithoutTraffic()
    {
        Window w(new ScriptedPort);
        w.openScripted(5);
        w.scripted->replies = {"OK\r\n"};
        w.choose(u"rgPtm"_s, 1);
        w.get<QAction>(u"mmEnglish"_s)->trigger();
        QCOMPARE(w.get<RadioGroup>(u"rgPtm"_s)->items().value(1), u"Single position"_s);
        QCOMPARE(w.get<RadioGroup>(u"rgPtm"_s)->itemIndex(), 1);
        QVERIFY(!w.get(u"gbPageTrigger1"_s)->isHidden());
        QVERIFY(w.get(u"gbPageTrigger2"_s)->isHidden());
        QCOMPARE(w.written(), QStringList{u"ptm 1"_s});
        // The updating flag must be down again once the switch is over.
        QVERIFY(!w.form->state().ptmUpdating);
    }

    void outputSelectorShowsTheStoredTable()
    {
        Window w(new ScriptedPort);
        w.openScripted(7);
        // One reply for "ptc 1" and one for each of the two positions. The line end after 20 does
        // not count as a third line.
        w.scripted->replies = QList<QByteArray>(3, "OK\r\n");
        w.editor()->setPlainText(u"10\n20\n"_s);
        w.click(u"btnPtTableWrite"_s);
        QCOMPARE(w.written(), (QStringList{u"ptc 1"_s, u"ptw 1 10"_s, u"ptw 1 20"_s}));
        QCOMPARE(w.boxes(), QStringList{u"設定完成|完成|none"_s});

        // This text is not written to the device, so it never becomes the stored table and is lost
        // when the selector moves.
        w.editor()->setPlainText(u"typed"_s);
        w.get<QLineEdit>(u"edtPtd3"_s)->setText(u"55"_s);
        w.get<QLineEdit>(u"edtPtl3"_s)->setText(u"-9"_s);
        // Output 3 has no stored table, so the editor empties, and the two general fields take
        // over the values of output 3's own fields.
        w.choose(u"rgPageTriggerTableSelect"_s, 2);
        QCOMPARE(w.editorText(), QString());
        QCOMPARE(w.get<QLineEdit>(u"edtPtd"_s)->text(), u"55"_s);
        QCOMPARE(w.get<QLineEdit>(u"edtPtl"_s)->text(), u"-9"_s);
        w.choose(u"rgPageTriggerTableSelect"_s, 0);
        // The stored table returns without the trailing line end that was typed.
        QCOMPARE(w.editorText(), u"10\n20"_s);
        // Still the three commands of the write: moving the selector works from stored data and
        // does not query the device.
        QCOMPARE(w.written().size(), 3);
    }

    void generator_data()
    {
        // The fields are start, interval and count, in the order of edtPtTable1 to edtPtTable3.
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QStringList>("shown");
        // Position i is start + i * interval for i from 0 to count - 1, so 0, 100 and 5 end at
        // 400, not 500.
        QTest::newRow("initial fields")
            << QStringList{u"0"_s, u"100"_s, u"5"_s} << u"0\n100\n200\n300\n400"_s << QStringList{};
        QTest::newRow("interval 0") << QStringList{u"0"_s, u"0"_s, u"5"_s} << u"old"_s
                                    << QStringList{u"間隔不能為0|錯誤|error"_s};
        QTest::newRow("count 0") << QStringList{u"0"_s, u"100"_s, u"0"_s} << u"old"_s
                                 << QStringList{u"次數不能為0|錯誤|error"_s};
        // A negative count passes the zero check and yields no positions: the editor is emptied
        // and no box appears.
        QTest::newRow("count -2") << QStringList{u"0"_s, u"100"_s, u"-2"_s} << QString()
                                  << QStringList{};
        // The second position would be 2147483000 + 1000 = 2147484000, above the 32-bit maximum of
        // 2147483647. The whole result is refused and the old text stays.
        QTest::newRow("out of range") << QStringList{u"2147483000"_s, u"1000"_s, u"2"_s} << u"old"_s
                                      << QStringList{u"產生的位置超出範圍|錯誤|error"_s};
        QTest::newRow("count beyond any table")
            << QStringList{u"0"_s, u"100"_s, u"2000000000"_s} << u"old"_s
            << QStringList{u"次數超出範圍 (the count must be 1 to 100000)|錯誤|error"_s};
        // Unlike the refusals above, a start that does not parse leaves the editor empty, and the
        // box carries the form's own title.
        QTest::newRow("start not an integer")
            << QStringList{u"abc"_s, u"100"_s, u"5"_s} << QString()
            << QStringList{u"'abc' is not a valid integer value|"_s +
                           QString::fromUtf16(TForm1::kTitle) + u"|error"_s};
    }
    void generator()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, editor);
        QFETCH(QStringList, shown);
        Window w(new ScriptedPort);
        w.openScripted(7);
        for (int i = 1; i <= 3; ++i)
            w.get<QLineEdit>(u"edtPtTable"_s + QString::number(i))->setText(fields.at(i - 1));
        // A known text shows whether a refusal kept the editor or cleared it.
        w.editor()->setPlainText(u"old"_s);
        w.click(u"btnPtGen"_s);
        QCOMPARE(w.editorText(), editor);
        QCOMPARE(w.boxes(), shown);
        // Generating fills the editor and nothing else: no command goes out and the stored table
        // stays empty until a write.
        QVERIFY(w.scripted->written.isEmpty());
        QVERIFY(w.form->state().pageTables[0].isEmpty());
    }

    void refusedWriteKeepsTheStoredTable()
    {
        Window w(new ScriptedPort);
        w.openScripted(7);
        w.form->state().pageTables[0] = QStringList{u"5"_s};
        // The replies answer "ptc 1" and the positions 1, 2 and 3 in turn. The ERR falls on 3, so
        // 4 must not be sent and the last OK is left over.
        w.scripted->replies = {"OK\r\n", "OK\r\n", "OK\r\n", "ERR\r\n", "OK\r\n"};
        w.editor()->setPlainText(u"1\n2\n3\n4\n"_s);
        w.click(u"btnPtTableWrite"_s);
        QCOMPARE(w.written(), (QStringList{u"ptc 1"_s, u"ptw 1 1"_s, u"ptw 1 2"_s, u"ptw 1 3"_s}));
        QCOMPARE(w.boxes(), QStringList{u"設定失敗|錯誤|error"_s});
        // Moving the selector away and back reloads the editor from the stored table, which must
        // still be the 5 set above.
        w.choose(u"rgPageTriggerTableSelect"_s, 1);
        w.choose(u"rgPageTriggerTableSelect"_s, 0);
        QCOMPARE(w.editorText(), u"5"_s);
    }

    // A line that is not a position refuses the whole write before the table is cleared:
    // the controller, the stored table and the editor stay as they were.
    void strayLineSendsNothing()
    {
        Window w(new ScriptedPort);
        w.openScripted(7);
        w.form->state().pageTables[0] = QStringList{u"5"_s};
        // These replies would let a write succeed, so the empty command list shows that the
        // refusal came from the check and not from the device.
        w.scripted->replies = {"OK\r\n", "OK\r\n", "OK\r\n", "OK\r\n"};
        w.editor()->setPlainText(u"7\n8\n\n"_s);
        w.click(u"btnPtTableWrite"_s);
        QCOMPARE(w.written(), QStringList{});
        QCOMPARE(w.boxes(),
                 QStringList{u"設定失敗：第 3 行不是位置：'' (table write refused: line 3 "
                             u"is not a position: '')|錯誤|error"_s});
        QCOMPARE(w.form->state().pageTables[0], QStringList{u"5"_s});
        QCOMPARE(w.editorText(), u"7\n8\n\n"_s);

        // The second half applies the same rule to a single-position row under profile 1. "1e9"
        // reads as a number but is not a plain integer.
        w.ui.boxes.clear();
        w.openScripted(1);
        w.get<QLineEdit>(u"edtO1Ptp2"_s)->setText(u"1e9"_s);
        w.click(u"btnO1Ptp2"_s);
        QCOMPARE(w.written(), QStringList{});
        QCOMPARE(w.boxes(), QStringList{u"設定失敗：'1e9' 不是位置 (position refused: '1e9' is not "
                                        u"a position)|錯誤|error"_s});
    }

    // The table Read offers Cancel, asked between the listed lines: what was read stays in
    // the editor and the stored table, the window says so, and the rest of the listing
    // answers no later command.
    void tableReadCancelsBetweenLines()
    {
        Window w(new ScriptedPort);
        w.openScripted(7);
        w.scripted->replies = {"1\r\n2\r\n3\r\n4\r\nThe End!\r\n", "OK\r\n"};
        // Presses Cancel once two lines are reported as done, so the third is not taken into the
        // table.
        w.ui.onProgress = [&w] {
            if (w.ui.progress.last().done == 2)
                w.ui.cancelPressed = true;
        };
        w.click(u"btnPtTableRead"_s);
        QCOMPARE(w.editorText(), u"1\n2"_s);
        QCOMPARE(w.form->state().pageTables[0], (QStringList{u"1"_s, u"2"_s}));
        QVERIFY(w.ui.progress.last().cancellable);
        QCOMPARE(w.ui.boxes.size(), 1);
        QCOMPARE(w.ui.boxes[0].title, cancel_text::caption());
        QCOMPARE(w.ui.boxes[0].text, cancel_text::tableRead(2));
        // The flag must be down again before the next action is started.
        QVERIFY(!w.form->state().longActionRunning);
        w.click(u"btnPtTableRun"_s);
        QCOMPARE(w.written(), (QStringList{u"ptr 1"_s, u"pte 1"_s}));
        // What remains is the line feed of the OK reply. Unread lines of the cancelled listing
        // would show up here, or would have been taken as the answer to "pte 1".
        QCOMPARE(w.scripted->input, QByteArray("\n"));
    }

    // A line that streams without line ends ends the Read at its first chunk, as a failure.
    void tableReadOfAStreamingLine()
    {
        Window w(new ScriptedPort);
        w.openScripted(7);
        // The length has to exceed Link::kMaxReplyBytes, so that the limit cuts the line before
        // the data runs out.
        w.scripted->replies = {QByteArray(5000, 'x')};
        w.click(u"btnPtTableRead"_s);
        QCOMPARE(w.editorText(), QString());
        const QString chunk(Link::kMaxReplyBytes, u'x');
        QCOMPARE(w.boxes(), QStringList{u"讀取失敗：'%1' 在行尾之前中斷 (the line '%1' was cut off "
                                        u"before its line end)|錯誤|error"_s.arg(chunk)});
    }

    void silentTransfersShowNoBoxes()
    {
        Window w(new ScriptedPort);
        w.openScripted(7);
        w.form->state().silentTableTransfer = true;
        // The first two replies serve the write of 8, the third the read, and the ERR refuses the
        // "ptc" of the second write.
        w.scripted->replies = {"OK\r\n", "OK\r\n", "No Data!\r\n", "ERR\r\n"};
        w.editor()->setPlainText(u"8"_s);
        w.click(u"btnPtTableWrite"_s);
        QCOMPARE(w.form->state().pageTables[0], QStringList{u"8"_s});
        w.click(u"btnPtTableRead"_s);
        QCOMPARE(w.editorText(), QString());
        // "No Data!" is a valid answer meaning an empty table, so it replaces the stored 8 rather
        // than leaving it.
        QVERIFY(w.form->state().pageTables[0].isEmpty());
        QVERIFY(w.ui.boxes.isEmpty());
        // The write's failure box is shown even so.
        w.click(u"btnPtTableWrite"_s);
        QCOMPARE(w.boxes(), QStringList{u"設定失敗|錯誤|error"_s});
    }

    // A row's write clears the output's table, stores one position and runs it at once; a row's
    // read takes the whole table and fills the field if it holds a single position.
    void singlePositionRowsUpdateTheTables()
    {
        Window w(new ScriptedPort);
        w.openScripted(1);
        // Three OKs for ptc, ptw and pte on output 3, then a listing of three positions for output
        // 1 and one of a single position for output 4.
        w.scripted->replies = {"OK\r\n", "OK\r\n", "OK\r\n", "1\r\n2\r\n3\r\nThe End!\r\n",
                               "800\r\nThe End!\r\n"};
        w.get<QLineEdit>(u"edtO1Ptp3"_s)->setText(u"2500"_s);
        w.click(u"btnO1Ptp3"_s);
        QVERIFY(w.ui.boxes.isEmpty());
        // The editor holds output 3's table while the selector still shows PT1.
        QCOMPARE(w.editorText(), u"2500"_s);
        QCOMPARE(w.form->state().pageTables[2], QStringList{u"2500"_s});
        w.choose(u"rgPageTriggerTableSelect"_s, 2);
        QCOMPARE(w.editorText(), u"2500"_s);

        // The 7 must survive the read: three positions do not fit a single field, so a box is
        // shown instead, while the stored table still takes what was read.
        w.get<QLineEdit>(u"edtO1Ptp1"_s)->setText(u"7"_s);
        w.click(u"btnO1Ptp1R"_s);
        QCOMPARE(w.boxes(), QStringList{u"此為Page Trigger Table資料|讀取失敗|error"_s});
        QCOMPARE(w.get<QLineEdit>(u"edtO1Ptp1"_s)->text(), u"7"_s);
        QCOMPARE(w.form->state().pageTables[0], (QStringList{u"1"_s, u"2"_s, u"3"_s}));
        w.click(u"btnO1Ptp4R"_s);
        QCOMPARE(w.get<QLineEdit>(u"edtO1Ptp4"_s)->text(), u"800"_s);
        // Still the box from output 1; the read of output 4 added none.
        QCOMPARE(w.ui.boxes.size(), 1);
        QCOMPARE(w.written(),
                 (QStringList{u"ptc 3"_s, u"ptw 3 2500"_s, u"pte 3"_s, u"ptr 1"_s, u"ptr 4"_s}));
    }

    void tablePageOnTheSimulator_data()
    {
        QTest::addColumn<bool>("rs485");
        QTest::newRow("RS232") << false;
        QTest::newRow("RS485") << true;
    }
    void tablePageOnTheSimulator()
    {
        QFETCH(bool, rs485);
        Window w(simArgs(rs485, u"VARO_K410 0 2 5"_s));
        QVERIFY(w.sim->started());
        w.connect(rs485);
        QCOMPARE(w.form->state().profileIndex, 7);
        // Taken after connecting, so the commands of the connection itself stay out of the
        // comparison.
        const qsizetype from = w.sim->mark();

        // The generator's fields start at 0, 100 and 5.
        w.choose(u"rgPageTriggerTableSelect"_s, 1);
        w.click(u"btnPtGen"_s);
        QCOMPARE(w.editorText(), u"0\n100\n200\n300\n400"_s);
        w.click(u"btnPtTableWrite"_s);
        // Replaces the generated text, so the next check can pass only if Read really refills the
        // editor.
        w.editor()->setPlainText(u"unwritten"_s);
        w.click(u"btnPtTableRead"_s);
        QCOMPARE(w.editorText(), u"0\n100\n200\n300\n400"_s);
        w.click(u"btnPtTableRun"_s);
        QCOMPARE(w.boxes(), (QStringList{u"設定完成|完成|none"_s, u"讀取完成|讀取完成|none"_s}));

        QStringList expected{wire(rs485, u"ptc 2"_s)};
        for (int p = 0; p <= 400; p += 100)
            expected.append(wire(rs485, u"ptw 2 "_s + QString::number(p)));
        // On RS485 the table is fetched position by position: five requests return 0 to 400 and
        // the sixth finds the end. On RS232 one "ptr 2" lists it all.
        if (rs485) {
            for (int k = 1; k <= 6; ++k)
                expected.append(wire(rs485, u"ptg 2 "_s + QString::number(k)));
        } else {
            expected.append(u"ptr 2"_s);
        }
        expected.append(wire(rs485, u"pte 2"_s));
        const SimTraffic traffic = w.drainedSince(from);
        QCOMPARE(traffic.commands(), expected);
        // The simulator must not have passed over a line it was sent.
        QCOMPARE(traffic.ignored(), QStringList());
        QCOMPARE(w.form->state().pageTables[1].size(), 5);
    }

    void singlePositionOnTheSimulator_data()
    {
        QTest::addColumn<bool>("rs485");
        QTest::newRow("RS232") << false;
        QTest::newRow("RS485") << true;
    }
    void singlePositionOnTheSimulator()
    {
        QFETCH(bool, rs485);
        Window w(simArgs(rs485, kSecondVariant));
        QVERIFY(w.sim->started());
        w.connect(rs485);
        QCOMPARE(w.form->state().profileIndex, 1);
        QVERIFY(!w.get(u"btnO1Ptp1"_s)->isHidden());
        const qsizetype from = w.sim->mark();

        // Profile 1 is out of scope for the mode command, so neither this choice nor the one back
        // to 0 appears in the expected traffic.
        w.choose(u"rgPtm"_s, 1);
        w.get<QLineEdit>(u"edtO1Ptp1"_s)->setText(u"1200"_s);
        w.click(u"btnO1Ptp1"_s);
        // Overwritten so that the 1200 checked below must come from the device.
        w.get<QLineEdit>(u"edtO1Ptp1"_s)->setText(u"0"_s);
        w.click(u"btnO1Ptp1R"_s);
        QCOMPARE(w.get<QLineEdit>(u"edtO1Ptp1"_s)->text(), u"1200"_s);
        QVERIFY(w.ui.boxes.isEmpty());
        w.choose(u"rgPtm"_s, 0);
        // Going to output 2 and back reloads the editor from output 1's stored table, which the
        // row's write and read must have kept up to date.
        w.choose(u"rgPageTriggerTableSelect"_s, 1);
        w.choose(u"rgPageTriggerTableSelect"_s, 0);
        QCOMPARE(w.editorText(), u"1200"_s);

        QStringList expected{wire(rs485, u"ptc 1"_s), wire(rs485, u"ptw 1 1200"_s),
                             wire(rs485, u"pte 1"_s)};
        // On RS485 the first request returns 1200 and the second finds the end of the table.
        expected += rs485 ? QStringList{wire(rs485, u"ptg 1 1"_s), wire(rs485, u"ptg 1 2"_s)}
                          : QStringList{u"ptr 1"_s};
        const SimTraffic traffic = w.drainedSince(from);
        QCOMPARE(traffic.commands(), expected);
        QCOMPARE(traffic.ignored(), QStringList());
    }

    // The picture beside the editor follows what is typed: ticks per position, marks where
    // a position is lower than the one before it or repeats one, other lines counted.
    void tablePictureFollowsTheEditor_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<QList<int>>("outOfOrder");
        QTest::addColumn<QList<int>>("repeated");
        QTest::addColumn<int>("notPositions");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::newRow("ordered") << u"100\n250\n400"_s << QList<int>{1, 2, 3} << QList<int>{}
                                 << QList<int>{} << 0 << u"100"_s << u"400"_s;
        QTest::newRow("unordered") << u"100\n400\n250"_s << QList<int>{1, 2, 3} << QList<int>{3}
                                   << QList<int>{} << 0 << u"100"_s << u"400"_s;
        QTest::newRow("repeated") << u"100\n250\n250\n100"_s << QList<int>{1, 2, 3, 4}
                                  << QList<int>{4} << QList<int>{3, 4} << 0 << u"100"_s << u"250"_s;
        // "12x" and the empty line are counted, not drawn. The ticks keep their editor line
        // numbers, 1 and 4, and a negative position is accepted.
        QTest::newRow("not positions") << u"-5\n12x\n\n30"_s << QList<int>{1, 4} << QList<int>{}
                                       << QList<int>{} << 2 << u"-5"_s << u"30"_s;
    }
    void tablePictureFollowsTheEditor()
    {
        QFETCH(QString, typed);
        QFETCH(QList<int>, lines);
        QFETCH(QList<int>, outOfOrder);
        QFETCH(QList<int>, repeated);
        QFETCH(int, notPositions);
        QFETCH(QString, low);
        QFETCH(QString, high);
        Window w(new ScriptedPort);
        auto *editor = w.get<QPlainTextEdit>(u"memPtTable"_s);
        auto *strip = w.get<TablePictureStrip>(u"pbPtTable"_s);
        QVERIFY(strip);
        editor->clear();
        QVERIFY(strip->picture().ticks.empty());
        const QStringList typedLines = typed.split(u'\n');
        for (int i = 0; i < typedLines.size(); ++i) {
            // Return goes between lines and not after the last one, so the editor ends up with
            // exactly the given text.
            if (i > 0)
                QTest::keyClick(editor, Qt::Key_Return);
            QTest::keyClicks(editor, typedLines.at(i));
        }
        QCOMPARE(editor->toPlainText(), typed);

        // Read after the last key stroke, with no further step to trigger an update: the picture
        // has to keep up with the typing by itself.
        const TablePicture &picture = strip->picture();
        QList<int> shown;
        QList<int> shownOutOfOrder;
        QList<int> shownRepeated;
        for (const TablePictureTick &tick : picture.ticks) {
            shown.append(tick.line);
            if (tick.outOfOrder)
                shownOutOfOrder.append(tick.line);
            if (tick.repeated)
                shownRepeated.append(tick.line);
        }
        QCOMPARE(shown, lines);
        QCOMPARE(shownOutOfOrder, outOfOrder);
        QCOMPARE(shownRepeated, repeated);
        QCOMPARE(picture.notPositions, notPositions);
        QCOMPARE(picture.lowLabel, low);
        QCOMPARE(picture.highLabel, high);
    }

    void tablePictureSitsInTheFreeRoomAndHidesWithTheEditor()
    {
        Window w(new ScriptedPort);
        auto *strip = w.get<TablePictureStrip>(u"pbPtTable"_s);
        auto *editor = w.get<QPlainTextEdit>(u"memPtTable"_s);
        // geometry() is relative to the parent, so the strip's place in this group is settled
        // before its rectangle is compared.
        QCOMPARE(strip->parentWidget(), w.get(u"gbPtTable"_s));
        const QRect room = strip->geometry();
        for (const QString &name : {u"memPtTable"_s, u"btnPtTableWrite"_s, u"btnPtTableRead"_s,
                                    u"btnPtTableRun"_s, u"gbPtGen"_s})
            QVERIFY2(!room.intersects(w.get(name)->geometry()), qPrintable(name));
        QVERIFY(w.get(u"gbPtTable"_s)->rect().contains(room));
        QVERIFY(!strip->isHidden());
        // Hiding or showing the editor must carry the strip along at once, since the state is
        // checked without running the event loop.
        editor->hide();
        QVERIFY(strip->isHidden());
        editor->show();
        QVERIFY(!strip->isHidden());
    }
};

// The test class uses Q_OBJECT inside a .cpp file, so its generated moc code has to be included
// after the class definition.
VARO_TEST_MAIN(TstPtableWindow)
#include "tst_ptable_window.moc"
