#include "app/cancel_texts.h"
#include "app/controllers.h"
#include "app/main_window.h"
#include "app/qt_user_interface.h"
#include "app/widgets/radio_group.h"
#include "app/windows/progress_window.h"
#include "backup/backup_lines.h"
#include "tests/support/cli_run.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/sim_process.h"
#include "tests/support/test_files.h"
#include "tests/support/test_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace
{

const QString kTitle = QString::fromUtf16(TForm1::kTitle);
const QHash<int, QString> kIdents{
    {0, u"KOR_QX V0.0.4"_s}, {4, u"VARO_K450 0 1 3"_s}, {9, u"VARO_M410_V20 0 2 5"_s}};

// The main window with scripted dialogs, connected over RS232 to a simulated controller;
// its 10 ms timer is stopped so that tests tick it by hand.
struct Window {
    explicit Window(int profile, const QStringList &extra = {})
        : sim(QStringList{u"--ident"_s, kIdents.value(profile)} + extra),
          form(ui, SimProcess::windowPort(), QStringList{sim.path()})
    {
        form.control<QTimer>(u"Timer1"_s)->stop();
    }

    template <class T = QWidget> T *get(const QString &name) const { return form.control<T>(name); }
    void click(const QString &button)
    {
        QTest::mouseClick(get<QPushButton>(button), Qt::LeftButton);
    }
    bool connect()
    {
        click(u"btnComport"_s);
        ui.boxes.clear();
        return form.link().connected();
    }
    // The commands the controller received since the mark.
    QStringList sent() const { return sim.received().mid(mark); }
    void markSent() { mark = int(sim.received().size()); }
    QStringList boxes() const
    {
        QStringList shown;
        for (const ScriptedUserInterface::Box &box : ui.boxes)
            shown.append(box.text + u'|' + box.title +
                         (box.icon == UserInterface::Icon::Error ? u"|error"_s : u"|none"_s));
        return shown;
    }
    // Whether every report of the last long action showed the same title and a bar of a
    // known length, offering Cancel: no busy bar, no other title, half-way.
    bool oneBarOneTitle(const QString &action) const
    {
        const int total = ui.progress.isEmpty() ? 0 : ui.progress.first().total;
        for (const ScriptedUserInterface::Progress &report : ui.progress) {
            if (report.action != action || report.total != total || total <= 0 ||
                !report.cancellable)
                return false;
        }
        return !ui.progress.isEmpty();
    }
    // Presses Cancel once the controller has received a command starting with head.
    void cancelOnArrival(const QString &head)
    {
        ui.onProgress = [this, head] {
            for (const QString &command : sent()) {
                if (command.startsWith(head))
                    ui.cancelPressed = true;
            }
        };
    }
    // Whether the last long action showed its progress up to its end and then closed it.
    bool progressRanToTheEnd() const
    {
        return !ui.progress.isEmpty() && ui.progress.last().done == ui.progress.last().total &&
               ui.progress.last().total > 0 && !ui.progressShown && ui.progressEnded > 0;
    }

    SimProcess sim;
    ScriptedUserInterface ui;
    TForm1 form;
    int mark = 0;
};

// The command of each parameter step without its values: the mnemonic, and the channel
// where the command has one.
QStringList heads(const QStringList &commands)
{
    static const QStringList withChannel{u"soe"_s, u"soi"_s, u"ptp"_s, u"ptd"_s, u"pls"_s,
                                         u"ptl"_s, u"pto"_s, u"ltm"_s, u"ltd"_s, u"ltx"_s,
                                         u"lty"_s, u"lto"_s, u"ptc"_s, u"ptr"_s};
    QStringList result;
    for (const QString &command : commands) {
        const QStringList words = command.split(u' ');
        result.append(withChannel.contains(words.first()) ? words.mid(0, 2).join(u' ')
                                                          : words.first());
    }
    return result;
}

// "ptd*" stands for ptd 1 to ptd 4.
QStringList steps(const QString &list)
{
    QStringList expanded;
    for (const QString &item : list.split(u',')) {
        if (!item.endsWith(u'*')) {
            expanded.append(item);
            continue;
        }
        for (int n = 1; n <= 4; ++n)
            expanded.append(item.chopped(1) + u' ' + QString::number(n));
    }
    return expanded;
}

} // namespace

