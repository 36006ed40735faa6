/*
 * Tests the path between a parameter row, its controls and the command line sent to the device. A
 * Set encodes the row's stored value into a line; a Read sends a query, decodes the reply and
 * stores it. Rig plays this through with a scripted port, a log and a value store in memory, and
 * its helpers name buttons and controls as the design does. Other tests call the encoding,
 * decoding, value entry and reply checks directly. Replies must be queued before the click that
 * consumes them.
 */
#include "link/command_line.h"
#include "params/conversion_error.h"
#include "params/integer_conversion.h"
#include "params/param_value.h"
#include "params/parameter_access.h"
#include "params/row_commands.h"
#include "params/value_entry.h"
#include "params/value_kind.h"
#include "params/value_store.h"
#include "tests/support/design_names.h"
#include "tests/support/scripted_link.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

// One port, log, link and the rows' values in memory, connected on RS232.
struct Rig : ScriptedLink {
    // The port gets its name before the link opens it. The body runs after values and access have
    // been built, so the rig is ready for clicks when the constructor returns.
    Rig()
    {
        port.setPortName(QStringLiteral("scripted"));
        link.openAtSpeed(0);
    }

    // Queues an answer with its line ending. Silence cannot be queued this way, since an empty
    // argument would still send CR LF; tests that need it append an empty array to port.replies.
    void reply(const QByteArray &line) { port.replies.append(line + "\r\n"); }

    // Set or Read of the row whose button the design names so.
    void click(const QString &button)
    {
        // rowOfButton() reports through this flag whether the button reads. The name alone would
        // not tell: btnSoeR reads, but so does btnGp, which has no R at the end.
        bool read = false;
        const ParamRow *row = rowOfButton(button, &read);
        if (!row)
            QFAIL(qPrintable(QStringLiteral("no row for %1").arg(button)));
        else if (read)
            access.read(*row);
        else
            access.set(*row);
    }

    // Latin-1 maps each byte to one character, so no byte of a written line is lost or merged in
    // the comparison.
    QStringList written() const
    {
        QStringList lines;
        for (const QByteArray &line : port.written)
            lines.append(QString::fromLatin1(line));
        return lines;
    }

    // "name=value" for a text, an index (-1: none) or a check state (0 or 1).
    void put(const QStringList &assignments)
    {
        for (const QString &assignment : assignments) {
            // The name ends at the first "=" and the rest is the value, which may hold further
            // ones. "edtIfp=" puts an empty text.
            const QString name = assignment.section(QLatin1Char('='), 0, 0);
            // A misspelt name would otherwise leave the control at its start value and the test
            // checking something else. QVERIFY2 expands to a plain return, so this helper has to
            // return void.
            QVERIFY2(controlNamed(name).row, qPrintable(name));
            putControl(values, name, assignment.section(QLatin1Char('='), 1));
        }
    }

    QString show(const QString &name) const { return showControl(values, name); }

    // Takes in all value controls, not just those of one row, so a comparison also catches a
    // change to a row that was not clicked.
    QStringList snapshot() const
    {
        QStringList all;
        for (const QString &name : valueControlNames())
            all.append(name + QLatin1Char('=') + show(name));
        return all;
    }

    // access is built from link and values, so both must exist before it: link comes with the base
    // class, and values has to stay declared above access.
    MemoryValueStore values;
    ParameterAccess access{link, values};
};

// A field value as the rules describe it: "text:…", "pair:…|…", "item:n", "outputs:n".
QString described(const FieldValue &field)
{
    // get_if gives null when the variant holds another form, so the tests fall through in turn.
    // What remains is Outputs; std::get would throw if a new form were added without a branch
    // here.
    if (const auto *text = std::get_if<QString>(&field))
        return u"text:"_s + *text;
    if (const auto *pair = std::get_if<TextPair>(&field))
        return u"pair:"_s + pair->first + u'|' + pair->second;
    if (const auto *chosen = std::get_if<Selection>(&field))
        return u"item:"_s + QString::number(chosen->index);
    return u"outputs:"_s + QString::number(std::get<Outputs>(field).bits);
}

// Builds assignments for numbered check boxes, the first character being box 1: "cbPto2" with
// "0101" gives cbPto21=0, cbPto22=1, cbPto23=0, cbPto24=1. Box 1 has the lowest weight, so the
// string reads opposite to a binary number.
QStringList boxes(const QString &prefix, const QString &states)
{
    QStringList list;
    for (int i = 0; i < states.size(); ++i)
        list.append(prefix + QString::number(i + 1) + QLatin1Char('=') + states.at(i));
    return list;
}

} // namespace

