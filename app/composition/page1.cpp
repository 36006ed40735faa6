/*
 * Builds the control table of the first page as plain data: each entry gives a control's name,
 * kind, parent, rectangle, caption and flags. The one entry point passes a single table by
 * reference through three helpers: connection at the top left, engineering test below it,
 * everything else in the right column. Parents are named by string and appended ahead of their
 * children, and rectangles are relative to the parent. The two engineering test groups share one
 * rectangle, as do the two self test groups, so each pair lies on top of each other.
 */
#include "app/composition/composition.h"

using namespace Qt::StringLiterals;

namespace composition
{

namespace
{

// The index here drives a whole forced-output row: its place on the page, its caption and the
// names of its radio buttons. The lists of Pulse buttons run in the same order, PT1 to PT4 and
// then LT1 to LT4, so a change of order here must be made in both of them.
const QStringList kOutputs{u"PT1"_s, u"PT2"_s, u"PT3"_s, u"PT4"_s,
                           u"LT1"_s, u"LT2"_s, u"LT3"_s, u"LT4"_s};

constexpr int kEngineeringRowTop = 36;
// Eight rows of 20 px end above the trigger group at 200.
constexpr int kEngineeringRowPitch = 20;

// Eight forced-output rows: a sunken panel with the output's name and its Normal, ON and
// OFF buttons, and a Pulse button beside it.
void addForcedOutputRows(ControlTable &t, const QString &group, const QString &radioInfix,
                         const QStringList &pulseButtons, int firstPanel, int firstLabel)
{
    // pulseButtons needs an entry for each output, as at() does not accept an index past the end.
    // With firstPanel 14, firstLabel 9 and infix O1, i = 4 gives top 116, Panel18, Label13,
    // rbO1LT1Normal1, rbO1LT1On1 and rbO1LT1Off1.
    for (int i = 0; i < kOutputs.size(); ++i) {
        const int top = kEngineeringRowTop + i * kEngineeringRowPitch;
        const QString panel = u"Panel"_s + QString::number(firstPanel + i);
        const QString radio = u"rb"_s + radioInfix + kOutputs.at(i);
        // Each row has a panel of its own, so its three radio buttons share a parent with no other
        // row. Qt makes radio buttons exclusive among siblings; under one common parent, a choice
        // in one row would clear the others.
        t.push_back({panel, ControlKind::Panel, group, QRect(10, top, 166, 20), {}, Sunken});
        t.push_back({u"Label"_s + QString::number(firstLabel + i), ControlKind::Label, panel,
                     QRect(3, 3, 24, 14), kOutputs.at(i)});
        t.push_back({radio + u"Normal1"_s, ControlKind::RadioButton, panel, QRect(27, 2, 62, 16),
                     u"Normal"_s, Checked});
        t.push_back(
            {radio + u"On1"_s, ControlKind::RadioButton, panel, QRect(90, 2, 36, 16), u"ON"_s});
        t.push_back(
            {radio + u"Off1"_s, ControlKind::RadioButton, panel, QRect(127, 2, 38, 16), u"OFF"_s});
        t.push_back(
            {pulseButtons.at(i), ControlKind::Button, group, QRect(180, top, 46, 20), u"Pulse"_s});
    }
}

// The left column is stacked by hand without gaps: connection 10 to 150, speed 150 to 230,
// engineering test 230 to 510. A change to one height means moving the groups below it.
void addConnectionGroups(ControlTable &t)
{
    t.push_back(
        {u"gbComport"_s, ControlKind::GroupBox, u"tsPage1"_s, QRect(10, 10, 300, 140), u"連線"_s});
    t.push_back({u"rgComport"_s,
                 ControlKind::RadioGroup,
                 u"gbComport"_s,
                 QRect(10, 16, 90, 56),
                 u"連線方式"_s,
                 NoFlags,
                 {u"RS232"_s, u"RS485"_s},
                 0});
    // A port is a device path; its end names the device.
    t.push_back({u"cbComport"_s,
                 ControlKind::ComboBox,
                 u"gbComport"_s,
                 QRect(108, 22, 100, 21),
                 {},
                 ShowsEnd});
    t.push_back(
        {u"btnComport"_s, ControlKind::Button, u"gbComport"_s, QRect(214, 20, 76, 25), u"連線"_s});
    t.push_back({u"gbRs485"_s, ControlKind::GroupBox, u"gbComport"_s, QRect(10, 74, 280, 60),
                 u"RS485 ID 選擇"_s});
    t.push_back(
        {u"labRs485Set"_s, ControlKind::Label, u"gbRs485"_s, QRect(8, 16, 186, 16), {}, FixedSize});
    t.push_back(
        {u"cbRs485Set"_s, ControlKind::ComboBox, u"gbRs485"_s, QRect(8, 33, 60, 21), {}, Editable});
    t.push_back(
        {u"btnRs485Set"_s, ControlKind::Button, u"gbRs485"_s, QRect(196, 31, 76, 25), u"設定"_s});
    // Finds the units on the bus; in the free room between the ID box and Set, below the
    // ID label.
    t.push_back(
        {u"btnRs485Scan"_s, ControlKind::Button, u"gbRs485"_s, QRect(116, 33, 76, 23), u"掃描"_s});

    t.push_back({u"gbComportSpeed"_s, ControlKind::GroupBox, u"tsPage1"_s, QRect(10, 150, 300, 80),
                 u"連線速度"_s});
    // Each text starts with its own position in the list, 0 to 4, so the order must stay as it is
    // for the two to agree.
    t.push_back({u"cbCmdSum"_s,
                 ControlKind::ComboBox,
                 u"gbComportSpeed"_s,
                 QRect(10, 22, 150, 21),
                 {},
                 NoFlags,
                 {u"0 : 9600"_s, u"1 : 19200"_s, u"2 : 38400"_s, u"3 : 57600"_s, u"4 : 115200"_s},
                 0});
    // The name differs from the speed box's by a single b, cbbCmdSum against cbCmdSum, which
    // matters wherever controls are looked up by name.
    t.push_back({u"cbbCmdSum"_s, ControlKind::CheckBox, u"gbComportSpeed"_s, QRect(10, 50, 280, 17),
                 u"設定連線參數後並做儲存"_s});
}

// The two test groups repeat heading, rectangle and forced-output rows, but their control names
// are disjoint, so both can be in the table at once. The first adds a trigger frequency and count
// with plain LT buttons; the second has a count only and LT buttons that toggle.
void addEngineeringGroups(ControlTable &t)
{
    t.push_back({u"gbEngineerTest"_s, ControlKind::GroupBox, u"tsPage1"_s, QRect(10, 230, 300, 280),
                 u"工程測試模式"_s});
    t.push_back({u"cbEngineerTest"_s, ControlKind::CheckBox, u"gbEngineerTest"_s,
                 QRect(10, 16, 100, 17), u"開啟"_s});
    addForcedOutputRows(t, u"gbEngineerTest"_s, {},
                        {u"btnCmdEpp1"_s, u"btnCmdEpp2"_s, u"btnCmdEpp3"_s, u"btnCmdEpp4"_s,
                         u"btnCmdElp1"_s, u"btnCmdElp2"_s, u"btnCmdElp3"_s, u"btnCmdElp4"_s},
                        1, 1);
    t.push_back({u"gbEngineerTrigger"_s, ControlKind::GroupBox, u"gbEngineerTest"_s,
                 QRect(15, 200, 270, 76), u"LT 連續虛擬觸發"_s});
    t.push_back({u"labEtFreq"_s, ControlKind::Label, u"gbEngineerTrigger"_s, QRect(8, 16, 70, 14),
                 u"觸發頻率"_s});
    // The starting 1000 lies within the range that the red label beside the field shows; the entry
    // itself carries no limit.
    t.push_back({u"edtEtFreq"_s, ControlKind::Edit, u"gbEngineerTrigger"_s, QRect(80, 13, 60, 19),
                 u"1000"_s});
    t.push_back({u"labEtFreqE"_s, ControlKind::Label, u"gbEngineerTrigger"_s,
                 QRect(146, 16, 110, 14), u"3~30K Hz"_s, RedText});
    t.push_back({u"labEtCount"_s, ControlKind::Label, u"gbEngineerTrigger"_s, QRect(8, 36, 70, 14),
                 u"觸發數量"_s});
    t.push_back({u"edtEtCount"_s, ControlKind::Edit, u"gbEngineerTrigger"_s, QRect(80, 33, 60, 19),
                 u"1000"_s});
    t.push_back({u"labEtCountE"_s, ControlKind::Label, u"gbEngineerTrigger"_s,
                 QRect(146, 36, 110, 14), u"0~65535 Pulse"_s, RedText});
    for (int i = 0; i < 4; ++i)
        t.push_back({u"btnEtLt"_s + QString::number(i + 1), ControlKind::Button,
                     u"gbEngineerTrigger"_s, QRect(8 + i * 52, 53, 50, 20),
                     u"LT"_s + QString::number(i + 1)});

    t.push_back({u"gbO1EngineerTest"_s, ControlKind::GroupBox, u"tsPage1"_s,
                 QRect(10, 230, 300, 280), u"工程測試模式"_s});
    t.push_back({u"cbO1EngineerTest"_s, ControlKind::CheckBox, u"gbO1EngineerTest"_s,
                 QRect(10, 16, 100, 17), u"開啟"_s});
    // Starting at 14 and 9 keeps these names clear of others: Panel1 to Panel8 and Label1 to
    // Label8 belong to the group above, Panel9 to Panel12 to page6.cpp. This call takes Panel14 to
    // Panel21 and Label9 to Label16.
    addForcedOutputRows(t, u"gbO1EngineerTest"_s, u"O1"_s,
                        {u"btnEngTestPulsePt1"_s, u"btnEngTestPulsePt2"_s, u"btnEngTestPulsePt3"_s,
                         u"btnEngTestPulsePt4"_s, u"btnEngTestPulseLt1"_s, u"btnEngTestPulseLt2"_s,
                         u"btnEngTestPulseLt3"_s, u"btnEngTestPulseLt4"_s},
                        14, 9);
    t.push_back({u"gbO1EngineerTrigger"_s, ControlKind::GroupBox, u"gbO1EngineerTest"_s,
                 QRect(15, 200, 270, 76), u"LT 連續虛擬觸發"_s});
    t.push_back({u"labO1EtCount"_s, ControlKind::Label, u"gbO1EngineerTrigger"_s,
                 QRect(8, 20, 70, 14), u"觸發數量"_s});
    t.push_back({u"edtO1EtCount"_s, ControlKind::Edit, u"gbO1EngineerTrigger"_s,
                 QRect(80, 17, 60, 19), u"1000"_s});
    // Toggle buttons keep a pressed state, unlike the plain buttons of the other trigger group.
    // The number stands inside the name, btnLT1Pulse to btnLT4Pulse.
    for (int i = 0; i < 4; ++i)
        t.push_back({u"btnLT"_s + QString::number(i + 1) + u"Pulse"_s, ControlKind::ToggleButton,
                     u"gbO1EngineerTrigger"_s, QRect(8 + i * 52, 46, 50, 22),
                     u"LT"_s + QString::number(i + 1)});
}

// The column starts at x 310, where the left one ends, and its groups touch: they start at 10,
// 100, 180, 350 and 480, and the last ends at 530. Labels with an empty caption reserve room for
// text that this table does not supply.
void addRightColumn(ControlTable &t)
{
    t.push_back(
        {u"gbVer"_s, ControlKind::GroupBox, u"tsPage1"_s, QRect(310, 10, 300, 90), u"版本"_s});
    t.push_back(
        {u"btnVer"_s, ControlKind::Button, u"gbVer"_s, QRect(10, 16, 120, 25), u"讀回版本"_s});
    t.push_back({u"edtVer"_s, ControlKind::Edit, u"gbVer"_s, QRect(10, 44, 280, 18), u"版本:"_s,
                 Flat | ReadOnly});
    t.push_back({u"labVer"_s,
                 ControlKind::Label,
                 u"gbVer"_s,
                 QRect(10, 63, 280, 24),
                 {},
                 WordWrap | Font12});

    t.push_back(
        {u"gbSyn"_s, ControlKind::GroupBox, u"tsPage1"_s, QRect(310, 100, 300, 80), u"參數同步"_s});
    // Both buttons carry the same caption, so the label beside each is what tells the user the
    // direction: device to UI here, UI to device below.
    t.push_back({u"btnSynDriverToUi"_s, ControlKind::Button, u"gbSyn"_s, QRect(10, 18, 120, 25),
                 u"參數同步"_s});
    t.push_back({u"labSynDriverToUi"_s, ControlKind::Label, u"gbSyn"_s, QRect(140, 22, 150, 16),
                 u"裝置→UI"_s});
    t.push_back({u"btnSynUiToDriver"_s, ControlKind::Button, u"gbSyn"_s, QRect(10, 48, 120, 25),
                 u"參數同步"_s});
    t.push_back({u"labSynUiToDriver"_s, ControlKind::Label, u"gbSyn"_s, QRect(140, 52, 150, 16),
                 u"UI→裝置"_s});

    t.push_back({u"gbSave"_s, ControlKind::GroupBox, u"tsPage1"_s, QRect(310, 180, 300, 170),
                 u"參數存取"_s});
    t.push_back(
        {u"btnFac"_s, ControlKind::Button, u"gbSave"_s, QRect(10, 16, 120, 25), u"回復出廠設定"_s});
    t.push_back(
        {u"labFac"_s, ControlKind::Label, u"gbSave"_s, QRect(10, 42, 280, 15), {}, WordWrap});
    t.push_back(
        {u"btnFsp"_s, ControlKind::Button, u"gbSave"_s, QRect(10, 58, 120, 25), u"儲存參數"_s});
    t.push_back(
        {u"labFsp"_s, ControlKind::Label, u"gbSave"_s, QRect(10, 84, 280, 15), {}, WordWrap});
    t.push_back(
        {u"btnFlp"_s, ControlKind::Button, u"gbSave"_s, QRect(10, 100, 120, 25), u"讀取參數"_s});
    t.push_back(
        {u"labFlp"_s, ControlKind::Label, u"gbSave"_s, QRect(10, 126, 280, 26), {}, WordWrap});
    t.push_back({u"labSave"_s,
                 ControlKind::Label,
                 u"gbSave"_s,
                 QRect(10, 152, 280, 15),
                 {},
                 WordWrap | Font12 | RedText});

    t.push_back({u"gbBackUp"_s, ControlKind::GroupBox, u"tsPage1"_s, QRect(310, 350, 300, 130),
                 u"參數備份"_s});
    t.push_back({u"btnBackUpFormFile"_s, ControlKind::Button, u"gbBackUp"_s, QRect(10, 16, 120, 25),
                 u"從檔案設定參數"_s});
    t.push_back({u"cbBackUpFormFile"_s, ControlKind::CheckBox, u"gbBackUp"_s,
                 QRect(140, 20, 150, 17), u"並存成預設參數"_s});
    t.push_back({u"labBackUpFormFile"_s,
                 ControlKind::Label,
                 u"gbBackUp"_s,
                 QRect(10, 43, 280, 15),
                 {},
                 WordWrap});
    t.push_back({u"btnBackUpToFile"_s, ControlKind::Button, u"gbBackUp"_s, QRect(10, 60, 120, 25),
                 u"儲存參數到檔案"_s});
    t.push_back({u"labBackUpToFile"_s,
                 ControlKind::Label,
                 u"gbBackUp"_s,
                 QRect(10, 87, 280, 15),
                 {},
                 WordWrap});
    t.push_back({u"labBackUp"_s,
                 ControlKind::Label,
                 u"gbBackUp"_s,
                 QRect(10, 108, 280, 15),
                 {},
                 WordWrap | Font12 | RedText});

    // Indexed together with the button names below, so both lists must keep the same length and
    // order.
    const QStringList selfTestCaptions{u"測試輸出1"_s, u"測試輸出2"_s, u"測試輸入"_s};
    // The two infixes give two groups on the same rectangle: gbSelfTest with btnSelfTestOutput1,
    // and gbO1SelfTest with btnO1SelfTestOutput1. Both end up in the table.
    for (const QString &infix : {QString(), u"O1"_s}) {
        const QString group = u"gb"_s + infix + u"SelfTest"_s;
        t.push_back(
            {group, ControlKind::GroupBox, u"tsPage1"_s, QRect(310, 480, 300, 50), u"自我測試"_s});
        const QStringList buttons{u"Output1"_s, u"Output2"_s, u"Input"_s};
        for (int i = 0; i < buttons.size(); ++i)
            t.push_back({u"btn"_s + infix + u"SelfTest"_s + buttons.at(i), ControlKind::Button,
                         group, QRect(10 + i * 90, 18, 80, 25), selfTestCaptions.at(i)});
    }
}

} // namespace

ControlTable page1()
{
    ControlTable t;
    addConnectionGroups(t);
    addEngineeringGroups(t);
    addRightColumn(t);
    return t;
}

} // namespace composition
