/*
 * Runs the parameter catalogue against a simulated controller, once in-process through
 * ParameterAccess and once through the command-line program. The in-process tests put values into
 * a MemoryValueStore, set or read a row, and compare both the store and the lines the simulator
 * received. Two independent descriptions of the rows are used: the catalogue itself, and a table
 * here from which button names, control names and commands are built by the naming rule, so a
 * wrong entry in the catalogue cannot confirm itself. The order of rows matters throughout,
 * because the simulator keeps its values within a session and the actions may change them.
 */
#include "params/conversion_error.h"
#include "params/parameter_access.h"
#include "params/row_commands.h"
#include "params/value_entry.h"
#include "params/value_store.h"
#include "tests/support/cli_run.h"
#include "tests/support/design_names.h"
#include "tests/support/sim_link.h"
#include "tests/support/test_main.h"

#include <QMap>
#include <QSet>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// Given to the simulator as its identity and expected back in the reply to ver. It contains
// spaces, so it has to stay one element of the argument list.
const QString kIdent = u"VARO_K410 0 2 5"_s;
// The simulator's unit, the link and the command line's --id take the number from here; the
// expected texts of cliOnTheBus_data spell it out as "unit 3" and must change with it.
constexpr int kBusId = 3;
// Simulator, link and command-line program must all get the same speed, and drainedSince() is
// given it too.
constexpr int kFastSpeed = 4;

// Values that differ from the controller's start values and that it accepts.
QStringList sampleValues(const ParamRow &row, int serial)
{
    // The list holds one text per entry control, in field order, so a TextPair adds two and None
    // adds nothing. List encodings take the last item: with 5 items, Index gives 4 while
    // IndexPlusOne gives 5, since the latter counts from one. The masks 149 (10010101) and 10
    // (1010) read differently from either end, so they are not blind to a reversed bit order.
    QStringList texts;
    for (const ValueField &value : row.fields) {
        switch (value.encoding) {
        case Encoding::Text:
            texts.append(QString::number(1000 + serial));
            break;
        case Encoding::TextPair:
            texts << QString::number(serial) << QString::number(-serial);
            break;
        case Encoding::Index:
        case Encoding::RadioIndex:
            texts.append(QString::number(value.itemCount - 1));
            break;
        case Encoding::IndexPlusOne:
            texts.append(QString::number(value.itemCount));
            break;
        case Encoding::Mask8:
            texts.append(u"149"_s);
            break;
        case Encoding::Mask4:
            texts.append(u"10"_s);
            break;
        case Encoding::None:
            break;
        }
    }
    return texts;
}

// How a parameter's value sits in its controls, by the window's naming of controls: the body
// is the mnemonic with a capital first letter, followed by the output number where the
// parameter exists once per output; a trailing R marks the Read button.
enum class Value { Text, Index, Mask8, Mask4, Pair, Select, Radio, Action };
// Decides two things in namedRow: whether the command carries a channel number and whether the
// names do. None has it in neither, Zero sends a 0 but leaves the names plain, PerOutput uses 1 to
// 4 in both, and AllAndPerOutput adds channel 0 to that, again in both.
enum class Channels { None, Zero, PerOutput, AllAndPerOutput };

// One line of the table below, which namedRow expands into a NamedRow per channel. The names of
// both buttons and of the controls are derived from the set command, so an entry needs a non-empty
// one; rows without it are written out in namedRows instead.
struct Family {
    const char *set;  // the set or action command, "" when the row is only read
    const char *read; // the read command, "" when the row is never read
    Channels channels;
    Value value;
    int items; // of an index list
};

