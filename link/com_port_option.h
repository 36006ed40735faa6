#pragma once

#include "link/telnet.h"

#include <QByteArray>
#include <QList>
#include <optional>

// The Telnet com port option (RFC 2217): the line settings a client asks a serial device
// server for, and the server's acknowledgements.
namespace comport
{

enum class Command : char {
    SetBaudRate = 1,
    SetDataSize = 2,
    SetParity = 3,
    SetStopSize = 4,
    SetControl = 5,
    NotifyLineState = 6,
    NotifyModemState = 7,
    PurgeData = 12,
};

// A server answers a command with its number plus this.
constexpr char kServerOffset = 100;

constexpr char kDataSize8 = 8;
constexpr char kParityOdd = 2;
constexpr char kStopSize1 = 1;
constexpr char kControlNoFlow = 1;
constexpr char kControlDtrOff = 9;
constexpr char kControlRtsOff = 12;

// One command with its value: sent by the client, or acknowledged by the server.
struct Setting {
    Command command;
    QByteArray value;

    bool operator==(const Setting &) const = default;
};

// The line's settings as the utility always runs it: the baud rate, 8 data bits, odd
// parity, 1 stop bit. The server acknowledges each with the value it set.
QList<Setting> lineSettings(qint32 baudRate);
// No flow control, DTR and RTS off. A server need not answer these: one serving a
// pseudo-terminal leaves the modem lines unanswered.
QList<Setting> controlSettings();

// The subnegotiation that asks the server for the setting.
QByteArray request(const Setting &setting);
// The setting a server's subnegotiation acknowledges; nothing for any other event, such as
// an unsolicited modem-state notice.
std::optional<Setting> acknowledgement(const telnet::Event &event);

// The baud rate a SET-BAUDRATE value carries, as a 32-bit number in network order.
std::optional<qint32> baudRateOf(const QByteArray &value);

} // namespace comport
