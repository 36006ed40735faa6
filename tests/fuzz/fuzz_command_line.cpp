// The command builder, for any mnemonic and arguments: either a refusal (of a character
// outside printable ASCII, or of a blank in the mnemonic), or exactly one line whose mnemonic
// is unchanged, whose arguments stand verbatim after one blank each, and which holds nothing
// but printable ASCII, so no CR, LF or NUL before the line end the link adds.
// The data: the mnemonic and up to four arguments as backslash-ended texts, then from the
// end one byte for the argument count and one that reads the texts as UTF-16 (else Latin-1).
#include "link/command_line.h"
#include "tests/fuzz/fuzz_support.h"

namespace
{

QString textOf(const std::string &bytes, bool wide)
{
    if (!wide)
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    QString text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.append(QChar(char16_t(quint8(bytes[i]) | quint8(bytes[i + 1]) << 8)));
    return text;
}

bool printableAscii(const QString &text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 0x20 || ch.unicode() > 0x7E)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const int count = data.ConsumeIntegralInRange(0, 4);
    const bool wide = data.ConsumeBool();
    const QString mnemonic = textOf(data.ConsumeRandomLengthString(64), wide);
    QStringList arguments;
    for (int i = 0; i < count; ++i)
        arguments.append(textOf(data.ConsumeRandomLengthString(64), wide));

    bool allPrintable = printableAscii(mnemonic);
    QString expected = mnemonic;
    for (const QString &argument : std::as_const(arguments)) {
        allPrintable = allPrintable && printableAscii(argument);
        expected += QLatin1Char(' ') + argument;
    }

    QString line;
    try {
        line = commandLine(mnemonic, arguments);
    } catch (const CommandRefused &refused) {
        const char32_t character = refused.character();
        const bool blank = mnemonic.contains(QLatin1Char(' '));
        FUZZ_CHECK(!allPrintable || blank);
        FUZZ_CHECK(character < 0x20 || character > 0x7E || (blank && character == U' '));
        FUZZ_CHECK(!refused.text().isEmpty());
        return 0;
    }
    FUZZ_CHECK(allPrintable);
    FUZZ_CHECK(line == expected);
    FUZZ_CHECK(line.section(QLatin1Char(' '), 0, 0) == mnemonic);

    // On the wire it is one line, with the bus ID after the mnemonic on RS485.
    FuzzLink rs232;
    rs232.link.sendCommand(line);
    FUZZ_CHECK(rs232.port.written == QList<QByteArray>{line.toLatin1()});
    FuzzLink rs485;
    rs485.link.setRs485(true);
    rs485.link.setRs485Id(7);
    rs485.link.query(line);
    FUZZ_CHECK(rs485.port.written.size() == 1);
    const QString sent = QString::fromLatin1(rs485.port.written.first());
    FUZZ_CHECK(sent.section(QLatin1Char(' '), 0, 0) == mnemonic);
    FUZZ_CHECK(sent.section(QLatin1Char(' '), 1, 1) == QStringLiteral("7"));
    return 0;
}
