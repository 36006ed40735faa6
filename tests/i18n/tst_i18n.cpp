/*
 * Checks the Chinese and English text tables of the window: captions, choice lists, notes,
 * colours, hidden groups and fonts, and the small functions that derive ordinals, font families
 * and connection texts. The helpers at the top look entries up by kind and control name and turn a
 * failed lookup into a value that a comparison can show. The tests keep no state between them and
 * fetch the tables they need. One test proves that both languages list the same controls in the
 * same order, and several others lean on it by walking the table of one language only.
 */
#include "i18n/fonts.h"
#include "i18n/numeric_lists.h"
#include "i18n/state_texts.h"
#include "i18n/text_tables.h"
#include "tests/support/test_main.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

// Makes the enum usable as a column type, which addColumn and QFETCH need in the font tests. The
// macro has to stand at global scope, so it cannot move into the namespace below.
Q_DECLARE_METATYPE(Language)
Q_DECLARE_METATYPE(FontSystem)

namespace
{

// Returns the first entry that matches both kind and control, or null. Both are needed because one
// control may have entries of several kinds: memOd has a note, a text colour, a background and a
// note charset. The result points into the table passed in, so the caller must keep that table
// alive and unchanged while using it.
const TextEntry *findEntry(const TextTable &table, TextKind kind, const QString &control)
{
    for (const TextEntry &entry : table) {
        if (entry.kind == kind && entry.control == control)
            return &entry;
    }
    return nullptr;
}

// Gives the first text of a control's caption entry, with two markers that keep the failures
// apart: "<missing>" when there is no caption entry and "<no text>" when the entry has an empty
// list. A caption that is deliberately empty comes back as an empty string, so it is not mistaken
// for either.
QString captionOf(Language language, const QString &control)
{
    // Held in a local because the entry found below points into it; passing the call's result
    // straight to findEntry could leave that pointer dangling.
    const TextTable table = textTable(language);
    const TextEntry *entry = findEntry(table, TextKind::Caption, control);
    return entry ? entry->texts.value(0, u"<no text>"_s) : u"<missing>"_s;
}

// Gives the choices of a control, or an empty list when it has no entry of that kind. Callers that
// then use value(i) get an empty string for a missing control or a short list, so the test fails
// on a comparison instead of reading out of range.
QStringList choicesOf(Language language, const QString &control)
{
    const TextTable table = textTable(language);
    const TextEntry *entry = findEntry(table, TextKind::Choices, control);
    return entry ? entry->texts : QStringList();
}

// Collects names into a set, so order and repeats are lost here; the order and the uniqueness of
// entries have tests of their own.
QSet<QString> controlsOfKind(const TextTable &table, TextKind kind)
{
    QSet<QString> names;
    for (const TextEntry &entry : table) {
        if (entry.kind == kind)
            names.insert(entry.control);
    }
    return names;
}

// Expands a numbered family, both ends included: run("btnPtp%1", 1, 4) gives btnPtp1 to btnPtp4.
// The list is empty when first is above last. The pattern is copied before the replacement because
// replace changes the string it is called on.
QStringList run(const QString &pattern, int first, int last)
{
    QStringList names;
    for (int n = first; n <= last; ++n)
        names << QString(pattern).replace(u"%1"_s, QString::number(n));
    return names;
}

// The Set buttons of the parameter rows, each named once.
QStringList setButtons()
{
    // These 22 single names and the ten families of four below make 62 buttons. btnPtd and btnPtl
    // stand here as well as in the families, as the unnumbered name is a control apart from
    // btnPtd1 to btnPtd4.
    QStringList names{u"btnSi0"_s, u"btnIfp"_s, u"btnSi1"_s, u"btnDir"_s, u"btnIsp"_s, u"btnAbs"_s,
                      u"btnSoe"_s, u"btnSoi"_s, u"btnPtj"_s, u"btnPle"_s, u"btnPtd"_s, u"btnPtl"_s,
                      u"btnLti"_s, u"btnIfl"_s, u"btnMul"_s, u"btnDiv"_s, u"btnDrp"_s, u"btnLts"_s,
                      u"btnPts"_s, u"btnOd"_s,  u"btnDsw"_s, u"btnRto"_s};
    for (const QString &family :
         {u"btnPtp%1"_s, u"btnO1Ptp%1"_s, u"btnPtd%1"_s, u"btnPls%1"_s, u"btnPtl%1"_s,
          u"btnPto%1"_s, u"btnLtm%1"_s, u"btnLtd%1"_s, u"btnLtxy%1"_s, u"btnLto%1"_s})
        names << run(family, 1, 4);
    return names;
}

} // namespace

