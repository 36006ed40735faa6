#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// The Telnet framing that a serial device server speaks on an RFC 2217 port: data bytes with
// 0xFF doubled, option negotiation and subnegotiations, each introduced by IAC.
namespace telnet
{

constexpr char kIac = char(255);
constexpr char kDont = char(254);
constexpr char kDo = char(253);
constexpr char kWont = char(252);
constexpr char kWill = char(251);
constexpr char kSb = char(250);
constexpr char kSe = char(240);

constexpr char kBinary = 0;
constexpr char kEcho = 1;
constexpr char kSuppressGoAhead = 3;
constexpr char kComPort = 44;

// A subnegotiation longer than this is no setting any server sends: it is dropped whole,
// so that a server cannot make the decoder hold an unbounded payload.
constexpr qsizetype kMaxSubnegotiation = 64;

// One thing the server said besides data.
struct Event {
    enum class Kind {
        Will,
        Wont,
        Do,
        Dont,
        // IAC SB option payload IAC SE; value is the option, payload undoubled.
        Subnegotiation,
        // Any other two-byte command (NOP, GA, AYT, a stray SE, ...); value is its code.
        Command,
    };
    Kind kind = Kind::Command;
    char value = 0;
    QByteArray payload;

    bool operator==(const Event &) const = default;
};

// Splits the byte stream from a Telnet server into data bytes and events. A command split
// across reads is finished by the next read; the decoder keeps no other state.
class Decoder
{
public:
    // Appends the data bytes among `bytes` to `data` and the commands to `events`.
    void feed(QByteArrayView bytes, QByteArray &data, QList<Event> &events);
    // True while a command or subnegotiation has begun and not ended.
    bool midCommand() const { return m_state != State::Data; }

private:
    enum class State { Data, Iac, Option, Sub, SubIac };
    State m_state = State::Data;
    char m_verb = 0;
    QByteArray m_sub;
    bool m_subTooLong = false;
};

// Data as it goes to the server: 0xFF doubled, and a carriage return followed by NUL while
// the server has not agreed to binary transmission, so that it cannot take the next byte
// for the second half of an end of line.
QByteArray escapeData(QByteArrayView data, bool binary);
// IAC verb option.
QByteArray command(char verb, char option);
// IAC SB option payload IAC SE, with 0xFF in the payload doubled.
QByteArray subnegotiation(char option, QByteArrayView payload);

// The client's side of option negotiation: it asks for binary transmission both ways and
// offers the com port option; it agrees to suppress-go-ahead and refuses every other option,
// echo included. A request is answered only when it changes an option's state, so that two
// sides that disagree cannot keep answering each other.
class Negotiation
{
public:
    // What the client sends as soon as the connection is up.
    QByteArray opening();
    // The answer due to an event of the server; empty when none is due or the event is no
    // option command.
    QByteArray answer(const Event &event);

    // The server sends, or accepts, binary data.
    bool serverBinary() const { return m_remote[uchar(kBinary)] == State::Yes; }
    bool clientBinary() const { return m_local[uchar(kBinary)] == State::Yes; }
    // The server agreed to the com port option; refused it once it said so.
    bool comPortAgreed() const { return m_local[uchar(kComPort)] == State::Yes; }
    bool comPortRefused() const { return m_comPortRefused; }

private:
    enum class State : char { No, Yes, Asked };
    static bool wantLocal(char option);
    static bool wantRemote(char option);

    bool m_comPortRefused = false;
    // Indexed by option: our side (WILL/WONT), the server's side (DO/DONT).
    State m_local[256] = {};
    State m_remote[256] = {};
};

} // namespace telnet
