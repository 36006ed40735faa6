#pragma once

#include "params/encodings.h"

#include <QList>
#include <QString>
#include <QStringList>

// One value of a row and the controls that hold it.
struct ParamValue {
    Encoding encoding = Encoding::None;
    QStringList slotNames;
    // Items of an index slot's list; 0 for other kinds.
    int itemCount = 0;
};

// One row of the catalogue: a device parameter of one channel, named by its buttons.
struct ParamRow {
    // The set or action command; empty for rows that are only read.
    QString mnemonic;
    // The read command; empty for rows that are never read.
    QString readMnemonic;
    // -1 when the commands carry no channel.
    int channel = -1;
    QList<ParamValue> values;
    QString setButton;
    QString readButton;
    // The row's controls lie in a group that is never shown.
    bool hidden = false;
    // Put in front of the reply when it is shown.
    QString readPrefix;

    bool hasChannel() const { return channel >= 0; }
    bool settable() const { return !mnemonic.isEmpty(); }
    bool readable() const { return !readMnemonic.isEmpty(); }
};

const QList<ParamRow> &catalogue();

// nullptr when the button is not a Set (or flash) button of a row.
const ParamRow *rowForSetButton(const QString &button);
// nullptr when the button is not a Read button of a row.
const ParamRow *rowForReadButton(const QString &button);

// The first row whose set (or read) command has this mnemonic and channel (-1: none).
const ParamRow *findSetRow(const QString &mnemonic, int channel);
const ParamRow *findReadRow(const QString &mnemonic, int channel);
