/*
 * Pins down how a Link turns commands into bytes on a serial port and bytes back into replies,
 * together with the helpers for command lines, port names, error texts and the traffic log. The
 * link tests queue replies or input on a ScriptedPort, send through the link, and compare what was
 * written, returned and logged. One port, log and link are shared and partly reset before each
 * test. After a cut reply a link waits for a quiet line before its next command, and that state
 * outlives a test, so tests that measure time build a link of their own.
 */
#include "link/command_line.h"
#include "link/link.h"
#include "link/open_error_text.h"
#include "link/port_name.h"
#include "link/serial_error.h"
#include "tests/support/scripted_port.h"
#include "tests/support/test_main.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace
{

// A link on a scripted port that keeps its own time: a silence costs no wall time, and
// bytes can be made to arrive late.
struct VirtualLink {
    VirtualLink()
    {
        port.virtualTime = true;
        // The link has to read the same clock that the port moves while it waits; on wall time the
        // idle limit would not notice the virtual waiting.
        link.setClock([this] { return port.clockMs(); });
        port.setPortName(u"P"_s);
        port.open(9600);
    }
    // The clock lambda holds this object's address and the link is bound to this port and log, so
    // a copy would still work on the members of the original.
    VirtualLink(const VirtualLink &) = delete;
    VirtualLink &operator=(const VirtualLink &) = delete;

    // The order matters: the link is bound to the port and the log, so both must be constructed
    // before it and destroyed after it.
    ScriptedPort port;
    TrafficLog log;
    Link link{port, log};
};

} // namespace

class TstLink : public QObject
{
    Q_OBJECT

private:
    ScriptedPort m_port;
    TrafficLog m_log;
    // Lives for the whole run, so whatever a test sets on it stays unless init or the test itself
    // puts it back.
    Link m_link{m_port, m_log};

private slots:
    void init()
    {
        m_port.replies.clear();
        m_port.written.clear();
        m_port.input.clear();
        // Without this a failure staged by one test would strike the next one's reads. The port is
        // then opened again because some tests leave it closed.
        m_port.readError.clear();
        m_port.open(9600);
        m_log.clear();
        m_link.setRs485(false);
        m_link.setRs485Id(1);
    }