// Synchronisation, backup and restore in the window against the simulated controller.
class TstBackupWindow : public QObject
{
    Q_OBJECT

private slots:
    void synchronisationScope_data()
    {
        QTest::addColumn<int>("profile");
        QTest::addColumn<bool>("toDevice");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("profile 0 Device→UI")
            << 0 << false
            << steps(u"ver,gp,si0,si1,dir,isp,ptd*,ptl*,ptr*,drp,ltm*,ltd*,lts,pts,od"_s);
        QTest::newRow("profile 4 Device→UI")
            << 4 << false
            << steps(u"ver,gp,si0,ifp,si1,dir,isp,abs,ptp*,ptd*,ple,pls*,ptl*,ptr*,ptm,lti,ifl,"
                     u"mul,div,drp,ltd*,ltx*,lty*,lto*,lts,pts,od"_s);
        QTest::newRow("profile 9 Device→UI")
            << 9 << false
            << steps(u"ver,gp,si0,ifp,si1,dir,isp,abs,soe 0,soi 0,ptp*,ptd*,ple,pls*,ptl*,pto*,"
                     u"ptr*,ptm,lti,ifl,mul,div,drp,ltd*,ltx*,lty*,lto*,lts,pts,od"_s);
        QTest::newRow("profile 0 UI→Device")
            << 0 << true << steps(u"rsp,si0,si1,dir,isp,ptd*,ptl*,ptc*,drp,ltm*,ltd*,lts,pts,od"_s);
        QTest::newRow("profile 4 UI→Device")
            << 4 << true
            << steps(u"rsp,si0,ifp,si1,dir,isp,abs,ptp*,ptd*,ple,pls*,ptl*,ptc*,ptm,lti,ifl,mul,"
                     u"div,drp,ltd*,ltx*,lty*,lto*,lts,pts,od"_s);
        QTest::newRow("profile 9 UI→Device")
            << 9 << true
            << steps(u"rsp,si0,ifp,si1,dir,isp,abs,soe 0,soi 0,ptp*,ptd*,ple,pls*,ptl*,pto*,ptc*,"
                     u"ptm,lti,ifl,mul,div,drp,ltd*,ltx*,lty*,lto*,lts,pts,od"_s);
    }
    void synchronisationScope()
    {
        QFETCH(int, profile);
        QFETCH(bool, toDevice);
        QFETCH(QStringList, expected);
        Window w(profile);
        QVERIFY(w.connect());
        QCOMPARE(w.form.state().profileIndex, profile);
        // The selector shows the mode the controller does not hold, and PT3 is selected.
        w.form.state().ptmUpdating = true;
        w.get<RadioGroup>(u"rgPtm"_s)->setItemIndex(1);
        w.form.state().ptmUpdating = false;
        w.get<RadioGroup>(u"rgPageTriggerTableSelect"_s)->setItemIndex(2);
        w.get<QLineEdit>(u"edtRsp"_s)->setText(u"1234"_s);
        w.markSent();

        w.click(toDevice ? u"btnSynUiToDriver"_s : u"btnSynDriverToUi"_s);
        const QStringList sent = w.sent();
        QCOMPARE(heads(sent), expected);
        QVERIFY(w.ui.boxes.isEmpty());
        QVERIFY(w.progressRanToTheEnd());
        QVERIFY(w.oneBarOneTitle(toDevice ? u"UI→裝置"_s : u"裝置→UI"_s));
        QCOMPARE(w.get<RadioGroup>(u"rgPageTriggerTableSelect"_s)->itemIndex(), 0);
        QVERIFY(!w.form.state().silentTableTransfer);
        QVERIFY(!w.form.state().ptmUpdating);
        if (toDevice) {
            // The position goes first, and the mode the selector shows is written.
            QCOMPARE(sent.first(), u"rsp 1234"_s);
            QCOMPARE(sent.contains(u"ptm 1"_s), profile != 0);
            w.markSent();
            w.click(u"btnGp"_s);
            QCOMPARE(w.get<QLineEdit>(u"edtRsp"_s)->text(), u"1234"_s);
        } else {
            // The mode read moves the selector without writing it back.
            QCOMPARE(sent.filter(u"ptm"_s), profile == 0 ? QStringList{} : QStringList{u"ptm"_s});
            QCOMPARE(w.get<RadioGroup>(u"rgPtm"_s)->itemIndex(), profile == 0 ? 1 : 0);
            QCOMPARE(w.get<QLineEdit>(u"edtRsp"_s)->text(), u"0"_s);
            QCOMPARE(w.get<QLineEdit>(u"edtPtd4"_s)->text(), u"100"_s);
            QCOMPARE(w.get<QComboBox>(u"cbSi0"_s)->currentIndex(), 0);
        }
    }