// An Index entry needs at least 2 items, because sampleValue divides by items - 1. The position in
// this table also fixes the serial number of a row in everyChannelUsesItsOwnControls, and with it
// the values that are sent.
constexpr Family kFamilies[] = {
    {"si0", "si0", Channels::None, Value::Index, 4},
    {"ifp", "ifp", Channels::None, Value::Text, 0},
    {"si1", "si1", Channels::None, Value::Index, 5},
    {"dir", "dir", Channels::None, Value::Index, 2},
    {"isp", "isp", Channels::None, Value::Text, 0},
    {"abs", "abs", Channels::None, Value::Index, 2},
    {"soe", "soe", Channels::Zero, Value::Mask8, 0},
    {"soi", "soi", Channels::Zero, Value::Mask8, 0},
    {"ptp", "ptp", Channels::PerOutput, Value::Text, 0},
    {"ptj", "", Channels::None, Value::Select, 0},
    {"ptd", "ptd", Channels::PerOutput, Value::Text, 0},
    {"ple", "ple", Channels::None, Value::Index, 2},
    {"pls", "pls", Channels::PerOutput, Value::Text, 0},
    {"ptl", "ptl", Channels::PerOutput, Value::Text, 0},
    {"pto", "pto", Channels::PerOutput, Value::Mask4, 0},
    {"lti", "lti", Channels::None, Value::Index, 2},
    {"ifl", "ifl", Channels::None, Value::Text, 0},
    {"mul", "mul", Channels::None, Value::Text, 0},
    {"div", "div", Channels::None, Value::Text, 0},
    {"drp", "drp", Channels::None, Value::Text, 0},
    {"ltm", "ltm", Channels::PerOutput, Value::Index, 10},
    {"ltd", "ltd", Channels::PerOutput, Value::Text, 0},
    {"ltx", "ltx", Channels::PerOutput, Value::Index, 31},
    {"lty", "lty", Channels::PerOutput, Value::Index, 31},
    {"lto", "lto", Channels::PerOutput, Value::Mask4, 0},
    {"lts", "lts", Channels::None, Value::Text, 0},
    {"pts", "pts", Channels::None, Value::Text, 0},
    {"od", "od", Channels::None, Value::Pair, 0},
    {"dsw", "dsw", Channels::None, Value::Text, 0},
    {"rto", "rto", Channels::None, Value::Pair, 0},
    // The actions come last: the factory reset and the flash load change what is in use.
    {"plc", "", Channels::AllAndPerOutput, Value::Action, 0},
    {"fac", "", Channels::None, Value::Action, 0},
    {"fsp", "", Channels::None, Value::Action, 0},
    {"flp", "", Channels::None, Value::Action, 0},
};

// One parameter of one channel: its buttons, its commands without a value, its controls.
struct NamedRow {
    // An empty button name means that the row has no such half, and the test then skips its Set or
    // its Read.
    QString setButton;
    QString readButton;
    // The command up to its value, including any channel number, such as "ptp 3" or "soe 0"; a
    // space and the value follow when there is one.
    QString setHead;
    QString readCommand;
    Value value = Value::Text;
    int items = 0;
    // In the order of the parts of the value: shownValues returns its texts in the same order and
    // number, and the test pairs the two lists by position.
    QStringList controls;
    // Text that the control shows ahead of the device's value and that is not part of the reply,
    // as for the version.
    QString shownPrefix;
};

// For None the single 0 just makes the caller's loop run once; namedRow puts it into neither the
// names nor the command.
QList<int> channelsOf(Channels channels)
{
    switch (channels) {
    case Channels::None:
    case Channels::Zero:
        return {0};
    case Channels::PerOutput:
        return {1, 2, 3, 4};
    case Channels::AllAndPerOutput:
        return {0, 1, 2, 3, 4};
    }
    // Reached only by a value outside the enumeration; such a family would produce no rows.
    return {};
}

// Both ends are included: the stem "cbSoe" from 1 to 8 gives cbSoe1 to cbSoe8.
QStringList numbered(const QString &stem, int first, int last)
{
    QStringList names;
    for (int n = first; n <= last; ++n)
        names.append(stem + QString::number(n));
    return names;
}

// Builds the names and commands of one channel. For ltm on channel 2 this gives btnLtm2 and
// btnLtm2R, the commands "ltm 2" for both, and the control cbLtm2. For soe it gives btnSoe, "soe
// 0" and cbSoe1 to cbSoe8, without the channel in any name.
NamedRow namedRow(const Family &family, int channel)
{
    QString body = QString::fromLatin1(family.set);
    // Writes to the first character, so the string must not be empty.
    body[0] = body[0].toUpper();
    const bool perOutput =
        family.channels == Channels::PerOutput || family.channels == Channels::AllAndPerOutput;
    const QString output = perOutput ? QString::number(channel) : QString();
    // The leading space belongs to this part, so that a command without a channel does not end in
    // a blank.
    const QString onWire =
        family.channels == Channels::None ? QString() : u' ' + QString::number(channel);
    NamedRow row;
    row.value = family.value;
    row.items = family.items;
    if (qstrlen(family.set) > 0) {
        row.setButton = u"btn"_s + body + output;
        row.setHead = QString::fromLatin1(family.set) + onWire;
    }
    if (qstrlen(family.read) > 0) {
        row.readButton = u"btn"_s + body + output + u'R';
        row.readCommand = QString::fromLatin1(family.read) + onWire;
    }
    switch (family.value) {
    case Value::Text:
        row.controls = {u"edt"_s + body + output};
        break;
    case Value::Index:
        row.controls = {u"cb"_s + body + output};
        break;
    case Value::Mask8:
        // No output number here: the families with eight boxes have a single channel, and the
        // digit counts the boxes alone.
        row.controls = numbered(u"cb"_s + body, 1, 8);
        break;
    case Value::Mask4:
        // The first digit is the row's output, the second the box.
        row.controls = numbered(u"cb"_s + body + output, 1, 4);
        break;
    case Value::Pair:
        row.controls = numbered(u"edt"_s + body, 1, 2);
        break;
    case Value::Select:
        // The two lists are the two numbers of one command, in the order in which they are sent.
        row.controls = numbered(u"cb"_s + body, 1, 2);
        break;
    case Value::Radio:
    case Value::Action:
        break;
    }
    return row;
}

