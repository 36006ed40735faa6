/*
 * Checks the table picture, line splitting, generator, position test and the procedures that read
 * and write tables against fixed expectations. Qt Test runs a slot once per row of its _data
 * companion, which supplies the inputs and the expected outcome. Tests that need a link build a
 * fresh Scripted, give it replies in the order they will be asked for, call a procedure, then
 * compare the commands written, the outcome, the log or the boxes. RS232 lists a table after one
 * ptr, RS485 fetches it entry by entry with ptg, so the two need differently shaped replies.
 */
#include "link/command_line.h"
#include "link/link.h"
#include "link/traffic_log.h"
#include "params/sync_scope.h"
#include "ptable/generator.h"
#include "ptable/pt_mode.h"
#include "ptable/single_position.h"
#include "ptable/table_commands.h"
#include "ptable/table_picture.h"
#include "ptable/table_read.h"
#include "ptable/table_text.h"
#include "ptable/table_write.h"
#include "tests/support/scripted_port.h"
#include "tests/support/test_main.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

// Several rows spell this ID out, as in "ptc 3 2" and "3 OK", so changing the constant alone
// breaks them.
constexpr int kBusId = 3;

// A link over a scripted port, open, on the chosen way with bus ID 3.
struct Scripted {
    // The port is given its replies and the link its clock, way and bus ID before the link opens,
    // so a test can start with its first exchange at once.
    explicit Scripted(bool rs485, const QList<QByteArray> &replies = {})
    {
        // A silence costs no wall time.
        port.virtualTime = true;
        // The link reads time from the port, so its time limits follow the virtual clock. The
        // lambda keeps the address of this object, so a Scripted must stay where it was built and
        // not be copied.
        link.setClock([this] { return port.clockMs(); });
        port.setPortName(u"scripted"_s);
        port.replies = replies;
        link.setRs485(rs485);
        link.setRs485Id(kBusId);
        link.openAtSpeed(0);
    }
    // The commands in the order they went out, as strings that compare directly with a
    // QStringList. They carry the bus ID where there is one, but no line end.
    QStringList written() const
    {
        QStringList lines;
        for (const QByteArray &line : port.written)
            lines.append(QString::fromLatin1(line));
        return lines;
    }

    // The port and the log stand before the link because the link is built from both. Members are
    // created in this order and destroyed in reverse, so the link goes first.
    ScriptedPort port;
    TrafficLog log;
    Link link{port, log};
};

// What a box shows, as "text|caption|icon", for comparing with the expected boxes.
QStringList boxes(const PtableMessages &messages)
{
    // The order of the notes is kept, so a comparison also fails when the right boxes come in the
    // wrong order.
    QStringList shown;
    for (const PtableNote &note : messages) {
        const PtableMessageText box = ptableMessageText(note);
        shown.append(box.text + u'|' + box.caption + (box.error ? u"|error"_s : u"|none"_s));
    }
    return shown;
}

// Takes a count, not a last value: numbers(7, 2) gives "7" and "8".
QStringList numbers(int first, int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(QString::number(first + i));
    return lines;
}

// One reply line per entry, CR LF ended, with the bus ID in front on RS485.
QList<QByteArray> replyLines(const QStringList &texts, bool rs485)
{
    // An entry answers one exchange, which suits RS485 reads and single acknowledgements. On RS485
    // "800" becomes "3 800" and an empty text becomes "3 " before the line end, which is a reply
    // with nothing after the ID and not a silence.
    QList<QByteArray> replies;
    for (const QString &text : texts)
        replies.append((rs485 ? QByteArray::number(kBusId) + ' ' : QByteArray()) + text.toLatin1() +
                       "\r\n");
    return replies;
}

// Both ends are included, unlike the count in numbers: profilesIn(7, 9) gives "7", "8" and "9".
QStringList profilesIn(int first, int last)
{
    QStringList profiles;
    for (int p = first; p <= last; ++p)
        profiles.append(QString::number(p));
    return profiles;
}

// The expected boxes are written in the form boxes() produces, so text, caption and icon are
// checked in one comparison.
const QString kSetComplete = u"設定完成|完成|none"_s;
const QString kSetFailed = u"設定失敗|錯誤|error"_s;
const QString kTooMany = u"設定位置超過90個|錯誤|error"_s;
const QString kNoData = u"沒有資料|讀取完成|none"_s;
const QString kReadComplete = u"讀取完成|讀取完成|none"_s;
// The caption says error, yet the box has no error icon; the same holds for the time-out box
// below.
const QString kNothingRead = u"未讀到資料|錯誤|none"_s;
const QString kTimeout = u"RS485 Timeout|錯誤|none"_s;
// The %1 is filled with the reason through arg() before the comparison.
const QString kReadFailed = u"讀取失敗：%1|錯誤|error"_s;
const QString kSingleNoData = u"沒有資料|讀取錯誤|error"_s;
const QString kNotSingle = u"此為Page Trigger Table資料|讀取失敗|error"_s;

} // namespace

