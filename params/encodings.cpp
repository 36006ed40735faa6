/*
 * Answers three questions about an encoding from its enumerator alone: how many texts a command
 * carries, how wide a mask is, and whether the value is numeric.
 */
#include "params/encodings.h"

int textCount(Encoding encoding)
{
    switch (encoding) {
    case Encoding::None:
        return 0;
    case Encoding::TextPair:
        return 2;
    case Encoding::Text:
    case Encoding::Index:
    case Encoding::IndexPlusOne:
    case Encoding::RadioIndex:
    case Encoding::Mask8:
    case Encoding::Mask4:
        return 1;
    }
    return 0;
}

int maskWidth(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Mask8:
        return 8;
    case Encoding::Mask4:
        return 4;
    default:
        return 0;
    }
}

bool isNumber(Encoding encoding)
{
    // Defined by exclusion, so an encoding added to the enum counts as a number until it is listed
    // here.
    return encoding != Encoding::None && encoding != Encoding::Text &&
           encoding != Encoding::TextPair;
}