// Every parameter of every channel; the rows whose controls do not follow the rule are
// written out.
QList<NamedRow> namedRows()
{
    // Rsp sets with one command and reads with another, three rows have no Set, and ptm has a Read
    // button but no Set button. Rsp stands ahead of GpTimer, so the position that gp reports has
    // been set by then.
    QList<NamedRow> rows{
        {u"btnRsp"_s, u"btnGp"_s, u"rsp"_s, u"gp"_s, Value::Text, 0, {u"edtRsp"_s}, {}},
        {{}, u"btnGpTimer"_s, {}, u"gp"_s, Value::Text, 0, {u"edtGpTimer"_s}, {}},
        {{}, u"btnVer"_s, {}, u"ver"_s, Value::Text, 0, {u"edtVer"_s}, u"版本:"_s},
        {{}, u"btnGsw"_s, {}, u"gsw"_s, Value::Text, 0, {u"edtGsw"_s}, {}},
        {{}, u"btnPtmR"_s, {}, u"ptm"_s, Value::Radio, 2, {u"rgPtm"_s}, {}},
    };
    // Channels of one family become neighbours, so their serial numbers follow each other;
    // sampleValue relies on that to give them different values.
    for (const Family &family : kFamilies) {
        for (const int channel : channelsOf(family.channels))
            rows.append(namedRow(family, channel));
    }
    return rows;
}

// A value of the row for serial number n, as the set command carries it: distinct between
// channels, and no mask the same read along the other digit of its boxes' names.
QString sampleValue(const NamedRow &row, int n)
{
    // The value depends on the serial number alone, which lets the test ask for a second one by
    // adding 1000: ptp 1 is row 14, so its Set sends 1014 and its Read is tried with 2014.
    switch (row.value) {
    case Value::Text:
        return QString::number(1000 + n);
    case Value::Index:
    case Value::Radio:
        // Never item 0, which is what the other lists select.
        return QString::number(1 + n % (row.items - 1));
    case Value::Mask8:
        // 37 is odd and so shares no factor with 256, hence 256 rows in succession would get
        // different masks. Row 12 gives 444 % 256 = 188.
        return QString::number((37 * n) % 256);
    case Value::Mask4:
        // Each of these has two of its four bits set, so a Set has to carry both checked and
        // unchecked boxes.
        return QString::number(QList<int>{5, 10, 3, 12, 6, 9}.at(n % 6));
    case Value::Pair:
        // Both places are filled by the one argument, so row 63 gives "63 -63"; the sign tells the
        // two controls apart.
        return u"%1 -%1"_s.arg(n);
    case Value::Select:
        // The second number counts from one, hence the + 1. Row 18 gives "3 19", which shownValues
        // turns into the list positions 3 and 18.
        return u"%1 %2"_s.arg(n % 5).arg(n % 89 + 1);
    case Value::Action:
        break;
    }
    // An action has no value; the caller takes the empty text as a sign to send the bare command.
    return {};
}

// What the row's controls show for a value text of its set command (or a read reply).
QStringList shownValues(const NamedRow &row, const QString &value)
{
    // Restates the display rules independently of the code under test. The result has one text per
    // entry of row.controls.
    switch (row.value) {
    case Value::Text:
        return {row.shownPrefix + value};
    case Value::Index: {
        const int index = value.toInt();
        // A number for which the list has no item leaves nothing selected, shown as -1. With 4
        // items, 3 stays 3 and 12 becomes -1.
        return {QString::number(index >= 0 && index < row.items ? index : -1)};
    }
    case Value::Radio:
        // Unlike a list, a radio group limits the number: with 2 buttons a 7 selects position 1,
        // and anything below -1 becomes -1.
        return {QString::number(std::clamp(value.toInt(), -1, row.items - 1))};
    case Value::Mask8:
    case Value::Mask4: {
        QStringList boxes;
        // The first box is the lowest bit, so for four boxes the value 5 gives 1, 0, 1, 0.
        for (int box = 0; box < row.controls.size(); ++box)
            boxes.append((value.toInt() >> box) & 1 ? u"1"_s : u"0"_s);
        return boxes;
    }
    case Value::Pair:
        // The second part is everything after the first space. A reply with one value leaves it
        // empty instead of failing.
        return {value.section(u' ', 0, 0), value.section(u' ', 1)};
    case Value::Select: {
        // Needs two numbers, as at(1) may not be reached with fewer. That holds because the one
        // Select family has no read command, so the text comes from sampleValue and not from a
        // device.
        const QStringList parts = value.split(u' ');
        return {parts.at(0), QString::number(parts.at(1).toInt() - 1)};
    }
    case Value::Action:
        break;
    }
    return {};
}

