// A reply to the read command of any parameter, in every encoding, becomes a value or "not a
// value", never a crash: a reply the row takes as a value decodes without a conversion error
// and, where the row is set, is set back without a refusal (a text value as the very reply
// after the set command's head); a reply that does not convert leaves the controls as they
// were and is no value.
// The data: the reply's bytes, then from the end one byte that picks the row.
#include "link/command_line.h"
#include "params/catalogue.h"
#include "params/conversion_error.h"
#include "params/memory_value_slots.h"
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
            if (row.readable() && row.values.size() == 1) {
                list.append(row);
                continue;
            }
            if (row.values.size() < 2)
                continue;
            for (const ParamValue &value : row.values) {
                ParamRow single = row;
                single.readMnemonic = row.mnemonic;
                single.values = {value};
                list.append(single);
            }
        }
        return list;
    }();
    return rows;
}

// The controls at the window's start values. Building them costs more than a decode, so
// one set is kept, and the row's own controls are put back to their start values first.
MemoryValueSlots &startControls(const ParamRow &row)
{
    static const MemoryValueSlots start;
    static MemoryValueSlots controls;
    for (const ParamValue &value : row.values) {
        for (const SlotRef &slot : value.slotRefs) {
            controls.setText(slot, start.text(slot));
            controls.setIndex(slot, start.index(slot));
            controls.setChecked(slot, start.checked(slot));
        }
    }
    return controls;
}

// What one reply must do to one row; the one place that knows how rows meet their controls.
void checkReply(const ParamRow &row, const QString &reply)
{
    MemoryValueSlots &controls = startControls(row);
    const bool value = replyIsValue(row, reply);
    const QString before = setCommand(row, controls);
    try {
        decodeReply(row, reply, controls);
    } catch (const ConversionError &error) {
        FUZZ_CHECK(!value);
        FUZZ_CHECK(error.reply() == row.readPrefix + reply);
        FUZZ_CHECK(setCommand(row, controls) == before);
        return;
    }
    if (!value || !row.settable())
        return;
    QString back;
    bool refused = false;
    try {
        back = setCommand(row, controls);
    } catch (const CommandRefused &) {
        refused = true;
    }
    FUZZ_CHECK(!refused);
    if (row.values.first().encoding == Encoding::Text && row.readPrefix.isEmpty())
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
