#pragma once

#include "params/value_slots.h"

#include <QList>

// How a value travels between a row's controls and the text of its commands.
enum class Encoding {
    None,         // action row: no value
    Text,         // the edit's text as typed; a reply replaces it
    Index,        // selected item index; -1 when nothing is selected
    IndexPlusOne, // selected item index plus one
    RadioIndex,   // index of a radio group, which clamps what it is given
    Mask8,        // eight boxes, box i weighing 2^i
    Mask4,        // four boxes, box i weighing 2^i
    TextPair,     // two edits, joined by and split at one blank
};

enum class SlotKind { Text, Index, Check };

// The lowest and highest number a value's controls can stand for.
struct ValueRange {
    int low = 0;
    int high = 0;
};

// Everything one encoding knows, over the value's controls.
struct EncodingRule {
    Encoding encoding;
    // How many controls hold the value, and of which kind.
    int slotCount;
    SlotKind slotKind;
    // How many value texts a set command carries for it.
    int textCount;
    // The value text of a set command from the controls as they stand; nothing is
    // checked or trimmed.
    QString (*encode)(const QList<SlotRef> &refs, const ValueSlots &controls);
    // Puts a reply into the controls. Number encodings convert the reply to an integer
    // first; when that fails, ConversionError is thrown and no control changes.
    void (*decode)(const QList<SlotRef> &refs, const QString &reply, ValueSlots &controls);
    // The numbers a value may be given as; nullptr where the value is text, taken as it is.
    ValueRange (*range)(const QList<SlotRef> &refs, const ValueSlots &controls);
};

const EncodingRule &encodingRule(Encoding encoding);

SlotKind slotKindOf(Encoding encoding);