// Every control at a value of its own, so that a write to the wrong control shows: texts
// name themselves, every list selects its item 0, every box is checked.
void fillWithNoise(ValueStore &controls)
{
    for (const QString &name : valueControlNames()) {
        // The noise has to fit the kind of control: a list takes a position and a box 0 or 1,
        // while a text can carry its own name, which a failure then prints.
        const ControlKind kind = controlNamed(name).kind;
        const QString noise = kind == ControlKind::Text    ? u"~"_s + name
                              : kind == ControlKind::Index ? u"0"_s
                                                           : u"1"_s;
        putControl(controls, name, noise);
    }
}

// Covers all value controls and not just those of one row, which is what exposes a Read that
// writes somewhere else.
QMap<QString, QString> snapshot(const ValueStore &controls)
{
    QMap<QString, QString> all;
    for (const QString &name : valueControlNames())
        all.insert(name, showControl(controls, name));
    return all;
}

// "button: control shows this, expected that" for every control that differs.
QStringList differences(const QString &button, const QMap<QString, QString> &now,
                        const QMap<QString, QString> &expected)
{
    // Goes by the keys of expected; a control absent from now counts as showing an empty text. The
    // four texts are inserted by one arg() call, so a percent sign in a value is not taken for a
    // further placeholder.
    QStringList found;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (now.value(it.key()) != it.value())
            found.append(u"%1: %2 shows '%3', expected '%4'"_s.arg(
                button, it.key(), now.value(it.key()), it.value()));
    }
    return found;
}

} // namespace

// Set and Read of the catalogue against the simulated controller over a pseudo-terminal.
class TstParamsE2e : public QObject
{
    Q_OBJECT

private:
    // A simulator and a link set up for the same way of transmission. Construction prepares both
    // but opens no port on the link: the in-process tests call open(), while the command-line
    // tests leave that to the program they start.
    struct Session : SimLink {
        // Extra arguments go after the standard ones; the command-line tests use them to request
        // faults.
        explicit Session(bool rs485, const QStringList &extra = {})
            : SimLink(simArguments(rs485) + extra)
        {
            // Mode and unit are set here so that they hold before any test opens the link or sends
            // over it.
            link.setRs485(rs485);
            link.setRs485Id(kBusId);
        }
        // Static because its result is needed for the base class, before any part of Session
        // exists. On the bus the identity is tied to a unit, as "3=" followed by the text;
        // otherwise it stands alone.
        static QStringList simArguments(bool rs485)
        {
            QStringList args{u"--speed"_s, QString::number(kFastSpeed)};
            if (rs485)
                args << u"--rs485"_s << u"--unit"_s << QString::number(kBusId) + u'=' + kIdent;
            else
                args << u"--ident"_s << kIdent;
            return args;
        }
        bool open() { return SimLink::open(kFastSpeed); }
        // The line as it goes over the wire on this way.
        QString wire(const QString &command) const
        {
            // The simulator records lines as they arrive, so on the bus an expectation must hold
            // the addressed form and not the plain command.
            return link.rs485() ? Link::addressCommand(command, kBusId) : command;
        }
    };

    static CliRun runCli(const Session &session, const QStringList &args)
    {
        // The qualifier is required: inside the class the plain name finds this method, not the
        // free function. Port and speed are put ahead of the caller's arguments.
        return ::runCli(QStringList{u"--port"_s, session.sim.path(), u"--speed"_s,
                                    QString::number(kFastSpeed)} +
                        args);
    }

private slots:
    // Qt Test runs this first and then everyRow once per line, so both ways of transmission go
    // through the same sequence.
    void everyRow_data()
    {
        QTest::addColumn<bool>("rs485");
        QTest::newRow("RS232") << false;
        QTest::newRow("RS485") << true;
    }
    void everyRow()
    {
        QFETCH(bool, rs485);
        Session s(rs485);
        QVERIFY(s.open());
        // Shared by all Sets of the test and kept to the end, because the position read by
        // btnGpTimer is compared with what was entered for btnRsp.
        MemoryValueStore written;
        ParameterAccess writer(s.link, written);
        QStringList expected;
        QList<const ParamRow *> actions;
        int serial = 0;

        // Every row with a value: Set it, then Read it into fresh controls, which must
        // then give the same set command.
        for (const ParamRow &row : catalogue()) {
            if (!row.settable() || row.fields.isEmpty())
                continue;
            // The serial number rises before use, so the first row gets 1 and a pair there would
            // be 1 and -1; starting at 0 would make both halves equal.
            const ValueEntry entry = enterValues(row, sampleValues(row, ++serial));
            QVERIFY(entry.error.isEmpty());
            written.setValue(row, entry.value);
            // Built from the store and not from the sample texts, so it is the same conversion
            // that the read values go through further down.
            const QString command = setCommand(row, written.value(row));
            QCOMPARE(writer.set(row), u"OK"_s);
            expected.append(s.wire(command));
            if (!row.readable())
                continue;
            // An empty store for each row, so that the value compared can only have come from the
            // reply and not from the preceding Set.
            MemoryValueStore fresh;
            ParameterAccess reader(s.link, fresh);
            reader.read(row);
            // Comparing commands instead of control texts works for all encodings alike: equal
            // commands mean that the device would be told the same thing again.
            QCOMPARE(setCommand(row, fresh.value(row)), command);
            expected.append(s.wire(readCommand(row)));
        }

        // The rows that are only read.
        MemoryValueStore shown;
        // These rows have no set command to compare with, so the text shown in the control is
        // checked directly. The position must equal the one set in the loop above, which therefore
        // has to run first.
        ParameterAccess reader(s.link, shown);
        reader.read(*rowOfButton(u"btnVer"_s));
        QCOMPARE(showControl(shown, u"edtVer"_s), u"版本:"_s + kIdent);
        reader.read(*rowOfButton(u"btnGpTimer"_s));
        QCOMPARE(showControl(shown, u"edtGpTimer"_s), showControl(written, u"edtRsp"_s));
        reader.read(*rowOfButton(u"btnGsw"_s));
        QVERIFY(!showControl(shown, u"edtGsw"_s).isEmpty());
        // Same order as the three reads, since the received lines are compared as a sequence.
        expected << s.wire(u"ver"_s) << s.wire(u"gp"_s) << s.wire(u"gsw"_s);

        // The actions last: the factory reset and the flash load change what is in use.
        for (const ParamRow &row : catalogue()) {
            if (row.settable() && row.fields.isEmpty()) {
                QCOMPARE(writer.set(row), u"OK"_s);
                expected.append(s.wire(setCommand(row, written.value(row))));
            }
        }
        // Order and number both count, so a command sent twice or not at all fails here even if
        // the values came out right.
        QCOMPARE(s.sim.received(), expected);
        // Two log lines for each command of the exchange.
        QCOMPARE(s.log.lineCount(), 2 * expected.size());
    }