// Qt Test runs the private slots, and a slot named like a test with "_data" added supplies its
// rows, so the two must be renamed together. The column names and types given there must match the
// QFETCH lines. A failed QCOMPARE or QVERIFY returns from the current slot, which is why checks
// that guard a later access come first.
class TstI18n : public QObject
{
    Q_OBJECT

private slots:
    void tablesTouchTheSameControlsInTheSameOrder()
    {
        const TextTable chinese = textTable(Language::Chinese);
        const TextTable english = textTable(Language::English);
        // Must come before the loop: it ends the test when the sizes differ, so indexing the
        // English table by the Chinese size stays in range.
        QCOMPARE(chinese.size(), english.size());
        for (qsizetype i = 0; i < chinese.size(); ++i) {
            // Names the control when the kinds differ, since a bare comparison of enums would not
            // tell which entry is at fault. The byte array has to outlive the check that uses its
            // constData.
            const QByteArray where = chinese[i].control.toUtf8();
            QVERIFY2(chinese[i].kind == english[i].kind, where.constData());
            QCOMPARE(chinese[i].control, english[i].control);
            // Only the number of texts is compared, as the texts themselves differ by language.
            // Tests that count the texts of one language rely on this for the other.
            QCOMPARE(chinese[i].texts.size(), english[i].texts.size());
        }
    }

    void noControlIsWrittenTwiceForTheSameKind()
    {
        QSet<QPair<int, QString>> seen;
        // Walking the Chinese table is enough, because the English one is proved to have the same
        // kinds and controls.
        for (const TextEntry &entry : textTable(Language::Chinese)) {
            // The kind is part of the key, so a control may appear under several kinds but only
            // once under each. A second entry of the same kind would be hidden from findEntry,
            // which stops at the first.
            const QPair<int, QString> key{int(entry.kind), entry.control};
            QVERIFY2(!seen.contains(key), qPrintable(entry.control));
            seen.insert(key);
        }
    }

