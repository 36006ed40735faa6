/*
 * Tests the telnet side of a serial port reached over the network: splitting the server's bytes
 * into data and events, escaping outgoing data, answering option requests, and building and
 * reading COM-PORT subnegotiations. Tests with many cases are pairs, a _data slot that fills a
 * table and a slot of the same name that runs once per row. Bytes are written as hex digits and
 * events are compared as short strings, so a mismatch can be read. Negotiation and
 * acknowledgements work on events, not bytes, so their tests first pass the server's stream
 * through a telnet::Decoder.
 */
#include "link/com_port_option.h"
#include "link/telnet.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

// Events in a form a failed comparison shows: "WILL 3", "SB 44 6b00", "CMD 241".
QStringList described(const QList<telnet::Event> &events)
{
    QStringList out;
    for (const telnet::Event &event : events) {
        // The byte goes through uchar because char may be signed: 0xF1 would then show as -15
        // instead of 241.
        const QString value = QString::number(uchar(event.value));
        switch (event.kind) {
        case telnet::Event::Kind::Will:
            out.append(QStringLiteral("WILL ") + value);
            break;
        case telnet::Event::Kind::Wont:
            out.append(QStringLiteral("WONT ") + value);
            break;
        case telnet::Event::Kind::Do:
            out.append(QStringLiteral("DO ") + value);
            break;
        case telnet::Event::Kind::Dont:
            out.append(QStringLiteral("DONT ") + value);
            break;
        case telnet::Event::Kind::Subnegotiation:
            // The option and the payload are held apart, so fffa2c6b30fff0 shows as "SB 44 6b30".
            // An empty payload would leave the blank after the option.
            out.append(QStringLiteral("SB ") + value + QLatin1Char(' ') +
                       QString::fromLatin1(event.payload.toHex()));
            break;
        case telnet::Event::Kind::Command:
            out.append(QStringLiteral("CMD ") + value);
            break;
        }
    }
    return out;
}

// A zero byte is written as the two digits 00, so it does not end the C string early, as a raw NUL
// in the literal would.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// The outcome of a whole stream, with nothing in it that tells where one read ended and the next
// began.
struct Decoded {
    QByteArray data;
    QStringList events;
};

// One decoder takes all the chunks, because a command begun in one may end in the next. Data and
// events gather in the same two containers through all the calls; a new decoder per chunk would
// forget the 0xFF that ends "41ff".
Decoded decodeChunks(const QList<QByteArray> &chunks)
{
    telnet::Decoder decoder;
    Decoded out;
    QList<telnet::Event> events;
    for (const QByteArray &chunk : chunks)
        decoder.feed(chunk, out.data, events);
    out.events = described(events);
    return out;
}

} // namespace