// The table procedures over a scripted port: what goes out, how each read ends and
// which boxes the window is asked to show.
class TstPtable : public QObject
{
    Q_OBJECT

private slots:
    // The picture of a table: a tick per position at its place between the lowest and the
    // highest, red where a position is lower than the one before it or repeats an earlier
    // one, and the lines that are not positions counted apart.
    void tablePictureMarks_data()
    {
        // "at" is the distance from the lowest position divided by the span, so 100 between 0 and
        // 400 lies at 0.25. The marked lines are numbered from 1.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<double>>("at");
        QTest::addColumn<QList<int>>("outOfOrder");
        QTest::addColumn<QList<int>>("repeated");
        QTest::addColumn<int>("notPositions");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::newRow("ordered") << QStringList{u"0"_s, u"100"_s, u"400"_s}
                                 << QList<double>{0.0, 0.25, 1.0} << QList<int>{} << QList<int>{}
                                 << 0 << u"0"_s << u"400"_s;
        QTest::newRow("unordered") << QStringList{u"-100"_s, u"300"_s, u"100"_s, u"200"_s}
                                   << QList<double>{0.0, 1.0, 0.5, 0.75} << QList<int>{3}
                                   << QList<int>{} << 0 << u"-100"_s << u"300"_s;
        QTest::newRow("repeated") << QStringList{u"5"_s, u"5"_s, u"9"_s, u"5"_s}
                                  << QList<double>{0.0, 0.0, 1.0, 0.0} << QList<int>{4}
                                  << QList<int>{2, 4} << 0 << u"5"_s << u"9"_s;
        // With a single value the span is zero and gives no ratio; the tick is expected in the
        // middle.
        QTest::newRow("one value") << QStringList{u"7"_s} << QList<double>{0.5} << QList<int>{}
                                   << QList<int>{} << 0 << u"7"_s << u"7"_s;
        // "ERR", the empty line and "1.5" add to the count but get no tick, and they do not affect
        // the lowest and highest labels.
        QTest::newRow("lines that are not positions")
            << QStringList{u"10"_s, u"ERR"_s, u""_s, u"20"_s, u"1.5"_s} << QList<double>{0.0, 1.0}
            << QList<int>{} << QList<int>{} << 3 << u"10"_s << u"20"_s;
        // Without positions there is no lowest or highest, so both labels are empty.
        QTest::newRow("empty") << QStringList{} << QList<double>{} << QList<int>{} << QList<int>{}
                               << 0 << QString() << QString();
    }
    void tablePictureMarks()
    {
        QFETCH(QStringList, lines);
        QFETCH(QList<double>, at);
        QFETCH(QList<int>, outOfOrder);
        QFETCH(QList<int>, repeated);
        const TablePicture picture = tablePicture(lines);
        QList<double> gotAt;
        QList<int> gotOutOfOrder;
        QList<int> gotRepeated;
        // A tick knows the line it came from, so the marks can be compared as line numbers. One
        // tick may enter both lists.
        for (const TablePictureTick &tick : picture.ticks) {
            gotAt.append(tick.at);
            if (tick.outOfOrder)
                gotOutOfOrder.append(tick.line);
            if (tick.repeated)
                gotRepeated.append(tick.line);
        }
        // The expected places are 0, 1, halves and quarters, which a double holds exactly.
        QCOMPARE(gotAt, at);
        QCOMPARE(gotOutOfOrder, outOfOrder);
        QCOMPARE(gotRepeated, repeated);
        // QTEST fetches the named column itself, which is why these three have no QFETCH above.
        QTEST(picture.notPositions, "notPositions");
        QTEST(picture.lowLabel, "low");
        QTEST(picture.highLabel, "high");

        // The SVG draws one tick per position, the marked ones in red, and says how many
        // lines are not positions.
        const QString svg = tablePictureSvg(picture, u"table 1"_s);
        QCOMPARE(svg.count(u"class=\"tick\""_s), at.size());
        // The [^>]* keeps the match inside one element, so a red stroke on a later element is not
        // credited to a tick. The expression is static and is compiled once for all rows.
        static const QRegularExpression redTick(u"class=\"tick\"[^>]*stroke=\"red\""_s);
        // A set, because a line with both marks is still one red tick: in the "repeated" row {4}
        // and {2, 4} unite to two lines, not three.
        QSet<int> marked(outOfOrder.begin(), outOfOrder.end());
        marked.unite(QSet<int>(repeated.begin(), repeated.end()));
        QCOMPARE(int(svg.count(redTick)), int(marked.size()));
        // The note about lines that are not positions is recognised by its red fill, so no other
        // part of the picture may use that attribute.
        QCOMPARE(svg.contains(u"fill=\"red\""_s), picture.notPositions > 0);
        QVERIFY(svg.startsWith(u"<?xml"_s) && svg.endsWith(u"</svg>\n"_s));
    }

    // Both the expected and the actual steps are reduced to a name and the list of profiles that
    // run it, so one comparison covers names, order, scope and any missing or extra step.
    void syncScopeSteps()
    {
        // The steps in the order of the synchronisation, each with its profiles in scope.
        QList<QPair<QString, QStringList>> expected;
        const auto add = [&expected](const QString &step, const QStringList &profiles) {
            expected.append({step, profiles});
        };
        // Adds one step per channel: "ptp" becomes "ptp 1" to "ptp 4", in that order and with the
        // same profiles.
        const auto addFour = [&add](const QString &mnemonic, const QStringList &profiles) {
            for (int n = 1; n <= 4; ++n)
                add(mnemonic + u' ' + QString::number(n), profiles);
        };
        const QStringList all = profilesIn(0, 9);
        const QStringList third = profilesIn(3, 9);
        const QStringList combined{u"4"_s, u"6"_s, u"8"_s, u"9"_s};
        add(u"ver"_s, all);
        add(u"rsp"_s, all);
        add(u"si0"_s, all);
        add(u"ifp"_s, third);
        for (const QString &m : {u"si1"_s, u"dir"_s, u"isp"_s})
            add(m, all);
        add(u"abs"_s, profilesIn(1, 9));
        // The 0 here is a channel number and not part of the mnemonic, as the naming of the actual
        // steps below shows.
        add(u"soe 0"_s, profilesIn(7, 9));
        add(u"soi 0"_s, profilesIn(7, 9));
        addFour(u"ptp"_s, third);
        addFour(u"ptd"_s, all);
        add(u"ple"_s, third);
        addFour(u"pls"_s, third);
        addFour(u"ptl"_s, all);
        addFour(u"pto"_s, {u"9"_s});
        add(u"tables"_s, all);
        for (const QString &m : {u"ptm"_s, u"lti"_s, u"ifl"_s, u"mul"_s, u"div"_s})
            add(m, third);
        add(u"drp"_s, all);
        addFour(u"ltm"_s, {u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"5"_s, u"7"_s});
        addFour(u"ltd"_s, all);
        addFour(u"ltx"_s, combined);
        addFour(u"lty"_s, combined);
        addFour(u"lto"_s, combined);
        for (const QString &m : {u"lts"_s, u"pts"_s, u"od"_s})
            add(m, all);

        QList<QPair<QString, QStringList>> actual;
        for (const SyncStep &step : syncScope()) {
            // The page tables step is named by its kind, because it is listed as "tables" above
            // and not by a mnemonic.
            QString name =
                step.kind == SyncStepKind::PageTables ? u"tables"_s : step.mnemonic.toString();
            // A negative channel marks a step without channels. Channel 0 is a real one and gets
            // its suffix, as in "soe 0".
            if (step.channel >= 0)
                name += u' ' + QString::number(step.channel);
            QStringList profiles;
            // The scope is found by asking for each profile from 0 to 9, so a gap such as the one
            // between 4 and 6 shows up in the list.
            for (int p = 0; p <= 9; ++p) {
                if (stepInScope(step, p))
                    profiles.append(QString::number(p));
            }
            actual.append({name, profiles});
            // An unidentified unit runs every step but the version read.
            QCOMPARE(stepInScope(step, -1), name != u"ver"_s);
            // Profile 10 lies above the known ones and is expected to behave like -1. Even a step
            // kept to profile 9, such as "pto 1", is then in scope.
            QCOMPARE(stepInScope(step, 10), name != u"ver"_s);
        }
        // Comparing the lists as a whole makes the order part of the test: moving a step in
        // syncScope() means moving it above too.
        QCOMPARE(actual, expected);
        // A step with channels is found only together with its channel; the bare "ltm" finds
        // nothing because no such step exists.
        QVERIFY(findSyncStep(u"ltm", 3));
        QVERIFY(!findSyncStep(u"ltm"));
        QCOMPARE(pageTablesStep().kind, SyncStepKind::PageTables);
    }

