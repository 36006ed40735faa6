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

// One control that holds a row's value, or a part of it: the row, and the control's place
// among the row's value controls (the eight boxes of a mask are 0 to 7, the two edits of a
// pair 0 and 1, the two lists of the table-address select 0 and 1).
struct SlotRef {
    ParamKey row;
    int slot = 0;

    friend bool operator==(const SlotRef &, const SlotRef &) = default;
};

size_t qHash(const SlotRef &slot, size_t seed = 0);
