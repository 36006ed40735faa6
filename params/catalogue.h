#pragma once

#include "params/encodings.h"
#include "params/param_key.h"
#include "params/profile_set.h"
#include "params/value_kind.h"

#include <QList>
#include <QString>
#include <optional>

// One field of a row's value: how it is encoded and, for a list or a radio group, how many
// items it offers.
struct ValueField {
    Encoding encoding = Encoding::None;
    // Items of the list or radio group; 0 for other encodings.
    int itemCount = 0;

    // The numbers the command line may give the field; nullopt where it is text, taken as
    // it is.
    std::optional<ValueRange> range() const;
};

// One row of the catalogue: a device parameter of one channel.
struct ParamRow {
    // The set or action command; empty for rows that are only read.
    QString mnemonic;
    // The read command; empty for rows that are never read.
    QString readMnemonic;
    // -1 when the commands carry no channel.
    int channel = -1;
    // None for an action; two for the table-address select (pin, then address).
    QList<ValueField> fields;
    // The form of the value on the wire, which a reply must have to be taken as one.
    ValueKind kind = ValueKind::None;
    // The row's own Set and Read lie in a group that is never shown; its value may still be
    // offered elsewhere (a combined line, the table page's edits, the mode selector).
    bool hidden = false;
    // Put in front of the reply when it is shown.
    QString readPrefix;
    // The backup asks for the value without the channel, although its line carries it.
    bool backupOmitsChannel = false;
    // The profiles whose window offers the row. Rows that sit in fixed places (the first
    // page, the table page, the Debug page) are offered on every profile.
    ProfileSet shownOn;
    // The profiles whose synchronisation and backup cover the row; empty where they never
    // do. It differs from shownOn by design: a row may be synchronised while the window
    // hides it (drp on profiles 4 and 6; ptl, ltx, lty and ptm, whose own buttons are hidden).
    ProfileSet syncedOn;

    ParamKey key() const { return {mnemonic.isEmpty() ? readMnemonic : mnemonic, channel}; }
    bool hasChannel() const { return channel >= 0; }
    bool settable() const { return !mnemonic.isEmpty(); }
    bool readable() const { return !readMnemonic.isEmpty(); }
};

const QList<ParamRow> &catalogue();

// nullptr when no row has that key.
const ParamRow *findRow(const ParamKey &key);

// The first row whose set (or read) command has this mnemonic and channel (-1: none).
const ParamRow *findSetRow(const QString &mnemonic, int channel);
const ParamRow *findReadRow(const QString &mnemonic, int channel);