    void ptModeWrittenByProfile()
    {
        // The split matches the scope of the ptm step in syncScopeSteps: profiles 0 to 2 do not
        // get the mode, 3 to 9 do, and so does an unidentified unit at -1.
        for (int profile = -1; profile <= 9; ++profile)
            QCOMPARE(ptModeWritten(profile), profile < 0 || profile >= 3);
    }

    void tableLines_data()
    {
        // A line break ends a line and does not open another one, so a final break adds no empty
        // line.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QString() << QStringList{};
        // One break ends one empty line, whereas an empty text has no line at all.
        QTest::newRow("one line break") << u"\n"_s << QStringList{QString()};
        QTest::newRow("no final break") << u"1\n2"_s << QStringList{u"1"_s, u"2"_s};
        QTest::newRow("final break") << u"1\n2\n"_s << QStringList{u"1"_s, u"2"_s};
        // The second break ends an empty line of its own. Keeping it matters, since an empty line
        // is not a position and makes writeTable refuse the table.
        QTest::newRow("empty line kept") << u"1\n\n"_s << QStringList{u"1"_s, QString()};
        // CR LF counts as one break and a lone CR as one too, so mixed line ends give no empty
        // lines in between.
        QTest::newRow("CR LF and CR") << u"1\r\n2\r3\r\n"_s << QStringList{u"1"_s, u"2"_s, u"3"_s};
        // Blanks stay, so the split hides nothing from the position check that follows before a
        // write.
        QTest::newRow("untrimmed") << u" 5 \n"_s << QStringList{u" 5 "_s};
    }
    void tableLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        // The slot has the same name as the function under test and hides it; without the leading
        // :: the call would mean the slot.
        QCOMPARE(::tableLines(text), lines);
    }

    void generator_data()
    {
        // The fields are the start position, the interval and the count, as typed. "replaceEditor"
        // tells whether the window is to put the lines in place of its present text.
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<bool>("replaceEditor");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("shown");
        const QStringList none;
        QTest::newRow("initial fields")
            << QStringList{u"0"_s, u"100"_s, u"5"_s} << true
            << QStringList{u"0"_s, u"100"_s, u"200"_s, u"300"_s, u"400"_s} << none;
        QTest::newRow("falling") << QStringList{u"10"_s, u"-5"_s, u"3"_s} << true
                                 << QStringList{u"10"_s, u"5"_s, u"0"_s} << none;
        // The fields take a leading blank and a plus sign, which a table line may not have. The
        // generated lines are plain numbers again: 7, then 7 + 3 = 10.
        QTest::newRow("blanks and signs") << QStringList{u" 7"_s, u"+3"_s, u"2"_s} << true
                                          << QStringList{u"7"_s, u"10"_s} << none;
        // A refused interval leaves the editor's text as it is.
        QTest::newRow("interval 0") << QStringList{u"0"_s, u"0"_s, u"5"_s} << false << none
                                    << QStringList{u"間隔不能為0|錯誤|error"_s};
        QTest::newRow("count 0") << QStringList{u"0"_s, u"100"_s, u"0"_s} << false << none
                                 << QStringList{u"次數不能為0|錯誤|error"_s};
        // A negative count gives no lines and no box, yet the editor is replaced and so ends up
        // empty. Count 0 above is refused and keeps the text.
        QTest::newRow("count -2") << QStringList{u"0"_s, u"100"_s, u"-2"_s} << true << none << none;
        // 2147483547 + 100 = 2147483647, the highest value a signed 32-bit integer holds, so the
        // limit itself is allowed.
        QTest::newRow("last position is the largest integer")
            << QStringList{u"2147483547"_s, u"100"_s, u"2"_s} << true
            << QStringList{u"2147483547"_s, u"2147483647"_s} << none;
        const QStringList outOfRange{u"產生的位置超出範圍|錯誤|error"_s};
        // The start fits, but the second position would be 2147483648. One position out of range
        // refuses the whole table, and no partial list comes back.
        QTest::newRow("beyond the largest integer")
            << QStringList{u"2147483548"_s, u"100"_s, u"2"_s} << false << none << outOfRange;
        QTest::newRow("below the smallest integer")
            << QStringList{u"-2147483549"_s, u"-100"_s, u"2"_s} << false << none << outOfRange;
        // -2147483548 - 100 = -2147483648, which is still in range.
        QTest::newRow("last position is the smallest integer")
            << QStringList{u"-2147483548"_s, u"-100"_s, u"2"_s} << true
            << QStringList{u"-2147483548"_s, u"-2147483648"_s} << none;
        // The third position is 2 * 2147483647 = 4294967294. A sum kept in 32 bits would wrap to
        // -2 and pass for a position, so the range has to be checked in wider arithmetic.
        QTest::newRow("far beyond")
            << QStringList{u"0"_s, u"2147483647"_s, u"3"_s} << false << none << outOfRange;
        // A count no table takes is refused before the editor is asked to hold it.
        const QStringList tooMany{u"次數超出範圍 (the count must be 1 to 100000)|錯誤|error"_s};
        // One above the bound of 100000 named in the box.
        QTest::newRow("count above the bound")
            << QStringList{u"0"_s, u"1"_s, u"100001"_s} << false << none << tooMany;
        // With this interval the positions would leave the range as well, but the box speaks of
        // the count, so the count is checked first and no long run is started.
        QTest::newRow("two thousand million")
            << QStringList{u"0"_s, u"100"_s, u"2000000000"_s} << false << none << tooMany;
    }
    void generator()
    {
        QFETCH(QStringList, fields);
        QFETCH(bool, replaceEditor);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, shown);
        const GenerateOutcome outcome = generateTable(fields.at(0), fields.at(1), fields.at(2));
        QCOMPARE(outcome.replaceEditor, replaceEditor);
        QCOMPARE(outcome.lines, lines);
        QCOMPARE(boxes(outcome.messages), shown);
        // A refusal with a box is not a conversion error; that is kept for fields that are no
        // integer at all.
        QVERIFY(!outcome.conversionError);
    }

    void generatorConversion_data()
    {
        // Fields that do not read as integers. The error quotes the field's text and is handed
        // back apart from the boxes.
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<bool>("replaceEditor");
        QTest::addColumn<QString>("text");
        // The interval and the count are converted before the editor is touched, so a failure in
        // either keeps its text.
        QTest::newRow("interval") << QStringList{u"0"_s, u"1.5"_s, u"5"_s} << false
                                  << u"'1.5' is not a valid integer value"_s;
        QTest::newRow("count") << QStringList{u"0"_s, u"100"_s, u"ten"_s} << false
                               << u"'ten' is not a valid integer value"_s;
        // The editor has already been emptied when the start position fails.
        QTest::newRow("start") << QStringList{QString(), u"100"_s, u"5"_s} << true
                               << u"'' is not a valid integer value"_s;
    }
    void generatorConversion()
    {
        QFETCH(QStringList, fields);
        QFETCH(bool, replaceEditor);
        QFETCH(QString, text);
        const GenerateOutcome outcome = generateTable(fields.at(0), fields.at(1), fields.at(2));
        QCOMPARE(outcome.replaceEditor, replaceEditor);
        QVERIFY(outcome.lines.isEmpty());
        QVERIFY(outcome.messages.isEmpty());
        // QVERIFY leaves the test when there is no error, which keeps the next line from
        // dereferencing an empty result.
        QVERIFY(outcome.conversionError);
        QCOMPARE(outcome.conversionError->text(), text);
    }

    // A position is an optional minus sign and decimal digits within the signed 32-bit
    // range; nothing else is, and nothing else is ever written to a table.
    void positions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("position");
        QTest::newRow("zero") << u"0"_s << true;
        QTest::newRow("negative") << u"-1500"_s << true;
        QTest::newRow("leading zeros") << u"007"_s << true;
        QTest::newRow("highest") << u"2147483647"_s << true;
        QTest::newRow("lowest") << u"-2147483648"_s << true;
        // The same number of digits as the highest position, so a check of the length alone would
        // let it through.
        QTest::newRow("one above") << u"2147483648"_s << false;
        QTest::newRow("one below") << u"-2147483649"_s << false;
        QTest::newRow("eleven digits") << u"10000000000"_s << false;
        // The value decides, not the length: twelve digits with leading zeros are still 7.
        QTest::newRow("leading zeros past ten digits") << u"000000000007"_s << true;
        QTest::newRow("lowest past ten digits") << u"-0002147483648"_s << true;
        QTest::newRow("one below past ten digits") << u"-0002147483649"_s << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("minus alone") << u"-"_s << false;
        QTest::newRow("trailing blank") << u"9 "_s << false;
        QTest::newRow("leading blank") << u" 9"_s << false;
        QTest::newRow("plus sign") << u"+5"_s << false;
        QTest::newRow("two signs") << u"--5"_s << false;
        QTest::newRow("fraction") << u"7.5"_s << false;
        QTest::newRow("hexadecimal") << u"0x10"_s << false;
        QTest::newRow("exponent") << u"1e9"_s << false;
        QTest::newRow("comment") << u"# pos"_s << false;
        QTest::newRow("tab") << u"\t5"_s << false;
        QTest::newRow("carriage return") << u"1\rfac"_s << false;
        // A decimal digit in Unicode, but not one of the ASCII digits 0 to 9 that a position
        // consists of.
        QTest::newRow("full-width digit") << u"\uFF15"_s << false;
    }
    void positions()
    {
        QFETCH(QString, text);
        QFETCH(bool, position);
        QCOMPARE(isPosition(text), position);
        QCOMPARE(firstBadPosition({u"1"_s, text, u"x"_s}).has_value(), true);
        QCOMPARE(firstBadPosition({u"1"_s, text, u"x"_s})->line, position ? 3 : 2);
    }

    // The one command builder keeps a position verbatim and refuses what no line may carry.
    void writeCommandKeepsThePosition()
    {
        // The number after ptw is the table. No bus ID is put in here, although the RS485 rows of
        // write_data show one in front of the table number.
        QCOMPARE(writeCommand(2, u"-1500"_s), u"ptw 2 -1500"_s);
        // The refusal is an exception, so a caller gets no command text it could send by mistake.
        QVERIFY_THROWS_EXCEPTION(CommandRefused, writeCommand(2, u"1\rfac"_s));
    }

    void write_data()
    {
        // "sent" holds the expected commands and "written" the verdict. A write clears the table
        // with ptc and then sends one ptw per line.
        QTest::addColumn<bool>("rs485");
        QTest::addColumn<int>("n");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<QByteArray>>("replies");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QStringList>("shown");
        // One reply for the clear and 90 for the entries, enough for the largest table. Shorter
        // rows leave the rest unused.
        const QList<QByteArray> ok(91, "OK\r\n");
        const QStringList ninety = numbers(1000, 90);
        QStringList ninetySent{u"ptc 1"_s};
        for (const QString &line : ninety)
            ninetySent.append(u"ptw 1 "_s + line);
        // The clear goes first; after the entries it would wipe what was just written.
        QTest::newRow("three") << false << 2 << QStringList{u"1500"_s, u"-7"_s, u"0"_s} << ok
                               << false
                               << QStringList{u"ptc 2"_s, u"ptw 2 1500"_s, u"ptw 2 -7"_s,
                                              u"ptw 2 0"_s}
                               << true << QStringList{kSetComplete};
        // 90 entries are the most a table takes, so this row must pass and the next one, with 91,
        // must not.
        QTest::newRow("90 lines") << false << 1 << ninety << ok << false << ninetySent << true
                                  << QStringList{kSetComplete};
        // Not even the clear is sent, so an oversized list costs the controller nothing of its
        // present table.
        QTest::newRow("91 lines") << false << 1 << numbers(1000, 91) << ok << false << QStringList{}
                                  << false << QStringList{kTooMany};
        // Nothing at all is sent for a table with a line that is not a position: the
        // controller keeps its table, and the first such line is named.
        QTest::newRow("empty line")
            << false << 3 << QStringList{u"7"_s, u"8"_s, QString()} << ok << false << QStringList{}
            << false
            << QStringList{u"設定失敗：第 3 行不是位置：'' (table write refused: line 3 is not a "
                           u"position: '')|錯誤|error"_s};
        QTest::newRow("trailing blank, then a fraction")
            << false << 1 << QStringList{u"1"_s, u"9 "_s, u"7.5"_s} << ok << false << QStringList{}
            << false
            << QStringList{u"設定失敗：第 2 行不是位置：'9 ' (table write refused: line 2 is not a "
                           u"position: '9 ')|錯誤|error"_s};
        // The carriage return is shown as \x0D, so the box stays on one line and the character can
        // be seen.
        QTest::newRow("a control character is named escaped")
            << false << 1 << QStringList{u"2\r3"_s} << ok << false << QStringList{} << false
            << QStringList{u"設定失敗：第 1 行不是位置：'2\\x0D3' (table write refused: line 1 is "
                           u"not a position: '2\\x0D3')|錯誤|error"_s};
        QTest::newRow("a bad line is found before the count")
            << false << 1 << (numbers(1000, 95) << u"1e9"_s) << ok << false << QStringList{}
            << false
            << QStringList{u"設定失敗：第 96 行不是位置：'1e9' (table write refused: line 96 is "
                           u"not a position: '1e9')|錯誤|error"_s};
        // An empty list is a valid write: the clear alone goes out and leaves an empty table.
        QTest::newRow("no lines") << false << 4 << QStringList{} << ok << false
                                  << QStringList{u"ptc 4"_s} << true << QStringList{kSetComplete};
        // The first OK answers the clear, the next two the entries 1 and 2, and ERR the entry 3.
        // The write stops there, so entries 4 and 5 are not sent and the last reply stays unused.
        QTest::newRow("third refused")
            << false << 1 << numbers(1, 5)
            << QList<QByteArray>{"OK\r\n", "OK\r\n", "OK\r\n", "ERR\r\n", "OK\r\n"} << false
            << QStringList{u"ptc 1"_s, u"ptw 1 1"_s, u"ptw 1 2"_s, u"ptw 1 3"_s} << false
            << QStringList{kSetFailed};
        // An empty reply plays a silence. Without an OK for the clear no entry is sent, yet the
        // exchange still fills two log lines, the second being empty.
        QTest::newRow("clear unanswered")
            << false << 1 << numbers(1, 2) << QList<QByteArray>{QByteArray()} << false
            << QStringList{u"ptc 1"_s} << false << QStringList{kSetFailed};
        // The reply must be exactly "OK"; a trailing blank makes it a refusal.
        QTest::newRow("OK with a trailing blank")
            << false << 1 << numbers(1, 1) << QList<QByteArray>{"OK \r\n"} << false
            << QStringList{u"ptc 1"_s} << false << QStringList{kSetFailed};
        // Silent drops the box of a success. The two rows that follow show that a failure and the
        // limit still ask for theirs.
        QTest::newRow("silent success")
            << false << 1 << numbers(1, 1) << ok << true << QStringList{u"ptc 1"_s, u"ptw 1 1"_s}
            << true << QStringList{};
        QTest::newRow("silent failure")
            << false << 1 << numbers(1, 1) << QList<QByteArray>{"OK\r\n", "ERR\r\n"} << true
            << QStringList{u"ptc 1"_s, u"ptw 1 1"_s} << false << QStringList{kSetFailed};
        QTest::newRow("silent limit") << false << 1 << numbers(1, 91) << ok << true << QStringList{}
                                      << false << QStringList{kTooMany};
        // The bus ID goes between the mnemonic and the table number: "ptc 3 2" is table 2 on unit
        // 3. The ID in front of a reply is taken off before it is compared with "OK". Three
        // replies cover one clear and two entries.
        QTest::newRow("RS485") << true << 2 << numbers(7, 2) << QList<QByteArray>(3, "3 OK\r\n")
                               << false << QStringList{u"ptc 3 2"_s, u"ptw 3 2 7"_s, u"ptw 3 2 8"_s}
                               << true << QStringList{kSetComplete};
    }
    void write()
    {
        QFETCH(bool, rs485);
        QFETCH(int, n);
        QFETCH(QStringList, lines);
        QFETCH(QList<QByteArray>, replies);
        QFETCH(bool, silent);
        QFETCH(QStringList, sent);
        QFETCH(bool, written);
        QFETCH(QStringList, shown);
        // The link is new for this row, so the commands and log lines counted below belong to this
        // write alone.
        Scripted s(rs485, replies);
        const TableWriteOutcome outcome = writeTable(s.link, n, lines, silent);
        QCOMPARE(s.written(), sent);
        QCOMPARE(outcome.written, written);
        QCOMPARE(boxes(outcome.messages), shown);
        // Every command and its reply are logged by the transaction.
        QCOMPARE(s.log.lineCount(), 2 * sent.size());
    }

    void listing_data()
    {
        // On RS232 one ptr brings the whole table as a stream of lines. "lines" holds the accepted
        // positions, "logged" also the command, the end marker and the line that stopped the read.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<ReadEnd>("end");
        QTest::addColumn<QStringList>("logged");
        QTest::addColumn<QStringList>("shown");
        // The marker is logged but does not become a table line, and the read ends without waiting
        // for more.
        QTest::newRow("empty table")
            << QByteArray("No Data!\r\n") << false << QStringList{} << ReadEnd::NoData
            << QStringList{u"ptr 2"_s, u"No Data!"_s} << QStringList{kNoData};
        QTest::newRow("three entries")
            << QByteArray("100\r\n-5\r\n300\r\nThe End!\r\n") << false
            << QStringList{u"100"_s, u"-5"_s, u"300"_s} << ReadEnd::EndMarker
            << QStringList{u"ptr 2"_s, u"100"_s, u"-5"_s, u"300"_s, u"The End!"_s}
            << QStringList{kReadComplete};
        // A line that is neither a position nor an end marker ends the listing at once as a
        // failure; so does a line cut off before its line end (a chunk of a streaming line).
        QTest::newRow("a line that is not a position")
            << QByteArray("100\r\n 300\r\n200\r\nThe End!\r\n") << false << QStringList{u"100"_s}
            << ReadEnd::NotAPosition << QStringList{u"ptr 2"_s, u"100"_s, u" 300"_s}
            << QStringList{kReadFailed.arg(u"' 300' 不是位置 (the device listed ' 300', which "
                                           u"is not a position)"_s)};
        // A refusal by the controller needs no case of its own: "ERR" is simply not a position.
        QTest::newRow("a refusal")
            << QByteArray("ERR\r\n") << false << QStringList{} << ReadEnd::NotAPosition
            << QStringList{u"ptr 2"_s, u"ERR"_s}
            << QStringList{kReadFailed.arg(u"'ERR' 不是位置 (the device listed 'ERR', which is "
                                           u"not a position)"_s)};
        // "20" would pass as a position, but without its line end it may be the front of a longer
        // number such as 200, so it is logged and not kept.
        QTest::newRow("a line cut off")
            << QByteArray("100\r\n20") << false << QStringList{u"100"_s} << ReadEnd::Cut
            << QStringList{u"ptr 2"_s, u"100"_s, u"20"_s}
            << QStringList{kReadFailed.arg(u"'20' 在行尾之前中斷 (the line '20' was cut off "
                                           u"before its line end)"_s)};
        // The line feed left in front counts towards the bound of one line.
        const QString chunk(Link::kMaxReplyBytes - 1, u'x');
        // The reply must be longer than the bound for one line. The read gives up at the first
        // chunk, and the rest of the stream is not logged.
        QTest::newRow("a streaming line")
            << QByteArray(1000, 'x') << false << QStringList{} << ReadEnd::Cut
            << QStringList{u"ptr 2"_s, chunk}
            << QStringList{kReadFailed.arg(u"'%1' 在行尾之前中斷 (the line '%1' was cut off "
                                           u"before its line end)"_s.arg(chunk))};
        // Five lines more than the bound are on offer, and neither the lines nor the log contain
        // them. Silent hides the failure box here, so a caller that reads silently has to look at
        // the end value.
        QTest::newRow("a listing without end")
            << QByteArray("7\r\n").repeated(kMaxListedLines + 5) << true
            << QStringList(kMaxListedLines, u"7"_s) << ReadEnd::Unending
            << QStringList{u"ptr 2"_s} + QStringList(kMaxListedLines, u"7"_s) << QStringList{};
        // The marker is recognised by its beginning, so extra text after it does no harm.
        QTest::newRow("marker with more text")
            << QByteArray("1\r\nThe End!!\r\n") << false << QStringList{u"1"_s}
            << ReadEnd::EndMarker << QStringList{u"ptr 2"_s, u"1"_s, u"The End!!"_s}
            << QStringList{kReadComplete};
        // Entries followed by silence count as a complete read for the window. The end value still
        // tells it apart from a listing closed by its marker.
        QTest::newRow("stops without its marker")
            << QByteArray("100\r\n200\r\n") << false << QStringList{u"100"_s, u"200"_s}
            << ReadEnd::Silence << QStringList{u"ptr 2"_s, u"100"_s, u"200"_s}
            << QStringList{kReadComplete};
        // Silence without one entry is a different outcome: the box says that nothing was read,
        // not that the table is empty.
        QTest::newRow("nothing at all")
            << QByteArray() << false << QStringList{} << ReadEnd::Silence << QStringList{u"ptr 2"_s}
            << QStringList{kNothingRead};
        QTest::newRow("silent") << QByteArray("No Data!\r\n") << true << QStringList{}
                                << ReadEnd::NoData << QStringList{u"ptr 2"_s, u"No Data!"_s}
                                << QStringList{};
    }
    void listing()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, silent);
        QFETCH(QStringList, lines);
        QFETCH(ReadEnd, end);
        QFETCH(QStringList, logged);
        QFETCH(QStringList, shown);
        Scripted s(false, {reply});
        // A line feed left from an earlier reply is not cleared away and not a line.
        s.port.input = "\n";
        const TableReadOutcome outcome = readTable(s.link, 2, silent);
        // One command is enough for the listing, however many lines it has.
        QCOMPARE(s.written(), QStringList{u"ptr 2"_s});
        QCOMPARE(outcome.lines, lines);
        QCOMPARE(outcome.end, end);
        QCOMPARE(s.log.lines(), logged);
        QCOMPARE(boxes(outcome.messages), shown);
    }

    // A listing of many positions is read whole; one that never ends stops at its bound and
    // says so, and the link drops the rest before its next command.
    void listingBound()
    {
        // The marker is the last line the bound allows: kMaxListedLines - 1 entries and "The End!"
        // make exactly kMaxListedLines lines.
        Scripted s(false, {QByteArray("5\r\n").repeated(kMaxListedLines - 1) + "The End!\r\n"});
        QCOMPARE(readTable(s.link, 1, false).lines.size(), kMaxListedLines - 1);
        // No marker and one line more than the bound, so one "5" is still waiting in the port when
        // the read gives up.
        Scripted endless(false, {QByteArray("5\r\n").repeated(kMaxListedLines + 1)});
        const TableReadOutcome outcome = readTable(endless.link, 1, false);
        QCOMPARE(outcome.end, ReadEnd::Unending);
        QCOMPARE(boxes(outcome.messages),
                 QStringList{kReadFailed.arg(u"表格 1 的清單沒有結束 (the listing of table 1 did "
                                             u"not end)"_s)});
        // The fault text for use outside a box: it has the English reason alone and adds the
        // command and the place it was sent to.
        QCOMPARE(tableReadFaultText(outcome.read(), 1, u"table 1"_s, u"P"_s),
                 u"the listing of table 1 did not end (ptr 1 on P)"_s);
        // The next command must get its own reply. Were the leftover "5" not dropped first, it
        // would be taken as the answer to pte.
        endless.port.replies = {"OK\r\n"};
        QCOMPARE(endless.link.query(u"pte 1"_s), u"OK"_s);
        // A reply is complete at its carriage return, which leaves the line feed in the port. This
        // is the leftover that listing() places in front of its reply.
        QCOMPARE(endless.port.input, QByteArray("\n"));
        // The virtual clock stands at one idle limit after the listing and the query together, so
        // dropping the leftover must not cost more waiting than that.
        QCOMPARE(endless.port.clockMs(), Link::kIdleLimitMs);
    }

    // The stop request is asked before every line and every entry; what was read is kept.
    void stopBetweenLines_data()
    {
        QTest::addColumn<bool>("rs485");
        QTest::newRow("RS232") << false;
        QTest::newRow("RS485") << true;
    }
    void stopBetweenLines()
    {
        QFETCH(bool, rs485);
        // RS485 needs a reply per entry, RS232 a single reply with the lines in it.
        Scripted s(rs485, rs485 ? replyLines(numbers(1, 5), true)
                                : QList<QByteArray>{"1\r\n2\r\n3\r\n4\r\n5\r\n"});
        // The request answers no, no, yes. It is asked before a line is read, so the third answer
        // comes after two entries.
        int asked = 0;
        const TableReadOutcome outcome =
            readTable(s.link, 1, false, {}, [&asked] { return ++asked > 2; });
        QCOMPARE(outcome.end, ReadEnd::Stopped);
        QCOMPARE(outcome.lines, numbers(1, 2));
        // The read was not silent, yet a stop asks for no box.
        QVERIFY(outcome.messages.isEmpty());
        // RS485 sent a ptg for each of the two entries and none for the third; RS232 sent its one
        // ptr before the first line.
        QCOMPARE(s.written().size(), rs485 ? 2 : 1);
    }

    void entries_data()
    {
        // On RS485 entry k is asked for with ptg, the bus ID, the table and k, counted from 1.
        // "exchanges" says how many such questions the read may ask.
        QTest::addColumn<int>("n");
        QTest::addColumn<QStringList>("replies");
        QTest::addColumn<int>("exchanges");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<ReadEnd>("end");
        QTest::addColumn<QStringList>("shown");
        // H8001 stands for no entry. As the answer to the first question it means an empty table,
        // after one or more entries it is the end of the table.
        QTest::newRow("empty table, PT1") << 1 << QStringList{u"H8001"_s} << 1 << QStringList{}
                                          << ReadEnd::NoData << QStringList{kNoData};
        // Text after the code does not change its meaning, and the table number makes no
        // difference.
        QTest::newRow("empty table, PT4")
            << 4 << QStringList{u"H8001 no entry"_s} << 1 << QStringList{} << ReadEnd::NoData
            << QStringList{kNoData};
        // Three entries take four questions, since only the H8001 to the fourth shows that the
        // table has ended.
        QTest::newRow("three entries") << 2 << QStringList{u"10"_s, u"20"_s, u"30"_s, u"H8001"_s}
                                       << 4 << QStringList{u"10"_s, u"20"_s, u"30"_s}
                                       << ReadEnd::EndMarker << QStringList{kReadComplete};
        // The read stops after entry 90, the same limit writeTable has, and does not ask for entry
        // 91. Reaching the bound counts as complete.
        QTest::newRow("more than 90") << 1 << numbers(1, 95) << 90 << numbers(1, 90)
                                      << ReadEnd::Bound << QStringList{kReadComplete};
        // The second reply has the bus ID and nothing else. The 10 read before is kept in the
        // lines although the box says that nothing was read.
        QTest::newRow("empty reply")
            << 1 << QStringList{u"10"_s, QString()} << 2 << QStringList{u"10"_s}
            << ReadEnd::EmptyReply << QStringList{kNothingRead};
        // The time-out arrives as a reply text, not as a silence, and the two entries before it
        // are kept.
        QTest::newRow("bus time-out")
            << 1 << QStringList{u"10"_s, u"20"_s, u"RS485 Timeout!"_s} << 3
            << QStringList{u"10"_s, u"20"_s} << ReadEnd::Rs485Timeout << QStringList{kTimeout};
        // The read ends at the bad reply, so entry 3 is not asked for although a reply is ready.
        QTest::newRow("not a position")
            << 1 << QStringList{u"10"_s, u"ERR"_s, u"30"_s} << 2 << QStringList{u"10"_s}
            << ReadEnd::NotAPosition
            << QStringList{kReadFailed.arg(u"'ERR' 不是位置 (the device listed 'ERR', which is "
                                           u"not a position)"_s)};
    }
    void entries()
    {
        QFETCH(int, n);
        QFETCH(QStringList, replies);
        QFETCH(int, exchanges);
        QFETCH(QStringList, lines);
        QFETCH(ReadEnd, end);
        QFETCH(QStringList, shown);
        Scripted s(true, replyLines(replies, true));
        const TableReadOutcome outcome = readTable(s.link, n, false);
        QStringList asked;
        // The expected questions run without gaps or repeats from 1, so a skipped or repeated
        // entry fails the comparison.
        for (int k = 1; k <= exchanges; ++k)
            asked.append(u"ptg %1 %2 %3"_s.arg(kBusId).arg(n).arg(k));
        QCOMPARE(s.written(), asked);
        QCOMPARE(outcome.lines, lines);
        QCOMPARE(outcome.end, end);
        QCOMPARE(boxes(outcome.messages), shown);
        QCOMPARE(s.log.lineCount(), 2 * exchanges);
        // A second read on the same link gets whatever the script has left. However it ends, a
        // silent read asks for no box.
        QVERIFY(readTable(s.link, n, true).messages.isEmpty());
    }

    void singleSet_data()
    {
        // A single position is a table with one entry: clear, write, then reload with pte. "done"
        // needs an OK to all three.
        QTest::addColumn<bool>("rs485");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QStringList>("replies");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QStringList>("shown");
        const QStringList ok{u"OK"_s, u"OK"_s, u"OK"_s};
        // Success brings no box; the outcome reports it through "done" and the table.
        QTest::newRow("all OK") << false << u"2500"_s << ok
                                << QStringList{u"ptc 3"_s, u"ptw 3 2500"_s, u"pte 3"_s} << true
                                << QStringList{};
        // The entry was accepted, but without the reload the setting does not count as done and no
        // table is handed back.
        QTest::newRow("reload refused")
            << false << u"2500"_s << QStringList{u"OK"_s, u"OK"_s, u"ERR"_s}
            << QStringList{u"ptc 3"_s, u"ptw 3 2500"_s, u"pte 3"_s} << false
            << QStringList{kSetFailed};
        // A refused clear ends the procedure, so neither the position nor the reload goes out.
        QTest::newRow("clear refused")
            << false << u"2500"_s << QStringList{u"ERR"_s} << QStringList{u"ptc 3"_s} << false
            << QStringList{kSetFailed};
        // A value that is not a position would empty the table and then be refused.
        QTest::newRow("not a position")
            << false << u"12abc"_s << ok << QStringList{} << false
            << QStringList{u"設定失敗：'12abc' 不是位置 (position refused: '12abc' is not a "
                           u"position)|錯誤|error"_s};
        QTest::newRow("a line end")
            << false << u"1\rfac"_s << ok << QStringList{} << false
            << QStringList{u"設定失敗：'1\\x0Dfac' 不是位置 (position refused: '1\\x0Dfac' is not "
                           u"a position)|錯誤|error"_s};
        // The first 3 is the bus ID and the second the table, which happen to be equal here.
        QTest::newRow("RS485") << true << u"-4"_s << ok
                               << QStringList{u"ptc 3 3"_s, u"ptw 3 3 -4"_s, u"pte 3 3"_s} << true
                               << QStringList{};
    }
    void singleSet()
    {
        QFETCH(bool, rs485);
        QFETCH(QString, position);
        QFETCH(QStringList, replies);
        QFETCH(QStringList, sent);
        QFETCH(bool, done);
        QFETCH(QStringList, shown);
        Scripted s(rs485, replyLines(replies, rs485));
        const SinglePositionSetOutcome outcome = setSinglePosition(s.link, 3, position);
        QCOMPARE(s.written(), sent);
        QCOMPARE(outcome.done, done);
        // The new table text is given back only after full success; otherwise it is empty, so a
        // caller must check "done" before using it.
        QCOMPARE(outcome.table, done ? QStringList{position} : QStringList{});
        QCOMPARE(boxes(outcome.messages), shown);
    }

    void singleRead_data()
    {
        // Built on a table read, whose lines are judged afterwards: one entry is a single
        // position, several are a page table, none is no data. An empty "position" in a row means
        // that no position is expected.
        QTest::addColumn<bool>("rs485");
        QTest::addColumn<QList<QByteArray>>("replies");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QStringList>("shown");
        const QStringList list{u"ptr 4"_s};
        const QStringList three{u"1"_s, u"2"_s, u"3"_s};
        // A clean single position asks for no box, where readTable itself would say that the read
        // is complete.
        QTest::newRow("one position") << false << QList<QByteArray>{"800\r\nThe End!\r\n"} << false
                                      << list << QStringList{u"800"_s} << u"800"_s << QStringList{};
        // The lines are still handed back, so the caller can show the table although it is not a
        // single position.
        QTest::newRow("three positions")
            << false << QList<QByteArray>{"1\r\n2\r\n3\r\nThe End!\r\n"} << false << list << three
            << QString() << QStringList{kNotSingle};
        // The plain "no data" box of a table read is replaced by one with an error icon.
        QTest::newRow("empty table") << false << QList<QByteArray>{"No Data!\r\n"} << false << list
                                     << QStringList{} << QString() << QStringList{kSingleNoData};
        QTest::newRow("one position, no marker")
            << false << QList<QByteArray>{"800\r\n"} << false << list << QStringList{u"800"_s}
            << u"800"_s << QStringList{kReadComplete};
        // Two boxes in this order: how the read ended, then what was wrong with its content.
        QTest::newRow("three positions, no marker")
            << false << QList<QByteArray>{"1\r\n2\r\n3\r\n"} << false << list << three << QString()
            << QStringList{kReadComplete, kNotSingle};
        // Silent suppresses both of those boxes, but the position stays empty and the lines are
        // kept.
        QTest::newRow("silent") << false << QList<QByteArray>{"1\r\n2\r\n3\r\n"} << true << list
                                << three << QString() << QStringList{};
        // One position read before a line that is none is no position.
        QTest::newRow("a line that is not a position")
            << false << QList<QByteArray>{"800\r\nxyz\r\nThe End!\r\n"} << false << list
            << QStringList{u"800"_s} << QString()
            << QStringList{kReadFailed.arg(u"'xyz' 不是位置 (the device listed 'xyz', which is "
                                           u"not a position)"_s)};
        // The first reply is the entry and the H8001 to the second question confirms that there is
        // no other.
        QTest::newRow("RS485 one position") << true << replyLines({u"800"_s, u"H8001"_s}, true)
                                            << false << QStringList{u"ptg 3 4 1"_s, u"ptg 3 4 2"_s}
                                            << QStringList{u"800"_s} << u"800"_s << QStringList{};
        QTest::newRow("RS485 empty table")
            << true << replyLines({u"H8001"_s}, true) << false << QStringList{u"ptg 3 4 1"_s}
            << QStringList{} << QString() << QStringList{kSingleNoData};
        // The entry read before the time-out still counts as the position and the box reports the
        // time-out. The "xyz" row above differs: there the entry is not taken.
        QTest::newRow("RS485 bus time-out")
            << true << replyLines({u"800"_s, u"RS485 Timeout"_s}, true) << false
            << QStringList{u"ptg 3 4 1"_s, u"ptg 3 4 2"_s} << QStringList{u"800"_s} << u"800"_s
            << QStringList{kTimeout};
    }
    void singleRead()
    {
        QFETCH(bool, rs485);
        QFETCH(QList<QByteArray>, replies);
        QFETCH(bool, silent);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, lines);
        QFETCH(QString, position);
        QFETCH(QStringList, shown);
        Scripted s(rs485, replies);
        const SinglePositionReadOutcome outcome = readSinglePosition(s.link, 4, silent);
        QCOMPARE(s.written(), sent);
        QCOMPARE(outcome.lines, lines);
        QCOMPARE(outcome.position.value_or(QString()), position);
        // The comparison before cannot tell a missing position from an empty one, so its presence
        // is checked separately.
        QCOMPARE(outcome.position.has_value(), !position.isEmpty());
        QCOMPARE(boxes(outcome.messages), shown);
    }

    void closedPort()
    {
        // The link opens and is closed again, so the procedures meet a port that takes nothing.
        Scripted s(false);
        s.link.close();
        // Nothing came back: that is no read, not a complete one.
        const SinglePositionReadOutcome read = readSinglePosition(s.link, 1, false);
        QCOMPARE(boxes(read.messages), QStringList{kNothingRead});
        QVERIFY(read.lines.isEmpty());
        // The clear gets no OK, so the position is not tried; the log below has no ptw.
        const SinglePositionSetOutcome set = setSinglePosition(s.link, 1, u"5"_s);
        QCOMPARE(boxes(set.messages), QStringList{kSetFailed});
        QVERIFY(s.port.written.isEmpty());
        // The commands are logged although nothing reached the port. The listing adds no line for
        // its missing reply, the clear adds an empty one. The parentheses keep the commas of the
        // list from splitting the macro's arguments.
        QCOMPARE(s.log.lines(), (QStringList{u"ptr 1"_s, u"ptc 1"_s, QString()}));
    }

    void reloadAndMode()
    {
        // One reply for the reload and one for the mode, in the order the calls are made.
        Scripted s(true, {"3 OK\r\n", "3 ERR\r\n"});
        // The caller gets the reply without its bus ID, while the log keeps it as received, "3
        // OK".
        QCOMPARE(reloadTable(s.link, 2), u"OK"_s);
        // The ERR to this command shows up in the log alone; the test takes no result from the
        // call.
        writePtMode(s.link, 1);
        QCOMPARE(s.written(), (QStringList{u"pte 3 2"_s, u"ptm 3 1"_s}));
        QCOMPARE(s.log.lines(), (QStringList{u"pte 3 2"_s, u"3 OK"_s, u"ptm 3 1"_s, u"3 ERR"_s}));
    }
};

// The moc include that follows is needed because the class with Q_OBJECT is defined in a .cpp and
// not in a header.
VARO_TEST_GUILESS_MAIN(TstPtable)
#include "tst_ptable.moc"
