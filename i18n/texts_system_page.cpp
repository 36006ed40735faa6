/*
 * Registers the Chinese and English texts of the system page in the caller's TableBuilder, in
 * three steps: connection, device parameters and test functions. The helpers share nothing but the
 * builder, and the last function is the only way in from other source files. Wording used in more
 * than one place is held in a local string, so that its copies cannot drift apart.
 */
#include "i18n/numeric_lists.h"
#include "i18n/table_builder.h"

using namespace Qt::StringLiterals;

namespace
{

void addConnectionTexts(TableBuilder &t)
{
    t.caption(u"gbComport"_s, u"連線"_s, u"Connect"_s);
    t.caption(u"rgComport"_s, u"連線方式"_s, u"Connection way"_s);
    // Only the name is passed: unlike the captions around it, this button is given no text here.
    t.connectButton(u"btnComport"_s);
    t.caption(u"gbRs485"_s, u"RS485 ID 選擇"_s, u"RS485 ID selection"_s);
    t.caption(u"btnRs485Set"_s, u"設定"_s, u"Setting"_s);
    t.caption(u"btnRs485Scan"_s, u"掃描"_s, u"Scan"_s);
    // The ID numbers read the same in both languages, so one list is passed twice.
    const QStringList ids = countingList(1, 9);
    t.choices(u"cbRs485Set"_s, ids, ids);
    t.idLabel(u"labRs485Set"_s);
    t.caption(u"gbComportSpeed"_s, u"連線速度"_s, u"Comport Speed"_s);
    t.caption(u"cbbCmdSum"_s, u"設定連線參數後並做儲存"_s, u"Save"_s);
}

void addDeviceTexts(TableBuilder &t)
{
    t.caption(u"gbVer"_s, u"版本"_s, u"Version"_s);
    t.caption(u"btnVer"_s, u"讀回版本"_s, u"Read"_s);
    t.caption(u"edtVer"_s, u"版本:"_s, u"Version:"_s);
    t.caption(u"labVer"_s, u"PS:本程式適用於韌體版本V0.2.5以下版本"_s,
              u"PS:This program applies to the following versions of firmware version V0.2.5"_s);

    t.caption(u"gbSyn"_s, u"參數同步"_s, u"Parameter synchronization"_s);
    // Both synchronization buttons carry the same text. Only the labels that follow tell the
    // directions apart, so each label must stay with its own button: Device→UI with
    // btnSynDriverToUi, UI→Device with btnSynUiToDriver.
    t.caption(u"btnSynDriverToUi"_s, u"參數同步"_s, u"synchronization"_s);
    t.caption(u"btnSynUiToDriver"_s, u"參數同步"_s, u"synchronization"_s);
    t.caption(u"labSynDriverToUi"_s, u"裝置→UI"_s, u"Device→UI"_s);
    t.caption(u"labSynUiToDriver"_s, u"UI→裝置"_s, u"UI→Device"_s);

    // Shown in red under two groups, gbSave and gbBackUp; a change of wording here reaches both
    // labels.
    const QString notShownZh = u"PS：以上設定皆不會同步在UI上顯示"_s;
    const QString notShownEn =
        u"PS：All settings above will not be synchronously displayed on UI"_s;
    t.caption(u"gbSave"_s, u"參數存取"_s, u"Parameter Access"_s);
    t.caption(u"btnFac"_s, u"回復出廠設定"_s, u"Factory"_s);
    t.caption(u"labFac"_s, u"將所有系統參數恢復為原廠預設值"_s,
              u"Restore all system parameters to factory default value."_s);
    // Store and Load are opposites: by their labels, Store copies the parameters in use to flash
    // memory, and Load makes the stored ones the parameters in use. Swapping the two label texts
    // would invite the user to overwrite the wrong side.
    t.caption(u"btnFsp"_s, u"儲存參數"_s, u"Store"_s);
    t.caption(u"labFsp"_s, u"裝置使用中的參數存入記憶體內"_s,
              u"Store the using parameters in the flash memory."_s);
    t.caption(u"btnFlp"_s, u"讀取參數"_s, u"Load"_s);
    t.caption(u"labFlp"_s, u"讀取記憶體內儲存的參數，並設為裝置使用中的參數"_s,
              u"Read the stored parameters in the flash memory and set up the using parameters."_s);
    t.caption(u"labSave"_s, notShownZh, notShownEn);
    t.redText(u"labSave"_s);

    t.caption(u"gbBackUp"_s, u"參數備份"_s, u"Back-up"_s);
    t.caption(u"btnBackUpFormFile"_s, u"從檔案設定參數"_s, u"Form file"_s);
    t.caption(u"labBackUpFormFile"_s, u"讀取檔案，並設為裝置使用中參數"_s,
              u"Read files and set up to the using parameters"_s);
    t.caption(u"cbBackUpFormFile"_s, u"並存成預設參數"_s, u"set default parameter"_s);
    t.caption(u"btnBackUpToFile"_s, u"儲存參數到檔案"_s, u"To file"_s);
    t.caption(u"labBackUpToFile"_s, u"讀取裝置使用中的參數，並存為備份檔案"_s,
              u"Read using parameters and store to backup file"_s);
    t.caption(u"labBackUp"_s, notShownZh, notShownEn);
    t.redText(u"labBackUp"_s);
}

void addTestTexts(TableBuilder &t)
{
    // These strings serve both the plain and the O1 test groups below.
    const QString testModeZh = u"工程測試模式"_s;
    const QString testModeEn = u"Engineering Test Mode"_s;
    const QString triggerZh = u"LT 連續虛擬觸發"_s;
    const QString triggerEn = u"Continuous virtual trigger of LT"_s;
    const QString quantityZh = u"觸發數量"_s;
    const QString quantityEn = u"Trigger Quantity"_s;

    t.caption(u"gbEngineerTest"_s, testModeZh, testModeEn);
    t.caption(u"cbEngineerTest"_s, u"開啟"_s, u"Enable"_s);
    t.caption(u"gbEngineerTrigger"_s, triggerZh, triggerEn);
    t.caption(u"labEtFreq"_s, u"觸發頻率"_s, u"Trigger Frequency"_s);
    // The range is display text only; nothing in this function checks an input against it. The
    // same holds for the pulse count below.
    t.caption(u"labEtFreqE"_s, u"3~30K Hz"_s, u"3~30K Hz"_s);
    t.redText(u"labEtFreqE"_s);
    t.caption(u"labEtCount"_s, quantityZh, quantityEn);
    t.caption(u"labEtCountE"_s, u"0~65535 Pulse"_s, u"0~65535 Pulse"_s);
    t.redText(u"labEtCountE"_s);
    t.captionRun(u"btnEtLt%1"_s, 4, u"LT%1"_s, u"LT%1"_s);

    // The O1 group is smaller than the one above: it has the enable box, the trigger group and the
    // count label, but registers no frequency label, no range texts and no LT buttons. That is why
    // the two groups are written out and not looped over, as the self-test names are.
    t.caption(u"gbO1EngineerTest"_s, testModeZh, testModeEn);
    t.caption(u"cbO1EngineerTest"_s, u"開啟"_s, u"Endable"_s);
    t.caption(u"gbO1EngineerTrigger"_s, triggerZh, triggerEn);
    t.caption(u"labO1EtCount"_s, quantityZh, quantityEn);

    // The variant goes in after the prefix: the first pass gives gbSelfTest, the second
    // gbO1SelfTest, and the three buttons follow the same pattern.
    for (const QString &variant : {QString(), u"O1"_s}) {
        t.caption(u"gb"_s + variant + u"SelfTest"_s, u"自我測試"_s, u"Self-Test"_s);
        t.caption(u"btn"_s + variant + u"SelfTestOutput1"_s, u"測試輸出1"_s, u"Output 1"_s);
        t.caption(u"btn"_s + variant + u"SelfTestOutput2"_s, u"測試輸出2"_s, u"Output 2"_s);
        t.caption(u"btn"_s + variant + u"SelfTestInput"_s, u"測試輸入"_s, u"Input"_s);
    }
}

} // namespace

void addSystemPageTexts(TableBuilder &t)
{
    addConnectionTexts(t);
    addDeviceTexts(t);
    addTestTexts(t);
}
