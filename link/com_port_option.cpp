/*
 * Turns serial line settings into Telnet subnegotiations and server replies back into settings. A
 * Setting from either list goes through request to be sent; acknowledgement yields the same type,
 * so the two can be compared. No state is kept.
 */
#include "link/com_port_option.h"

namespace comport
{

namespace
{

QByteArray oneByte(char value)
{
    return QByteArray(1, value);
}

} // namespace

QList<Setting> lineSettings(qint32 baudRate)
{
    // Unsigned, so the shifts bring in zeros. 9600 is 0x2580 and becomes the bytes 00 00 25 80.
    const auto rate = quint32(baudRate);
    const char bytes[] = {char(rate >> 24), char(rate >> 16), char(rate >> 8), char(rate)};
    const QByteArray baud(bytes, sizeof bytes);
    return {{Command::SetBaudRate, baud},
            {Command::SetDataSize, oneByte(kDataSize8)},
            {Command::SetParity, oneByte(kParityOdd)},
            {Command::SetStopSize, oneByte(kStopSize1)}};
}

QList<Setting> controlSettings()
{
    return {{Command::SetControl, oneByte(kControlNoFlow)},
            {Command::SetControl, oneByte(kControlDtrOff)},
            {Command::SetControl, oneByte(kControlRtsOff)}};
}

QByteArray request(const Setting &setting)
{
    const QByteArray payload = oneByte(char(setting.command)) + setting.value;
    return telnet::subnegotiation(telnet::kComPort, payload);
}

std::optional<Setting> acknowledgement(const telnet::Event &event)
{
    if (event.kind != telnet::Event::Kind::Subnegotiation || event.value != telnet::kComPort ||
        event.payload.isEmpty())
        return std::nullopt;
    // Read as unsigned, since char may be signed. A reply code of 101 gives 1, SetBaudRate; a
    // client's own 1 gives -99 and is refused.
    const int code = uchar(event.payload.at(0)) - kServerOffset;
    // The line-state and modem-state notices come unasked; they acknowledge nothing.
    if (code < int(Command::SetBaudRate) || code > int(Command::PurgeData) ||
        code == int(Command::NotifyLineState) || code == int(Command::NotifyModemState))
        return std::nullopt;
    return Setting{Command(code), event.payload.mid(1)};
}

std::optional<qint32> baudRateOf(const QByteArray &value)
{
    if (value.size() != 4)
        return std::nullopt;
    quint32 rate = 0;
    // Without uchar, a byte such as 0x80 could sign-extend and overwrite the higher bits.
    for (const char byte : value)
        rate = (rate << 8) | uchar(byte);
    return qint32(rate);
}

} // namespace comport
