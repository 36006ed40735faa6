/*
 * Builds the texts of the boxes shown after a cancelled long action. Except for the caption, each
 * text is a Chinese and an English sentence joined by bilingualMessage. The counts become strings
 * once and fill both sentences, so the two languages cannot show different numbers.
 */
#include "app/cancel_texts.h"

#include "app/bilingual_message.h"

using namespace Qt::StringLiterals;

namespace cancel_text
{

QString caption()
{
    return u"已取消"_s;
}

QString synchronisation(SyncDirection direction, int done, int total)
{
    const QString count = QString::number(done);
    const QString all = QString::number(total);
    // The direction chooses between read and written steps: DeviceToUi with 3 of 12 gives "3 of 12
    // steps read", the other direction "3 of 12 steps written".
    if (direction == SyncDirection::DeviceToUi)
        return bilingualMessage(
            u"參數同步（裝置→UI）已取消：已讀取 %1 / %2 個步驟，其餘未讀取。"_s.arg(count, all),
            u"Synchronisation Device→UI cancelled: %1 of %2 steps read; the rest were not "
            u"read."_s.arg(count, all));
    return bilingualMessage(
        u"參數同步（UI→裝置）已取消：已寫入 %1 / %2 個步驟，其餘未寫入；每個表格都是整份寫入或"
        u"完全未寫。"_s.arg(count, all),
        u"Synchronisation UI→Device cancelled: %1 of %2 steps written, the rest not; each table "
        u"was written whole or not at all."_s.arg(count, all));
}

QString backup()
{
    return bilingualMessage(u"儲存參數到檔案已取消：沒有寫入檔案，原有的檔案不變。"_s,
                            u"Backup cancelled: no file was written; an existing file is "
                            u"as it was."_s);
}

QString restore(int sent, int lines, int refused)
{
    // The refused lines are counted within the sent ones: 5, 20 and 1 give "5 of 20 lines sent (1
    // of them refused)".
    const QString count = QString::number(sent);
    const QString all = QString::number(lines);
    const QString no = QString::number(refused);
    return bilingualMessage(
        u"從檔案設定參數已取消：已送出 %1 / %2 行（其中 %3 行無法正常設定），其餘未送出，"
        u"也沒有儲存參數 (fsp)。已送出的指令列在詳細資料中。"_s.arg(count, all, no),
        u"Restore cancelled: %1 of %2 lines sent (%3 of them refused); the rest were not sent "
        u"and nothing was stored (fsp). The details list the lines sent."_s.arg(count, all, no));
}

QString tableRead(int positions)
{
    const QString count = QString::number(positions);
    return bilingualMessage(
        u"讀取表格已取消：已讀取 %1 個位置，其餘未讀取；編輯區顯示已讀取的位置。"_s.arg(count),
        u"Table read cancelled: %1 positions read, the rest not; the editor shows those "
        u"read."_s.arg(count));
}

} // namespace cancel_text
