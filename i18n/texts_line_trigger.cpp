/*
 * Lists the texts of the line trigger page in two parts, first the signal source settings, then
 * the settings repeated for outputs LT1 to LT4. Captions and buttons that differ by number alone
 * are written as runs, while the choice lists are filled in loops because the builder has no run
 * form for them.
 */
#include "i18n/numeric_lists.h"
#include "i18n/table_builder.h"

using namespace Qt::StringLiterals;

namespace
{

constexpr Choice kSignalSources[] = {
    {u"0 : 位置變化(預設)", u"0 : Position change(Default)"},
    {u"1 : 內部虛擬的訊號", u"1 : Internal virtual signal"},
};

// Choice has room for one English text, so these rows carry a third column for LT3.
struct OutputModeChoice {
    const char16_t *chinese;
    const char16_t *english;
    // LT3's list was worded with numerals where the others spell the ordinal out.
    const char16_t *englishLt3;
};

constexpr OutputModeChoice kOutputModes[] = {
    {u"0 : Drop後直接輸出(預設)", u"0 : Direct output after Drop (Default)",
     u"0 : Direct output after Drop (Default)"},
    {u"1 : 二取一的奇輸出", u"1 : Odd output from one out of two",
     u"1 : Odd output from one out of two"},
    {u"2 : 二取一的偶輸出", u"2 : Even output from one out of two",
     u"2 : Even output from one out of two"},
    {u"3 : 三取一的第1輸出", u"3 : First output from one out of three",
     u"3 : 1st output from one out of three"},
    {u"4 : 三取一的第2輸出", u"4 : Second output from one out of three",
     u"4 : 2nd output from one out of three"},
    {u"5 : 三取一的第3輸出", u"5 : Third output from one out of three",
     u"5 : 3rd output from one out of three"},
    {u"6 : 四取一的第1輸出", u"6 : First output from one out of four",
     u"6 : 1st output from one out of four"},
    {u"7 : 四取一的第2輸出", u"7 : Second output from one out of four",
     u"7 : 2nd output from one out of four"},
    {u"8 : 四取一的第3輸出", u"8 : Third output from one out of four",
     u"8 : 3rd output from one out of four"},
    {u"9 : 四取一的第4輸出", u"9 : Fourth output from one out of four",
     u"9 : Fourth output from one out of four"},
};

// Builds one output's mode list in one language. The caller asks for both languages and the
// builder keeps one of them.
QStringList outputModes(int output, bool english)
{
    QStringList list;
    for (const OutputModeChoice &choice : kOutputModes) {
        // Output 3 in English takes the LT3 column, so mode 3 reads "1st output" there and "First
        // output" on LT1, LT2 and LT4. Chinese is the same for all four.
        const char16_t *text = !english      ? choice.chinese
                               : output == 3 ? choice.englishLt3
                                             : choice.english;
        list << QString::fromUtf16(text);
    }
    return list;
}

void addSourceTexts(TableBuilder &t)
{
    t.caption(u"labLti"_s, u"訊號來源"_s, u"Signal source"_s);
    t.setRead(u"Lti"_s);
    t.choices(u"cbLti"_s, kSignalSources);
    t.caption(u"labIfl"_s, u"虛擬的訊號頻率"_s, u"Virtual signal frequency"_s);
    t.setRead(u"Ifl"_s);
    t.caption(u"labMul"_s, u"倍頻"_s, u"frequency multiplication"_s);
    t.setRead(u"Mul"_s);
    t.caption(u"labDiv"_s, u"除頻"_s, u"frequency division"_s);
    t.setRead(u"Div"_s);
    t.caption(u"labDrp"_s, u"Drop"_s, u"Drop"_s);
    t.setRead(u"Drp"_s);
}

void addOutputTexts(TableBuilder &t)
{
    t.captionRun(u"labLtm%1"_s, 4, u"LT%1 的輸出模式"_s, u"LT%1 output mode"_s);
    t.setReadRun(u"Ltm%1"_s, 4);
    for (int n = 1; n <= 4; ++n)
        t.choices(u"cbLtm"_s + QString::number(n), outputModes(n, false), outputModes(n, true));

    t.captionRun(u"labLtd%1"_s, 4, u"LT%1 的脈波寬度"_s, u"LT%1 pulse width"_s);
    t.setReadRun(u"Ltd%1"_s, 4);
    // The unit has no "%1", so the run numbers just the control names, labLtd1E to labLtd4E.
    t.captionRun(u"labLtd%1E"_s, 4, u"us"_s, u"us"_s);

    t.captionRun(u"labLtxy%1a"_s, 4, u"LT%1 的輸出模式"_s, u"LT%1 output mode"_s);
    t.setReadRun(u"Ltxy%1"_s, 4);
    // Values start at 1 while list positions start at 0: value 31 sits at index 30.
    const QStringList firstField = countingList(1, 31);
    for (int n = 1; n <= 4; ++n) {
        const QString row = QString::number(n);
        t.choices(u"cbLtx"_s + row, firstField, firstField);
        // The second field is plain in Chinese and ordinal in English, so index 1 shows "2" or
        // "2nd.". Both lists have 31 entries, so an index kept across a language switch still
        // means the same value.
        t.choices(u"cbLty"_s + row, firstField, ordinalList(1, 31));
    }
    // The b and c captions are fragments of one phrase: in Chinese they read "one out of, number"
    // and "output", with the numbers coming from the two lists.
    t.captionRun(u"labLtxy%1b"_s, 4, u"取1的第"_s, u"Combo; "_s);
    t.captionRun(u"labLtxy%1c"_s, 4, u"輸出"_s, u"Output"_s);

    t.captionRun(u"labLto%1"_s, 4, u"LT%1 輸出並接"_s, u"Output pin LT%1 OR"_s);
    t.setReadRun(u"Lto%1"_s, 4);
}

} // namespace

void addLineTriggerTexts(TableBuilder &t)
{
    t.caption(u"gbLineTrigger"_s, QString(), QString());
    addSourceTexts(t);
    addOutputTexts(t);
    // This group box is both emptied and hidden, whichever language is chosen.
    t.caption(u"gbLineTrigger2"_s, QString(), QString());
    t.hide(u"gbLineTrigger2"_s);
}