    // Each parameter of each channel, with its control names built from the naming rule: a
    // Set sends exactly the value of those controls, and a Read puts the simulator's value
    // into exactly those controls and nowhere else.
    void everyChannelUsesItsOwnControls()
    {
        // First makes sure that the table is complete: a button in the design that no built row
        // names fails here, before anything is sent. The opposite case is caught later, when
        // rowOfButton or controlNamed finds nothing.
        const QList<NamedRow> rows = namedRows();
        QSet<QString> buttons;
        for (const NamedRow &row : rows)
            buttons << row.setButton << row.readButton;
        for (const DesignRow &row : designRows()) {
            QVERIFY2(row.setButton.isEmpty() || buttons.contains(row.setButton),
                     qPrintable(row.setButton));
            QVERIFY2(row.readButton.isEmpty() || buttons.contains(row.readButton),
                     qPrintable(row.readButton));
        }

        // Plain RS232, so the expected commands need no addressing.
        Session s(false);
        QVERIFY(s.open());
        // Marked after opening, so that only what follows is compared at the end.
        const qsizetype opened = s.sim.mark();
        QStringList sent;
        int n = 0;
        for (const NamedRow &row : rows) {
            // Counts rows and not Sets: a row without a Set button uses up a number too.
            ++n;
            if (!row.setButton.isEmpty()) {
                MemoryValueStore controls;
                // With noise in the other controls, a Set that takes its value from a wrong one
                // sends a different command.
                fillWithNoise(controls);
                const QString value = sampleValue(row, n);
                const QStringList shown = shownValues(row, value);
                for (qsizetype i = 0; i < row.controls.size(); ++i) {
                    QVERIFY2(controlNamed(row.controls.at(i)).row, qPrintable(row.controls.at(i)));
                    putControl(controls, row.controls.at(i), shown.at(i));
                }
                ParameterAccess access(s.link, controls);
                const ParamRow *set = rowOfButton(row.setButton);
                QVERIFY2(set, qPrintable(row.setButton));
                access.set(*set);
                // An action has neither controls nor a value, and its command must not end in a
                // space.
                const QString command = value.isEmpty() ? row.setHead : row.setHead + u' ' + value;
                sent.append(command);
                // The button name is put on both sides so that a failure tells which of the many
                // rows it belongs to.
                QCOMPARE(row.setButton + u": "_s + s.sim.received().last(),
                         row.setButton + u": "_s + command);
            }
            if (row.readButton.isEmpty())
                continue;
            QString stored;
            // Gives the device a value by sending the command directly, past the code under test.
            // That way the Read cannot pass merely because of what the Set above left behind. For
            // ptm, which has no set command in the table, the read command with a number after it
            // does the setting: "ptm 1".
            if (!row.setHead.isEmpty() || row.value == Value::Radio) {
                const QString head = row.setHead.isEmpty() ? row.readCommand : row.setHead;
                stored = sampleValue(row, n + 1000);
                QCOMPARE(s.link.transact(head + u' ' + stored), u"OK"_s);
                sent.append(head + u' ' + stored);
            }
            // Asked directly to learn what the Read should show. The Read below asks again, so the
            // command is expected twice in the traffic. Where nothing was stored, as for ver or
            // gsw, the reply is taken as it is.
            const QString reply = s.link.transact(row.readCommand);
            sent.append(row.readCommand);
            QVERIFY2(stored.isEmpty() || reply == stored,
                     qPrintable(row.readCommand + u" gave "_s + reply));

            MemoryValueStore controls;
            fillWithNoise(controls);
            // Starts from the noise and replaces the row's own controls below; all the others must
            // still hold their noise after the Read.
            QMap<QString, QString> expected = snapshot(controls);
            const QStringList shown = shownValues(row, reply);
            for (qsizetype i = 0; i < row.controls.size(); ++i) {
                const QString &name = row.controls.at(i);
                QVERIFY2(controlNamed(name).row, qPrintable(name));
                // A stale value that the Read must replace.
                const QString stale = controlNamed(name).kind == ControlKind::Text ? u"stale"_s
                                      : shown.at(i) == u"0"                        ? u"1"_s
                                                                                   : u"0"_s;
                // Always differs from the expected value, so a Read that leaves the control alone
                // fails. The noise would not do for boxes: it checks them all, and one that should
                // end up checked would already look right.
                putControl(controls, name, stale);
                expected.insert(name, shown.at(i));
            }
            ParameterAccess access(s.link, controls);
            const ParamRow *read = rowOfButton(row.readButton);
            QVERIFY2(read, qPrintable(row.readButton));
            access.read(*read);
            sent.append(row.readCommand);
            // Joined into one text so that a failure lists all wrong controls at once.
            QCOMPARE(differences(row.readButton, snapshot(controls), expected).join(u'\n'),
                     QString());
        }
        s.link.close();
        const SimTraffic traffic = s.sim.drainedSince(opened, kFastSpeed);
        // The check after each Set sees just the last line received; the whole sequence also
        // reveals additional commands in between.
        QCOMPARE(traffic.commands(), sent);
        QCOMPARE(traffic.ignored(), QStringList());
    }