    void tablesTravelBothWays()
    {
        Window w(9);
        QVERIFY(w.connect());
        auto *selector = w.get<RadioGroup>(u"rgPageTriggerTableSelect"_s);
        auto *editor = w.get<QPlainTextEdit>(u"memPtTable"_s);
        selector->setItemIndex(1);
        editor->setPlainText(u"10\n20\n30"_s);
        w.click(u"btnPtTableWrite"_s);
        selector->setItemIndex(0);
        // Unwritten lines of the selected output go out as its table.
        editor->setPlainText(u"7"_s);
        w.form.state().pageTables[3] = QStringList{u"1"_s, u"2"_s};
        w.ui.boxes.clear();
        w.markSent();
        w.click(u"btnSynUiToDriver"_s);
        QCOMPARE(w.sent().filter(QRegularExpression(u"^pt[cw] "_s)),
                 (QStringList{u"ptc 1"_s, u"ptw 1 7"_s, u"ptc 2"_s, u"ptw 2 10"_s, u"ptw 2 20"_s,
                              u"ptw 2 30"_s, u"ptc 3"_s, u"ptc 4"_s, u"ptw 4 1"_s, u"ptw 4 2"_s}));
        QVERIFY(w.ui.boxes.isEmpty());

        for (QStringList &table : w.form.state().pageTables)
            table.clear();
        w.click(u"btnSynDriverToUi"_s);
        QCOMPARE(w.form.state().pageTables[0], QStringList{u"7"_s});
        QCOMPARE(w.form.state().pageTables[1], (QStringList{u"10"_s, u"20"_s, u"30"_s}));
        QCOMPARE(w.form.state().pageTables[3], (QStringList{u"1"_s, u"2"_s}));
        QCOMPARE(editor->toPlainText(), u"7"_s);
        QVERIFY(w.ui.boxes.isEmpty());
    }

