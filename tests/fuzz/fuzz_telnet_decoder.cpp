// Any byte stream from a Telnet server, in reads of any size: the data and the events do
// not depend on where the reads split the stream, no subnegotiation outgrows its bound,
// data sent back through the escaping decodes to itself, and the client's answers are
// well-formed option commands, at most one per option command received, never agreeing to
// echo.
// The data: the server's stream, then from the end one byte for the size of the reads.
#include "link/com_port_option.h"
#include "link/telnet.h"
#include "tests/fuzz/fuzz_support.h"

namespace
{

struct Decoded {
    QByteArray data;
    QList<telnet::Event> events;
    bool midCommand = false;
};

Decoded decode(const QByteArray &stream, qsizetype readSize)
{
    telnet::Decoder decoder;
    Decoded out;
    for (qsizetype at = 0; at < stream.size(); at += readSize)
        decoder.feed(QByteArrayView(stream).sliced(at, std::min(readSize, stream.size() - at)),
                     out.data, out.events);
    out.midCommand = decoder.midCommand();
    return out;
}

bool isOptionCommand(const telnet::Event &event)
{
    return event.kind == telnet::Event::Kind::Will || event.kind == telnet::Event::Kind::Wont ||
           event.kind == telnet::Event::Kind::Do || event.kind == telnet::Event::Kind::Dont;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const qsizetype readSize = data.ConsumeIntegralInRange<int>(1, 16);
    const QByteArray stream = bytesOf(data.ConsumeRemainingBytesAsString());

    const Decoded whole = decode(stream, qMax<qsizetype>(stream.size(), 1));
    const Decoded split = decode(stream, readSize);
    FUZZ_CHECK(split.data == whole.data);
    FUZZ_CHECK(split.events == whole.events);
    FUZZ_CHECK(split.midCommand == whole.midCommand);
    FUZZ_CHECK(whole.data.size() <= stream.size());

    qsizetype optionCommands = 0;
    for (const telnet::Event &event : whole.events) {
        FUZZ_CHECK(event.payload.size() <= telnet::kMaxSubnegotiation);
        if (event.kind != telnet::Event::Kind::Subnegotiation)
            FUZZ_CHECK(event.payload.isEmpty());
        if (isOptionCommand(event))
            ++optionCommands;
        if (const std::optional<comport::Setting> ack = comport::acknowledgement(event)) {
            const int command = int(ack->command);
            FUZZ_CHECK(command >= 1 && command <= 12 && command != 6 && command != 7);
        }
    }

    const Decoded echoed = decode(telnet::escapeData(whole.data, true), 7);
    FUZZ_CHECK(echoed.data == whole.data);
    FUZZ_CHECK(echoed.events.isEmpty() && !echoed.midCommand);

    telnet::Negotiation negotiation;
    negotiation.opening();
    QByteArray answers;
    for (const telnet::Event &event : whole.events)
        answers += negotiation.answer(event);
    FUZZ_CHECK(answers.size() % 3 == 0);
    FUZZ_CHECK(answers.size() / 3 <= optionCommands);
    for (qsizetype at = 0; at < answers.size(); at += 3) {
        const char verb = answers.at(at + 1);
        FUZZ_CHECK(answers.at(at) == telnet::kIac);
        FUZZ_CHECK(verb == telnet::kWill || verb == telnet::kWont || verb == telnet::kDo ||
                   verb == telnet::kDont);
        if (answers.at(at + 2) == telnet::kEcho)
            FUZZ_CHECK(verb == telnet::kWont || verb == telnet::kDont);
    }
    return 0;
}
