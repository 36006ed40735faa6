// The table readers and the position check of a table write, for anything a device or an
// editor gives. The RS232 listing sends "ptr n" alone and keeps the positions up to its end
// marker or silence, each one line, logged as it came, and ends at the first line that is
// not a position or was cut off, or at the 1000th; the RS485 read asks "ptg ID n k" for
// k = 1, 2, ... and keeps at most 90 entries, all of them positions. A line is a position
// exactly when the rule says so; a write is refused
// for the first line that is not one or for more than 90 lines, and then sends nothing,
// otherwise it sends the clear and one write per line as it stands.
// The data: the listing's bytes (RS232) or backslash-ended replies (RS485); from the end one
// byte for the way, one for the table and one for the bus ID.
#include "ptable/table_read.h"
#include "ptable/table_text.h"
#include "ptable/table_write.h"
#include "tests/fuzz/fuzz_support.h"

#include <limits>

namespace
{

// An optional minus sign, then one or more decimal digits and nothing else, whose value
// fits the signed 32-bit range.
bool positionByRule(const QString &text)
{
    const bool negative = text.startsWith(QLatin1Char('-'));
    QString digits = text.mid(negative ? 1 : 0);
    if (digits.isEmpty())
        return false;
    for (const QChar ch : digits) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    }
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.size() > 10)
        return false;
    const qint64 value = (negative ? -1 : 1) * digits.toLongLong();
    return value >= std::numeric_limits<qint32>::min() &&
           value <= std::numeric_limits<qint32>::max();
}

QString number(int n)
{
    return QString::number(n);
}

void checkListing(const QByteArray &listing, int n, QStringList &lines)
{
    FuzzLink f;
    f.port.input = listing;
    const TableRead read = listTable(f.link, n);
    FUZZ_CHECK(f.port.written == QList<QByteArray>{"ptr " + number(n).toLatin1()});
    QStringList logged{QStringLiteral("ptr ") + number(n)};
    FUZZ_CHECK(read.lines.size() <= kMaxListedLines);
    for (const QString &line : read.lines) {
        FUZZ_CHECK(positionByRule(line));
        logged.append(line);
    }
    switch (read.end) {
    case ReadEnd::NoData:
    case ReadEnd::EndMarker: {
        FUZZ_CHECK(f.log.lines().size() == logged.size() + 1);
        const QString marker = f.log.lines().constLast();
        FUZZ_CHECK(marker.startsWith(QStringLiteral("No Data!")) ||
                   marker.startsWith(QStringLiteral("The End!")));
        logged.append(marker);
        break;
    }
    case ReadEnd::NotAPosition:
        FUZZ_CHECK(!positionByRule(read.fault) && !read.fault.isEmpty());
        logged.append(read.fault);
        break;
    case ReadEnd::Cut:
        FUZZ_CHECK(!read.fault.isEmpty() && read.fault.size() <= Link::kMaxReplyBytes);
        logged.append(read.fault);
        break;
    case ReadEnd::Unending:
        FUZZ_CHECK(read.lines.size() == kMaxListedLines);
        break;
    default:
        FUZZ_CHECK(read.end == ReadEnd::Silence);
    }
    FUZZ_CHECK(f.log.lines() == logged);
    lines = read.lines;
}

void checkEntries(const QList<QByteArray> &replies, int n, int id, QStringList &lines)
{
    FuzzLink f;
    f.link.setRs485(true);
    f.link.setRs485Id(id);
    f.port.replies = replies;
    const TableRead read = readTableEntries(f.link, n);
    FUZZ_CHECK(read.lines.size() <= kMaxTablePositions);
    for (const QString &line : read.lines)
        FUZZ_CHECK(positionByRule(line));
    FUZZ_CHECK((read.end == ReadEnd::Bound) == (read.lines.size() == kMaxTablePositions));
    const qsizetype asked = read.lines.size() + (read.end == ReadEnd::Bound ? 0 : 1);
    FUZZ_CHECK(f.port.written.size() == asked);
    for (qsizetype k = 1; k <= asked; ++k) {
        const QString command = QStringLiteral("ptg %1 %2 %3").arg(id).arg(n).arg(k);
        FUZZ_CHECK(f.port.written.at(k - 1) == command.toLatin1());
    }
    for (const QString &line : read.lines) {
        FUZZ_CHECK(!line.isEmpty());
        FUZZ_CHECK(!line.startsWith(QStringLiteral("H8001")));
        FUZZ_CHECK(!line.startsWith(QStringLiteral("RS485 Timeout")));
    }
    lines = read.lines;
}

void checkWrite(const QStringList &lines, int n)
{
    qsizetype bad = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        FUZZ_CHECK(isPosition(lines.at(i)) == positionByRule(lines.at(i)));
        if (bad < 0 && !positionByRule(lines.at(i)))
            bad = i;
    }
    const std::optional<BadPosition> first = firstBadPosition(lines);
    FUZZ_CHECK(first.has_value() == (bad >= 0));
    if (first)
        FUZZ_CHECK(first->line == bad + 1 && first->text == lines.at(bad));
    const bool refused = bad >= 0 || lines.size() > kMaxTablePositions;
    FUZZ_CHECK(tableWriteRefusal(lines).has_value() == refused);

    FuzzLink f;
    f.port.replies = QList<QByteArray>(lines.size() + 1, QByteArrayLiteral("OK\r\n"));
    const TableWriteOutcome outcome = writeTable(f.link, n, lines, true);
    FUZZ_CHECK(outcome.written == !refused);
    if (refused) {
        FUZZ_CHECK(f.port.written.isEmpty());
        return;
    }
    QList<QByteArray> expected{"ptc " + number(n).toLatin1()};
    for (const QString &line : lines)
        expected.append("ptw " + number(n).toLatin1() + ' ' + line.toLatin1());
    FUZZ_CHECK(f.port.written == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const bool rs485 = data.ConsumeBool();
    const int n = data.ConsumeIntegralInRange(1, 4);
    const int id = data.ConsumeIntegralInRange(1, 9);
    const QByteArray rest(reinterpret_cast<const char *>(bytes), qsizetype(data.remaining_bytes()));
    QStringList lines;
    if (rs485)
        checkEntries(takeReplies(data, kMaxTablePositions + 1), n, id, lines);
    else
        checkListing(bytesOf(data.ConsumeRemainingBytesAsString()), n, lines);
    checkWrite(lines, n);
    // The same bytes as a table editor's text, which may hold any character.
    checkWrite(tableLines(QString::fromUtf8(rest)), n);
    return 0;
}
