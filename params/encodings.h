#pragma once

// How a value travels between a row's value and the text of its commands.
enum class Encoding {
    None,         // action row: no value
    Text,         // the text as typed; a reply replaces it
    Index,        // selected item index; -1 when nothing is selected
    IndexPlusOne, // selected item index plus one
    RadioIndex,   // index of a radio group, which clamps what it is given
    Mask8,        // eight outputs, output i weighing 2^i
    Mask4,        // four outputs, output i weighing 2^i
    TextPair,     // two texts, joined by and split at one blank
};

// The lowest and highest number a value can stand for.
struct ValueRange {
    int low = 0;
    int high = 0;
};

// How many value texts a set command carries for a value of this encoding.
int textCount(Encoding encoding);

// The outputs of a mask; 0 for the other encodings.
int maskWidth(Encoding encoding);

// Whether the value is a number (an index or a mask) rather than text taken as it is.
bool isNumber(Encoding encoding);
