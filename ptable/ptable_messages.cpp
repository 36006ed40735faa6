/*
 * Turns a note from a table operation into the text, caption and icon flag of its box. The
 * constant table is searched for the note's message, and any detail is added to a fresh copy of
 * the text.
 */
#include "ptable/ptable_messages.h"

#include <array>

namespace
{

// The pointers refer to string literals, which live for the whole run, so the table can be
// constexpr and nothing is freed.
struct Row {
    PtableMessage message;
    const char16_t *text;
    const char16_t *caption;
    // Independent of the caption: NothingRead is captioned as an error but shows no error icon.
    bool error;
};

using M = PtableMessage;

// clang-format off
constexpr std::array kRows{
    Row{M::IntervalZero,       u"間隔不能為0",                 u"錯誤",     true},
    Row{M::CountZero,          u"次數不能為0",                 u"錯誤",     true},
    Row{M::PositionOutOfRange, u"產生的位置超出範圍",           u"錯誤",     true},
    Row{M::CountOutOfRange,    u"次數超出範圍 (the count must be 1 to 100000)", u"錯誤", true},
    Row{M::NotAPosition,       u"設定失敗",                    u"錯誤",     true},
    Row{M::TooManyPositions,   u"設定位置超過90個",            u"錯誤",     true},
    Row{M::SetFailed,          u"設定失敗",                    u"錯誤",     true},
    Row{M::SetComplete,        u"設定完成",                    u"完成",     false},
    Row{M::NoData,             u"沒有資料",                    u"讀取完成", false},
    Row{M::ReadComplete,       u"讀取完成",                    u"讀取完成", false},
    Row{M::NothingRead,        u"未讀到資料",                  u"錯誤",     false},
    Row{M::Rs485Timeout,       u"RS485 Timeout",              u"錯誤",     false},
    Row{M::SingleNoData,       u"沒有資料",                    u"讀取錯誤", true},
    Row{M::NotSinglePosition,  u"此為Page Trigger Table資料",  u"讀取失敗", true},
    Row{M::ReadFailed,         u"讀取失敗",                    u"錯誤",     true},
};
// clang-format on

} // namespace

PtableMessageText ptableMessageText(const PtableNote &note)
{
    // Rows are matched by message and not by position, so their order need not follow the
    // enumeration.
    for (const Row &row : kRows) {
        if (row.message != note.message)
            continue;
        QString text = QString::fromUtf16(row.text);
        // The full-width colon is added only when a detail follows it.
        if (!note.detail.isEmpty())
            text += QStringLiteral(u"：") + note.detail;
        return {text, QString::fromUtf16(row.caption), row.error};
    }
    // A message without a row gives empty texts and, through the empty braces, no error icon.
    return {};
}