    // Cancel pressed while a step is on the wire, a parameter or a table: the action
    // finishes that step and stops before the next one. A table is sent whole, never
    // cleared or half-written. The window says how many steps were done.
    void cancelledSynchronisationStopsAfterAStep_data()
    {
        QTest::addColumn<bool>("toDevice");
        QTest::addColumn<QString>("trigger");
        QTest::newRow("UI→Device at a parameter") << true << u"dir "_s;
        QTest::newRow("UI→Device inside table 2") << true << u"ptw 2 "_s;
        QTest::newRow("UI→Device at table 3's clear line") << true << u"ptc 3"_s;
        QTest::newRow("Device→UI at a parameter") << false << u"isp"_s;
        QTest::newRow("Device→UI inside table 1") << false << u"ptr 1"_s;
        QTest::newRow("Device→UI inside table 2") << false << u"ptr 2"_s;
    }
    void cancelledSynchronisationStopsAfterAStep()
    {
        QFETCH(bool, toDevice);
        QFETCH(QString, trigger);
        Window w(9);
        QVERIFY(w.connect());
        const QStringList entries{u"10"_s, u"20"_s, u"30"_s};
        for (QStringList &table : w.form.state().pageTables)
            table = entries;
        const QString button = toDevice ? u"btnSynUiToDriver"_s : u"btnSynDriverToUi"_s;
        const SyncDirection direction =
            toDevice ? SyncDirection::UiToDevice : SyncDirection::DeviceToUi;

        // A whole run first: where its steps end on the wire, and how many it takes.
        w.click(u"btnSynUiToDriver"_s);
        w.markSent();
        w.ui.progress.clear();
        QList<int> stepEnds;
        int lastDone = -1;
        w.ui.onProgress = [&] {
            if (w.ui.progress.last().done != lastDone)
                stepEnds.append(int(w.sent().size()));
            lastDone = w.ui.progress.last().done;
        };
        w.click(button);
        const QStringList whole = w.sent();
        const int total = w.ui.progress.last().total;
        qsizetype at = 0;
        while (at < whole.size() && !whole.at(at).startsWith(trigger))
            ++at;
        QVERIFY2(at < whole.size(), "the trigger is part of the run");
        // The first step end at or after the trigger's command; stepEnds[k] follows step k.
        int step = 0;
        while (stepEnds.at(step) <= at)
            ++step;

        // Lines typed into the table page and not written: a read replaces them.
        auto *editor = w.get<QPlainTextEdit>(u"memPtTable"_s);
        if (!toDevice)
            editor->setPlainText(u"999"_s);
        w.markSent();
        w.ui.progress.clear();
        w.ui.boxes.clear();
        w.cancelOnArrival(trigger);
        w.click(button);
        const QStringList cut = w.sent();
        QCOMPARE(cut, whole.mid(0, stepEnds.at(step)));
        QCOMPARE(w.ui.boxes.size(), 1);
        QCOMPARE(w.ui.boxes[0].title, u"已取消"_s);
        QCOMPARE(w.ui.boxes[0].icon, UserInterface::Icon::Warning);
        QCOMPARE(w.ui.boxes[0].text, cancel_text::synchronisation(direction, step, total));
        QVERIFY(w.oneBarOneTitle(toDevice ? u"UI→裝置"_s : u"裝置→UI"_s));
        QVERIFY(!w.form.state().longActionRunning);
        QVERIFY(!w.form.state().silentTableTransfer);
        // Every table begun is written whole, as the whole run wrote it.
        for (int n = 1; n <= 4; ++n) {
            const QString table = QString::number(n);
            const QRegularExpression writes(u"^ptw "_s + table + u' ');
            if (cut.contains(u"ptc "_s + table))
                QCOMPARE(cut.filter(writes).size(), whole.filter(writes).size());
        }
        QVERIFY(!toDevice || whole.filter(QRegularExpression(u"^ptw 2 "_s)).size() == 3);
        // The table page shows PT1 and, once a table was read, the table read for it.
        QCOMPARE(w.get<RadioGroup>(u"rgPageTriggerTableSelect"_s)->itemIndex(), 0);
        if (!toDevice)
            QCOMPARE(editor->toPlainText(), cut.contains(u"ptr 1"_s)
                                                ? w.form.state().pageTables[0].join(u'\n')
                                                : u"999"_s);
    }

    void refusedTableWriteShowsItsBoxAndGoesOn()
    {
        Window w(9, {u"--fault"_s, u"refuse-nth=ptc:2"_s});
        QVERIFY(w.connect());
        w.markSent();
        w.click(u"btnSynUiToDriver"_s);
        QCOMPARE(w.boxes(), QStringList{u"設定失敗|錯誤|error"_s});
        QCOMPARE(w.sent().last(), u"od 0 0"_s);
    }

    void nonNumericPtModeEndsTheRead()
    {
        Window w(9, {u"--fault"_s, u"reply=ptm:abc"_s});
        QVERIFY(w.connect());
        w.get<QLineEdit>(u"edtIfl"_s)->setText(u"old"_s);
        bool progressUp = true;
        w.ui.whileBoxOpen = [&](int) { progressUp = w.ui.progressShown; };
        w.markSent();
        w.click(u"btnSynDriverToUi"_s);
        QCOMPARE(w.boxes(),
                 QStringList{u"'abc' is not a valid integer value|"_s + kTitle + u"|error"_s});
        QVERIFY(!progressUp);
        QCOMPARE(w.sent().last(), u"ptm"_s);
        QCOMPARE(w.get<QLineEdit>(u"edtIfp"_s)->text(), u"1000"_s);
        QCOMPARE(w.get<QLineEdit>(u"edtIfl"_s)->text(), u"old"_s);
        QVERIFY(!w.form.state().ptmUpdating);
        QVERIFY(!w.form.state().longActionRunning);
        // The selector still writes the mode.
        w.markSent();
        QTest::mouseClick(w.get<RadioGroup>(u"rgPtm"_s)->button(1), Qt::LeftButton);
        QCOMPARE(w.sent(), QStringList{u"ptm 1"_s});
    }