    // Each line gives the simulator's faults, commands to run beforehand, the arguments, and what
    // must come out. PORT in an expected error stands for the simulator's path, which is known
    // only at run time. Exit code 1 goes with a device that was asked and gave no usable answer, 2
    // with input refused before anything is sent, which is why sent is empty there.
    void cli_data()
    {
        QTest::addColumn<QStringList>("simExtra");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QStringList>("sent");
        // The output of a get has the form of the set command, not just the bare reply.
        QTest::newRow("get text") << QStringList{} << QStringList{u"set ptp 1 1500"_s}
                                  << QStringList{u"get"_s, u"ptp"_s, u"1"_s} << 0
                                  << u"ptp 1 1500\n"_s << QString() << QStringList{u"ptp 1"_s};
        QTest::newRow("get mask") << QStringList{} << QStringList{u"set soe 0 149"_s}
                                  << QStringList{u"get"_s, u"soe"_s, u"0"_s} << 0
                                  << u"soe 0 149\n"_s << QString() << QStringList{u"soe 0"_s};
        QTest::newRow("get pair") << QStringList{} << QStringList{u"set od 10 20"_s}
                                  << QStringList{u"get"_s, u"od"_s} << 0 << u"od 10 20\n"_s
                                  << QString() << QStringList{u"od"_s};
        // The number the device holds, though no item of the window's list stands for it.
        QTest::newRow("get index without item")
            << QStringList{u"--fault"_s, u"reply=si0:12"_s} << QStringList{}
            << QStringList{u"get"_s, u"si0"_s} << 0 << u"si0 12\n"_s << QString()
            << QStringList{u"si0"_s};
        // Asks with gp but prints rsp, the command that would set the same value.
        QTest::newRow("get position")
            << QStringList{} << QStringList{u"set rsp 25"_s} << QStringList{u"get"_s, u"gp"_s} << 0
            << u"rsp 25\n"_s << QString() << QStringList{u"gp"_s};
        // The version is printed as its control shows it, with the prefix, and not as a set
        // command.
        QTest::newRow("get version")
            << QStringList{} << QStringList{} << QStringList{u"get"_s, u"ver"_s} << 0
            << u"版本:"_s + kIdent + u'\n' << QString() << QStringList{u"ver"_s};
        QTest::newRow("get hidden") << QStringList{} << QStringList{u"set lty 4 30"_s}
                                    << QStringList{u"get"_s, u"lty"_s, u"4"_s} << 0
                                    << u"lty 4 30\n"_s << QString() << QStringList{u"lty 4"_s};
        // What is printed as a value is one: a refusal, a bus time-out, a character outside
        // printable ASCII, or no number where the row holds a number is not.
        QTest::newRow("get not an integer")
            << QStringList{u"--fault"_s, u"reply=soi:x1"_s} << QStringList{}
            << QStringList{u"get"_s, u"soi"_s, u"0"_s} << 1 << QString()
            << u"soi 0: the device answered 'x1', which is not a value (PORT)\n"_s
            << QStringList{u"soi 0"_s};
        QTest::newRow("get refused")
            << QStringList{u"--fault"_s, u"refuse=ifp"_s} << QStringList{}
            << QStringList{u"get"_s, u"ifp"_s} << 1 << QString()
            << u"ifp: the device answered 'ERR', which is not a value (PORT)\n"_s
            << QStringList{u"ifp"_s};
        QTest::newRow("get bus time-out")
            << QStringList{u"--fault"_s, u"reply=isp:RS485 Timeout!"_s} << QStringList{}
            << QStringList{u"get"_s, u"isp"_s} << 1 << QString()
            << u"isp: the device answered 'RS485 Timeout!', which is not a value (PORT)\n"_s
            << QStringList{u"isp"_s};
        // The raw escape character must not reach the terminal, so the message is expected to show
        // it as four printable characters.
        QTest::newRow("get control character")
            << QStringList{u"--fault"_s, u"reply=ifp:10\x1B[2J"_s} << QStringList{}
            << QStringList{u"get"_s, u"ifp"_s} << 1 << QString()
            << u"ifp: the device answered '10\\x1B[2J', which is not a value (PORT)\n"_s
            << QStringList{u"ifp"_s};
        // A row that holds an integer takes an integer only.
        for (const char *reply : {"hello", "12abc", "1e3", "99999999999", "ERR ", "--1"})
            QTest::addRow("get integer row, '%s'", reply)
                << QStringList{u"--fault"_s, u"reply=ifp:"_s + QLatin1String(reply)}
                << QStringList{} << QStringList{u"get"_s, u"ifp"_s} << 1 << QString()
                << u"ifp: the device answered '%1', which is not a value (PORT)\n"_s.arg(
                       QLatin1String(reply))
                << QStringList{u"ifp"_s};
        // One number where two belong is still accepted, as long as what is there is an integer;
        // the next line has a part that is not.
        QTest::newRow("get pair, one value") << QStringList{u"--fault"_s, u"reply=od:7"_s}
                                             << QStringList{} << QStringList{u"get"_s, u"od"_s} << 0
                                             << u"od 7\n"_s << QString() << QStringList{u"od"_s};
        QTest::newRow("get pair, not integers")
            << QStringList{u"--fault"_s, u"reply=od:0 x"_s} << QStringList{}
            << QStringList{u"get"_s, u"od"_s} << 1 << QString()
            << u"od: the device answered '0 x', which is not a value (PORT)\n"_s
            << QStringList{u"od"_s};
        // A reply whose bytes come slower than the idle limit is cut after its first: that
        // is no value, and its rest answers no later command.
        QTest::newRow("get cut reply")
            << QStringList{u"--fault"_s, u"slow=120000"_s} << QStringList{}
            << QStringList{u"get"_s, u"ptd"_s, u"1"_s} << 1 << QString()
            << u"the reply '1' was cut off before its line end (ptd 1 on PORT)\n"_s
            << QStringList{u"ptd 1"_s};
        QTest::newRow("set integer row to a word")
            << QStringList{} << QStringList{} << QStringList{u"set"_s, u"ifp"_s, u"abc"_s} << 2
            << QString()
            << u"ifp: 'abc' is not an integer (an optional minus and decimal digits, within 32 "
               u"bits)\n"_s
            << QStringList{};
        // No reply prints nothing as if it were one.
        QTest::newRow("get no reply")
            << QStringList{u"--fault"_s, u"mute=ifp"_s} << QStringList{}
            << QStringList{u"get"_s, u"ifp"_s} << 1 << QString()
            << u"no reply from the device (ifp on PORT)\n"_s << QStringList{u"ifp"_s};
        QTest::newRow("get mask no reply")
            << QStringList{u"--fault"_s, u"mute=soe"_s} << QStringList{}
            << QStringList{u"get"_s, u"soe"_s, u"0"_s} << 1 << QString()
            << u"no reply from the device (soe 0 on PORT)\n"_s << QStringList{u"soe 0"_s};
        // Without a reply the command itself is not printed either. A refusal differs: there the
        // command and ERR go to the output and the message to the error stream.
        QTest::newRow("set no reply")
            << QStringList{u"--fault"_s, u"mute=ifp"_s} << QStringList{}
            << QStringList{u"set"_s, u"ifp"_s, u"5"_s} << 1 << QString()
            << u"no reply from the device (ifp 5 on PORT)\n"_s << QStringList{u"ifp 5"_s};
        QTest::newRow("set a character no command may carry")
            << QStringList{} << QStringList{} << QStringList{u"set"_s, u"ifp"_s, u"5\x1B"_s} << 2
            << QString()
            << u"指令含有無法傳送的字元 U+001B (a command may hold printable ASCII only; U+001B "
               u"cannot be sent)\n"_s
            << QStringList{};
        QTest::newRow("set") << QStringList{} << QStringList{}
                             << QStringList{u"set"_s, u"ptj"_s, u"2"_s, u"5"_s} << 0
                             << u"ptj 2 5\nOK\n"_s << QString() << QStringList{u"ptj 2 5"_s};
        QTest::newRow("set refused")
            << QStringList{u"--fault"_s, u"refuse=ptl"_s} << QStringList{}
            << QStringList{u"set"_s, u"ptl"_s, u"3"_s, u"9"_s} << 1 << u"ptl 3 9\nERR\n"_s
            << u"the device answered 'ERR' (ptl 3 9 on PORT)\n"_s << QStringList{u"ptl 3 9"_s};
        QTest::newRow("set action")
            << QStringList{} << QStringList{} << QStringList{u"set"_s, u"fsp"_s} << 0
            << u"fsp\nOK\n"_s << QString() << QStringList{u"fsp"_s};
        // Four boxes hold at most 1 + 2 + 4 + 8 = 15, so 16 is the first value that must be turned
        // away.
        QTest::newRow("set value no control holds")
            << QStringList{} << QStringList{} << QStringList{u"set"_s, u"pto"_s, u"1"_s, u"16"_s}
            << 2 << QString() << u"16 is out of range 0 to 15\n"_s << QStringList();
    }
    void cli()
    {
        VARO_SKIP_CLI_WITHOUT_PTY();
        QFETCH(QStringList, simExtra);
        QFETCH(QStringList, before);
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(QStringList, sent);
        Session s(false, simExtra);
        // The link stays closed here; the started program opens the port itself.
        QVERIFY(s.sim.started());
        // The preparation goes through the same program and has to succeed, or the result that
        // follows would mean nothing.
        for (const QString &command : before)
            QCOMPARE(runCli(s, command.split(u' ')).exitCode, 0);
        // Taken after the preparation, so that its commands do not count among those expected from
        // the run.
        const qsizetype prepared = s.sim.mark();
        const CliRun result = runCli(s, args);
        // The error text is compared first, since it tells more about a failure than an exit code
        // would.
        QCOMPARE(result.err, QString(err).replace(u"PORT"_s, s.sim.path()));
        QCOMPARE(result.out, out);
        QCOMPARE(result.exitCode, exitCode);
        const SimTraffic traffic = s.sim.drainedSince(prepared, kFastSpeed);
        QCOMPARE(traffic.commands(), sent);
        // Nothing may be left that the simulator received but did not take as a command.
        QCOMPARE(traffic.ignored(), QStringList());
    }

