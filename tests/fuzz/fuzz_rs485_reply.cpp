// Any reply on the RS485 way, to a command addressed to any bus ID: the payload is the text
// after the unit's ID as it was sent and one blank, and nothing for any other reply; the
// exchange tells the same unless the reply was cut off before its line end (then it is no
// answer at all), names what went wrong exactly when there is no answer, and takes a unit for
// the addressed one only when the reply is headed by its ID as sent.
// The data: the raw reply bytes, then from the end four bytes of the bus ID.
#include "link/reply_check.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const int id = data.ConsumeIntegral<int>();
    const std::string raw = data.ConsumeRemainingBytesAsString();

    FuzzLink f;
    f.link.setRs485(true);
    f.link.setRs485Id(id);
    f.port.replies = {bytesOf(raw)};
    const QString payload = f.link.queryLogged(QStringLiteral("gp"));

    const QString idText = QString::number(id);
    FUZZ_CHECK(f.port.written == QList<QByteArray>{"gp " + idText.toLatin1()});
    const Exchange &exchange = f.link.lastExchange();
    const QString &reply = exchange.reply;
    FUZZ_CHECK(!reply.contains(QLatin1Char('\r')) && !reply.contains(QLatin1Char('\n')));
    FUZZ_CHECK(reply.size() <= Link::kMaxReplyBytes);
    FUZZ_CHECK(f.log.lines() == (QStringList{QStringLiteral("gp ") + idText, reply}));

    const QString head = idText + QLatin1Char(' ');
    const QString expected = reply.startsWith(head) ? reply.mid(head.size()) : QString();
    FUZZ_CHECK(payload == expected);

    const std::optional<QString> answered = answer(exchange);
    const QString taken = exchange.cut ? QString() : expected;
    FUZZ_CHECK(answered.has_value() == !taken.isEmpty());
    FUZZ_CHECK(answered.value_or(QString()) == taken);
    const QString missing = missingAnswerText(exchange);
    FUZZ_CHECK(missing.isEmpty() == answered.has_value());
    FUZZ_CHECK(!exchange.cut || missing.startsWith(QStringLiteral("the reply ")) &&
                                    missing.contains(QStringLiteral("cut off")));

    const bool headedById = reply.section(QLatin1Char(' '), 0, 0) == idText;
    FUZZ_CHECK((answeringUnit(exchange) == id) == headedById);

    const auto [first, second] = Link::unwrapAddressedReply(reply);
    if (reply.contains(QLatin1Char(' ')))
        FUZZ_CHECK(!first.contains(QLatin1Char(' ')) && first + QLatin1Char(' ') + second == reply);
    else
        FUZZ_CHECK(first == reply && second.isEmpty());
    return 0;
}
