#pragma once

#include <QHashFunctions>
#include <QString>

// A parameter row as the domain knows it: the mnemonic of its set command (of its read
// command for a row that is only read) and its channel, -1 where the commands carry none.
struct ParamKey {
    QString mnemonic;
    int channel = -1;

    bool hasChannel() const { return channel >= 0; }
    // "ptp 1", "ifp": the row as messages and the command line name it.
    QString text() const;

    friend bool operator==(const ParamKey &, const ParamKey &) = default;
};

size_t qHash(const ParamKey &key, size_t seed = 0);
