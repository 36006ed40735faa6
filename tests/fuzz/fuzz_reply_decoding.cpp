// A reply to the read command of any parameter, in every encoding, becomes a value or "not a
// value", never a crash: a reply the row takes as a value decodes without a conversion error
// and, where the row is set, is set back without a refusal (a text value as the very reply
// after the set command's head); a reply that does not convert leaves the value as it was
// and is no value.
// The data: the reply's bytes, then from the end one byte that picks the row.
#include "link/command_line.h"
#include "params/catalogue.h"
#include "params/conversion_error.h"
#include "params/param_value.h"
#include "params/row_commands.h"
#include "tests/fuzz/fuzz_support.h"

namespace
{

// Every row that is read, and each value of a row with two (which the window never reads
// as one) as a row of its own, so that every encoding is decoded.
const QList<ParamRow> &decodedRows()
{
    static const QList<ParamRow> rows = [] {
        QList<ParamRow> list;
        for (const ParamRow &row : catalogue()) {
            if (row.readable() && row.fields.size() == 1) {
                list.append(row);
                continue;
            }
            if (row.fields.size() < 2)
                continue;
            for (const ValueField &field : row.fields) {
                ParamRow single = row;
                single.readMnemonic = row.mnemonic;
                single.fields = {field};
                list.append(single);
            }
        }
        return list;
    }();
    return rows;
}

// What one reply must do to one row, whose value stands at its start value.
void checkReply(const ParamRow &row, const QString &reply)
{
    ParamValue held = startValue(row);
    const bool value = replyIsValue(row, reply);
    const QString before = setCommand(row, held);
    try {
        held = decode(row, reply);
    } catch (const ConversionError &error) {
        FUZZ_CHECK(!value);
        FUZZ_CHECK(error.reply() == row.readPrefix + reply);
        FUZZ_CHECK(setCommand(row, held) == before);
        return;
    }
    if (!value || !row.settable())
        return;
    QString back;
    bool refused = false;
    try {
        back = setCommand(row, held);
    } catch (const CommandRefused &) {
        refused = true;
    }
    FUZZ_CHECK(!refused);
    if (row.fields.first().encoding == Encoding::Text && row.readPrefix.isEmpty())
        FUZZ_CHECK(back == setCommandHead(row) + reply);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const QList<ParamRow> &rows = decodedRows();
    const auto pick = data.ConsumeIntegralInRange<qsizetype>(0, rows.size() - 1);
    const QString reply = latin1(bytesOf(data.ConsumeRemainingBytesAsString()));
    checkReply(rows.at(pick), reply);
    return 0;
}
