/*
 * Parses a reply strictly in one pass: leading blanks, one optional sign, then digits up to the
 * very end. Any departure throws ConversionError with the whole text.
 */
#include "params/integer_conversion.h"

#include "params/conversion_error.h"

#include <limits>

int toInteger(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    // Catches the empty text, blanks alone and a bare sign, which the digit loop would otherwise
    // turn into 0.
    if (i == text.size())
        throw ConversionError(text);
    // Accumulate the magnitude in 64 bits so that the lowest 32-bit value still fits.
    const qint64 limit = negative ? -qint64(std::numeric_limits<int>::min())
                                  : qint64(std::numeric_limits<int>::max());
    qint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            throw ConversionError(text);
        magnitude = magnitude * 10 + (ch.unicode() - '0');
        // Tested after every digit, so the 64-bit magnitude cannot overflow however long the text
        // is; 2147483648 passes only behind a minus sign.
        if (magnitude > limit)
            throw ConversionError(text);
    }
    return int(negative ? -magnitude : magnitude);
}