    // On the bus, silence and another unit's answer are told apart, naming the unit.
    void cliOnTheBus_data()
    {
        // There is no column for the exit code: all these cases are failures on the device's side
        // and end with 1.
        QTest::addColumn<QStringList>("simExtra");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("get no reply")
            << QStringList{u"--fault"_s, u"mute=ifp"_s} << QStringList{u"get"_s, u"ifp"_s}
            << QString() << u"no reply from unit 3 (ifp on PORT)\n"_s;
        // Unit 3 is asked and unit 5 answers. The reply may not be passed off as a value, so the
        // output stays empty.
        QTest::newRow("get from another unit")
            << QStringList{u"--fault"_s, u"other-id=5"_s} << QStringList{u"get"_s, u"ifp"_s}
            << QString() << u"the reply came from unit 5 (ifp on PORT)\n"_s;
        QTest::newRow("set from another unit")
            << QStringList{u"--fault"_s, u"other-id=5"_s} << QStringList{u"set"_s, u"ifp"_s, u"7"_s}
            << QString() << u"the reply came from unit 5 (ifp 7 on PORT)\n"_s;
        QTest::newRow("get refused")
            << QStringList{u"--fault"_s, u"refuse=ifp"_s} << QStringList{u"get"_s, u"ifp"_s}
            << QString()
            << u"ifp: the device answered 'ERR', which is not a value (PORT, unit 3)\n"_s;
    }
    void cliOnTheBus()
    {
        VARO_SKIP_CLI_WITHOUT_PTY();
        QFETCH(QStringList, simExtra);
        QFETCH(QStringList, args);
        QFETCH(QString, out);
        QFETCH(QString, err);
        Session s(true, simExtra);
        QVERIFY(s.sim.started());
        // The bus options go ahead of the subcommand, and the unit asked is the one that the
        // session gave the simulator.
        const CliRun result =
            runCli(s, QStringList{u"--rs485"_s, u"--id"_s, QString::number(kBusId)} + args);
        QCOMPARE(result.err, QString(err).replace(u"PORT"_s, s.sim.path()));
        QCOMPARE(result.out, out);
        QCOMPARE(result.exitCode, 1);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
VARO_TEST_GUILESS_MAIN(TstParamsE2e)
#include "tst_params_e2e.moc"