// Qt Test finds the private slots through the meta-object and calls a _data slot just before its
// partner. The class has no members, so no test depends on what another one left behind.
class TstTelnet : public QObject
{
    Q_OBJECT

private slots:
    // The server's stream, in the reads it came in: data and events come out the same
    // whether the reads split a command or not.
    void decoder_data()
    {
        // The names must match those in the QFETCH lines of decoder(), and a row streams its
        // values in the order in which the columns are added here.
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("midCommand");
        QTest::newRow("plain reply")
            << QList<QByteArray>{"OK\r\n"} << QByteArray("OK\r\n") << QStringList() << false;
        // ser2net's opening on an RFC 2217 port, as it was seen on the wire.
        QTest::newRow("server opening")
            << QList<QByteArray>{hex("fffb03fffd03fffb01fffe01fffd00fffb00fffd2c")} << QByteArray()
            << QStringList{u"WILL 3"_s, u"DO 3"_s,   u"WILL 1"_s, u"DONT 1"_s,
                           u"DO 0"_s,   u"WILL 0"_s, u"DO 44"_s}
            << false;
        // 0xFF starts a command in telnet, so as data it travels twice: the four bytes 41 ff ff 42
        // stand for the three bytes 41 ff 42.
        QTest::newRow("doubled 0xFF is one data byte")
            << QList<QByteArray>{hex("41ffff42")} << hex("41ff42") << QStringList() << false;
        // At the end of the first read the 0xFF may still be a command or half of a doubled byte.
        // The decoder has to hold it back until the next read settles it.
        QTest::newRow("doubled 0xFF split") << QList<QByteArray>{hex("41ff"), hex("ff42")}
                                            << hex("41ff42") << QStringList() << false;
        QTest::newRow("option split after IAC")
            << QList<QByteArray>{"V" + hex("ff"), hex("fb00") + "A"} << QByteArray("VA")
            << QStringList{u"WILL 0"_s} << false;
        QTest::newRow("option split after verb")
            << QList<QByteArray>{hex("fffd"), hex("2c")} << QByteArray() << QStringList{u"DO 44"_s}
            << false;
        // The V comes out at once, although the DO behind it still lacks its option. Until that
        // byte arrives there is no event, and midCommand() is true.
        QTest::newRow("waiting for the option")
            << QList<QByteArray>{"V" + hex("fffd")} << QByteArray("V") << QStringList() << true;
        // An unasked modem-state notice in the middle of a reply.
        QTest::newRow("notice inside a reply")
            << QList<QByteArray>{"VA" + hex("fffa2c6b30fff0") + "RO\r\n"} << QByteArray("VARO\r\n")
            << QStringList{u"SB 44 6b30"_s} << false;
        // The cuts fall between IAC and SB, inside the payload and between IAC and SE. The x after
        // SE must be data again.
        QTest::newRow("subnegotiation split everywhere")
            << QList<QByteArray>{hex("ff"),   hex("fa"),     hex("2c65"),
                                 hex("0000"), hex("4b00ff"), hex("f0") + "x"}
            << QByteArray("x") << QStringList{u"SB 44 6500004b00"_s} << false;
        // After the option 2c come 65, ff ff, 00, 00, ff ff and then the closing ff f0. A doubled
        // pair leaves one ff, so the payload is 65 ff 00 00 ff; the cut falls inside the first
        // pair.
        QTest::newRow("doubled 0xFF inside a subnegotiation")
            << QList<QByteArray>{hex("fffa2c65ff"), hex("ff0000fffffff0")} << QByteArray()
            << QStringList{u"SB 44 65ff0000ff"_s} << false;
        // The last byte is plain payload, not an IAC, yet the decoder counts as mid-command until
        // IAC SE arrives.
        QTest::newRow("inside a subnegotiation")
            << QList<QByteArray>{hex("fffa2c6b")} << QByteArray() << QStringList() << true;
        // These commands carry no option byte, so the "a" straight after the first one is data.
        QTest::newRow("two-byte commands")
            << QList<QByteArray>{hex("fff1") + "a" + hex("fff9")} << QByteArray("a")
            << QStringList{u"CMD 241"_s, u"CMD 249"_s} << false;
        // IAC WILL stands where IAC SE was due. The open subnegotiation is given up without an
        // event, and the WILL and the data behind it are decoded as usual.
        QTest::newRow("command ends an unfinished subnegotiation")
            << QList<QByteArray>{hex("fffa2c6b00fffb03") + "z"} << QByteArray("z")
            << QStringList{u"WILL 3"_s} << false;
        // SE follows SB directly, so there is not even an option to report.
        QTest::newRow("empty subnegotiation is dropped")
            << QList<QByteArray>{hex("fffafff0") + "z"} << QByteArray("z") << QStringList()
            << false;
        // The payload is one byte over the limit and yields no event. The DO 0 behind it must
        // still come out: dropping a payload may not cost the decoder its place in the stream.
        QTest::newRow("overlong subnegotiation is dropped")
            << QList<QByteArray>{hex("fffa2c") + QByteArray(telnet::kMaxSubnegotiation + 1, 'p') +
                                 hex("fff0fffd00")}
            << QByteArray() << QStringList{u"DO 0"_s} << false;
        // The limit counts the payload without the option byte: 2c and exactly kMaxSubnegotiation
        // bytes are still reported.
        QTest::newRow("longest subnegotiation is kept")
            << QList<QByteArray>{hex("fffa2c") + QByteArray(telnet::kMaxSubnegotiation, 'p') +
                                 hex("fff0")}
            << QByteArray()
            << QStringList{u"SB 44 "_s +
                           QString::fromLatin1(QByteArray(telnet::kMaxSubnegotiation, 'p').toHex())}
            << false;
    }
    void decoder()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QByteArray, data);
        QFETCH(QStringList, events);
        QFETCH(bool, midCommand);
        const Decoded asRead = decodeChunks(chunks);
        QCOMPARE(asRead.data, data);
        QCOMPARE(asRead.events, events);
        // The same stream again in reads of one byte, which cuts it at every possible place,
        // whatever cuts the row itself has.
        QList<QByteArray> bytes;
        for (const char byte : chunks.join())
            bytes.append(QByteArray(1, byte));
        const Decoded byteByByte = decodeChunks(bytes);
        QCOMPARE(byteByByte.data, data);
        QCOMPARE(byteByByte.events, events);
        // decodeChunks() does not hand out its decoder, so the state at the end of the stream is
        // asked of a fresh one.
        telnet::Decoder decoder;
        QByteArray ignored;
        QList<telnet::Event> ignoredEvents;
        decoder.feed(chunks.join(), ignored, ignoredEvents);
        QCOMPARE(decoder.midCommand(), midCommand);
    }

    void escapeData_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("binary");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("command, binary") << QByteArray("idn\r") << true << QByteArray("idn\r");
        // Doubling is needed in binary mode too, since 0xFF keeps its meaning as the start of a
        // command there.
        QTest::newRow("0xFF doubled") << hex("41ff42ff") << true << hex("41ffff42ffff");
        // Outside binary mode a CR must be followed by LF or NUL, so a lone CR gets a zero byte:
        // 0d becomes 0d 00. The next two rows show that a CR LF stays as it is and that a CR in
        // the middle is treated like one at the end.
        QTest::newRow("command, not binary") << QByteArray("idn\r") << false << hex("69646e0d00");
        QTest::newRow("CR LF, not binary") << QByteArray("a\r\nb") << false << QByteArray("a\r\nb");
        QTest::newRow("CR inside, not binary") << QByteArray("a\rb") << false << hex("610d0062");
    }
    void escapeData()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, binary);
        // QTEST compares with the column named in its second argument, so "sent" needs no QFETCH.
        QTEST(telnet::escapeData(data, binary), "sent");
    }

    // The answers follow RFC 854/1143: agree to what is wanted, refuse the rest, answer a
    // request only when it changes the option.
    void negotiation_data()
    {
        QTest::addColumn<QByteArray>("server");
        QTest::addColumn<QByteArray>("answers");
        QTest::addColumn<bool>("comPort");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("binary");
        // Our opening (WILL 44, WILL 0, DO 0) has crossed ser2net's: its DO/WILL BINARY and
        // DO COM-PORT confirm what we asked for and are not answered again.
        QTest::newRow("ser2net opening") << hex("fffb03fffd03fffb01fffe01fffd00fffb00fffd2c")
                                         << hex("fffd03fffb03fffe01") << true << false << true;
        QTest::newRow("com port refused")
            << hex("fffe2c") << QByteArray() << false << true << false;
        // WILL 24 is refused with DONT 24, and DO 31 with WONT 31: the refusal has to name the
        // same option and use the opposite pair of verbs.
        QTest::newRow("other options refused")
            << hex("fffb18fffd1f") << hex("fffe18fffc1f") << false << false << false;
        QTest::newRow("repeated request answered once")
            << hex("fffb03fffb03") << hex("fffd03") << false << false << false;
        // The first WONT changes the option and is confirmed with DONT 3. The second changes
        // nothing and gets no answer, which keeps two ends from confirming each other without end.
        QTest::newRow("switched off after agreeing")
            << hex("fffb03fffc03fffc03") << hex("fffd03fffe03") << false << false << false;
        // DO 0 and WILL 0 confirm the opening silently. DONT 0 then takes back one direction, is
        // answered with WONT 0, and is enough to make "binary" false.
        QTest::newRow("binary agreed then withdrawn")
            << hex("fffd00fffb00fffe00") << hex("fffc00") << false << false << false;
    }
    void negotiation()
    {
        QFETCH(QByteArray, server);
        QFETCH(QByteArray, answers);
        telnet::Negotiation negotiation;
        // The opening is taken before any server byte is answered, as on a real connection: WILL
        // 44, WILL 0, DO 0.
        QCOMPARE(negotiation.opening(), hex("fffb2cfffb00fffd00"));
        telnet::Decoder decoder;
        QByteArray data;
        QList<telnet::Event> events;
        decoder.feed(server, data, events);
        QByteArray sent;
        // The answers are joined in the order of the events; an event that needs none adds
        // nothing. std::as_const keeps the loop from detaching the list.
        for (const telnet::Event &event : std::as_const(events))
            sent += negotiation.answer(event);
        QCOMPARE(sent.toHex(), answers.toHex());
        QTEST(negotiation.comPortAgreed(), "comPort");
        QTEST(negotiation.comPortRefused(), "refused");
        QTEST(negotiation.serverBinary() && negotiation.clientBinary(), "binary");
    }

    // The requests are those of RFC 2217: IAC SB COM-PORT-OPTION command value IAC SE.
    void comPortRequests()
    {
        // The baud rate goes out as four bytes, highest first: 19200 is 0x4B00, hence 00 00 4b 00.
        // The other settings have one-byte values.
        QByteArray sent;
        for (const comport::Setting &setting : comport::lineSettings(19200))
            sent += comport::request(setting);
        QCOMPARE(sent.toHex(), hex("fffa2c0100004b00fff0"
                                   "fffa2c0208fff0"
                                   "fffa2c0302fff0"
                                   "fffa2c0401fff0")
                                   .toHex());
        // Without this the control settings would be compared with the line settings still in
        // front of them.
        sent.clear();
        for (const comport::Setting &setting : comport::controlSettings())
            sent += comport::request(setting);
        QCOMPARE(sent.toHex(), hex("fffa2c0501fff0fffa2c0509fff0fffa2c050cfff0").toHex());
        // A baud rate with 0xFF in it has the byte doubled.
        QCOMPARE(comport::request(comport::lineSettings(0xff00).first()).toHex(),
                 hex("fffa2c010000ffff00fff0").toHex());
    }

    void acknowledgements_data()
    {
        // The server acknowledges with the client's command number plus 100: 0x65 is 101 and
        // answers command 1, 0x67 answers 3, 0x70 answers 12. The notices 0x6a and 0x6b lie in the
        // same range but acknowledge nothing.
        QTest::addColumn<QByteArray>("subnegotiation");
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("value");
        // -1: no acknowledgement.
        QTest::newRow("baud") << hex("fffa2c6500002580fff0") << 1 << hex("00002580");
        QTest::newRow("parity") << hex("fffa2c6702fff0") << 3 << hex("02");
        QTest::newRow("purge") << hex("fffa2c7001fff0") << 12 << hex("01");
        QTest::newRow("modem-state notice") << hex("fffa2c6b00fff0") << -1 << QByteArray();
        QTest::newRow("line-state notice") << hex("fffa2c6a00fff0") << -1 << QByteArray();
        QTest::newRow("client's own command") << hex("fffa2c0302fff0") << -1 << QByteArray();
        QTest::newRow("other option") << hex("fffa186502fff0") << -1 << QByteArray();
    }
    void acknowledgements()
    {
        QFETCH(QByteArray, subnegotiation);
        QFETCH(int, command);
        telnet::Decoder decoder;
        QByteArray data;
        QList<telnet::Event> events;
        decoder.feed(subnegotiation, data, events);
        // Guards the first() below, which needs a list that is not empty.
        QCOMPARE(events.size(), 1);
        const std::optional<comport::Setting> ack = comport::acknowledgement(events.first());
        QCOMPARE(ack.has_value(), command >= 0);
        // For the rows with -1 the check above has already shown that there is no value to look
        // into.
        if (ack) {
            QCOMPARE(int(ack->command), command);
            QTEST(ack->value, "value");
        }
    }

    void baudRateOf()
    {
        // 0x0001c200 is 115200. The second value lacks a byte and gives no rate rather than a
        // wrong one.
        QCOMPARE(comport::baudRateOf(hex("0001c200")), std::optional<qint32>(115200));
        QCOMPARE(comport::baudRateOf(hex("01c200")), std::nullopt);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included after it,
// or its meta-object would be missing at link time.
VARO_TEST_GUILESS_MAIN(TstTelnet)
#include "tst_telnet.moc"