    void addressCommand_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("expected");
        // The ID goes in at the first blank: "ptp 1" with 3 becomes "ptp 3 1", and "od 10 20" with
        // 9 becomes "od 9 10 20". Without a blank it is appended, so even an empty command yields
        // " 1". A trailing blank is kept behind the ID.
        QTest::newRow("argument") << "ptp 1" << 3 << "ptp 3 1";
        QTest::newRow("no argument") << "ver" << 3 << "ver 3";
        QTest::newRow("two arguments") << "od 10 20" << 9 << "od 9 10 20";
        QTest::newRow("trailing blank") << "ifp " << 2 << "ifp 2 ";
        QTest::newRow("empty") << "" << 1 << " 1";
    }
    void addressCommand()
    {
        QFETCH(QString, text);
        QFETCH(int, id);
        QTEST(Link::addressCommand(text, id), "expected");
    }

    void unwrapAddressedReply_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("payload");
        QTest::newRow("addressed") << "3 OK"
                                   << "3"
                                   << "OK";
        QTest::newRow("no space") << "OK"
                                  << "OK"
                                  << "";
        // Only the first space splits: "1 0 15" gives "1" and "0 15". Without a space the whole
        // text is the head and the payload is empty; a leading space makes the head empty.
        QTest::newRow("pair keeps later blanks") << "1 0 15"
                                                 << "1"
                                                 << "0 15";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("leading space") << " 7"
                                       << ""
                                       << "7";
    }
    void unwrapAddressedReply()
    {
        QFETCH(QString, reply);
        const auto [head, payload] = Link::unwrapAddressedReply(reply);
        QTEST(head, "head");
        QTEST(payload, "payload");
    }

    void permissionErrorText_data()
    {
        QTest::addColumn<bool>("userReadWrite");
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("groupIsRoot");
        QTest::addColumn<bool>("groupReadWrite");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("chinese");
        const QString head = QStringLiteral("Cannot open serial port /dev/ttyUSB0: ");
        const QString inUse = head + QStringLiteral("it is in use by another program.");
        const QString denied = head + QStringLiteral("permission denied.");
        const QString zhHead = QStringLiteral(u"無法開啟序列埠 /dev/ttyUSB0：");
        const QString zhInUse = zhHead + QStringLiteral(u"已被其他程式使用。");
        const QString zhDenied = zhHead + QStringLiteral(u"權限不足。");
        // If the user may already read and write the device file, its permissions cannot be why
        // the open failed, so the text says it is in use. The next row shows that the owning group
        // makes no difference then.
        QTest::newRow("held by another program")
            << true << "dialout" << false << true << inUse << zhInUse;
        QTest::newRow("held, owned by root") << true << "root" << true << false << inUse << zhInUse;
        // Advice to join the group is given only when it would help: the group is named, is not
        // root and may both read and write. Each of the three rows after this one breaks exactly
        // one of these conditions and gets the plain denial.
        QTest::newRow("joining the group helps")
            << false << "dialout" << false << true
            << denied + QStringLiteral(" Ask an administrator to add your user to the group "
                                       "'dialout' that owns the device, then log in again.")
            << zhDenied + QStringLiteral(u"請系統管理員將您的帳號加入擁有此裝置的群組「dialout」，"
                                         u"然後重新登入。");
        QTest::newRow("group root") << false << "root" << true << true << denied << zhDenied;
        QTest::newRow("group may only read")
            << false << "dialout" << false << false << denied << zhDenied;
        QTest::newRow("group unknown") << false << "" << false << true << denied << zhDenied;
    }
    void permissionErrorText()
    {
        QFETCH(bool, userReadWrite);
        QFETCH(QString, group);
        QFETCH(bool, groupIsRoot);
        QFETCH(bool, groupReadWrite);
        const DeviceFileAccess access{userReadWrite, group, groupIsRoot, groupReadWrite};
        // The leading :: is needed because this test method has the same name as the function and
        // hides it.
        QTEST(::permissionErrorText(QStringLiteral("/dev/ttyUSB0"), access), "text");
        QTEST(::permissionErrorChinese(QStringLiteral("/dev/ttyUSB0"), access), "chinese");
    }

    void logKeepsAtMost1001Lines()
    {
        for (int i = 0; i < 1000; ++i)
            m_link.logLine(QString::number(i));
        // The loop adds 1000 lines and this one makes 1001, which still fits. The next line does
        // not push out the oldest: the log is emptied and starts again with that line alone.
        m_link.logLine(QStringLiteral("1000"));
        QCOMPARE(m_log.lineCount(), 1001);
        m_link.logLine(QStringLiteral("next"));
        QCOMPARE(m_log.lines(), QStringList{QStringLiteral("next")});
    }

    void typedLinesCountTowardsTheLimit()
    {
        for (int i = 0; i < 1000; ++i)
            m_link.logLine(QString::number(i));
        // The carriage return finishes the typed line, which becomes the 1001st, so the reply
        // logged after it finds the log full and ends up as its only line.
        m_log.typeText(QStringLiteral("ver\r"));
        QCOMPARE(m_log.lineCount(), 1001);
        QCOMPARE(m_log.lines().last(), QStringLiteral("ver"));
        m_link.logLine(QStringLiteral("reply"));
        QCOMPARE(m_log.lineCount(), 1);
    }

    void expectReplyComparesWholeText_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("result");
        // 0 means the reply equals the expected text exactly, with neither blanks nor case
        // forgiven. A wrong text and silence both give 2, so the result alone does not tell them
        // apart.
        QTest::newRow("exact") << QByteArray("OK\r\n") << 0;
        QTest::newRow("trailing blank") << QByteArray("OK \r\n") << 2;
        QTest::newRow("lower case") << QByteArray("ok\r\n") << 2;
        QTest::newRow("silence") << QByteArray() << 2;
    }
    void expectReplyComparesWholeText()
    {
        QFETCH(QByteArray, reply);
        m_port.replies = {reply};
        QTEST(m_link.expectReply(QStringLiteral("ptc 1"), QStringLiteral("OK")), "result");
    }

    void replyEndings_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("waitsForIdle");
        // Either line end completes a reply at once. Without one, only the idle limit can end it,
        // and the bytes read so far are still returned, down to a single one.
        QTest::newRow("CR LF") << QByteArray("OK\r\n") << "OK" << false;
        QTest::newRow("CR alone") << QByteArray("OK\r") << "OK" << false;
        QTest::newRow("LF alone") << QByteArray("OK\n") << "OK" << false;
        QTest::newRow("no line end keeps last byte") << QByteArray("OK") << "OK" << true;
        QTest::newRow("single byte") << QByteArray("X") << "X" << true;
        // A read ends at CR, so the LF of a CR LF pair can still be waiting when the next one
        // begins. It must not count as an empty reply.
        QTest::newRow("residue LF skipped") << QByteArray("\nOK\r\n") << "OK" << false;
    }
    void replyEndings()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, waitsForIdle);
        // A link of its own: one that has just read a cut reply waits before its next command.
        ScriptedPort port;
        TrafficLog log;
        Link link(port, log);
        port.open(9600);
        port.replies = {reply};
        // Wall time is the right measure here, since this link is given no clock and the port does
        // not run on virtual time.
        QElapsedTimer timer;
        timer.start();
        QTEST(link.transact(QStringLiteral("ver")), "text");
        if (waitsForIdle)
            QVERIFY(timer.elapsed() >= Link::kIdleLimitMs);
        else
            QVERIFY(timer.elapsed() < Link::kIdleLimitMs);
    }

    void transactClearsStaleBytesAndFramesCommand()
    {
        // Left unread from before the command. Were it not thrown away first, "stale" would be
        // returned as the answer to rsp.
        m_port.input = "stale\r\n";
        m_port.replies = {"OK\r\n"};
        QCOMPARE(m_link.transact(QStringLiteral("rsp 1000")), QStringLiteral("OK"));
        QCOMPARE(m_port.written, QList<QByteArray>{"rsp 1000"});
    }

    void endlessStreamIsCut()
    {
        // Three times the bound, so the reply is ended by the bound and not by the data running
        // out.
        m_port.replies = {QByteArray(3 * Link::kMaxReplyBytes, 'x')};
        const QString reply = m_link.transact(QStringLiteral("ver"));
        QCOMPARE(reply.size(), Link::kMaxReplyBytes);
    }

    // No reply of the protocol comes near 128 bytes; a line that streams is cut there, by
    // both readers, and what follows is left to the next transaction to discard.
    void streamIsCutAt128Bytes()
    {
        // The limit is written out as 128 here, so changing the constant makes this test fail
        // instead of moving along with it.
        m_port.replies = {QByteArray(1000, 'x')};
        QCOMPARE(m_link.transact(QStringLiteral("ver")), QString(128, u'x'));
        // Assigned and not appended, so exactly 300 bytes are waiting; the reader takes 128 and
        // must leave the other 172 in place.
        m_port.input = QByteArray(300, 'y');
        QCOMPARE(m_link.readReplyLine(), QString(128, u'y'));
        QCOMPARE(m_port.input.size(), 300 - 128);
    }

    void rs485QueryDropsAnotherUnitsReply()
    {
        m_link.setRs485(true);
        m_link.setRs485Id(1);
        m_port.replies = {"5 OK\r\n", "1 OK\r\n"};
        // The reply comes from unit 5 while the link addresses unit 1, so nothing is returned. The
        // link does not ask again by itself: written holds one command per query.
        QCOMPARE(m_link.query(QStringLiteral("fsp")), QString());
        QCOMPARE(m_link.query(QStringLiteral("fsp")), QStringLiteral("OK"));
        QCOMPARE(m_port.written, (QList<QByteArray>{"fsp 1", "fsp 1"}));
    }

    // The one builder keeps every argument verbatim and refuses, naming it, the first
    // character outside printable ASCII.
    void commandLineTakesPrintableAsciiOnly_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("line");
        QTest::addColumn<uint>("refused");
        QTest::newRow("no argument") << QStringList{} << QStringLiteral("ptc") << 0u;
        // The arguments are "1" and " a ~", so two blanks stand in a row in the result: the
        // separator and the argument's own. Nothing is trimmed or quoted.
        QTest::newRow("blanks and tilde stand")
            << QStringList{QStringLiteral("1"), QStringLiteral(" a ~")}
            << QStringLiteral("ptc 1  a ~") << 0u;
        // The separator is written even for an empty argument, which leaves the line with a
        // trailing blank.
        QTest::newRow("empty argument") << QStringList{QString()} << QStringLiteral("ptc ") << 0u;
        QTest::newRow("carriage return")
            << QStringList{QStringLiteral("1\rfac")} << QString() << 0x0Du;
        QTest::newRow("NUL") << QStringList{QString(QChar(0))} << QString() << 0u;
        QTest::newRow("tab") << QStringList{QStringLiteral("\t")} << QString() << 0x09u;
        QTest::newRow("delete") << QStringList{QStringLiteral("\x7F")} << QString() << 0x7Fu;
        QTest::newRow("C1 control") << QStringList{QString(QChar(0x85))} << QString() << 0x85u;
        // The character takes two UTF-16 units in a QString but is refused as one code point,
        // 0x1F600, and not as half of a surrogate pair.
        QTest::newRow("beyond the BMP")
            << QStringList{QStringLiteral("1"), QString::fromUcs4(U"x\U0001F600")} << QString()
            << 0x1F600u;
    }
    void commandLineTakesPrintableAsciiOnly()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, line);
        QFETCH(uint, refused);
        // The refused code cannot mark a refusal, because the NUL row refuses character 0. An
        // accepted line holds at least the mnemonic, so an empty expected line serves as the mark.
        const bool refusable = line.isEmpty();
        try {
            QCOMPARE(commandLine(u"ptc", arguments), line);
            QVERIFY(!refusable);
        } catch (const CommandRefused &error) {
            QVERIFY(refusable);
            QCOMPARE(uint(error.character()), refused);
            // At least four hexadecimal digits, padded with zeros: 0x0D becomes "U+000D", while
            // 0x1F600 already has five and becomes "U+1F600".
            const QString name = QStringLiteral("U+") +
                                 QString::number(refused, 16).toUpper().rightJustified(4, u'0');
            QVERIFY2(error.text().contains(name), qPrintable(error.text()));
        }
    }

    // A blank in the mnemonic would move where the line's mnemonic ends.
    void commandLineKeepsTheMnemonicWhole_data()
    {
        QTest::addColumn<QString>("mnemonic");
        QTest::addColumn<bool>("refused");
        QTest::newRow("mnemonic") << QStringLiteral("ptc") << false;
        // On the bus the ID is inserted at the first blank, so "pt c 1" for unit 3 would go out as
        // "pt 3 c 1", with the ID inside the mnemonic.
        QTest::newRow("blank inside") << QStringLiteral("pt c") << true;
        QTest::newRow("leading blank") << QStringLiteral(" ptc") << true;
        QTest::newRow("trailing blank") << QStringLiteral("ptc ") << true;
    }
    void commandLineKeepsTheMnemonicWhole()
    {
        QFETCH(QString, mnemonic);
        QFETCH(bool, refused);
        try {
            const QString line = commandLine(mnemonic, {QStringLiteral("1")});
            QVERIFY(!refused);
            QCOMPARE(line.section(u' ', 0, 0), mnemonic);
        } catch (const CommandRefused &error) {
            QVERIFY(refused);
            QCOMPARE(error.character(), U' ');
            QVERIFY2(error.text().contains(mnemonic), qPrintable(error.text()));
        }
    }

    // Silence, another unit's reply and a reply without an ID are no answer, each named.
    void exchangesWithoutAnAnswer_data()
    {
        QTest::addColumn<bool>("rs485");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("missing");
        QTest::newRow("RS232 reply")
            << false << QByteArray("7\r\n") << QStringLiteral("7") << QString();
        QTest::newRow("RS232 silence") << false << QByteArray() << QString()
                                       << QStringLiteral("no reply from the device (ifp on P)");
        // A line end with nothing before it is reported just like silence.
        QTest::newRow("RS232 empty line") << false << QByteArray("\r\n") << QString()
                                          << QStringLiteral("no reply from the device (ifp on P)");
        QTest::newRow("RS485 own unit")
            << true << QByteArray("3 7\r\n") << QStringLiteral("7") << QString();
        QTest::newRow("RS485 silence") << true << QByteArray() << QString()
                                       << QStringLiteral("no reply from unit 3 (ifp on P)");
        QTest::newRow("RS485 other unit")
            << true << QByteArray("5 7\r\n") << QString()
            << QStringLiteral("the reply came from unit 5 (ifp on P)");
        QTest::newRow("RS485 no ID")
            << true << QByteArray("OK\r\n") << QString()
            << QStringLiteral("the reply 'OK' carries no unit ID (ifp on P)");
        // The ID must be written the way the link writes it: "03" is not taken for unit 3, nor for
        // any other unit. "-3" in the next row does count as an ID, only as that of a different
        // unit.
        QTest::newRow("RS485 ID with a leading zero")
            << true << QByteArray("03 7\r\n") << QString()
            << QStringLiteral("the reply '03 7' carries no unit ID (ifp on P)");
        QTest::newRow("RS485 negative ID")
            << true << QByteArray("-3 7\r\n") << QString()
            << QStringLiteral("the reply came from unit -3 (ifp on P)");
        // The right unit replied but with no payload, which is no answer either; the text differs
        // from the one for silence, so the two can be told apart.
        QTest::newRow("RS485 ID alone")
            << true << QByteArray("3\r\n") << QString()
            << QStringLiteral("unit 3 answered with nothing (ifp on P)");
    }
    void exchangesWithoutAnAnswer()
    {
        QFETCH(bool, rs485);
        QFETCH(QByteArray, reply);
        QFETCH(QString, answer);
        QFETCH(QString, missing);
        m_port.setPortName(QStringLiteral("P"));
        m_link.setRs485(rs485);
        m_link.setRs485Id(3);
        m_port.replies = {reply};
        // The returned text is ignored on purpose: the test looks at the record the link keeps of
        // the exchange.
        m_link.query(QStringLiteral("ifp"));
        const Exchange &exchange = m_link.lastExchange();
        // The record holds the command as the caller gave it, without the bus ID, in the RS485
        // rows too.
        QCOMPARE(exchange.command, QStringLiteral("ifp"));
        // The leading :: reaches the function behind the local variable of that name. A missing
        // answer is compared as an empty string; the missing text on the next line gives the
        // reason, and is empty when there is an answer.
        QCOMPARE(::answer(exchange).value_or(QString()), answer);
        QCOMPARE(missingAnswerText(exchange), missing);
    }

    // What the utility keeps as a value can be set back as it came.
    void valueText_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<bool>("value");
        QTest::newRow("number") << QStringLiteral("-12") << true;
        QTest::newRow("text") << QStringLiteral("VARO_K410 0 2 5") << true;
        // Only the bare word counts as a refusal; with more text behind it, as in the next row,
        // the payload is kept as a value.
        QTest::newRow("refusal") << QStringLiteral("ERR") << false;
        QTest::newRow("refusal with more") << QStringLiteral("ERR 2") << true;
        QTest::newRow("bus time-out") << QStringLiteral("RS485 Timeout!") << false;
        // This and the Latin-1 row hold characters that a command line refuses, so such a payload
        // could not be sent back to the device.
        QTest::newRow("control character") << QStringLiteral("1\x1B") << false;
        QTest::newRow("Latin-1") << QString(QChar(0xE9)) << false;
    }
    void valueText()
    {
        QFETCH(QString, payload);
        QTEST(::valueText(payload), "value");
    }

    // A stop request keeps every later command off the wire.
    void stopRequestSendsNothingMore()
    {
        bool stop = false;
        m_link.setStopRequest([&stop] { return stop; });
        m_port.replies = {"OK\r\n", "OK\r\n"};
        QCOMPARE(m_link.query(QStringLiteral("fsp")), QStringLiteral("OK"));
        stop = true;
        QVERIFY_THROWS_EXCEPTION(LinkStopped, m_link.query(QStringLiteral("fac")));
        QVERIFY_THROWS_EXCEPTION(LinkStopped, m_link.sendCommand(QStringLiteral("ptr 1")));
        // Neither of the two refused calls, one through query and one through sendCommand, left
        // any bytes on the port.
        QCOMPARE(m_port.written, QList<QByteArray>{"fsp"});
        // The lambda refers to a local variable while the link lives on, and init does not clear
        // the request, so it has to be removed here.
        m_link.setStopRequest({});
    }

    void rxEventsEnabledAfterFirstTransaction()
    {
        // The shared link may have run a transaction in an earlier test, so the state before the
        // first one can only be seen on a new link.
        ScriptedPort port;
        TrafficLog log;
        Link link(port, log);
        QVERIFY(!link.rxEventsEnabled());
        port.open(9600);
        port.replies = {"OK\r\n"};
        link.transact(QStringLiteral("fsp"));
        QVERIFY(link.rxEventsEnabled());
    }

    void receivedLines_data()
    {
        QTest::addColumn<QByteArrayList>("events");
        QTest::addColumn<QStringList>("logged");
        QTest::addColumn<QString>("partial");
        QTest::newRow("CR LF") << QByteArrayList{"abc\r\n"} << QStringList{QStringLiteral("abc")}
                               << "";
        QTest::newRow("line over two events")
            << QByteArrayList{"ab", "c\r"} << QStringList{QStringLiteral("abc")} << "";
        QTest::newRow("leftover LF, then a partial line")
            << QByteArrayList{"\nx"} << QStringList{} << "x";
        QTest::newRow("empty line")
            << QByteArrayList{"\r"} << QStringList{QStringLiteral("")} << "";
        // CR ends "a" and then "b", the LF behind the second CR is skipped, and "c" stays in
        // partial until a later event brings its line end.
        QTest::newRow("two lines and a start")
            << QByteArrayList{"a\rb\r\nc"} << QStringList{QStringLiteral("a"), QStringLiteral("b")}
            << "c";
    }
    void receivedLines()
    {
        QFETCH(QByteArrayList, events);
        m_port.replies = {"OK\r"};
        // Receive events are ignored until a transaction has been made. The log is cleared
        // afterwards, so that only lines from the events are compared.
        m_link.transact(QStringLiteral("fsp"));
        m_log.clear();
        QString partial;
        for (const QByteArray &event : events) {
            m_port.input.append(event);
            // The partial text is passed by reference and carried from event to event: "ab" stays
            // in it until "c\r" arrives, and then "abc" is logged as one line.
            m_link.logReceived(m_port.input.size(), partial);
        }
        QTEST(m_log.lines(), "logged");
        QTEST(partial, "partial");
        // Each event was given the full count of waiting bytes, so none may be left behind.
        QVERIFY(m_port.input.isEmpty());
    }

    // Every line keeps the time it was added (a typed line: its first character), and the
    // saved form is "HH:MM:SS.mmm  LINE" with LF ends, UTF-8, controls and backslashes as
    // \xHH so that no reply adds a line or drives a terminal.
    void trafficLogKeepsTimesAndSavesThem()
    {
        TrafficLog log;
        // The clock is set by hand: 10:00:00.005 plus 1234 ms gives 10:00:01.239, and another 60 s
        // gives 10:01:01.239, when typing begins. The carriage return comes a second later, yet
        // the line keeps the earlier time.
        QDateTime now(QDate(2026, 12, 15), QTime(10, 0, 0, 5));
        log.setClock([&now] { return now; });
        log.logLine(u"ver"_s);
        now = now.addMSecs(1234);
        log.logLine(u"VARO\r\x1B[2J \\ 中"_s);
        now = now.addSecs(60);
        log.typeText(u"ab"_s);
        now = now.addSecs(1);
        log.typeText(u"c\r"_s);
        // The carriage return inside the second logged text did not split it, so the log holds
        // three lines and as many times.
        QCOMPARE(log.lines().size(), 3);
        QCOMPARE(log.times().size(), 3);
        QCOMPARE(trafficLogFileBytes(log), u"10:00:00.005  ver\n"
                                           "10:00:01.239  VARO\\x0D\\x1B[2J \\x5C 中\n"
                                           "10:01:01.239  abc\n"_s.toUtf8());
        // This form also names the port, between the time and the text; the time is the clock's
        // last value, 10:01:02.239.
        QCOMPARE(trafficLogFileLine(now, u"soe 0"_s, u"/dev/ttyUSB1"_s),
                 u"10:01:02.239  /dev/ttyUSB1  soe 0"_s);
        log.clear();
        QVERIFY(log.times().isEmpty());
    }

    void trafficLogHeadLineWritesTheOffset_data()
    {
        QTest::addColumn<int>("offsetSeconds");
        QTest::addColumn<QString>("head");
        QTest::newRow("east") << 8 * 3600
                              << u"# varo-cli 2.5 2026-12-15T10:00:00+08:00 /dev/a /dev/b"_s;
        // UTC is written as an offset of +00:00 and not as "Z", so the head line has the same
        // shape in each zone.
        QTest::newRow("UTC") << 0 << u"# varo-cli 2.5 2026-12-15T10:00:00+00:00 /dev/a /dev/b"_s;
        // 3 * 3600 + 1800 is 12600 seconds, three and a half hours. The minus stands once, before
        // the hours, giving -03:30.
        QTest::newRow("west") << -(3 * 3600 + 1800)
                              << u"# varo-cli 2.5 2026-12-15T10:00:00-03:30 /dev/a /dev/b"_s;
    }
    void trafficLogHeadLineWritesTheOffset()
    {
        QFETCH(int, offsetSeconds);
        const QDateTime start(QDate(2026, 12, 15), QTime(10, 0), QTimeZone(offsetSeconds));
        QTEST(trafficLogHeadLine(u"varo-cli 2.5"_s, start, {u"/dev/a"_s, u"/dev/b"_s}), "head");
    }

    void receiveEventTakesCountedBytesOnceEnabled()
    {
        ScriptedPort port;
        TrafficLog log;
        Link link(port, log);
        port.open(9600);
        port.input = "ab\r";
        QString partial;
        // No transaction has been made on this link yet, so the event must leave the bytes in the
        // port, where a reply reader can still take them.
        link.logReceived(3, partial);
        QCOMPARE(port.input, QByteArray("ab\r"));
        port.replies = {"OK\r"};
        link.transact(QStringLiteral("fsp"));
        port.input = "ab\rcd";
        // Five bytes are waiting but the event counts only two, so "ab" is taken and the CR stays
        // behind; the line is not logged yet.
        link.logReceived(2, partial);
        QCOMPARE(partial, QStringLiteral("ab"));
        QVERIFY(log.lines().isEmpty());
        // The remaining "\rcd" first completes the line "ab" and then starts a new partial with
        // "cd".
        link.logReceived(port.input.size(), partial);
        QCOMPARE(log.lines(), QStringList{QStringLiteral("ab")});
        QCOMPARE(partial, QStringLiteral("cd"));
    }

    void receiveEventSerialFailureClosesThePort()
    {
        m_port.replies = {"OK\r"};
        // Needed so that the event reads at all: before a first transaction it would take nothing
        // and the failure would go unseen.
        m_link.transact(QStringLiteral("fsp"));
        m_port.input = "ab";
        m_port.readError = QStringLiteral("device removed");
        QString partial;
        QVERIFY_THROWS_EXCEPTION(SerialError, m_link.logReceived(2, partial));
        QVERIFY(!m_link.connected());
    }

    void closedPortSendsNothingButLogs()
    {
        m_port.close();
        // With the port closed the command is still logged, followed by an empty reply, and the
        // caller gets an empty text instead of an error.
        QCOMPARE(m_link.queryLogged(QStringLiteral("ver")), QString());
        QVERIFY(m_port.written.isEmpty());
        QCOMPARE(m_log.lines(), (QStringList{QStringLiteral("ver"), QString()}));
        QCOMPARE(m_link.readReplyLine(), QString());
    }

    void rs485AddressesAndStripsTheId_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("payload");
        QTest::newRow("addressed reply") << QByteArray("3 OK\r\n") << "OK";
        QTest::newRow("reply without id") << QByteArray("OK\r\n") << "";
        QTest::newRow("reply from unit 5") << QByteArray("5 OK\r\n") << "";
        // The ID is compared as a whole: "33" begins with the right digit but belongs to another
        // unit, so its payload is dropped.
        QTest::newRow("reply from unit 33") << QByteArray("33 OK\r\n") << "";
    }
    void rs485AddressesAndStripsTheId()
    {
        QFETCH(QByteArray, reply);
        m_link.setRs485(true);
        m_link.setRs485Id(3);
        m_port.replies = {reply};
        QTEST(m_link.queryLogged(QStringLiteral("ver")), "payload");
        QCOMPARE(m_port.written, QList<QByteArray>{"ver 3"});
        // The log shows the traffic as it was on the wire: the command with its ID, and the reply
        // with the ID it came with, even where the payload was dropped.
        QCOMPARE(m_log.lines(),
                 (QStringList{QStringLiteral("ver 3"), QString::fromLatin1(reply.trimmed())}));
    }

    void readReplyLineSkipsLfAndEndsAtCr()
    {
        // Each read stops at CR and leaves the LF, which the following read skips. After the third
        // line only an LF is left, so the fourth read ends as silence with an empty text.
        m_port.input = "\n100\r\n200\r\nThe End!\r\n";
        QCOMPARE(m_link.readReplyLine(), QStringLiteral("100"));
        QCOMPARE(m_link.readReplyLine(), QStringLiteral("200"));
        QCOMPARE(m_link.readReplyLine(), QStringLiteral("The End!"));
        QCOMPARE(m_link.readReplyLine(), QString());
    }

    // The idle limit is measured on the link's clock: on a port whose clock moves only
    // while it waits, a silence costs exactly the limit and a complete line costs nothing.
    void repliesWaitOnTheLinksClock_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("waitedMs");
        QTest::newRow("silence") << QByteArray() << QString() << Link::kIdleLimitMs;
        QTest::newRow("no line end") << QByteArray("OK") << "OK" << Link::kIdleLimitMs;
        QTest::newRow("CR LF") << QByteArray("OK\r\n") << "OK" << 0;
    }
    void repliesWaitOnTheLinksClock()
    {
        QFETCH(QByteArray, reply);
        ScriptedPort port;
        TrafficLog log;
        Link link(port, log);
        port.virtualTime = true;
        link.setClock([&port] { return port.clockMs(); });
        port.open(9600);
        port.replies = {reply};
        QTEST(link.transact(QStringLiteral("ver")), "text");
        QTEST(int(port.clockMs()), "waitedMs");
        // The clock keeps its value from the transaction, so the second reading is measured from
        // here. The row without a line end costs one idle limit again and not two: the wait after
        // a cut reply belongs to the next command, not to this reader.
        const qint64 before = port.clockMs();
        port.input = reply;
        QTEST(link.readReplyLine(), "text");
        QTEST(int(port.clockMs() - before), "waitedMs");
    }

    // A reply is whole only with its line end: one that stops for the idle limit, or at
    // a reply bound, after some bytes is cut, no answer, and named so; silence is no reply.
    void cutReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("late");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("fault");
        QTest::newRow("whole") << QByteArray("123\r\n") << QByteArray() << u"123"_s << false
                               << QString();
        // The rest comes 50 ms after the read has given up, so the reply stays "1": a plausible
        // number, but not the one the device sent. This is why a cut reply must not pass as an
        // answer.
        QTest::newRow("rest after the idle limit")
            << QByteArray("1") << QByteArray("23\r\n") << u"1"_s << true
            << u"the reply '1' was cut off before its line end (ptd 1 on P)"_s;
        QTest::newRow("no line end at all")
            << QByteArray("123") << QByteArray() << u"123"_s << true
            << u"the reply '123' was cut off before its line end (ptd 1 on P)"_s;
        QTest::newRow("streaming")
            << QByteArray(300, 'x') << QByteArray() << QString(Link::kMaxReplyBytes, u'x') << true
            << u"the reply '"_s + QString(Link::kMaxReplyBytes, u'x') +
                   u"' was cut off before its line end (ptd 1 on P)"_s;
        QTest::newRow("silence") << QByteArray() << QByteArray() << QString() << false
                                 << u"no reply from the device (ptd 1 on P)"_s;
        // The leading LF is skipped as a leftover, so no byte of a reply has come and this is
        // silence, not a cut.
        QTest::newRow("a stray line feed alone")
            << QByteArray("\n") << QByteArray() << QString() << false
            << u"no reply from the device (ptd 1 on P)"_s;
    }
    void cutReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, late);
        VirtualLink v;
        v.port.replies = {reply};
        if (!late.isEmpty())
            v.port.arriveAt(Link::kIdleLimitMs + 50, late);
        // The text is returned even when the reply was cut, so a caller has to look at the cut
        // flag or at answer() to know whether it is whole.
        QTEST(v.link.queryLogged(u"ptd 1"_s), "text");
        QTEST(v.link.lastLineCut(), "cut");
        QTEST(v.link.lastExchange().cut, "cut");
        QFETCH(bool, cut);
        // An answer exists only if the reply was complete and held something besides its line end.
        QCOMPARE(answer(v.link.lastExchange()).has_value(), !cut && !reply.trimmed().isEmpty());
        QTEST(missingAnswerText(v.link.lastExchange()), "fault");
        // The window's Read still shows what came: the log holds it.
        QCOMPARE(v.log.lines().last(),
                 QString::fromLatin1(reply.left(Link::kMaxReplyBytes)).remove(u'\r').remove(u'\n'));
    }

    // "OK" that never ended accepts nothing.
    void expectReplyWantsTheLineEnd()
    {
        VirtualLink v;
        v.port.replies = {"OK", "OK\r\n"};
        // The text equals "OK" but no line end followed, so the result is the one for a wrong
        // reply. The second reply differs only by its CR LF and is accepted.
        QCOMPARE(v.link.expectReply(u"ptc 1"_s, u"OK"_s), 2);
        QCOMPARE(v.link.expectReply(u"ptc 1"_s, u"OK"_s), 0);
    }

    // After a cut reply its rest, still on the way, answers no later command: the next one
    // waits until the line is quiet for the idle limit and drops what came. That wait is
    // only taken after a cut reply: on a quiet line a whole reply costs no time at all.
    void restOfACutReplyAnswersNoLaterCommand()
    {
        VirtualLink v;
        v.port.replyDelayMs = 20;
        v.port.replies = {"1", "456\r\n", "789\r\n"};
        // The first reply's first byte comes at 20 ms and the rest after the idle limit,
        // but before the second reply would.
        const int rest = 20 + Link::kIdleLimitMs + 10;
        v.port.arriveAt(rest, "23\r\n");
        QCOMPARE(v.link.query(u"ptd 1"_s), u"1"_s);
        QVERIFY(v.link.lastExchange().cut);
        QCOMPARE(v.link.query(u"ptd 2"_s), u"456"_s);
        QVERIFY(!v.link.lastExchange().cut);
        // Quiet for the idle limit after the rest came, then the command and its reply.
        QCOMPARE(v.port.clockMs(), rest + Link::kIdleLimitMs + 20);
        const qint64 before = v.port.clockMs();
        QCOMPARE(v.link.query(u"ptd 3"_s), u"789"_s);
        // Only the port's own reply delay of 20 ms passes, because the reply before was whole.
        QCOMPARE(v.port.clockMs() - before, 20);
        QCOMPARE(v.port.written, (QList<QByteArray>{"ptd 1", "ptd 2", "ptd 3"}));
        // The late bytes were taken off the line during the wait, so none of them is left for a
        // later reply.
        QCOMPARE(v.port.bytesOnTheWay(), 0);
    }

    // After a cut reply on a line that streams without line ends, the wait ends after one
    // reply's worth of bytes (the next reply is cut as well); on one that keeps sending
    // lines it ends at the reply limit.
    void settlingIsBounded_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<int>("leastMs");
        QTest::addColumn<int>("mostMs");
        const int cut = Link::kIdleLimitMs;
        // The first reply is cut at the idle limit. At one byte a millisecond the wait then takes
        // kMaxReplyBytes ms, and the second reply, cut at the same bound, takes as long again;
        // hence twice the bound, with 5 ms of slack.
        QTest::newRow("letters without line end")
            << QByteArray(5000, 'x') << cut + 2 * Link::kMaxReplyBytes
            << cut + 2 * Link::kMaxReplyBytes + 5;
        // Here the time limit ends the wait. The second command is then answered by the next line
        // of the stream, three bytes long, which fits into the 5 ms of slack.
        QTest::newRow("lines") << QByteArray("1\r\n").repeated(2000) << cut + Link::kMaxReplyMs
                               << cut + Link::kMaxReplyMs + 5;
    }
    void settlingIsBounded()
    {
        QFETCH(QByteArray, stream);
        QFETCH(int, leastMs);
        QFETCH(int, mostMs);
        VirtualLink v;
        v.port.replies = {"1"};
        // The stream begins once the first reply is cut, one byte a millisecond.
        for (qsizetype i = 0; i < stream.size(); ++i)
            v.port.arriveAt(Link::kIdleLimitMs + 1 + i, stream.mid(i, 1));
        v.link.query(u"ptd 1"_s);
        QVERIFY(v.link.lastExchange().cut);
        v.link.query(u"ptd 2"_s);
        // The line did not go quiet in either row, yet the second command was sent: the wait gives
        // up, it does not refuse.
        QCOMPARE(v.port.written, (QList<QByteArray>{"ptd 1", "ptd 2"}));
        QVERIFY2(v.port.clockMs() >= leastMs && v.port.clockMs() <= mostMs,
                 qPrintable(QString::number(v.port.clockMs())));
    }

    // A stop asked while the link waits for a line to go quiet, or between the lines of a
    // listing, sends nothing more.
    void stopWhileSettlingOrListing()
    {
        VirtualLink v;
        bool stop = false;
        // Nothing else runs while a query waits, so the request is tied to the port's clock and
        // turns true in the middle of the wait. The two late arrivals below keep the line from
        // going quiet earlier.
        v.link.setStopRequest([&stop, &v] { return stop || v.port.clockMs() > 150; });
        v.port.replies = {"1"};
        v.port.arriveAt(Link::kIdleLimitMs + 40, "2");
        v.port.arriveAt(Link::kIdleLimitMs + 80, "3\r\n");
        v.link.query(u"ptd 1"_s);
        QVERIFY_THROWS_EXCEPTION(LinkStopped, v.link.query(u"ptd 2"_s));
        QCOMPARE(v.port.written, QList<QByteArray>{"ptd 1"});
        // The clock is already past 150 ms, so the earlier request would stop the listing before
        // its first line.
        v.link.setStopRequest([&stop] { return stop; });
        v.port.input = "100\r\n200\r\n";
        QCOMPARE(v.link.readReplyLine(), u"100"_s);
        stop = true;
        QVERIFY_THROWS_EXCEPTION(LinkStopped, v.link.readReplyLine());
        // The first read ended at its CR, and the stopped one took nothing, not even the LF.
        QCOMPARE(v.port.input, QByteArray("\n200\r\n"));
    }

    void serialFailureClosesThePortAndPropagates()
    {
        // One byte and no line end, so the link goes on reading and meets the error in the middle
        // of a reply.
        m_port.replies = {"O"};
        m_port.readError = QStringLiteral("device removed");
        try {
            m_link.queryLogged(QStringLiteral("ver"));
            QFAIL("the serial error must reach the caller");
        } catch (const SerialError &error) {
            QCOMPARE(error.text(), QStringLiteral("device removed"));
        }
        // The link closes the port itself before the error reaches the caller; receive events stay
        // enabled all the same.
        QVERIFY(!m_link.connected());
        QVERIFY(m_link.rxEventsEnabled());
    }

    // Windows opens COM10 and up only as "\\.\COM10", which the serial library adds to
    // names spelled "COM" in capitals; every spelling of one port is one port.
    void windowsPortNames_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("openedOnWindows");
        QTest::addColumn<QString>("identity");
        QTest::newRow("COM3") << u"COM3"_s << u"COM3"_s << u"COM3"_s;
        // Put into capitals for opening, since the library adds the prefix only to that spelling.
        QTest::newRow("com10") << u"com10"_s << u"COM10"_s << u"COM10"_s;
        QTest::newRow("Com255") << u"Com255"_s << u"COM255"_s << u"COM255"_s;
        // Opened as given because it already has the prefix, while the identity drops it, so this
        // path and "COM3" count as one port.
        QTest::newRow("device path") << u"\\\\.\\COM3"_s << u"\\\\.\\COM3"_s << u"COM3"_s;
        // Neither this nor "com0" is a port number Windows uses, so both are opened as typed; the
        // identity is still put into capitals.
        QTest::newRow("not a COM number") << u"com"_s << u"com"_s << u"COM"_s;
        QTest::newRow("COM0") << u"com0"_s << u"com0"_s << u"COM0"_s;
    }
    void windowsPortNames()
    {
        QFETCH(QString, given);
        QFETCH(QString, openedOnWindows);
        QFETCH(QString, identity);
        QCOMPARE(openablePortName(given, PortNaming::Windows), openedOnWindows);
        // A POSIX path is opened as given, whatever its case.
        QCOMPARE(openablePortName(given, PortNaming::Posix), given);
        QCOMPARE(windowsPortIdentity(given), identity);
    }

    // Names that Windows keeps for devices, before any extension and trailing blanks.
    void windowsDeviceNames_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("device");
        QTest::newRow("COM3") << u"COM3"_s << true;
        QTest::newRow("com9 with extension") << u"com9.txt"_s << true;
        // The extension goes first and then the blank before it: "COM1 .txt" becomes "COM1 " and
        // then "COM1", which is a device.
        QTest::newRow("blank before the dot") << u"COM1 .txt"_s << true;
        QTest::newRow("CON") << u"con"_s << true;
        QTest::newRow("NUL") << u"NUL.txt"_s << true;
        QTest::newRow("LPT1") << u"LPT1"_s << true;
        QTest::newRow("AUX") << u"aux"_s << true;
        // A valid port, but not a reserved file name: of the COM names here only those with a
        // single digit from 1 up count.
        QTest::newRow("COM10") << u"COM10"_s << false;
        QTest::newRow("COM0") << u"COM0"_s << false;
        QTest::newRow("ttyUSB0") << u"ttyUSB0"_s << false;
        // The name must match as a whole; beginning with a device name, as here and in "COM3-2",
        // is not enough.
        QTest::newRow("CONSOLE") << u"CONSOLE"_s << false;
        QTest::newRow("COM3-2") << u"COM3-2"_s << false;
    }
    void windowsDeviceNames()
    {
        QFETCH(QString, base);
        QFETCH(bool, device);
        QCOMPARE(isWindowsDeviceName(base), device);
    }
};

VARO_TEST_GUILESS_MAIN(TstLink)
#include "tst_link.moc"
