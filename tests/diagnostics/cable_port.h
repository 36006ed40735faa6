#pragma once

#include "tests/support/scripted_port.h"

// A controller that accepts every command with okReply and answers "cr 254", addressed or
// not, from inputReplies; once those are used up it stays silent.
class CablePort : public ScriptedPort
{
public:
    using ScriptedPort::ScriptedPort;

    QList<QByteArray> inputReplies;
    QByteArray okReply = "OK\r\n";

    void write(const QByteArray &bytes) override
    {
        if (bytes.startsWith("cr "))
            replies.append(inputReplies.isEmpty() ? QByteArray() : inputReplies.takeFirst());
        else
            replies.append(okReply);
        ScriptedPort::write(bytes);
    }

    QStringList sent() const
    {
        QStringList lines;
        for (const QByteArray &line : written)
            lines.append(QString::fromLatin1(line));
        return lines;
    }
};

// Each reply as a line ended by CR LF.
inline QList<QByteArray> replyLines(const QStringList &replies)
{
    QList<QByteArray> lines;
    for (const QString &reply : replies)
        lines.append(reply.toLatin1() + "\r\n");
    return lines;
}

// The replies "0008" to "000F" of the first `count` combinations.
inline QStringList rightReplies(int count = 8)
{
    QStringList replies;
    for (int p = 0; p < count; ++p)
        replies.append(QStringLiteral("000") + QString::number(8 + p, 16).toUpper());
    return replies;
}
