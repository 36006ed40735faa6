/*
 * Judges a text by its form alone, with the row's kind choosing the test. The integer kinds go
 * through the strict character scan of isIntegerText(), while an encoded value passes when
 * toInteger() can convert it.
 */
#include "params/value_kind.h"

#include "params/conversion_error.h"
#include "params/integer_conversion.h"

#include <limits>

bool isIntegerText(QStringView text)
{
    // Only one leading minus is taken off, so "-" alone has no digits and "--1" fails at the
    // second minus.
    const QStringView digits = text.startsWith(u'-') ? text.mid(1) : text;
    if (digits.isEmpty())
        return false;
    qint64 value = 0;
    int significant = 0;
    for (const QChar ch : digits) {
        if (ch < u'0' || ch > u'9')
            return false;
        // Leading zeros count for nothing; a value of more than ten digits is out of range,
        // and stopping at the eleventh keeps it from overflowing.
        if (value == 0 && ch == u'0')
            continue;
        if (++significant > 10)
            return false;
        value = value * 10 + ch.digitValue();
    }
    // The sign is applied before the range test because -2147483648 fits and 2147483648 does not.
    if (text.startsWith(u'-'))
        value = -value;
    return value >= std::numeric_limits<qint32>::min() &&
           value <= std::numeric_limits<qint32>::max();
}

bool hasValueForm(ValueKind kind, QStringView text)
{
    switch (kind) {
    case ValueKind::None:
    case ValueKind::Text:
        return true;
    case ValueKind::Integer:
        return isIntegerText(text);
    case ValueKind::IntegerPair: {
        // Splits at the first blank only: two blanks in a row leave the second half starting with
        // one, and it is refused.
        const qsizetype blank = text.indexOf(u' ');
        if (blank < 0)
            return isIntegerText(text);
        return isIntegerText(text.left(blank)) && isIntegerText(text.mid(blank + 1));
    }
    case ValueKind::Encoded:
        try {
            toInteger(text.toString());
        } catch (const ConversionError &) {
            return false;
        }
        return true;
    }
    return false;
}