    // A line that streams without end keeps neither Device→UI nor a backup: every reply is
    // cut at its bound, and every table listing fails at its first chunk.
    void streamingLineEndsSynchronisationAndBackup()
    {
        Window w(0, {u"--speed"_s, u"4"_s});
        QVERIFY(w.connect());
        w.sim.control(u"fault babble"_s);
        w.click(u"btnSynDriverToUi"_s);
        QCOMPARE(w.ui.boxes.size(), 1);
        QVERIFY2(w.ui.boxes[0].text.endsWith(u"' is not a valid integer value"_s),
                 qPrintable(w.ui.boxes[0].text));
        QVERIFY(!w.form.state().longActionRunning);
        w.ui.boxes.clear();
        QTemporaryDir dir;
        const QString path = dir.filePath(u"b.txt"_s);
        w.ui.saveNames = {path};
        w.click(u"btnBackUpToFile"_s);
        QVERIFY(w.ui.boxes.isEmpty());
        QCOMPARE(w.ui.statusLists.size(), 1);
        QVERIFY(w.ui.statusLists[0].lines.contains(u"ptc 4"_s));
        QVERIFY(!w.form.state().longActionRunning);
    }

    // Backup to a file, the same bytes as varo-cli's backup, and a restore of the file
    // with one line refused.
    void backupAndRestore()
    {
        VARO_SKIP_CLI_WITHOUT_PTY();
        Window w(9);
        QVERIFY(w.connect());
        w.get<QLineEdit>(u"edtIfp"_s)->setText(u"4321"_s);
        w.click(u"btnIfp"_s);
        w.get<QLineEdit>(u"edtOd1"_s)->setText(u"10"_s);
        w.get<QLineEdit>(u"edtOd2"_s)->setText(u"20"_s);
        w.click(u"btnOd"_s);
        w.get<QPlainTextEdit>(u"memPtTable"_s)->setPlainText(u"100\n200\n300"_s);
        w.click(u"btnPtTableWrite"_s);
        w.ui.boxes.clear();
        w.ui.progress.clear();

        QTemporaryDir dir;
        const QString windowFile = dir.filePath(u"window.txt"_s);
        w.ui.saveNames = {windowFile};
        const int logged = w.form.trafficLog().lineCount();
        w.markSent();
        w.click(u"btnBackUpToFile"_s);
        QCOMPARE(w.ui.fileFilters, QStringList{u"TXT Files|*.txt|ALL Files|*.*"_s});
        QCOMPARE(w.boxes(), QStringList{u"存檔完成|完成|none"_s});
        QVERIFY(w.progressRanToTheEnd());
        QCOMPARE(w.ui.progress.first().action, u"儲存參數到檔案"_s);
        QCOMPARE(w.form.trafficLog().lineCount(), logged);
        const QByteArray saved = fileBytes(windowFile);
        QVERIFY(saved.contains("\r\nifp 4321\r\n"));
        QVERIFY(saved.contains("\r\nptc 1\r\nptw 1 100\r\nptw 1 200\r\nptw 1 300\r\nptc 2\r\n"));
        QVERIFY(saved.endsWith("\r\nod 10 20\r\n"));
        QCOMPARE(w.form.state().backupLines.join(u"\r\n"_s) + u"\r\n"_s,
                 QString::fromLatin1(saved));

        // varo-cli, finding the same controller by the scan, writes the same bytes.
        w.click(u"btnComport"_s);
        const QString cliFile = dir.filePath(u"cli.txt"_s);
        const CliRun run = runCli({u"--port"_s, w.sim.path(), u"backup"_s, cliFile});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(fileBytes(cliFile), saved);
        QVERIFY(w.connect());

        w.sim.control(u"fault refuse-nth=ptw:2"_s);
        w.get<QCheckBox>(u"cbBackUpFormFile"_s)->setChecked(true);
        w.ui.openNames = {windowFile};
        w.ui.progress.clear();
        w.markSent();
        const int before = w.form.trafficLog().lineCount();
        w.click(u"btnBackUpFormFile"_s);
        QVERIFY(w.ui.boxes.isEmpty());
        QCOMPARE(w.ui.statusLists.size(), 1);
        const ScriptedUserInterface::StatusList &list = w.ui.statusLists.first();
        QCOMPARE(list.caption, u"錯誤"_s);
        QCOMPARE(list.heading, u"下列指令無法正常設定"_s);
        QCOMPARE(list.lines, QStringList{u"ptw 1 200"_s});
        QCOMPARE(list.buttonCaption, u"確定"_s);
        QVERIFY(w.progressRanToTheEnd());
        QCOMPARE(w.ui.progress.first().action, u"從檔案設定參數"_s);
        const QStringList lines = w.form.state().restoreLines;
        QCOMPARE(w.sent(), lines + QStringList{u"fsp"_s});
        QCOMPARE(w.form.state().failedCommands, list.lines);
        QCOMPARE(w.form.trafficLog().lineCount() - before, 2 * (lines.size() + 1));
        QCOMPARE(lines, w.form.state().backupLines);
    }

