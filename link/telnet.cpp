/*
 * Splits the server's bytes into data and events, builds the frames that go out, and tracks which
 * options are on for each side. Decoder::feed appends events in the order they came, and
 * Negotiation::answer takes them one at a time, returning the bytes to send back. opening has to
 * come before the answers, because it marks its three options as asked, and an agreement to an
 * asked option is then taken in silence.
 */
#include "link/telnet.h"

namespace telnet
{

namespace
{

Event::Kind verbKind(char verb)
{
    switch (verb) {
    case kWill:
        return Event::Kind::Will;
    case kWont:
        return Event::Kind::Wont;
    case kDo:
        return Event::Kind::Do;
    default:
        return Event::Kind::Dont;
    }
}

bool isVerb(char byte)
{
    return byte == kWill || byte == kWont || byte == kDo || byte == kDont;
}

} // namespace

// A state machine with one step for each byte. The state, the verb and the partial subnegotiation
// are members, so a command may be cut between reads at any byte. Neither output is cleared here.
void Decoder::feed(QByteArrayView bytes, QByteArray &data, QList<Event> &events)
{
    for (const char byte : bytes) {
        switch (m_state) {
        case State::Data:
            if (byte == kIac)
                m_state = State::Iac;
            else
                data.append(byte);
            break;
        case State::Iac:
            if (byte == kIac) {
                data.append(byte);
                m_state = State::Data;
            } else if (isVerb(byte)) {
                m_verb = byte;
                m_state = State::Option;
            } else if (byte == kSb) {
                m_sub.clear();
                m_subTooLong = false;
                m_state = State::Sub;
            } else {
                events.append({Event::Kind::Command, byte, {}});
                m_state = State::Data;
            }
            break;
        case State::Option:
            events.append({verbKind(m_verb), byte, {}});
            m_state = State::Data;
            break;
        case State::Sub:
            // m_sub holds the option and then the payload, so the test lets in 65 bytes: one
            // option and 64 of payload. Anything after that only sets the flag.
            if (byte == kIac)
                m_state = State::SubIac;
            else if (m_sub.size() <= kMaxSubnegotiation)
                m_sub.append(byte);
            else
                m_subTooLong = true;
            break;
        case State::SubIac:
            if (byte == kIac) {
                if (m_sub.size() <= kMaxSubnegotiation)
                    m_sub.append(byte);
                else
                    m_subTooLong = true;
                m_state = State::Sub;
            } else if (byte == kSe) {
                if (!m_sub.isEmpty() && !m_subTooLong)
                    events.append({Event::Kind::Subnegotiation, m_sub.at(0), m_sub.mid(1)});
                m_sub.clear();
                m_state = State::Data;
            } else {
                // A command inside a subnegotiation ends it unfinished; the command counts.
                m_sub.clear();
                // The state is set first, so that the byte is read as the one after IAC; it is not
                // IAC itself, so the call goes no deeper.
                m_state = State::Iac;
                feed(QByteArrayView(&byte, 1), data, events);
            }
            break;
        }
    }
}

QByteArray escapeData(QByteArrayView data, bool binary)
{
    QByteArray out;
    out.reserve(data.size() + 2);
    for (qsizetype i = 0; i < data.size(); ++i) {
        const char byte = data.at(i);
        // Outside binary mode "\r\n" goes out unchanged and a lone "\r" gets a NUL after it; a
        // "\r" at the end of the data counts as a lone one.
        out.append(byte);
        if (byte == kIac)
            out.append(kIac);
        else if (byte == '\r' && !binary && (i + 1 == data.size() || data.at(i + 1) != '\n'))
            out.append('\0');
    }
    return out;
}

QByteArray command(char verb, char option)
{
    const char bytes[] = {kIac, verb, option};
    return QByteArray(bytes, sizeof bytes);
}

QByteArray subnegotiation(char option, QByteArrayView payload)
{
    const char head[] = {kIac, kSb, option};
    QByteArray out(head, sizeof head);
    for (const char byte : payload) {
        out.append(byte);
        if (byte == kIac)
            out.append(kIac);
    }
    out.append(kIac);
    out.append(kSe);
    return out;
}

bool Negotiation::wantLocal(char option)
{
    return option == kBinary || option == kSuppressGoAhead || option == kComPort;
}

bool Negotiation::wantRemote(char option)
{
    return option == kBinary || option == kSuppressGoAhead;
}

QByteArray Negotiation::opening()
{
    m_local[uchar(kComPort)] = State::Asked;
    m_local[uchar(kBinary)] = State::Asked;
    m_remote[uchar(kBinary)] = State::Asked;
    return command(kWill, kComPort) + command(kWill, kBinary) + command(kDo, kBinary);
}

QByteArray Negotiation::answer(const Event &event)
{
    const char option = event.value;
    // Without the cast, option 255 would be index -1 where char is signed.
    State &local = m_local[uchar(option)];
    State &remote = m_remote[uchar(option)];
    switch (event.kind) {
    case Event::Kind::Will:
        // An option still Asked skips this branch: the WILL is itself the answer to our DO, and
        // another DO would be one too many.
        if (remote == State::No) {
            remote = wantRemote(option) ? State::Yes : State::No;
            return command(remote == State::Yes ? kDo : kDont, option);
        }
        remote = State::Yes;
        return {};
    case Event::Kind::Wont: {
        // WONT after our own DO is a plain refusal and gets no reply; only an option that was on
        // is confirmed off.
        const bool wasOn = remote == State::Yes;
        remote = State::No;
        return wasOn ? command(kDont, option) : QByteArray();
    }
    case Event::Kind::Do:
        if (local == State::No) {
            local = wantLocal(option) ? State::Yes : State::No;
            return command(local == State::Yes ? kWill : kWont, option);
        }
        local = State::Yes;
        return {};
    case Event::Kind::Dont: {
        // Kept apart from the state, which reads No both before opening and after a refusal.
        if (option == kComPort)
            m_comPortRefused = true;
        const bool wasOn = local == State::Yes;
        local = State::No;
        return wasOn ? command(kWont, option) : QByteArray();
    }
    case Event::Kind::Subnegotiation:
    case Event::Kind::Command:
        break;
    }
    return {};
}

} // namespace telnet
