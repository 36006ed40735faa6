#include "app/connection_controls.h"
#include "app/controllers.h"
#include "app/main_window.h"
#include "app/widgets/log_pane.h"
#include "app/widgets/radio_group.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/sim_process.h"
#include "tests/support/test_files.h"
#include "tests/support/test_main.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace
{

const QString kTitle = QString::fromUtf16(TForm1::kTitle);
// A first-variant controller of profile 7; every handler of the window works on it, the
// second variant's among them, since the controller accepts both command families.
const QString kIdent = u"VARO_K410 0 2 5"_s;
constexpr int kProfile = 7;
constexpr int kBusId = 3;
constexpr int kOtherBusId = 9;
// A pause between reply bytes well inside the link's idle limit.
constexpr int kSlowMicroseconds = 5000;
// No self-test of these rows needs this many timer ticks to decide.
constexpr int kTickLimit = 1000;

// What the user saw: a message box as "text|title|icon", a status list as
// "list|caption|heading|lines joined by ;|button". Expected entries may hold * for any text.
QString box(const QString &text, const QString &title, bool error)
{
    return text + u'|' + title + (error ? u"|error"_s : u"|none"_s);
}
QString list(const QString &caption, const QString &heading, const QString &lines)
{
    return u"list|"_s + caption + u'|' + heading + u'|' + lines + u"|確定"_s;
}

QString conversion(const QString &reply)
{
    return box(u"'"_s + reply + u"' is not a valid integer value"_s, kTitle, true);
}
// The serial layer's own report that the line has gone, in Chinese and then in English,
// under the window's title.
const QString kGone = box(u"序列埠 *裝置已拔除*\nSerial port *disconnected*"_s, kTitle, true);
const QString kSetFailed = box(u"設定失敗"_s, u"錯誤"_s, true);
const QString kSetDone = box(u"設定完成"_s, u"完成"_s, false);
const QString kReadDone = box(u"讀取完成"_s, u"讀取完成"_s, false);
const QString kNothingRead = box(u"未讀到資料"_s, u"錯誤"_s, false);
const QString kReadFailed = box(u"讀取失敗：*不是位置*"_s, u"錯誤"_s, true);
const QString kSaved = box(u"存檔完成"_s, u"完成"_s, false);
const QString kRestored = box(u"成功"_s, u"成功"_s, false);
const QString kChanged = box(u"成功"_s, u"成功"_s, false);
const QString kNotChanged = kSetFailed;
const QString kLampPrompt =
    box(u"請將測試Cable有LED燈的那端接在Output1，並在接下來檢查LED燈是否依序點亮"_s,
        u"確認連接線"_s, false);
const QString kEndTest = box(u"結束測試"_s, u"結束"_s, false);
const QString kInputPrompt =
    box(u"請將測試Cable有LED燈的那端接在Output1，另一端接在Input"_s, u"確認連接線"_s, false);
const QString kPassed = box(u"測試成功"_s, u"完成"_s, false);
const QString kFailed = box(u"測試失敗"_s, u"錯誤"_s, true);
// The backup is saved whatever the controller left unanswered, and says which lines.
const QString kSavedWithGaps = list(u"完成"_s, u"存檔完成*"_s, u"*"_s);
const QString kRestoreLines = u"si0 1\r\nptd 1 100\r\nod 1 2\r\n"_s;
const QString kNotRestored =
    list(u"錯誤"_s, u"下列指令無法正常設定"_s, u"si0 1;ptd 1 100;od 1 2"_s);

// The window with scripted dialogs on a simulated controller with the test cable fitted,
// connected as a user connects it; its 10 ms timer is stopped so that the rows tick it.
struct Rig {
    explicit Rig(bool rs485_)
        : rs485(rs485_),
          sim(rs485 ? QStringList{u"--rs485"_s, u"--unit"_s,
                                  QString::number(kBusId) + u'=' + kIdent, u"--cable"_s}
                    : QStringList{u"--ident"_s, kIdent, u"--cable"_s}),
          form(std::make_unique<TForm1>(ui, SimProcess::windowPort(), QStringList{sim.path()}))
    {
        form->control<QTimer>(u"Timer1"_s)->stop();
    }

    template <class T = QWidget> T *get(const QString &name) const
    {
        return form->control<T>(name);
    }
    void raise(const QString &handler, const QString &sender)
    {
        QVERIFY2(form->runNamedHandler(handler, form->context().names.object(sender)),
                 qPrintable(handler));
    }
    void tick() { raise(u"Timer1Timer"_s, u"Timer1"_s); }
    void showPage(const QString &page)
    {
        get<QTabWidget>(u"pcControl"_s)->setCurrentWidget(get(page));
    }
    void check(const QString &box, bool on) { get<QCheckBox>(box)->setChecked(on); }

    // Connects with the connect button; on RS485 the unit is then chosen by its bus ID.
    bool connect()
    {
        if (!sim.started())
            return false;
        if (rs485) {
            get<RadioGroup>(u"rgComport"_s)->setItemIndex(1);
            form->controller<ConnectionController>().rgComportClick();
        }
        QTest::mouseClick(get<QPushButton>(u"btnComport"_s), Qt::LeftButton);
        if (rs485) {
            get<QComboBox>(u"cbRs485Set"_s)->setCurrentText(QString::number(kBusId));
            QTest::mouseClick(get<QPushButton>(u"btnRs485Set"_s), Qt::LeftButton);
        }
        ui.boxes.clear();
        return form->link().connected() && form->state().profileIndex == kProfile;
    }

    // Message boxes first, then status lists, each in the order shown.
    QStringList shown() const
    {
        QStringList all;
        for (const ScriptedUserInterface::Box &b : ui.boxes)
            all.append(box(b.text, b.title, b.icon == UserInterface::Icon::Error));
        for (const ScriptedUserInterface::StatusList &l : ui.statusLists)
            all.append(u"list|"_s + l.caption + u'|' + l.heading + u'|' + l.lines.join(u';') +
                       u'|' + l.buttonCaption);
        return all;
    }
    void forget()
    {
        ui.boxes.clear();
        ui.statusLists.clear();
        ui.whileBoxOpen = nullptr;
    }

    bool rs485;
    SimProcess sim;
    ScriptedUserInterface ui;
    std::unique_ptr<TForm1> form;
    QTemporaryDir dir;
};

using Step = std::function<void(Rig &)>;

// One handler of the window that talks to the controller, and what the user must see under
// each fault. A fault whose expectation is absent makes no sense for the row.
struct MatrixRow {
    QString name;
    Step prepare;
    Step act;
    // The mnemonic refused by the refusal fault.
    QString refused;
    // The command of the action on which the device vanishes, counted from its first.
    int vanishAt;
    QStringList onSuccess;
    QStringList onSilence;
    QStringList onGarbage;
    QStringList onRefusal;
    std::optional<QStringList> onOtherUnit;
    // What is shown before the device vanishes.
    QStringList beforeVanishing = {};
    // Puts the window back for the next row; runs without a fault, connected or not.
    Step restore = {};
};

Step setText(const QString &edit, const QString &text)
{
    return [=](Rig &r) { r.get<QLineEdit>(edit)->setText(text); };
}
Step press(const QString &handler, const QString &sender)
{
    return [=](Rig &r) { r.raise(handler, sender); };
}
Step nothing()
{
    return [](Rig &) {};
}

// The controller's table 1 holds exactly these positions, written over the link before
// any fault is set.
Step tableHolds(const QStringList &positions)
{
    return [=](Rig &r) {
        r.form->link().query(u"ptc 1"_s);
        for (const QString &position : positions)
            r.form->link().query(u"ptw 1 "_s + position);
        r.get<RadioGroup>(u"rgPageTriggerTableSelect"_s)->setItemIndex(0);
    };
}

// Ticks until the self-test sequence ends (testState back to 0) or the limit is reached.
void tickUntilIdle(Rig &r)
{
    for (int i = 0; i < kTickLimit && r.form->state().testState != 0; ++i)
        r.tick();
}

QList<MatrixRow> matrixRows()
{
    const QStringList none;
    const QStringList conversions{conversion(u""_s)};
    QList<MatrixRow> rows;
    // Set: one row per encoding of the value; Set shows nothing whatever the answer.
    const auto setRow = [&](const QString &name, Step prepare, const QString &button,
                            const QString &mnemonic) {
        rows.append({name, prepare, press(u"btnSetClick"_s, button), mnemonic, 1, none, none, none,
                     none, none});
    };
    setRow(u"Set text"_s, setText(u"edtPtp1"_s, u"1500"_s), u"btnPtp1"_s, u"ptp"_s);
    setRow(
        u"Set index"_s, [](Rig &r) { r.get<QComboBox>(u"cbSi0"_s)->setCurrentIndex(2); },
        u"btnSi0"_s, u"si0"_s);
    setRow(
        u"Set index pair"_s,
        [](Rig &r) {
            r.get<QComboBox>(u"cbPtj1"_s)->setCurrentIndex(1);
            r.get<QComboBox>(u"cbPtj2"_s)->setCurrentIndex(4);
        },
        u"btnPtj"_s, u"ptj"_s);
    setRow(u"Set mask of 8"_s, nothing(), u"btnSoe"_s, u"soe"_s);
    setRow(u"Set mask of 4"_s, nothing(), u"btnPto1"_s, u"pto"_s);
    setRow(
        u"Set pair"_s,
        [](Rig &r) {
            r.get<QLineEdit>(u"edtOd1"_s)->setText(u"10"_s);
            r.get<QLineEdit>(u"edtOd2"_s)->setText(u"20"_s);
        },
        u"btnOd"_s, u"od"_s);
    setRow(u"Set action"_s, nothing(), u"btnPlc1"_s, u"plc"_s);
    setRow(u"Flash store"_s, nothing(), u"btnFsp"_s, u"fsp"_s);
    // The PT mode is set by its selector.
    rows.append({u"Set radio index (PT mode)"_s,
                 [](Rig &r) { r.get<RadioGroup>(u"rgPtm"_s)->setItemIndex(0); },
                 press(u"rgPtmClick"_s, u"rgPtm"_s), u"ptm"_s, 1, none, none, none, none, none});

    // Read: a text takes whatever came back; a number that is not one ends the Read with
    // the conversion error, the reply quoted.
    const auto readRow = [&](const QString &name, const QString &button, const QString &mnemonic,
                             bool number) {
        rows.append({name, nothing(), press(u"btnGetClick"_s, button), mnemonic, 1, none,
                     number ? conversions : none, number ? QStringList{conversion(u"*"_s)} : none,
                     number ? QStringList{conversion(u"ERR"_s)} : none,
                     number ? conversions : none});
    };
    readRow(u"Read text"_s, u"btnPtp1R"_s, u"ptp"_s, false);
    readRow(u"Read index"_s, u"btnSi0R"_s, u"si0"_s, true);
    readRow(u"Read radio index"_s, u"btnPtmR"_s, u"ptm"_s, true);
    readRow(u"Read mask of 8"_s, u"btnSoeR"_s, u"soe"_s, true);
    readRow(u"Read mask of 4"_s, u"btnPto1R"_s, u"pto"_s, true);
    readRow(u"Read pair"_s, u"btnOdR"_s, u"od"_s, false);

    // Device→UI ends at the first number that is not one: si0 follows the version and the
    // position, which are texts.
    rows.append({u"Device→UI"_s,
                 nothing(),
                 press(u"btnSynClick"_s, u"btnSynDriverToUi"_s),
                 u"ptm"_s,
                 5,
                 none,
                 conversions,
                 {conversion(u"*"_s)},
                 {conversion(u"ERR"_s)},
                 conversions});
    // UI→Device reports only its table writes, each failed one in a box of its own; the
    // window's values are the device's, and only table 2 holds positions.
    rows.append({u"UI→Device"_s,
                 [](Rig &r) {
                     r.raise(u"btnSynClick"_s, u"btnSynDriverToUi"_s);
                     r.form->state().pageTables = {QStringList{}, {u"100"_s, u"200"_s}, {}, {}};
                     r.get<QPlainTextEdit>(u"memPtTable"_s)->clear();
                 },
                 press(u"btnSynClick"_s, u"btnSynUiToDriver"_s),
                 u"ptw"_s,
                 5,
                 none,
                 QStringList(4, kSetFailed),
                 QStringList(4, kSetFailed),
                 {kSetFailed},
                 QStringList(4, kSetFailed)});

    rows.append({u"Backup"_s,
                 [](Rig &r) {
                     const QString path = r.dir.filePath(u"backup.txt"_s);
                     QFile::remove(path);
                     r.ui.saveNames = {path};
                 },
                 press(u"btnBackUpToFileClick"_s, u"btnBackUpToFile"_s),
                 u"ptr"_s,
                 3,
                 {kSaved},
                 {kSavedWithGaps},
                 {kSavedWithGaps},
                 {list(u"完成"_s, u"存檔完成*"_s, u"ptc 1;ptc 2;ptc 3;ptc 4"_s)},
                 QStringList{kSavedWithGaps}});
    rows.append({u"Restore"_s,
                 [](Rig &r) {
                     const QString path = r.dir.filePath(u"restore.txt"_s);
                     QVERIFY(writeFile(path, kRestoreLines.toLatin1()));
                     r.ui.openNames = {path};
                     r.check(u"cbBackUpFormFile"_s, false);
                 },
                 press(u"btnBackUpFormFileClick"_s, u"btnBackUpFormFile"_s),
                 u"ptd"_s,
                 2,
                 {kRestored},
                 {kNotRestored},
                 {kNotRestored},
                 {list(u"錯誤"_s, u"下列指令無法正常設定"_s, u"ptd 1 100"_s)},
                 QStringList{kNotRestored}});

    rows.append({u"Table write"_s,
                 [](Rig &r) {
                     r.get<RadioGroup>(u"rgPageTriggerTableSelect"_s)->setItemIndex(0);
                     r.get<QPlainTextEdit>(u"memPtTable"_s)->setPlainText(u"100\n200\n300"_s);
                 },
                 press(u"btnPtTableWriteClick"_s, u"btnPtTableWrite"_s),
                 u"ptw"_s,
                 2,
                 {kSetDone},
                 {kSetFailed},
                 {kSetFailed},
                 {kSetFailed},
                 QStringList{kSetFailed}});
    // On RS232 a listing that stops without its end marker is read to the silence and
    // reported read, unless nothing came at all: that is no read; a listed line that is no
    // position (garbage, a refusal) fails it at once. On RS485 an entry without a reply ends
    // the read with the same box.
    rows.append({u"Table read"_s,
                 tableHolds({u"100"_s}),
                 press(u"btnPtTableReadClick"_s, u"btnPtTableRead"_s),
                 u"ptr"_s,
                 1,
                 {kReadDone},
                 {kNothingRead},
                 {kReadFailed},
                 {kReadFailed},
                 QStringList{kNothingRead}});
    rows.append({u"Table reload"_s, nothing(), press(u"btnPtTableRunClick"_s, u"btnPtTableRun"_s),
                 u"pte"_s, 1, none, none, none, none, none});

    rows.append({u"Single position set"_s,
                 setText(u"edtO1Ptp1"_s, u"1200"_s),
                 press(u"btnO1PtpClick"_s, u"btnO1Ptp1"_s),
                 u"pte"_s,
                 2,
                 none,
                 {kSetFailed},
                 {kSetFailed},
                 {kSetFailed},
                 QStringList{kSetFailed}});
    rows.append({u"Single position read"_s,
                 tableHolds({u"800"_s}),
                 press(u"btnO1PtpRClick"_s, u"btnO1Ptp1R"_s),
                 u"ptr"_s,
                 1,
                 none,
                 {kNothingRead},
                 {kReadFailed},
                 {kReadFailed},
                 QStringList{kNothingRead}});

    // The engineering test examines no reply.
    const Step engineering = [](Rig &r) { r.check(u"cbEngineerTest"_s, true); };
    const Step endEngineering = [](Rig &r) { r.check(u"cbEngineerTest"_s, false); };
    rows.append({u"Engineering output"_s,
                 engineering,
                 [](Rig &r) { r.get<QAbstractButton>(u"rbPT2On1"_s)->setChecked(true); },
                 u"eps"_s,
                 1,
                 none,
                 none,
                 none,
                 none,
                 none,
                 {},
                 endEngineering});
    rows.append({u"Engineering pulse"_s,
                 [](Rig &r) {
                     r.check(u"cbEngineerTest"_s, true);
                     r.get<QAbstractButton>(u"rbPT1Off1"_s)->setChecked(true);
                 },
                 press(u"btnEngineerPulseClick"_s, u"btnCmdEpp1"_s),
                 u"epp"_s,
                 2,
                 none,
                 none,
                 none,
                 none,
                 none,
                 {},
                 endEngineering});
    rows.append({u"Engineering burst"_s,
                 engineering,
                 press(u"btnEtLtClick"_s, u"btnEtLt2"_s),
                 u"elc"_s,
                 2,
                 none,
                 none,
                 none,
                 none,
                 none,
                 {},
                 endEngineering});

    // The second variant's register writes carry no bus ID, so a wrong unit cannot be told.
    const Step second = [](Rig &r) { r.check(u"cbO1EngineerTest"_s, true); };
    const Step endSecond = [](Rig &r) {
        r.get<QTimer>(u"timPtPulse"_s)->stop();
        r.check(u"cbO1EngineerTest"_s, false);
    };
    rows.append({u"Virtual pulse"_s,
                 second,
                 [](Rig &r) {
                     r.raise(u"btnEngTestPulseClick"_s, u"btnEngTestPulsePt1"_s);
                     for (int step = 0; step < 3; ++step)
                         r.raise(u"timPtPulseTimer"_s, u"timPtPulse"_s);
                 },
                 u"cw"_s,
                 2,
                 none,
                 none,
                 none,
                 none,
                 std::nullopt,
                 {},
                 endSecond});
    rows.append({u"Virtual trigger train"_s,
                 [](Rig &r) {
                     r.check(u"cbO1EngineerTest"_s, true);
                     r.get<QLineEdit>(u"edtO1EtCount"_s)->setText(u"2"_s);
                 },
                 [](Rig &r) {
                     r.get<QAbstractButton>(u"btnLT1Pulse"_s)->setChecked(true);
                     r.raise(u"btnLT1PulseClick"_s, u"btnLT1Pulse"_s);
                 },
                 u"cw"_s,
                 3,
                 none,
                 none,
                 none,
                 none,
                 std::nullopt,
                 {},
                 endSecond});

    // The link speed is changed to the speed in use, so that the port reopens where it was;
    // the command carries no bus ID.
    rows.append({u"Speed change"_s,
                 [](Rig &r) {
                     r.check(u"cbbCmdSum"_s, false);
                     r.get<QComboBox>(u"cbCmdSum"_s)->setCurrentIndex(0);
                 },
                 press(u"cbCmdSumSelect"_s, u"cbCmdSum"_s),
                 u"sum"_s,
                 1,
                 {kChanged},
                 {kNotChanged},
                 {kNotChanged},
                 {kNotChanged},
                 std::nullopt});

    // Self-tests: the lamps cycle while the end box is open, and the device vanishes as they
    // are put back to Normal; the input test decides in the ticks after its start, and the
    // device vanishes in its first step.
    rows.append({u"Lamp self-test"_s,
                 nothing(),
                 [](Rig &r) {
                     r.ui.whileBoxOpen = [&r](int index) {
                         if (r.ui.boxes.at(index).text != u"結束測試")
                             return;
                         for (int i = 0; i < 25; ++i)
                             r.tick();
                     };
                     r.raise(u"btnSelfTestOutputClick"_s, u"btnSelfTestOutput1"_s);
                 },
                 u"els"_s,
                 9,
                 {kLampPrompt, kEndTest},
                 {kLampPrompt, kEndTest},
                 {kLampPrompt, kEndTest},
                 {kLampPrompt, kEndTest},
                 QStringList{kLampPrompt, kEndTest},
                 {kLampPrompt, kEndTest}});
    rows.append({u"Input self-test"_s,
                 nothing(),
                 [](Rig &r) {
                     r.raise(u"btnSelfTestInputClick"_s, u"btnSelfTestInput"_s);
                     tickUntilIdle(r);
                 },
                 u"cr"_s,
                 6,
                 {kInputPrompt, kPassed},
                 {kInputPrompt, kFailed},
                 {kInputPrompt, kFailed},
                 {kInputPrompt, kFailed},
                 QStringList{kInputPrompt, kFailed},
                 {kInputPrompt}});
    rows.append({u"Input self-test, second variant"_s,
                 nothing(),
                 [](Rig &r) {
                     r.raise(u"btnO1SelfTestInputClick"_s, u"btnO1SelfTestInput"_s);
                     tickUntilIdle(r);
                 },
                 u"cr"_s,
                 6,
                 {kInputPrompt, kPassed},
                 {kInputPrompt, kFailed},
                 {kInputPrompt, kFailed},
                 {kInputPrompt, kFailed},
                 std::nullopt,
                 {kInputPrompt}});

    // The poll and the typed line show nothing; the typed line's answer only reaches the
    // log, and a typed line carries no bus ID.
    rows.append({u"Poll"_s,
                 [](Rig &r) {
                     r.showPage(u"tsPage2"_s);
                     if (!r.form->state().pollPosition)
                         r.raise(u"btnGpTimerClick"_s, u"btnGpTimer"_s);
                     r.form->state().timerTick = 0;
                 },
                 [](Rig &r) {
                     for (int i = 0; i < 6; ++i)
                         r.tick();
                 },
                 u"gp"_s,
                 1,
                 none,
                 none,
                 none,
                 none,
                 none,
                 {},
                 [](Rig &r) { r.showPage(u"tsPage1"_s); }});
    rows.append({u"Typed line"_s, nothing(),
                 [](Rig &r) {
                     auto *pane = r.get<LogPane>(u"mmUartList"_s);
                     QTest::keyClicks(pane, u"ver"_s);
                     const qsizetype logged = r.form->trafficLog().lines().size();
                     QTest::keyClick(pane, Qt::Key_Return);
                     // The answer, or the line's failure, comes as a receive event.
                     (void)QTest::qWaitFor(
                         [&r, logged] {
                             return r.form->trafficLog().lines().size() > logged ||
                                    !r.ui.boxes.isEmpty();
                         },
                         1000);
                     QTest::qWait(50);
                 },
                 u"ver"_s, 1, none, none, none, none, std::nullopt});
    return rows;
}

const MatrixRow *findRow(const QString &name)
{
    static const QList<MatrixRow> rows = matrixRows();
    for (const MatrixRow &row : rows) {
        if (row.name == name)
            return &row;
    }
    return nullptr;
}

bool matches(const QStringList &shown, const QStringList &expected)
{
    if (shown.size() != expected.size())
        return false;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QStringList parts = expected.at(i).split(u'*');
        for (QString &part : parts)
            part = QRegularExpression::escape(part);
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(parts.join(u".*"_s)),
                                         QRegularExpression::DotMatchesEverythingOption);
        if (!pattern.match(shown.at(i)).hasMatch())
            return false;
    }
    return true;
}

} // namespace