    // A cancelled backup writes no file and leaves the one there as it was; nothing more
    // is asked of the controller, and the window says so without a word of success.
    void cancelledBackupWritesNoFile()
    {
        Window w(9);
        QVERIFY(w.connect());
        QTemporaryDir dir;
        const QString path = dir.filePath(u"b.txt"_s);
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("ifp 7\r\n");
        old.close();
        w.ui.saveNames = {path};
        int asked = 0;
        w.ui.onProgress = [&] {
            if (w.ui.progress.last().done == 3) {
                w.ui.cancelPressed = true;
                asked = int(w.sent().size());
            }
        };
        w.markSent();
        w.click(u"btnBackUpToFile"_s);
        QCOMPARE(fileBytes(path), QByteArray("ifp 7\r\n"));
        QCOMPARE(w.sent().size(), asked);
        QCOMPARE(w.ui.boxes.size(), 1);
        QCOMPARE(w.ui.boxes[0].title, u"已取消"_s);
        QCOMPARE(w.ui.boxes[0].text, cancel_text::backup());
        QVERIFY(w.ui.statusLists.isEmpty());
        QVERIFY(w.form.state().backupLines.isEmpty());
        QVERIFY(w.oneBarOneTitle(u"儲存參數到檔案"_s));
        QCOMPARE(w.ui.progress.first().total, backupStepCount(9));
        w.markSent();
        w.click(u"btnVer"_s);
        QCOMPARE(w.sent(), QStringList{u"ver"_s});
    }

