/*
 * Holds the forced-output rows in one constant table and turns a row and a chosen state into a
 * command. The table is cut into three consecutive blocks by fixed sizes, so forcedRows of a
 * group, engineeringRow and forcedRowIndex all depend on the order of its entries. The command
 * text itself comes from the forcing functions, chosen by the row's group.
 */
#include "diagnostics/forced_rows.h"

namespace
{

// clang-format off
constexpr ForcedRow kRows[] = {
    {RowGroup::Engineering,       Output::PT1, DebugIo::Led,        1},
    {RowGroup::Engineering,       Output::PT2, DebugIo::Led,        2},
    {RowGroup::Engineering,       Output::PT3, DebugIo::Led,        3},
    {RowGroup::Engineering,       Output::PT4, DebugIo::Led,        4},
    {RowGroup::Engineering,       Output::LT1, DebugIo::Led,        1},
    {RowGroup::Engineering,       Output::LT2, DebugIo::Led,        2},
    {RowGroup::Engineering,       Output::LT3, DebugIo::Led,        3},
    {RowGroup::Engineering,       Output::LT4, DebugIo::Led,        4},
    {RowGroup::DebugIo,           Output::PT1, DebugIo::Led,        1},
    {RowGroup::DebugIo,           Output::PT1, DebugIo::Led,        2},
    {RowGroup::DebugIo,           Output::PT1, DebugIo::DoutEnable, 1},
    {RowGroup::DebugIo,           Output::PT1, DebugIo::DoutEnable, 2},
    {RowGroup::SecondEngineering, Output::PT1, DebugIo::Led,        1},
    {RowGroup::SecondEngineering, Output::PT2, DebugIo::Led,        2},
    {RowGroup::SecondEngineering, Output::PT3, DebugIo::Led,        3},
    {RowGroup::SecondEngineering, Output::PT4, DebugIo::Led,        4},
    {RowGroup::SecondEngineering, Output::LT1, DebugIo::Led,        1},
    {RowGroup::SecondEngineering, Output::LT2, DebugIo::Led,        2},
    {RowGroup::SecondEngineering, Output::LT3, DebugIo::Led,        3},
    {RowGroup::SecondEngineering, Output::LT4, DebugIo::Led,        4},
};
// clang-format on

constexpr std::size_t kGroupSize = 8;
// Must match the number of DebugIo entries in the table, because the second engineering group is
// found by counting past them.
constexpr std::size_t kDebugRows = 4;

} // namespace

QString ForcedRow::command(ForcedState state) const
{
    // The group decides which fields count. The engineering groups use output and ignore io and n;
    // a Debug page row uses io and n, and the PT1 in its output field is only a filler.
    switch (group) {
    case RowGroup::Engineering:
        return forcingCommand(Variant::First, output, state);
    case RowGroup::DebugIo:
        return debugIoCommand(io, n, state);
    case RowGroup::SecondEngineering:
        return forcingCommand(Variant::Second, output, state);
    }
    return {};
}

std::span<const ForcedRow> forcedRows()
{
    return kRows;
}

std::span<const ForcedRow> forcedRows(RowGroup group)
{
    const std::span<const ForcedRow> all = kRows;
    switch (group) {
    case RowGroup::Engineering:
        return all.subspan(0, kGroupSize);
    case RowGroup::DebugIo:
        return all.subspan(kGroupSize, kDebugRows);
    case RowGroup::SecondEngineering:
        // The blocks lie at indexes 0 to 7, 8 to 11 and 12 to 19, so this one starts at 8 + 4 =
        // 12. A row inserted into an earlier block shifts it, and the sizes have to follow.
        return all.subspan(kGroupSize + kDebugRows, kGroupSize);
    }
    return {};
}

const ForcedRow &engineeringRow(Variant variant, Output output)
{
    const RowGroup group =
        variant == Variant::First ? RowGroup::Engineering : RowGroup::SecondEngineering;
    // The output's numeric value is the position in the block, so the enumeration must run in the
    // table's order, PT1 to PT4 and then LT1 to LT4. LT2 of the second variant is position 5 in
    // its block and index 17 in the whole table.
    return forcedRows(group)[std::size_t(output)];
}

int forcedRowIndex(const ForcedRow &row)
{
    // Works by address, so the row must be a reference into the table, as forcedRows and
    // engineeringRow give it. A copy of a row has no place there and the subtraction would be
    // undefined.
    return int(&row - kRows);
}
