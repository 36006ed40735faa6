#pragma once

#include "diagnostics/self_test.h"

#include <QString>

// The boxes of the self-tests, Chinese in both window languages. All have one OK button.
namespace selfTestText
{

// Caption of the three cable prompts.
inline QString cableCaption()
{
    return QStringLiteral(u"確認連接線");
}

// The prompt before the lamp test of connector 1 or 2.
inline QString lampPrompt(int connector)
{
    return QStringLiteral(
               u"請將測試Cable有LED燈的那端接在Output%1，並在接下來檢查LED燈是否依序點亮")
        .arg(connector);
}

inline QString inputPrompt()
{
    return QStringLiteral(u"請將測試Cable有LED燈的那端接在Output1，另一端接在Input");
}

// The box that stays open while the lamps cycle; closing it ends the test.
inline QString endCaption()
{
    return QStringLiteral(u"結束");
}

inline QString endText()
{
    return QStringLiteral(u"結束測試");
}

inline QString resultText(SelfTestResult result)
{
    return result == SelfTestResult::Passed ? QStringLiteral(u"測試成功")
                                            : QStringLiteral(u"測試失敗");
}

// "完成" for success, "錯誤" with an error icon for failure.
inline QString resultCaption(SelfTestResult result)
{
    return result == SelfTestResult::Passed ? QStringLiteral(u"完成") : QStringLiteral(u"錯誤");
}

// Shown while an input test runs, which leaves the window usable: the combination tried,
// 1 to 8. The program's own text, the same in both languages.
inline QString inputRunning(int combination)
{
    return QStringLiteral(u"輸入測試中… %1/%2 (input test)")
        .arg(combination)
        .arg(SelfTestSequencer::kInputCombinations);
}

} // namespace selfTestText