// Every handler of the window that talks to the controller, under every fault of the
// simulated controller that makes sense for it: the action ends within the link's bounds,
// shows the boxes its failure calls for and no more, and leaves the window as it truly is.
class TstFaultMatrix : public QObject
{
    Q_OBJECT

private slots:
    void matrix_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("expected");
        for (const MatrixRow &row : matrixRows()) {
            const auto add = [&](const QString &fault, const QStringList &expected) {
                QTest::addRow("%s, %s", qPrintable(row.name), qPrintable(fault))
                    << row.name << fault << expected;
            };
            add(u"slow=%1"_s.arg(kSlowMicroseconds), row.onSuccess);
            add(u"silence"_s, row.onSilence);
            add(u"garbage"_s, row.onGarbage);
            add(u"refuse="_s + row.refused, row.onRefusal);
            if (row.onOtherUnit)
                add(u"other-id=%1"_s.arg(kOtherBusId), *row.onOtherUnit);
            add(u"vanish-after=%1"_s.arg(row.vanishAt), row.beforeVanishing + QStringList{kGone});
        }
    }

    void matrix()
    {
        QFETCH(QString, row);
        QFETCH(QString, fault);
        QFETCH(QStringList, expected);
        const MatrixRow *entry = findRow(row);
        QVERIFY(entry);
        const bool vanishing = fault.startsWith(u"vanish");
        const bool otherUnit = fault.startsWith(u"other-id");

        // One simulator for each connection way serves every fault that leaves it running.
        std::unique_ptr<Rig> own;
        std::unique_ptr<Rig> &rig = vanishing ? own : m_shared[otherUnit];
        if (!rig) {
            rig = std::make_unique<Rig>(otherUnit);
            QVERIFY(rig->connect());
        }
        Rig &r = *rig;
        QVERIFY(r.form->link().connected());
        r.forget();

        entry->prepare(r);
        r.forget();
        r.sim.control(u"fault "_s + fault);
        // A row that fails leaves the shared simulator without its fault.
        auto cleared = qScopeGuard([&r, vanishing] {
            if (!vanishing)
                r.sim.control(u"fault clear"_s);
        });
        entry->act(r);
        const QStringList shown = r.shown();
        QVERIFY2(matches(shown, expected),
                 qPrintable(u"shown:\n  "_s + shown.join(u"\n  "_s) + u"\nexpected:\n  "_s +
                            expected.join(u"\n  "_s)));
        QVERIFY(!r.form->state().longActionRunning);
        QVERIFY(!r.ui.progressShown);
        QCOMPARE(r.form->state().testState, 0);
        QVERIFY(!r.form->state().trainRunning);
        QVERIFY(!r.form->state().silentTableTransfer);
        QVERIFY(!r.form->state().ptmUpdating);
        cleared.dismiss();
        if (!vanishing)
            r.sim.control(u"fault clear"_s);
        r.forget();
        if (entry->restore)
            entry->restore(r);

        if (vanishing) {
            // Disconnected, and shown so: the connect button connects again and every device
            // control is off; a later tick or event reports nothing more.
            QVERIFY(!r.form->link().connected());
            QCOMPARE(r.get<QPushButton>(u"btnComport"_s)->text(), u"連線"_s);
            QVERIFY(r.get(u"cbComport"_s)->isEnabled());
            for (const QString &name : connectionControls())
                QVERIFY2(!r.get(name)->isEnabled(), qPrintable(name));
            for (int i = 0; i < 12; ++i)
                r.tick();
            QTest::qWait(50);
            QCOMPARE(r.shown(), QStringList());
            if (row == u"Backup")
                QVERIFY(!QFile::exists(r.dir.filePath(u"backup.txt"_s)));
            return;
        }
        // Still connected and usable: a plain Read gets its answer and shows nothing.
        QVERIFY(r.form->link().connected());
        QCOMPARE(r.get<QPushButton>(u"btnComport"_s)->text(), u"取消連線"_s);
        QVERIFY(r.get(u"btnVer"_s)->isEnabled());
        r.raise(u"btnGetClick"_s, u"btnVer"_s);
        QCOMPARE(r.get<QLineEdit>(u"edtVer"_s)->text(), u"版本:"_s + kIdent);
        QCOMPARE(r.shown(), QStringList());
    }

    void cleanupTestCase() { m_shared.clear(); }

private:
    // The simulators shared by the rows, RS232 (false) and RS485 (true).
    std::map<bool, std::unique_ptr<Rig>> m_shared;
};

VARO_TEST_MAIN(TstFaultMatrix)
#include "tst_fault_matrix.moc"
