#pragma once

#include "link/link.h"
#include "link/traffic_log.h"
#include "tests/support/scripted_port.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

// A failed check ends the run as a crash, so that libFuzzer keeps the input that broke it.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);    \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// A link to a scripted controller, open at 9600 baud, on which a silence costs no time: the
// port's clock moves on by each wait instead of sleeping through it.
struct FuzzLink {
    FuzzLink()
    {
        port.virtualTime = true;
        link.setClock([this] { return port.clockMs(); });
        port.setPortName(QStringLiteral("fuzz"));
        port.open(9600);
    }
    FuzzLink(const FuzzLink &) = delete;
    FuzzLink &operator=(const FuzzLink &) = delete;

    ScriptedPort port;
    TrafficLog log;
    Link link{port, log};
};

inline QByteArray bytesOf(const std::string &text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

// The controller's replies, one per command, from the front of the data: each runs to a
// backslash followed by any other character (a doubled backslash stands for one), the last
// one to the end of the data. At most `most` are taken.
inline QList<QByteArray> takeReplies(FuzzedDataProvider &data, int most)
{
    QList<QByteArray> replies;
    while (data.remaining_bytes() > 0 && replies.size() < most)
        replies.append(bytesOf(data.ConsumeRandomLengthString(data.remaining_bytes())));
    return replies;
}

// Text the way the link reads it: each byte one character.
inline QString latin1(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes);
}