// Each test or table row that needs a link makes its own Rig, so values, log and queued replies do
// not carry over between them.
class TstParams : public QObject
{
    Q_OBJECT

private slots:
    void integerConversion_data()
    {
        // For the rows that are not valid the value is a filler; the test expects an exception
        // there.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("zero") << u"0"_s << true << 0;
        // Blanks and a sign may stand before the digits, but nothing may follow them, as "trailing
        // blank" shows.
        QTest::newRow("blanks and sign") << u"  -12"_s << true << -12;
        QTest::newRow("plus") << u"+7"_s << true << 7;
        QTest::newRow("highest") << u"2147483647"_s << true << 2147483647;
        // The literal is the minus applied to 2147483648, which does not fit an int. LL gives it a
        // type that holds it on all platforms before the conversion.
        QTest::newRow("lowest") << u"-2147483648"_s << true << int(-2147483648LL);
        QTest::newRow("empty") << QString() << false << 0;
        QTest::newRow("blank only") << u" "_s << false << 0;
        QTest::newRow("sign only") << u"-"_s << false << 0;
        QTest::newRow("trailing blank") << u"12 "_s << false << 0;
        QTest::newRow("two numbers") << u"0 15"_s << false << 0;
        QTest::newRow("letters") << u"1a"_s << false << 0;
        QTest::newRow("above range") << u"2147483648"_s << false << 0;
        QTest::newRow("below range") << u"-2147483649"_s << false << 0;
        QTest::newRow("hexadecimal") << u"0x10"_s << false << 0;
    }
    void integerConversion()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        try {
            QCOMPARE(toInteger(text), value);
            // Needed for texts that wrongly convert to 0: they would pass the comparison above, as
            // 0 is also the filler value.
            QVERIFY(valid);
        } catch (const ConversionError &error) {
            QVERIFY(!valid);
            // The message quotes the text unchanged, blanks included, so an empty text shows as
            // two quotes with nothing between.
            QCOMPARE(error.text(), u"'" + text + u"' is not a valid integer value");
        }
    }

    // Line noise may hold a NUL, which would end the message where it stands: every byte
    // outside printable ASCII is written out, so the whole message is shown.
    void conversionErrorWritesOutUnprintableBytes()
    {
        // Built in pieces because the NUL, the BEL and 0xE9 are easier to see as numbers than
        // inside a literal.
        const QString reply = u"1"_s + QChar(0) + QChar(7) + QChar(0xE9) + u"\\2"_s;
        try {
            (void)toInteger(reply);
            QFAIL("not a number, converted");
        } catch (const ConversionError &error) {
            // The backslash is printable but is written out as well, as \x5C. Otherwise a reply
            // holding the four characters \x00 would look the same as one holding a NUL.
            const QString expected = u"'1\\x00\\x07\\xE9\\x5C2' is not a valid integer value"_s;
            QCOMPARE(error.text(), expected);
            QCOMPARE(QString::fromUtf8(error.what()), expected);
            // The exception keeps the reply as it came; the writing-out applies to the message
            // alone.
            QCOMPARE(error.reply(), reply);
        }
    }

    // The item counts repeat the catalogue's lists, so they guard against a count changed by
    // mistake; which controls each row reads and writes is checked against the naming rule in
    // tst_params_e2e.
    void defaults_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("items");
        QTest::newRow("edit") << u"edtPtp3"_s << u"0"_s << 0;
        QTest::newRow("pair edit") << u"edtRto2"_s << u"0"_s << 0;
        // The last two digits are the channel and the box: cbLto44 is box 4 of "lto 4".
        QTest::newRow("box") << u"cbLto44"_s << u"0"_s << 0;
        QTest::newRow("cbSi0") << u"cbSi0"_s << u"0"_s << 4;
        QTest::newRow("cbSi1") << u"cbSi1"_s << u"0"_s << 5;
        QTest::newRow("cbDir") << u"cbDir"_s << u"0"_s << 2;
        QTest::newRow("cbLtm2") << u"cbLtm2"_s << u"0"_s << 10;
        QTest::newRow("cbLtx4") << u"cbLtx4"_s << u"0"_s << 31;
        QTest::newRow("cbLty1") << u"cbLty1"_s << u"0"_s << 31;
        QTest::newRow("cbPtj1") << u"cbPtj1"_s << u"0"_s << 5;
        QTest::newRow("cbPtj2") << u"cbPtj2"_s << u"0"_s << 89;
        QTest::newRow("rgPtm") << u"rgPtm"_s << u"0"_s << 2;
    }
    void defaults()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(int, items);
        // A fresh rig, so what show() returns is the start value, with no Set or Read before it.
        Rig rig;
        // A name that belongs to no row has a null row here, and the item count below would mean
        // nothing.
        QVERIFY(controlNamed(name).row);
        QCOMPARE(rig.show(name), value);
        QCOMPARE(controlNamed(name).itemCount, items);
    }

    void set_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QStringList>("sent");
        // Boxes 1, 3, 5 and 8 are on, with weights 1, 4, 16 and 128, which add up to 149.
        QTest::newRow("mask of 8")
            << u"btnSoe"_s << boxes(u"cbSoe"_s, u"10101001"_s) << QStringList{u"soe 0 149"_s};
        QTest::newRow("mask of 8, PT1 and LT2")
            << u"btnSoi"_s << boxes(u"cbSoi"_s, u"10000100"_s) << QStringList{u"soi 0 33"_s};
        // Boxes 2 and 4 have weights 2 and 8, hence 10. The 2 before it is the channel.
        QTest::newRow("mask of 4")
            << u"btnPto2"_s << boxes(u"cbPto2"_s, u"0101"_s) << QStringList{u"pto 2 10"_s};
        // The boxes set belong to "lto 2" while "lto 1" is sent, so the mask must be 0: a row
        // gathers its own boxes only.
        QTest::newRow("mask of 4, other pin untouched")
            << u"btnLto1"_s << boxes(u"cbLto2"_s, u"1111"_s) << QStringList{u"lto 1 0"_s};
        QTest::newRow("text") << u"btnRsp"_s << QStringList{u"edtRsp=1000"_s}
                              << QStringList{u"rsp 1000"_s};
        // Two blanks follow the mnemonic, one that separates and one from the text itself. Nothing
        // is trimmed.
        QTest::newRow("text as typed")
            << u"btnIfp"_s << QStringList{u"edtIfp= 1 x"_s} << QStringList{u"ifp  1 x"_s};
        // The blank after the mnemonic is sent even when no text follows it.
        QTest::newRow("empty text")
            << u"btnIfp"_s << QStringList{u"edtIfp="_s} << QStringList{u"ifp "_s};
        QTest::newRow("index") << u"btnLtm4"_s << QStringList{u"cbLtm4=9"_s}
                               << QStringList{u"ltm 4 9"_s};
        // A list without a selection is not an error: its index -1 goes out as it is.
        QTest::newRow("no selection")
            << u"btnSi0"_s << QStringList{u"cbSi0=-1"_s} << QStringList{u"si0 -1"_s};
        // The two lists of this row differ in encoding: the first sends its index, 2, and the
        // second its index plus one, so 4 goes out as 5.
        QTest::newRow("index, then index + 1")
            << u"btnPtj"_s << QStringList{u"cbPtj1=2"_s, u"cbPtj2=4"_s}
            << QStringList{u"ptj 2 5"_s};
        QTest::newRow("text pair") << u"btnOd"_s << QStringList{u"edtOd1=10"_s, u"edtOd2=20"_s}
                                   << QStringList{u"od 10 20"_s};
        QTest::newRow("action") << u"btnFac"_s << QStringList{} << QStringList{u"fac"_s};
        QTest::newRow("action, all LT") << u"btnPlc0"_s << QStringList{} << QStringList{u"plc 0"_s};
        QTest::newRow("hidden row")
            << u"btnPtl4"_s << QStringList{u"edtPtl4=-5"_s} << QStringList{u"ptl 4 -5"_s};
        QTest::newRow("LT X select") << u"btnLtx3"_s << QStringList{u"cbLtx3=3"_s, u"cbLty3=1"_s}
                                     << QStringList{u"ltx 3 3"_s};
    }
    void set()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, setup);
        QFETCH(QStringList, sent);
        Rig rig;
        rig.put(setup);
        // One answer per expected command. ERR is used because a refusal must leave the controls
        // as untouched as an acceptance would.
        for (qsizetype i = 0; i < sent.size(); ++i)
            rig.reply("ERR");
        // Taken after the setup and before the click, so the comparison below sees just what the
        // Set did.
        const QStringList before = rig.snapshot();
        rig.click(button);
        QCOMPARE(rig.written(), sent);
        // A Set leaves the controls alone whatever the answer.
        QCOMPARE(rig.snapshot(), before);
        // Two log lines per command, the line sent and the line received.
        QCOMPARE(rig.log.lineCount(), 2 * sent.size());
    }

    void read_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("mask of 8") << u"btnSoeR"_s << QStringList{} << QByteArray("149")
                                   << u"soe 0"_s << boxes(u"cbSoe"_s, u"10101001"_s);
        // 256 has none of the eight weights 1 to 128, so the boxes, all on beforehand, are
        // switched off.
        QTest::newRow("weights above 128 ignored")
            << u"btnSoiR"_s << boxes(u"cbSoi"_s, u"11111111"_s) << QByteArray("256") << u"soi 0"_s
            << boxes(u"cbSoi"_s, u"00000000"_s);
        // 26 is 16 + 8 + 2. The 16 lies above the four boxes and is ignored, leaving boxes 2 and
        // 4.
        QTest::newRow("mask of 4") << u"btnPto2R"_s << QStringList{} << QByteArray("26")
                                   << u"pto 2"_s << boxes(u"cbPto2"_s, u"0101"_s);
        // In two's complement -2 has all bits set but the lowest, so box 1 is off and the other
        // three are on.
        QTest::newRow("negative mask rounds down")
            << u"btnLto3R"_s << QStringList{} << QByteArray("-2") << u"lto 3"_s
            << boxes(u"cbLto3"_s, u"0111"_s);
        QTest::newRow("index") << u"btnSi1R"_s << QStringList{} << QByteArray(" +4") << u"si1"_s
                               << QStringList{u"cbSi1=4"_s};
        // The list has four items, 0 to 3. An index beyond them clears the selection instead of
        // being cut to the last item.
        QTest::newRow("index without item") << u"btnSi0R"_s << QStringList{} << QByteArray("12")
                                            << u"si0"_s << QStringList{u"cbSi0=-1"_s};
        QTest::newRow("negative index")
            << u"btnLtm1R"_s << QStringList{u"cbLtm1=3"_s} << QByteArray("-1") << u"ltm 1"_s
            << QStringList{u"cbLtm1=-1"_s};
        // Unlike a list, the radio group pulls a number into its range: 5 becomes 1, the higher of
        // its two buttons, and -7 becomes -1, none chosen.
        QTest::newRow("radio group clamps high") << u"btnPtmR"_s << QStringList{} << QByteArray("5")
                                                 << u"ptm"_s << QStringList{u"rgPtm=1"_s};
        QTest::newRow("radio group -1") << u"btnPtmR"_s << QStringList{} << QByteArray("-1")
                                        << u"ptm"_s << QStringList{u"rgPtm=-1"_s};
        QTest::newRow("radio group clamps low")
            << u"btnPtmR"_s << QStringList{u"rgPtm=1"_s} << QByteArray("-7") << u"ptm"_s
            << QStringList{u"rgPtm=-1"_s};
        QTest::newRow("text") << u"btnPtp1R"_s << QStringList{} << QByteArray("1500") << u"ptp 1"_s
                              << QStringList{u"edtPtp1=1500"_s};
        // A text row does not convert, so a refusal from the device lands in the edit like any
        // value.
        QTest::newRow("text takes errors") << u"btnDswR"_s << QStringList{} << QByteArray("ERR 3")
                                           << u"dsw"_s << QStringList{u"edtDsw=ERR 3"_s};
        QTest::newRow("silence empties") << u"btnIspR"_s << QStringList{} << QByteArray()
                                         << u"isp"_s << QStringList{u"edtIsp="_s};
        QTest::newRow("pair") << u"btnOdR"_s << QStringList{} << QByteArray("0 15") << u"od"_s
                              << QStringList{u"edtOd1=0"_s, u"edtOd2=15"_s};
        QTest::newRow("pair without blank") << u"btnOdR"_s << QStringList{} << QByteArray("7")
                                            << u"od"_s << QStringList{u"edtOd1=7"_s, u"edtOd2="_s};
        // The first blank alone separates the two halves; later ones belong to the second edit,
        // which receives "2 3".
        QTest::newRow("pair splits at first blank")
            << u"btnRtoR"_s << QStringList{} << QByteArray("1 2 3") << u"rto"_s
            << QStringList{u"edtRto1=1"_s, u"edtRto2=2 3"_s};
        QTest::newRow("version") << u"btnVer"_s << QStringList{} << QByteArray("V0.2.5") << u"ver"_s
                                 << QStringList{u"edtVer=版本:V0.2.5"_s};
        // This button and the next send the same "gp" but fill different edits. The second
        // expectation in each row checks that the other edit stays at 0.
        QTest::newRow("position") << u"btnGp"_s << QStringList{} << QByteArray("-42") << u"gp"_s
                                  << QStringList{u"edtRsp=-42"_s, u"edtGpTimer=0"_s};
        QTest::newRow("continuous position")
            << u"btnGpTimer"_s << QStringList{} << QByteArray("77") << u"gp"_s
            << QStringList{u"edtGpTimer=77"_s, u"edtRsp=0"_s};
        QTest::newRow("DIP switch") << u"btnGsw"_s << QStringList{} << QByteArray("5") << u"gsw"_s
                                    << QStringList{u"edtGsw=5"_s};
        QTest::newRow("hidden row") << u"btnPtl4R"_s << QStringList{} << QByteArray("9")
                                    << u"ptl 4"_s << QStringList{u"edtPtl4=9"_s};
    }
    void read()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, setup);
        QFETCH(QByteArray, reply);
        QFETCH(QString, sent);
        QFETCH(QStringList, shown);
        Rig rig;
        rig.put(setup);
        // An empty reply stands for silence: an empty array is queued without CR LF, which is not
        // the same as an empty line.
        rig.port.replies.append(reply.isEmpty() ? QByteArray() : reply + "\r\n");
        rig.click(button);
        QCOMPARE(rig.written(), QStringList{sent});
        // Name and shown text are joined again before comparing, so a failure tells which control
        // was wrong.
        for (const QString &expected : shown)
            QCOMPARE(expected.section(QLatin1Char('='), 0, 0) + u'=' +
                         rig.show(expected.section(QLatin1Char('='), 0, 0)),
                     expected);
        // The reply is logged without its line ending, and silence still takes a line of its own,
        // an empty one.
        QCOMPARE(rig.log.lines(), (QStringList{sent, QString::fromLatin1(reply)}));
    }

    void readOverRs485()
    {
        Rig rig;
        rig.link.setRs485(true);
        rig.link.setRs485Id(3);
        // The device's id leads the reply and has to be taken off before the pair is split;
        // otherwise the edits would show "3" and "0 15". The log keeps the reply as received.
        rig.reply("3 0 15");
        rig.click(u"btnOdR"_s);
        QCOMPARE(rig.written(), QStringList{u"od 3"_s});
        QCOMPARE(rig.show(u"edtOd1"_s), u"0"_s);
        QCOMPARE(rig.show(u"edtOd2"_s), u"15"_s);
        QCOMPARE(rig.log.lines(), (QStringList{u"od 3"_s, u"3 0 15"_s}));
    }

    // What a Read leaves in the controls is what the next Set sends.
    void readThenSet_data()
    {
        QTest::addColumn<QString>("readButton");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("command");
        // The list has no item 12, so the Read leaves it without a selection, and a Set would send
        // -1 rather than 12.
        QTest::newRow("index without item") << u"btnSi0R"_s << QByteArray("12") << u"si0 -1"_s;
        QTest::newRow("mask") << u"btnSoeR"_s << QByteArray("149") << u"soe 0 149"_s;
        // 300 - 256 is 44: the boxes keep the lower eight bits, and the rest of the reply is gone
        // from the next Set.
        QTest::newRow("mask above range") << u"btnSoeR"_s << QByteArray("300") << u"soe 0 44"_s;
        // The position is shown in the edit of "rsp", so the row of the reading button btnGp has
        // "rsp" as its Set command.
        QTest::newRow("position") << u"btnGp"_s << QByteArray("1500") << u"rsp 1500"_s;
        // A reply without a blank leaves the second edit empty, and its separating blank is still
        // sent.
        QTest::newRow("pair") << u"btnOdR"_s << QByteArray("7") << u"od 7 "_s;
        QTest::newRow("PT mode") << u"btnPtmR"_s << QByteArray("9") << u"ptm 1"_s;
        QTest::newRow("LT group") << u"btnLty2R"_s << QByteArray("30") << u"lty 2 30"_s;
    }
    void readThenSet()
    {
        QFETCH(QString, readButton);
        QFETCH(QByteArray, reply);
        QFETCH(QString, command);
        Rig rig;
        rig.reply(reply);
        rig.click(readButton);
        const ParamRow *row = rowOfButton(readButton);
        QVERIFY(row);
        // The line is built from the store and not sent, so the one queued reply is enough.
        QCOMPARE(setCommand(*row, rig.values.value(*row)), command);
    }

    // A reply becomes the value the encoding's rule says, whatever shows it afterwards. The
    // field is the row's first, or for the table-address select (never read) the one named.
    void decodeFollowsTheRules_data()
    {
        // A channel of -1 stands for a row whose command has no channel number.
        QTest::addColumn<QString>("mnemonic");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("value");
        QTest::newRow("text with the version's prefix")
            << u"ver"_s << -1 << 0 << u"V1 x"_s << u"text:版本:V1 x"_s;
        QTest::newRow("text, empty") << u"isp"_s << -1 << 0 << QString() << u"text:"_s;
        QTest::newRow("pair at first blank")
            << u"rto"_s << -1 << 0 << u"1 2 3"_s << u"pair:1|2 3"_s;
        QTest::newRow("pair without blank") << u"od"_s << -1 << 0 << u"7"_s << u"pair:7|"_s;
        QTest::newRow("index") << u"si0"_s << -1 << 0 << u" +3"_s << u"item:3"_s;
        QTest::newRow("index without item") << u"si0"_s << -1 << 0 << u"4"_s << u"item:-1"_s;
        QTest::newRow("index below 0") << u"ltx"_s << 2 << 0 << u"-3"_s << u"item:-1"_s;
        QTest::newRow("index, last of 31") << u"lty"_s << 4 << 0 << u"30"_s << u"item:30"_s;
        QTest::newRow("radio clamps high") << u"ptm"_s << -1 << 0 << u"5"_s << u"item:1"_s;
        QTest::newRow("radio clamps low") << u"ptm"_s << -1 << 0 << u"-7"_s << u"item:-1"_s;
        QTest::newRow("pin") << u"ptj"_s << -1 << 0 << u"4"_s << u"item:4"_s;
        // The reply is an address from 1 up and the stored index starts at 0, so 5 becomes item 4.
        // With 89 items, 89 is the last one, while 0 and 90 have no item and give -1.
        QTest::newRow("address is index plus one") << u"ptj"_s << -1 << 1 << u"5"_s << u"item:4"_s;
        QTest::newRow("address 89") << u"ptj"_s << -1 << 1 << u"89"_s << u"item:88"_s;
        QTest::newRow("address 0") << u"ptj"_s << -1 << 1 << u"0"_s << u"item:-1"_s;
        QTest::newRow("address 90") << u"ptj"_s << -1 << 1 << u"90"_s << u"item:-1"_s;
        QTest::newRow("mask of 8, PT1 and LT2") << u"soe"_s << 0 << 0 << u"33"_s << u"outputs:33"_s;
        QTest::newRow("mask of 8, above 128") << u"soi"_s << 0 << 0 << u"300"_s << u"outputs:44"_s;
        // -2 cut to eight bits is 254. In the four-bit row below, -1 becomes 15 in the same way.
        QTest::newRow("mask of 8, negative") << u"soe"_s << 0 << 0 << u"-2"_s << u"outputs:254"_s;
        QTest::newRow("mask of 4, above 8") << u"pto"_s << 1 << 0 << u"26"_s << u"outputs:10"_s;
        QTest::newRow("mask of 4, negative") << u"lto"_s << 3 << 0 << u"-1"_s << u"outputs:15"_s;
        // An empty expectation means that the conversion must throw. It cannot be mistaken for an
        // empty text, which is described as "text:".
        QTest::newRow("not a number") << u"soe"_s << 0 << 0 << u"1a"_s << QString();
    }
    void decodeFollowsTheRules()
    {
        QFETCH(QString, mnemonic);
        QFETCH(int, channel);
        QFETCH(int, field);
        QFETCH(QString, reply);
        QFETCH(QString, value);
        const ParamRow *row = findRow({mnemonic, channel});
        QVERIFY(row);
        try {
            // A row of one field is decoded as a whole, which also runs the row's own decode().
            // The row with two fields is decoded field by field, since the case names which one is
            // meant.
            const FieldValue decoded = row->fields.size() == 1
                                           ? decode(*row, reply).fields.value(0)
                                           : decode(row->fields.at(field), reply);
            QCOMPARE(described(decoded), value);
        } catch (const ConversionError &error) {
            // Reached by a row that expected a value too, so the exception has to be checked
            // against the table.
            QVERIFY(value.isEmpty());
            QCOMPARE(error.reply(), reply);
        }
    }

    // A value becomes the texts of its set command by the encoding's rule.
    void encodeFollowsTheRules()
    {
        const auto texts = [](const QString &mnemonic, int channel, const ParamValue &value) {
            const ParamRow *row = findRow({mnemonic, channel});
            // An unknown mnemonic gives a text that no encoding yields, so the comparison fails
            // with a readable reason instead of using a null row.
            return row ? encode(*row, value) : QStringList{u"no row"_s};
        };
        QCOMPARE(texts(u"ptj"_s, -1, {{Selection{2}, Selection{4}}}),
                 (QStringList{u"2"_s, u"5"_s}));
        // A default Selection has index -1. The first list sends it as it is and the second adds
        // one, so "no address" goes out as 0.
        QCOMPARE(texts(u"ptj"_s, -1, {{Selection{}, Selection{}}}), (QStringList{u"-1"_s, u"0"_s}));
        QCOMPARE(texts(u"si1"_s, -1, {{Selection{}}}), QStringList{u"-1"_s});
        QCOMPARE(texts(u"soe"_s, 0, {{Outputs{1 | 32}}}), QStringList{u"33"_s});
        // Bits beyond the row's boxes are cut off on the way out too: 0x1FF gives 255 for eight
        // boxes, and 0xF5 gives 5 for four.
        QCOMPARE(texts(u"soe"_s, 0, {{Outputs{0x1FF}}}), QStringList{u"255"_s});
        QCOMPARE(texts(u"lto"_s, 2, {{Outputs{0xF5}}}), QStringList{u"5"_s});
        QCOMPARE(texts(u"od"_s, -1, {{TextPair{u" a"_s, u"b c"_s}}}),
                 (QStringList{u" a"_s, u"b c"_s}));
        // An empty text is still one text, an empty one. The action in the next line has no field
        // and gives an empty list.
        QCOMPARE(texts(u"rsp"_s, -1, ParamValue::ofText(QString())), QStringList{QString()});
        QCOMPARE(texts(u"fac"_s, -1, {}), QStringList{});
        // A field the value lacks or holds in another form goes out at its start value.
        QCOMPARE(texts(u"si0"_s, -1, {}), QStringList{u"0"_s});
        QCOMPARE(texts(u"ifp"_s, -1, {{Outputs{3}}}), QStringList{u"0"_s});
    }

    void setCommandHeads()
    {
        // The two lists belong together by position. A head ends with the blank before the values
        // and includes the channel where the row has one; btnGp gives "rsp " because that is the
        // Set command of its row.
        const QStringList heads{u"si0 "_s, u"ptp 1 "_s, u"soe 0 "_s, u"od "_s, u"rsp "_s};
        const QStringList buttons{u"btnSi0R"_s, u"btnPtp1R"_s, u"btnSoeR"_s, u"btnOdR"_s,
                                  u"btnGp"_s};
        for (qsizetype i = 0; i < heads.size(); ++i)
            QCOMPARE(setCommandHead(*rowOfButton(buttons.at(i))), heads.at(i));
    }

    void conversionErrorChangesNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("mask") << u"btnSoeR"_s << QByteArray("abc");
        // The digits are fine, but the trailing blank makes the conversion fail.
        QTest::newRow("mask of 4") << u"btnPto1R"_s << QByteArray("12 ");
        // Silence is an error for a row that needs a number, whereas a text row just becomes
        // empty.
        QTest::newRow("index, silence") << u"btnSi0R"_s << QByteArray();
        QTest::newRow("index, out of 32 bits") << u"btnLtm1R"_s << QByteArray("99999999999");
        QTest::newRow("radio group") << u"btnPtmR"_s << QByteArray("1.5");
    }
    void conversionErrorChangesNothing()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, reply);
        Rig rig;
        // The controls are moved off their start values first. A failed Read that reset them to 0
        // would otherwise look like one that changed nothing.
        rig.put(boxes(u"cbSoe"_s, u"11001100"_s) + boxes(u"cbPto1"_s, u"0110"_s) +
                QStringList{u"cbSi0=2"_s, u"cbLtm1=5"_s, u"rgPtm=1"_s});
        const QStringList before = rig.snapshot();
        rig.port.replies.append(reply.isEmpty() ? QByteArray() : reply + "\r\n");
        try {
            rig.click(button);
            // Reached when click() returns without throwing, as it would if a bad reply were
            // accepted.
            QFAIL("the Read went through");
        } catch (const ConversionError &error) {
            QCOMPARE(error.text(),
                     u"'" + QString::fromLatin1(reply) + u"' is not a valid integer value");
        }
        QCOMPARE(rig.snapshot(), before);
        // The command and the reply are already in the log when the error is shown.
        QCOMPARE(rig.log.lineCount(), 2);
        QCOMPARE(rig.log.lines().last(), QString::fromLatin1(reply));
    }

    // A text value never adds to the line: whatever it holds beyond printable ASCII, the
    // Set is refused before anything goes out, on every row that takes text, and the
    // message names the first such character.
    void unsendableTextIsRefused_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("character");
        // If the CRs went out, this one value would reach the device as three commands: the Set,
        // "fac" and "fsp".
        QTest::newRow("carriage return") << u"1500\rfac\rfsp"_s << u"U+000D"_s;
        QTest::newRow("line feed") << u"5\nfac"_s << u"U+000A"_s;
        // The _s literal knows its length, so the NUL at the end is part of the string. Made from
        // a plain pointer, the string would stop before it.
        QTest::newRow("NUL") << QString(u"7\0"_s) << u"U+0000"_s;
        QTest::newRow("escape") << u"1\x1B[2J"_s << u"U+001B"_s;
        QTest::newRow("delete") << u"1\x7F"_s << u"U+007F"_s;
        QTest::newRow("next line") << u"1\u0085"_s << u"U+0085"_s;
        // A printable character is shown next to its code. For the control characters above, the
        // code stands alone, since they have nothing to show.
        QTest::newRow("Latin-1 letter") << u"caf\u00E9"_s << u"'\u00E9' (U+00E9)"_s;
        QTest::newRow("beyond Latin-1") << u"12\u4E2D"_s << u"'\u4E2D' (U+4E2D)"_s;
    }
    void unsendableTextIsRefused()
    {
        QFETCH(QString, value);
        QFETCH(QString, character);
        // Counts the cases that were really run, so the test cannot pass by finding no text
        // control at all.
        int textRows = 0;
        for (const ParamRow &row : catalogue()) {
            if (!row.settable())
                continue;
            for (const QString &name : valueControlNames()) {
                const NamedControl control = controlNamed(name);
                // Rows are compared by address, which works because controlNamed() points into the
                // same catalogue that the outer loop walks.
                if (control.row != &row || control.kind != ControlKind::Text)
                    continue;
                Rig rig;
                putControl(rig.values, name, value);
                // With an answer waiting, a Set that wrongly went out would succeed, and the QFAIL
                // below would report what was sent.
                rig.reply("OK");
                try {
                    rig.access.set(row);
                    QFAIL(qPrintable(u"%1 sent %2"_s.arg(name, rig.written().join(u'|'))));
                } catch (const CommandRefused &error) {
                    QCOMPARE(error.text(),
                             u"指令含有無法傳送的字元 %1 (a command may hold printable ASCII "
                             u"only; %1 cannot be sent)"_s.arg(character));
                }
                // The refusal comes before both writing and logging: a line that was not sent must
                // not stand in the log as if it had been.
                QVERIFY(rig.port.written.isEmpty());
                QVERIFY(rig.log.lines().isEmpty());
                ++textRows;
            }
        }
        // rsp, ifp, isp, ifl, mul, div, drp, lts, pts, dsw; ptp, ptd, pls, ptl and ltd of four
        // outputs; both edits of od and of rto.
        QCOMPARE(textRows, 10 + 5 * 4 + 2 * 2);
    }

    // Blanks and every other printable ASCII character stand in the value as typed.
    void printableTextGoesOutAsTyped()
    {
        Rig rig;
        // The value starts with a blank and holds a tilde, the lowest and the highest character of
        // the printable range.
        rig.put({u"edtIfp= ~caf 1!"_s});
        rig.reply("OK");
        rig.click(u"btnIfp"_s);
        // Compared as raw bytes, not through written(). The first blank separates, the second is
        // part of the value.
        QCOMPARE(rig.port.written, QList<QByteArray>{"ifp  ~caf 1!"});
    }

    void closedPortStillLogs()
    {
        Rig rig;
        // Closed after the constructor opened it. Both Reads are then answered by silence, which
        // empties the text row's edit and makes the index row throw; the commands are logged
        // although nothing is written.
        rig.link.close();
        rig.click(u"btnPtp2R"_s);
        QCOMPARE(rig.show(u"edtPtp2"_s), QString());
        QVERIFY_THROWS_EXCEPTION(ConversionError, rig.click(u"btnSi1R"_s));
        QCOMPARE(rig.log.lines(), (QStringList{u"ptp 2"_s, QString(), u"si1"_s, QString()}));
        QVERIFY(rig.port.written.isEmpty());
    }

    void enterValues_data()
    {
        // The result column holds either the command line or the error text, whichever the row
        // should lead to.
        QTest::addColumn<QString>("mnemonic");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("result");
        QTest::newRow("mask") << u"soe"_s << 0 << QStringList{u"149"_s} << u"soe 0 149"_s;
        // Entered numbers are checked, not cut: 256 is refused here, while a reply of 256 would
        // just leave the boxes off.
        QTest::newRow("mask too large")
            << u"soe"_s << 0 << QStringList{u"256"_s} << u"256 is out of range 0 to 255"_s;
        QTest::newRow("mask of 4 too large")
            << u"pto"_s << 3 << QStringList{u"16"_s} << u"16 is out of range 0 to 15"_s;
        QTest::newRow("index") << u"si1"_s << -1 << QStringList{u"4"_s} << u"si1 4"_s;
        QTest::newRow("no selection") << u"si0"_s << -1 << QStringList{u"-1"_s} << u"si0 -1"_s;
        // The list has four items, so its range ends at 3. It begins at -1 because "no selection"
        // may be entered as well.
        QTest::newRow("index without item")
            << u"si0"_s << -1 << QStringList{u"4"_s} << u"4 is out of range -1 to 3"_s;
        QTest::newRow("not a number")
            << u"dir"_s << -1 << QStringList{u"x"_s} << u"'x' is not a valid integer value"_s;
        // The address is entered as the device counts it, not as a list index: 5 is stored as item
        // 4 and goes out as 5 again.
        QTest::newRow("pin and address")
            << u"ptj"_s << -1 << QStringList{u"2"_s, u"5"_s} << u"ptj 2 5"_s;
        // The lower end is 0, which stands for no address chosen; the 89 items are addresses 1 to
        // 89.
        QTest::newRow("address beyond 89")
            << u"ptj"_s << -1 << QStringList{u"2"_s, u"90"_s} << u"90 is out of range 0 to 89"_s;
        QTest::newRow("pair") << u"od"_s << -1 << QStringList{u"10"_s, u"20"_s} << u"od 10 20"_s;
        QTest::newRow("integer") << u"ifp"_s << -1 << QStringList{u"-12"_s} << u"ifp -12"_s;
        // An integer row takes an integer only, whatever the window would send as typed.
        const QString notAnInteger =
            u"'%1' is not an integer (an optional minus and decimal digits, within 32 bits)"_s;
        QTest::newRow("integer row, blanks")
            << u"ifp"_s << -1 << QStringList{u"a b"_s} << u"ifp: "_s + notAnInteger.arg(u"a b"_s);
        QTest::newRow("integer row, exponent")
            << u"ptd"_s << 1 << QStringList{u"1e3"_s} << u"ptd: "_s + notAnInteger.arg(u"1e3"_s);
        QTest::newRow("integer row, beyond 32 bits")
            << u"mul"_s << -1 << QStringList{u"2147483648"_s}
            << u"mul: "_s + notAnInteger.arg(u"2147483648"_s);
        // The plus sign is refused here although toInteger() takes it: integer rows follow the
        // stricter form that the message describes.
        QTest::newRow("integer row, plus sign")
            << u"rsp"_s << -1 << QStringList{u"+5"_s} << u"rsp: "_s + notAnInteger.arg(u"+5"_s);
        QTest::newRow("pair, second not an integer")
            << u"rto"_s << -1 << QStringList{u"10"_s, u"x"_s}
            << u"rto: "_s + notAnInteger.arg(u"x"_s);
        QTest::newRow("hidden row") << u"ltx"_s << 3 << QStringList{u"30"_s} << u"ltx 3 30"_s;
        QTest::newRow("PT mode") << u"ptm"_s << -1 << QStringList{u"1"_s} << u"ptm 1"_s;
        QTest::newRow("action") << u"plc"_s << 4 << QStringList{} << u"plc 4"_s;
        QTest::newRow("too many") << u"od"_s << -1 << QStringList{u"1"_s, u"2"_s, u"3"_s}
                                  << u"od takes 2 value(s), 3 given"_s;
    }
    void enterValues()
    {
        QFETCH(QString, mnemonic);
        QFETCH(int, channel);
        QFETCH(QStringList, values);
        QFETCH(QString, result);
        const ParamRow *row = findSetRow(mnemonic, channel);
        QVERIFY(row);
        // The :: is needed because this slot has the same name and would hide the free function.
        const ValueEntry entry = ::enterValues(*row, values);
        // An empty error means success. Just then is the value turned into a command; otherwise
        // the error itself is compared.
        QCOMPARE(entry.error.isEmpty() ? setCommand(*row, entry.value) : entry.error, result);
    }

    // Every row has the kind of its value: the integer rows and the rows of one or two
    // integers by name, the version and the DIP switch text, the index and mask rows their
    // encoding's number, the actions none.
    void valueKinds()
    {
        const QStringList integers{u"gp"_s,  u"rsp"_s, u"ifp"_s, u"isp"_s, u"ptp"_s, u"ptd"_s,
                                   u"pls"_s, u"ptl"_s, u"ifl"_s, u"mul"_s, u"div"_s, u"drp"_s,
                                   u"ltd"_s, u"lts"_s, u"pts"_s, u"dsw"_s};
        const QStringList pairs{u"od"_s, u"rto"_s};
        const QStringList texts{u"ver"_s, u"gsw"_s};
        for (const ParamRow &row : catalogue()) {
            const QString name = row.key().mnemonic;
            // Rows that match none of the lists below and have fields must be of this kind, so a
            // new mnemonic with another kind has to be added to one of the lists.
            ValueKind expected = ValueKind::Encoded;
            if (integers.contains(name))
                expected = ValueKind::Integer;
            else if (pairs.contains(name))
                expected = ValueKind::IntegerPair;
            else if (texts.contains(name))
                expected = ValueKind::Text;
            else if (row.fields.isEmpty())
                expected = ValueKind::None;
            // The mnemonic is the failure message, since the loop alone would not tell which row
            // was wrong.
            QVERIFY2(row.kind == expected, qPrintable(name));
        }
    }

    // A reply is the row's value only in the form of its kind.
    void replyIsValueFollowsTheKind_data()
    {
        QTest::addColumn<QString>("mnemonic");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("value");
        // Adds a row for "ifp" whose name shows the reply in quotes, so blanks and an empty reply
        // can be seen in the test output.
        const auto integer = [](const char *name, const QString &reply, bool value) {
            QTest::addRow("ifp '%s' (%s)", qPrintable(reply), name)
                << u"ifp"_s << -1 << reply << value;
        };
        integer("integer", u"1000"_s, true);
        integer("negative", u"-5"_s, true);
        integer("leading zeros", u"007"_s, true);
        integer("lowest", u"-2147483648"_s, true);
        integer("word", u"hello"_s, false);
        integer("digits then letters", u"12abc"_s, false);
        integer("exponent", u"1e3"_s, false);
        integer("beyond 32 bits", u"99999999999"_s, false);
        integer("refusal with a blank", u"ERR "_s, false);
        integer("acceptance", u"OK"_s, false);
        integer("minus alone", u"-"_s, false);
        integer("two minus signs", u"--1"_s, false);
        // A reply to an integer row may have neither a plus sign nor a leading blank, although
        // toInteger() would take both.
        integer("plus sign", u"+1"_s, false);
        integer("leading blank", u" 1"_s, false);
        integer("empty", u""_s, false);
        QTest::newRow("position") << u"gp"_s << -1 << u"12x"_s << false;
        QTest::newRow("pulse width") << u"ptd"_s << 2 << u"100"_s << true;
        QTest::newRow("pair") << u"od"_s << -1 << u"0 15"_s << true;
        // A single number passes for a pair row. Two blanks, a trailing blank or a third number do
        // not, although a Read would split such replies and show them.
        QTest::newRow("pair, one value") << u"od"_s << -1 << u"7"_s << true;
        QTest::newRow("pair, two blanks") << u"od"_s << -1 << u"0  15"_s << false;
        QTest::newRow("pair, trailing blank") << u"rto"_s << -1 << u"10 "_s << false;
        QTest::newRow("pair, three values") << u"rto"_s << -1 << u"1 2 3"_s << false;
        QTest::newRow("pair, text") << u"od"_s << -1 << u"0 x"_s << false;
        QTest::newRow("text") << u"ver"_s << -1 << u"VARO_K410 0 2 5"_s << true;
        // A text row has no number to check, yet a refusal is still told from a value. A Read
        // would show "ERR" in the edit all the same.
        QTest::newRow("text, refusal") << u"gsw"_s << -1 << u"ERR"_s << false;
        // Index and mask rows convert as their controls do: blanks and a sign before it.
        QTest::newRow("index, blank and sign") << u"si0"_s << -1 << u" +3"_s << true;
        QTest::newRow("index, not a number") << u"si0"_s << -1 << u"x"_s << false;
        QTest::newRow("mask") << u"soe"_s << 0 << u"255"_s << true;
    }
    void replyIsValueFollowsTheKind()
    {
        QFETCH(QString, mnemonic);
        QFETCH(int, channel);
        QFETCH(QString, reply);
        const ParamRow *row = findReadRow(mnemonic, channel);
        QVERIFY(row);
        QTEST(replyIsValue(*row, reply), "value");
    }

    // The rows whose own Set and Read lie in a group that is never shown.
    void hiddenRows()
    {
        QStringList hidden;
        for (const ParamRow &row : catalogue()) {
            if (row.hidden)
                hidden.append(row.key().text());
        }
        // The order is that of the catalogue, so moving these rows changes the list as well. A
        // key's text is the mnemonic, followed by the channel where there is one.
        QCOMPARE(hidden, (QStringList{u"ptm"_s, u"ptl 1"_s, u"ptl 2"_s, u"ptl 3"_s, u"ptl 4"_s,
                                      u"ltx 1"_s, u"ltx 2"_s, u"ltx 3"_s, u"ltx 4"_s, u"lty 1"_s,
                                      u"lty 2"_s, u"lty 3"_s, u"lty 4"_s}));
    }
};

// As the class is defined in a .cpp, the moc output must come after it in the same file to supply
// its meta-object.
VARO_TEST_GUILESS_MAIN(TstParams)
#include "tst_params.moc"