    // A cancelled restore stops after the line on the wire, or after the last line of
    // the table that line belongs to; it stores nothing and lists the lines sent.
    void cancelledRestoreListsTheLinesSent_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<int>("sent");
        QTest::newRow("at a parameter line") << u"ifp 1001"_s << 1;
        QTest::newRow("at a table's clear line") << u"ptc 1"_s << 5;
        QTest::newRow("inside a table") << u"ptw 1 20"_s << 5;
        QTest::newRow("after a table") << u"mul 3"_s << 6;
    }
    void cancelledRestoreListsTheLinesSent()
    {
        QFETCH(QString, trigger);
        QFETCH(int, sent);
        const QStringList lines{u"ifp 1001"_s, u"ptc 1"_s,    u"ptw 1 10"_s,
                                u"ptw 1 20"_s, u"ptw 1 30"_s, u"mul 3"_s,
                                u"ptc 2"_s,    u"ptw 2 5"_s,  u"div 2"_s};
        QTemporaryDir dir;
        const QString path = dir.filePath(u"r.txt"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(lines.join(u"\r\n"_s).toLatin1() + "\r\n");
        file.close();
        Window w(9);
        QVERIFY(w.connect());
        w.get<QCheckBox>(u"cbBackUpFormFile"_s)->setChecked(true);
        w.ui.openNames = {path};
        w.cancelOnArrival(trigger);
        w.markSent();
        w.click(u"btnBackUpFormFile"_s);
        QCOMPARE(w.sent(), lines.mid(0, sent));
        QCOMPARE(w.ui.boxes.size(), 1);
        QCOMPARE(w.ui.boxes[0].title, u"已取消"_s);
        QCOMPARE(w.ui.boxes[0].text, cancel_text::restore(sent, int(lines.size()), 0));
        QCOMPARE(w.ui.boxes[0].details, lines.mid(0, sent));
        QVERIFY(w.ui.statusLists.isEmpty());
        QVERIFY(w.oneBarOneTitle(u"從檔案設定參數"_s));
        QCOMPARE(w.ui.progress.first().total, int(lines.size()) + 1);
    }

    void backupShowsUnansweredLines()
    {
        Window w(0, {u"--fault"_s, u"mute=dir"_s});
        QVERIFY(w.connect());
        QTemporaryDir dir;
        w.ui.saveNames = {dir.filePath(u"b.txt"_s)};
        w.click(u"btnBackUpToFile"_s);
        QVERIFY(w.ui.boxes.isEmpty());
        QCOMPARE(w.ui.statusLists.size(), 1);
        const ScriptedUserInterface::StatusList &list = w.ui.statusLists.first();
        QCOMPARE(list.caption, u"完成"_s);
        QCOMPARE(list.heading, u"存檔完成，下列指令沒有回應"_s);
        QCOMPARE(list.lines, QStringList{u"dir "_s});
        QVERIFY(fileBytes(dir.filePath(u"b.txt"_s)).startsWith("si0 0\r\nsi1 0\r\ndir \r\n"));
    }

    void fileDialogsAndFileErrors()
    {
        Window w(0);
        QVERIFY(w.connect());
        QTemporaryDir dir;
        const QString missing = dir.filePath(u"no/such.txt"_s);
        w.markSent();
        // Cancelled dialogs send nothing; neither does a file that cannot be opened.
        w.click(u"btnBackUpToFile"_s);
        w.click(u"btnBackUpFormFile"_s);
        w.ui.openNames = {missing};
        w.click(u"btnBackUpFormFile"_s);
        w.click(u"btnVer"_s);
        QCOMPARE(w.sent(), QStringList{u"ver"_s});
#ifdef Q_OS_WIN
        // Windows words the reason itself, in its own language.
        const QString opening = u"Cannot open file "_s + missing + u": "_s;
        const QString reason = w.boxes().value(0).section(u'|', 0, 0).mid(opening.size());
        QVERIFY2(!reason.isEmpty(), qPrintable(w.boxes().value(0)));
#else
        // The design's text with the system's reason, which Qt gives in the window's language.
        const QString reason =
            QCoreApplication::translate("QIODevice", "No such file or directory");
#endif
        QCOMPARE(w.boxes(), QStringList{u"Cannot open file "_s + missing + u": "_s + reason + u'|' +
                                        kTitle + u"|error"_s});

        w.ui.boxes.clear();
        w.ui.saveNames = {missing};
        w.click(u"btnBackUpToFile"_s);
        QCOMPARE(w.boxes(), QStringList{u"Cannot create file "_s + missing + u": "_s + reason +
                                        u'|' + kTitle + u"|error"_s});
        QCOMPARE(w.form.state().backupLines.size(), 28);

        // A file that is no plain text is refused whole, named with the reason, before
        // anything is sent.
        w.ui.boxes.clear();
        const QString binary = dir.filePath(u"with-nul.txt"_s);
        QFile nul(binary);
        QVERIFY(nul.open(QIODevice::WriteOnly));
        nul.write(QByteArray("ifp 1001\r\n\0\r\nmul 3\r\n", 19));
        nul.close();
        w.markSent();
        w.ui.openNames = {binary};
        w.click(u"btnBackUpFormFile"_s);
        w.click(u"btnVer"_s);
        QCOMPARE(w.sent(), QStringList{u"ver"_s});
        // A refusal the design does not word: Chinese, then the English meaning.
        QCOMPARE(w.boxes(), QStringList{u"無法讀取檔案 "_s + binary +
                                        u"：含有 NUL 位元組（第 11 個位元組），備份檔應為純文字\n"
                                        u"Cannot read file "_s +
                                        binary +
                                        u": it holds a NUL byte (byte 11); a backup file is plain "
                                        u"text|"_s +
                                        kTitle + u"|error"_s});
    }

    void flashButtonsAreSingleSets()
    {
        Window w(9);
        QVERIFY(w.connect());
        w.click(u"btnSynDriverToUi"_s);
        w.get<QLineEdit>(u"edtIfp"_s)->setText(u"55"_s);
        w.markSent();
        for (const QString &button : {u"btnFac"_s, u"btnFsp"_s, u"btnFlp"_s})
            w.click(button);
        QCOMPARE(w.sent(), (QStringList{u"fac"_s, u"fsp"_s, u"flp"_s}));
        QVERIFY(w.ui.boxes.isEmpty());
        QCOMPARE(w.get<QLineEdit>(u"edtIfp"_s)->text(), u"55"_s);
        QCOMPARE(w.get<QLineEdit>(u"edtPtd1"_s)->text(), u"100"_s);
    }

    // The real progress display: a modal window that the user cannot close, its bar
    // following the reports, gone when the action ends; Cancel where the action can stop,
    // which asks once, says that the action stops after its current step, and counts
    // until the window closes.
    void progressWindow_data()
    {
        QTest::addColumn<bool>("cancellable");
        QTest::newRow("table transfer") << false;
        QTest::newRow("synchronisation") << true;
    }
    void progressWindow()
    {
        QFETCH(bool, cancellable);
        QWidget main;
        QtUserInterface ui;
        ui.setWindows(&main, nullptr, nullptr, nullptr);
        ui.showProgress(u"裝置→UI"_s, 0, 0, cancellable);
        auto *shown = main.findChild<ProgressWindow *>();
        QVERIFY(shown);
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->windowModality(), Qt::ApplicationModal);
        QCOMPARE(shown->findChild<QProgressBar *>()->maximum(), 0);
        ui.showProgress(u"裝置→UI"_s, 3, 12, cancellable);
        QCOMPARE(shown->findChild<QProgressBar *>()->maximum(), 12);
        QCOMPARE(shown->findChild<QProgressBar *>()->value(), 3);
        QVERIFY(!shown->close());
        auto *buttons = shown->findChild<QDialogButtonBox *>();
        auto *stopping = shown->findChild<QLabel *>(u"labProgressStopping"_s);
        QVERIFY(buttons && stopping);
        QCOMPARE(buttons->isVisible(), cancellable);
        QVERIFY(!stopping->isVisible());
        QVERIFY(!ui.cancelRequested());
        if (cancellable)
            QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        else
            shown->reject();
        QVERIFY(shown->isVisible());
        QCOMPARE(ui.cancelRequested(), cancellable);
        QCOMPARE(stopping->isVisible(), cancellable);
        QCOMPARE(buttons->isEnabled(), !cancellable);
        ui.endProgress();
        QVERIFY(!shown->isVisible());
        // A new action starts without the last one's cancel.
        ui.showProgress(u"UI→裝置"_s, 0, 5, cancellable);
        QVERIFY(!ui.cancelRequested());
        QVERIFY(!stopping->isVisible());
        ui.endProgress();
    }

    // Timer ticks and receive events that arrive between the steps of a long action
    // neither poll the position, nor advance the self-test, nor take the bytes of a
    // listing; afterwards the poll runs again.
    void nothingInterleavesWithALongAction()
    {
        Window w(9);
        QVERIFY(w.connect());
        w.get<QPlainTextEdit>(u"memPtTable"_s)->setPlainText(u"1\n2\n3\n4\n5"_s);
        w.click(u"btnPtTableWrite"_s);
        WindowState &state = w.form.state();
        state.pollPosition = true;
        state.testState = 2;
        ParameterController &parameters = w.form.controller<ParameterController>();
        const SelfTestSequencer &selfTest = w.form.controller<DiagnosticsController>().sequencer();
        const int pause = selfTest.testPause();
        const int phase = selfTest.testPhase();
        int ticks = 0;
        w.ui.onProgress = [&] {
            parameters.ComPort1RxChar(4096);
            for (int i = 0; i < ParameterController::kPollDivider; ++i, ++ticks)
                parameters.Timer1Timer();
        };
        QTemporaryDir dir;
        w.ui.saveNames = {dir.filePath(u"b.txt"_s)};
        w.markSent();
        const QStringList table{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s};
        w.click(u"btnSynDriverToUi"_s);
        QCOMPARE(state.pageTables[0], table);
        w.click(u"btnBackUpToFile"_s);
        QVERIFY(fileBytes(dir.filePath(u"b.txt"_s)).contains("\r\nptw 1 5\r\nptc 2\r\n"));
        state.pageTables[0].clear();
        w.click(u"btnPtTableRead"_s);
        QCOMPARE(state.pageTables[0], table);
        QVERIFY(ticks > 100);
        QCOMPARE(w.sent().count(u"gp"_s), 1);
        QCOMPARE(state.testState, 2);
        QCOMPARE(selfTest.testPause(), pause);
        QCOMPARE(selfTest.testPhase(), phase);

        w.ui.onProgress = {};
        w.markSent();
        for (int i = 0; i < ParameterController::kPollDivider + 1; ++i)
            parameters.Timer1Timer();
        QCOMPARE(w.sent().count(u"gp"_s), 1);
        QCOMPARE(selfTest.testPause(), pause + ParameterController::kPollDivider + 1);
    }
};

VARO_TEST_MAIN(TstBackupWindow)
#include "tst_backup_window.moc"
