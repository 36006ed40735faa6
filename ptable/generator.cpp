/*
 * Builds an evenly spaced run of positions as text lines, or reports why it cannot. The texts are
 * converted in the order interval, count, start, and each refusal returns at once, so only the
 * first fault found is reported. convert() records a failed conversion in the outcome that is then
 * returned.
 */
#include "ptable/generator.h"

#include "params/integer_conversion.h"

#include <limits>

namespace
{

std::optional<int> convert(const QString &text, GenerateOutcome &outcome)
{
    try {
        return toInteger(text);
    } catch (const ConversionError &error) {
        outcome.conversionError = error;
        return std::nullopt;
    }
}

bool fitsInt(qint64 value)
{
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

} // namespace

GenerateOutcome generateTable(const QString &start, const QString &interval, const QString &count)
{
    GenerateOutcome outcome;
    const std::optional<int> step = convert(interval, outcome);
    if (!step)
        return outcome;
    if (*step == 0) {
        outcome.messages.append(PtableMessage::IntervalZero);
        return outcome;
    }
    const std::optional<int> times = convert(count, outcome);
    if (!times)
        return outcome;
    if (*times == 0) {
        outcome.messages.append(PtableMessage::CountZero);
        return outcome;
    }
    if (*times > kMaxGeneratedPositions) {
        outcome.messages.append(PtableMessage::CountOutOfRange);
        return outcome;
    }
    const std::optional<int> first = convert(start, outcome);
    if (!first || *times < 0) {
        // With lines still empty, this flag alone clears the editor. The start was converted
        // first, so its error is kept even when the count is negative.
        outcome.replaceEditor = true;
        return outcome;
    }
    // The positions run one way, so the last one is the one that may leave the range.
    if (!fitsInt(qint64(*first) + qint64(*times - 1) * qint64(*step))) {
        // The sum is made in 64 bits: start 2147483647, interval 1 and count 2 end at 2147483648
        // and are refused.
        outcome.messages.append(PtableMessage::PositionOutOfRange);
        return outcome;
    }
    outcome.replaceEditor = true;
    outcome.lines.reserve(*times);
    // Wider than int because the loop adds the step once more after the last line.
    qint64 position = *first;
    for (int i = 0; i < *times; ++i, position += *step)
        outcome.lines.append(QString::number(position));
    return outcome;
}