    void captions_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("english");
        QTest::newRow("menu") << u"mmLanguage"_s << u"語言(&L)"_s << u"Language(&L)"_s;
        QTest::newRow("tab") << u"tsPage5"_s << u"進階"_s << u"Options"_s;
        QTest::newRow("bus id set") << u"btnRs485Set"_s << u"設定"_s << u"Setting"_s;
        QTest::newRow("version button") << u"btnVer"_s << u"讀回版本"_s << u"Read"_s;
        QTest::newRow("version field") << u"edtVer"_s << u"版本:"_s << u"Version:"_s;
        // The colon after PS is the full-width character, and the comparison is exact, so an ASCII
        // colon in the table would fail here.
        QTest::newRow("full-width colon")
            << u"labSave"_s << u"PS：以上設定皆不會同步在UI上顯示"_s
            << u"PS：All settings above will not be synchronously displayed on UI"_s;
        QTest::newRow("second variant box") << u"cbO1EngineerTest"_s << u"開啟"_s << u"Endable"_s;
        QTest::newRow("first variant box") << u"cbEngineerTest"_s << u"開啟"_s << u"Enable"_s;
        QTest::newRow("table group")
            << u"gbPtTable"_s << u"Page Trigger Table"_s << u"Page-Trigger Table"_s;
        // Expects an entry that holds one empty text. A missing entry or an empty list would give
        // one of the markers of captionOf and fail.
        QTest::newRow("empty group caption") << u"gbPageTrigger1"_s << QString() << QString();
        QTest::newRow("run numbering")
            << u"labO1Ptp3"_s << u"PT3 的觸發位置"_s << u"PT3 trigger position"_s;
        QTest::newRow("hidden group row")
            << u"labPtl4"_s << u"PT4 重載的位置"_s << u"PT4 reload position"_s;
        QTest::newRow("combination b") << u"labLtxy2b"_s << u"取1的第"_s << u"Combo; "_s;
        QTest::newRow("combination a")
            << u"labLtxy4a"_s << u"LT4 的輸出模式"_s << u"LT4 output mode"_s;
        QTest::newRow("or wiring") << u"labLto2"_s << u"LT2 輸出並接"_s << u"Output pin LT2 OR"_s;
        QTest::newRow("unit") << u"labPtd2E"_s << u"us"_s << u"us"_s;
        QTest::newRow("all outputs") << u"btnPlc0"_s << u"全部"_s << u"ALL"_s;
        QTest::newRow("toggle") << u"btnGpTimer"_s << u"連續讀回"_s << u"Continue"_s;
        QTest::newRow("self test") << u"btnO1SelfTestOutput2"_s << u"測試輸出2"_s << u"Output 2"_s;
        QTest::newRow("debug") << u"gbRto"_s << u"設定Rs485 TimeOut的時間"_s
                               << u"Set up the time of Rs485 TimeOut"_s;
        QTest::newRow("arrow") << u"labSynUiToDriver"_s << u"UI→裝置"_s << u"UI→Device"_s;
    }

    void captions()
    {
        QFETCH(QString, control);
        QFETCH(QString, chinese);
        QFETCH(QString, english);
        QCOMPARE(captionOf(Language::Chinese, control), chinese);
        QCOMPARE(captionOf(Language::English, control), english);
    }

    void setAndReadButtons()
    {
        for (const QString &name : setButtons()) {
            QCOMPARE(captionOf(Language::Chinese, name), u"設定"_s);
            QCOMPARE(captionOf(Language::English, name), u"Set"_s);
            // btnPtj has a Set button but no read button, so the checks on the name with "R" added
            // are skipped for it. For the other names the pair is formed by that suffix, as btnSi0
            // and btnSi0R.
            if (name == u"btnPtj"_s)
                continue;
            QCOMPARE(captionOf(Language::Chinese, name + u"R"_s), u"讀回"_s);
            QCOMPARE(captionOf(Language::English, name + u"R"_s), u"Read"_s);
        }
        for (const QString &name : {u"btnGp"_s, u"btnPtTableRead"_s, u"btnGsw"_s})
            QCOMPARE(captionOf(Language::English, name), u"Read"_s);
        // The marker proves that the entry is absent, not merely empty, which justifies the skip
        // in the loop.
        QCOMPARE(captionOf(Language::Chinese, u"btnPtjR"_s), u"<missing>"_s);
    }

    void sameInBothLanguagesIsLeftAlone()
    {
        // The English table stands for both, as the two list the same controls.
        const TextTable table = textTable(Language::English);
        for (const QString &name :
             {u"mmChinese"_s, u"mmEnglish"_s, u"cbCmdSum"_s, u"labPtdE"_s, u"btnPtmR"_s,
              u"btnLtx1"_s, u"btnLty4R"_s, u"btnLT1Pulse"_s, u"cbComport"_s}) {
            // Compares the name alone, so an entry of any kind fails the test, not only a caption.
            for (const TextEntry &entry : table)
                QVERIFY2(entry.control != name, qPrintable(name));
        }
        // Narrower than the loop above: only a choice list is ruled out for rgComport, and entries
        // of other kinds are left open.
        QCOMPARE(findEntry(table, TextKind::Choices, u"rgComport"_s), nullptr);
    }

    void outputModeChoices_data()
    {
        // The index counts from 0 and equals the number that heads the text, so index 3 must give
        // a text starting with "3 : ".
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("english");
        QTest::newRow("LT2 choice 3") << u"cbLtm2"_s << 3 << u"3 : 三取一的第1輸出"_s
                                      << u"3 : First output from one out of three"_s;
        // The English wording differs between controls for the same choice: LT2 says "First
        // output" where LT3 says "1st output". The lists therefore cannot be merged into one
        // without failing these rows.
        QTest::newRow("LT3 choice 3") << u"cbLtm3"_s << 3 << u"3 : 三取一的第1輸出"_s
                                      << u"3 : 1st output from one out of three"_s;
        QTest::newRow("LT3 choice 8") << u"cbLtm3"_s << 8 << u"8 : 四取一的第3輸出"_s
                                      << u"8 : 3rd output from one out of four"_s;
        // Within the LT3 list itself choice 8 is written "3rd" and choice 9 "Fourth", so the
        // wording cannot be generated by one rule for the whole list.
        QTest::newRow("LT3 choice 9") << u"cbLtm3"_s << 9 << u"9 : 四取一的第4輸出"_s
                                      << u"9 : Fourth output from one out of four"_s;
        QTest::newRow("LT4 choice 0") << u"cbLtm4"_s << 0 << u"0 : Drop後直接輸出(預設)"_s
                                      << u"0 : Direct output after Drop (Default)"_s;
        QTest::newRow("LT1 choice 5") << u"cbLtm1"_s << 5 << u"5 : 三取一的第3輸出"_s
                                      << u"5 : Third output from one out of three"_s;
    }

    void outputModeChoices()
    {
        QFETCH(QString, control);
        QFETCH(int, index);
        QFETCH(QString, chinese);
        QFETCH(QString, english);
        QCOMPARE(choicesOf(Language::Chinese, control).value(index), chinese);
        QCOMPARE(choicesOf(Language::English, control).value(index), english);
    }

    void choiceLists_data()
    {
        // Each row pins the size for both languages but the texts at one end only: the first
        // choice in Chinese and the last in English.
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("firstChinese");
        QTest::addColumn<QString>("lastEnglish");
        QTest::newRow("bus ids") << u"cbRs485Set"_s << 9 << u"1"_s << u"9"_s;
        QTest::newRow("table address") << u"cbPtj2"_s << 89 << u"1"_s << u"89"_s;
        QTest::newRow("select output") << u"cbPtj1"_s << 5 << u"0:所有PT"_s << u"4:PT4"_s;
        QTest::newRow("combination x") << u"cbLtx3"_s << 31 << u"1"_s << u"31"_s;
        // The English list ends in an ordinal while the Chinese one starts with a bare number; the
        // x list above has plain numbers in both languages.
        QTest::newRow("combination y") << u"cbLty2"_s << 31 << u"1"_s << u"31st."_s;
        QTest::newRow("input mode")
            << u"cbSi0"_s << 4 << u"0 : EA/EB(預設)"_s << u"3 : Internal virtual signal"_s;
        QTest::newRow("din mode") << u"cbSi1"_s << 5 << u"0 : None(預設)"_s
                                  << u"4 : Reset position(Raising-edge)"_s;
        QTest::newRow("direction")
            << u"cbDir"_s << 2 << u"0 : 正向輸出(預設)"_s << u"1 : Reverse output"_s;
        QTest::newRow("swap") << u"cbAbs"_s << 2 << u"0 : 不交換腳位(預設)"_s
                              << u"1 : Swap EA/EB pin"_s;
        QTest::newRow("mask") << u"cbPle"_s << 2 << u"0 : 不遮罩(預設)"_s << u"1 : Mask"_s;
        QTest::newRow("source") << u"cbLti"_s << 2 << u"0 : 位置變化(預設)"_s
                                << u"1 : Internal virtual signal"_s;
        QTest::newRow("pt mode") << u"rgPtm"_s << 2 << u"Page-Trigger Table"_s
                                 << u"Single position"_s;
        QTest::newRow("pt pin") << u"rgPageTriggerTableSelect"_s << 4 << u"PT1"_s << u"PT4"_s;
        QTest::newRow("output mode") << u"cbLtm1"_s << 10 << u"0 : Drop後直接輸出(預設)"_s
                                     << u"9 : Fourth output from one out of four"_s;
    }

    void choiceLists()
    {
        QFETCH(QString, control);
        QFETCH(int, size);
        QFETCH(QString, firstChinese);
        QFETCH(QString, lastEnglish);
        const QStringList chinese = choicesOf(Language::Chinese, control);
        const QStringList english = choicesOf(Language::English, control);
        // The sizes are checked before first() and last(), which must not be called on an empty
        // list; a missing control stops here with size 0.
        QCOMPARE(chinese.size(), size);
        QCOMPARE(english.size(), size);
        QCOMPARE(chinese.first(), firstChinese);
        QCOMPARE(english.last(), lastEnglish);
    }

    void chineseCombinationChoicesAreBareNumbers()
    {
        const QStringList chinese = choicesOf(Language::Chinese, u"cbLty4"_s);
        // Index 10 is the eleventh choice, as the lists start at 1. It is also a number whose
        // ordinal does not follow its last digit: "11th.", not "11st.".
        QCOMPARE(chinese.value(10), u"11"_s);
        QCOMPARE(choicesOf(Language::English, u"cbLty4"_s).value(10), u"11th."_s);
        QCOMPARE(choicesOf(Language::English, u"cbLtx4"_s).value(10), u"11"_s);
    }

    void ordinals_data()
    {
        // The rows cover the endings st, nd, rd and th, the exceptions 11 to 13, and 21 to 23,
        // where the last digit decides again. The values must stay within 1 to 31, because the
        // test also looks them up in a list of 31 choices.
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << u"1st."_s;
        QTest::newRow("2") << 2 << u"2nd."_s;
        QTest::newRow("3") << 3 << u"3rd."_s;
        QTest::newRow("4") << 4 << u"4th."_s;
        QTest::newRow("10") << 10 << u"10th."_s;
        QTest::newRow("11") << 11 << u"11th."_s;
        QTest::newRow("12") << 12 << u"12th."_s;
        QTest::newRow("13") << 13 << u"13th."_s;
        QTest::newRow("21") << 21 << u"21st."_s;
        QTest::newRow("22") << 22 << u"22nd."_s;
        QTest::newRow("23") << 23 << u"23rd."_s;
        QTest::newRow("24") << 24 << u"24th."_s;
        QTest::newRow("31") << 31 << u"31st."_s;
    }

    void ordinals()
    {
        QFETCH(int, n);
        QFETCH(QString, text);
        QCOMPARE(englishOrdinal(n), text);
        // Ties the list shown in the window to the function: n = 31 is read at index 30 and must
        // be "31st." in both places.
        QCOMPARE(choicesOf(Language::English, u"cbLty1"_s).value(n - 1), text);
    }

    void notes()
    {
        const TextTable chineseTable = textTable(Language::Chinese);
        const TextTable englishTable = textTable(Language::English);
        const TextEntry *chinese = findEntry(chineseTable, TextKind::Note, u"memOd"_s);
        const TextEntry *english = findEntry(englishTable, TextKind::Note, u"memOd"_s);
        // Both pointers are dereferenced below, so a missing note has to end the test here.
        QVERIFY(chinese && english);
        QCOMPARE(chinese->texts.size(), 4);
        QCOMPARE(chinese->texts.last(), u"太大會造成取像延遲，請謹慎設定。"_s);
        // One text of a note may itself contain a line break, so the number of texts is not the
        // number of lines shown.
        QCOMPARE(english->texts.last(),
                 u"If the setting value is too big, it may cause capture delay. \n"
                 u"Please set up the parameter carefully."_s);
        // The same control asked for under another kind gives nothing, so a note is not taken for
        // a choice list.
        QCOMPARE(choicesOf(Language::Chinese, u"memOd"_s), QStringList());
        QVERIFY(findEntry(englishTable, TextKind::Note, u"memPtm"_s));
        QVERIFY(findEntry(englishTable, TextKind::Note, u"memLts"_s));
    }

    // The sets repeat the text tables as they stand, so they guard against an entry changed
    // by mistake rather than prove the tables right.
    void coloursAndHiddenGroups()
    {
        for (Language language : {Language::Chinese, Language::English}) {
            const TextTable table = textTable(language);
            // Sets are compared for equality, so an entry added to a table fails as surely as one
            // removed, and the expected names must be changed along with it. The same sets hold
            // for both languages.
            QCOMPARE(controlsOfKind(table, TextKind::RedText),
                     (QSet<QString>{u"labSave"_s, u"labBackUp"_s, u"labEtFreqE"_s, u"labEtCountE"_s,
                                    u"memPtm"_s, u"labPtTable4"_s, u"memLts"_s, u"memOd"_s}));
            QCOMPARE(controlsOfKind(table, TextKind::ButtonFaceBackground),
                     (QSet<QString>{u"memLts"_s, u"memOd"_s}));
            QCOMPARE(controlsOfKind(table, TextKind::Hidden),
                     (QSet<QString>{u"gbPageTable3"_s, u"gbLineTrigger2"_s}));
        }
    }

    void fonts_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("charset");
        QTest::newRow("chinese") << Language::Chinese << u"標楷體"_s << 136;
        QTest::newRow("english") << Language::English << u"MS Sans Serif"_s << 1;
    }

    void fonts()
    {
        QFETCH(Language, language);
        QFETCH(QString, family);
        QFETCH(int, charset);
        const TextTable table = textTable(language);
        // The base font entry has no control name and is found with a null QString, which compares
        // equal to an empty one.
        const TextEntry *base = findEntry(table, TextKind::BaseFont, QString());
        QVERIFY(base);
        QCOMPARE(base->texts, QStringList{family});
        QCOMPARE(base->charset, charset);
        const TextEntry *note = findEntry(table, TextKind::NoteCharset, u"memOd"_s);
        QVERIFY(note);
        // The charset of a note is kept in an entry apart from the base font, and the two have to
        // agree within a language.
        QCOMPARE(note->charset, charset);
        QVERIFY(!fontSubstitutes(family).isEmpty());
    }

    // Windows asks for the Kai face by both its names and draws small texts with the
    // outline twin of the bitmap face; elsewhere the design face comes first, as written.
    void fontFamiliesPerSystem_data()
    {
        // The third column is only the expected head of the list, so families may be appended
        // further back without touching these rows.
        QTest::addColumn<FontSystem>("system");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QStringList>("first");
        QTest::newRow("kai, Windows")
            << FontSystem::Windows << u"標楷體"_s << QStringList{u"標楷體"_s, u"DFKai-SB"_s};
        QTest::newRow("kai, other")
            << FontSystem::Other << u"標楷體"_s << QStringList{u"標楷體"_s, u"Liberation Serif"_s};
        // On Windows the family asked for moves to second place behind its twin; the next row
        // expects the two the other way round.
        QTest::newRow("sans, Windows")
            << FontSystem::Windows << u"MS Sans Serif"_s
            << QStringList{u"Microsoft Sans Serif"_s, u"MS Sans Serif"_s};
        QTest::newRow("sans, other") << FontSystem::Other << u"MS Sans Serif"_s
                                     << QStringList{u"MS Sans Serif"_s, u"Microsoft Sans Serif"_s};
        QTest::newRow("calibri, Windows")
            << FontSystem::Windows << u"Calibri"_s << QStringList{u"Calibri"_s, u"Carlito"_s};
    }

    void fontFamiliesPerSystem()
    {
        QFETCH(FontSystem, system);
        QFETCH(QString, family);
        QFETCH(QStringList, first);
        const QStringList families = fontFamilies(family, system);
        // mid returns fewer items when the list is short, so a list that lacks families fails the
        // comparison rather than reading past its end.
        QCOMPARE(families.mid(0, first.size()), first);
        // Every stand-in is still tried, each once.
        for (const QString &substitute : fontSubstitutes(family))
            QCOMPARE(families.count(substitute), 1);
        QCOMPARE(families.count(family), 1);
    }

    void connectionDependentTexts()
    {
        QCOMPARE(connectButtonCaption(Language::Chinese, true), u"取消連線"_s);
        QCOMPARE(connectButtonCaption(Language::Chinese, false), u"連線"_s);
        QCOMPARE(connectButtonCaption(Language::English, true), u"Disconnect"_s);
        QCOMPARE(connectButtonCaption(Language::English, false), u"Connect"_s);
        QCOMPARE(idLabelPrefix(Language::Chinese), u"目前選擇的ID為："_s);
        QCOMPARE(idLabelPrefix(Language::English), u"Current selected-ID："_s);

        const TextTable table = textTable(Language::English);
        const TextEntry *button = findEntry(table, TextKind::ConnectCaption, u"btnComport"_s);
        QVERIFY(button);
        // The order matters: the caption for the unconnected state comes first and the one for the
        // connected state second.
        QCOMPARE(button->texts, (QStringList{u"Connect"_s, u"Disconnect"_s}));
        const TextEntry *label = findEntry(table, TextKind::IdLabel, u"labRs485Set"_s);
        QVERIFY(label);
        QCOMPARE(label->texts, QStringList{u"Current selected-ID："_s});
    }

    void orderFollowsTheWindow()
    {
        const TextTable table = textTable(Language::Chinese);
        // Gives the index of the first entry for a control, whatever its kind, or -1. The cast on
        // the last return is needed because a lambda with a deduced return type must return the
        // same type everywhere.
        auto position = [&](const QString &control) {
            for (qsizetype i = 0; i < table.size(); ++i) {
                if (table[i].control == control)
                    return i;
            }
            return qsizetype(-1);
        };
        // Names in the order they must first appear in the table. The nameless one stands for the
        // first entry without a control, which has to lie between mmAbout and btnUartListClear.
        // Only neighbours are compared, and that fixes the order of the whole list.
        const QStringList landmarks{
            u"mmClose"_s,        u"mmAbout"_s,      QString(),          u"btnUartListClear"_s,
            u"tsPage1"_s,        u"tsPage6"_s,      u"gbComport"_s,     u"gbSelfTest"_s,
            u"gbBase"_s,         u"rgPtm"_s,        u"memPtm"_s,        u"gbPageTrigger1"_s,
            u"gbPageTrigger2"_s, u"gbPageTable3"_s, u"gbPto"_s,         u"gbLineTrigger"_s,
            u"gbLineTrigger2"_s, u"gbOption"_s,     u"gbDebugIoTest"_s, u"btnGsw"_s};
        for (qsizetype i = 1; i < landmarks.size(); ++i) {
            const QByteArray pair = (landmarks[i - 1] + u" < "_s + landmarks[i]).toUtf8();
            // Without this check a missing control would pass the next line, since -1 is below
            // every real index. A missing last landmark is caught as well: its -1 cannot be above
            // the index of the one before it.
            QVERIFY2(position(landmarks[i - 1]) >= 0, pair.constData());
            QVERIFY2(position(landmarks[i - 1]) < position(landmarks[i]), pair.constData());
        }
    }
};

VARO_TEST_GUILESS_MAIN(TstI18n)
#include "tst_i18n.moc"
