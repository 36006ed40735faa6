#include "diagnostics/forced_rows.h"

namespace
{

// clang-format off
constexpr ForcedRow kRows[] = {
    {RowGroup::Engineering, Output::PT1, DebugIo::Led, 1, u"rbPT1Normal1", u"rbPT1On1", u"rbPT1Off1", u"btnCmdEpp1"},
    {RowGroup::Engineering, Output::PT2, DebugIo::Led, 2, u"rbPT2Normal1", u"rbPT2On1", u"rbPT2Off1", u"btnCmdEpp2"},
    {RowGroup::Engineering, Output::PT3, DebugIo::Led, 3, u"rbPT3Normal1", u"rbPT3On1", u"rbPT3Off1", u"btnCmdEpp3"},
    {RowGroup::Engineering, Output::PT4, DebugIo::Led, 4, u"rbPT4Normal1", u"rbPT4On1", u"rbPT4Off1", u"btnCmdEpp4"},
    {RowGroup::Engineering, Output::LT1, DebugIo::Led, 1, u"rbLT1Normal1", u"rbLT1On1", u"rbLT1Off1", u"btnCmdElp1"},
    {RowGroup::Engineering, Output::LT2, DebugIo::Led, 2, u"rbLT2Normal1", u"rbLT2On1", u"rbLT2Off1", u"btnCmdElp2"},
    {RowGroup::Engineering, Output::LT3, DebugIo::Led, 3, u"rbLT3Normal1", u"rbLT3On1", u"rbLT3Off1", u"btnCmdElp3"},
    {RowGroup::Engineering, Output::LT4, DebugIo::Led, 4, u"rbLT4Normal1", u"rbLT4On1", u"rbLT4Off1", u"btnCmdElp4"},
    {RowGroup::DebugIo, Output::PT1, DebugIo::Led, 1, u"rbEDS1Normal1", u"rbEDS14On1", u"rbEDS14Off1", {}},
    {RowGroup::DebugIo, Output::PT1, DebugIo::Led, 2, u"rbEDS2Normal1", u"rbEDS24On1", u"rbEDS24Off1", {}},
    {RowGroup::DebugIo, Output::PT1, DebugIo::DoutEnable, 1, u"rbECS1Normal1", u"rbECS14On1", u"rbECS14Off1", {}},
    {RowGroup::DebugIo, Output::PT1, DebugIo::DoutEnable, 2, u"rbECS2Normal1", u"rbECS24On1", u"rbECS24Off1", {}},
    {RowGroup::SecondEngineering, Output::PT1, DebugIo::Led, 1, u"rbO1PT1Normal1", u"rbO1PT1On1", u"rbO1PT1Off1", u"btnEngTestPulsePt1"},
    {RowGroup::SecondEngineering, Output::PT2, DebugIo::Led, 2, u"rbO1PT2Normal1", u"rbO1PT2On1", u"rbO1PT2Off1", u"btnEngTestPulsePt2"},
    {RowGroup::SecondEngineering, Output::PT3, DebugIo::Led, 3, u"rbO1PT3Normal1", u"rbO1PT3On1", u"rbO1PT3Off1", u"btnEngTestPulsePt3"},
    {RowGroup::SecondEngineering, Output::PT4, DebugIo::Led, 4, u"rbO1PT4Normal1", u"rbO1PT4On1", u"rbO1PT4Off1", u"btnEngTestPulsePt4"},
    {RowGroup::SecondEngineering, Output::LT1, DebugIo::Led, 1, u"rbO1LT1Normal1", u"rbO1LT1On1", u"rbO1LT1Off1", u"btnEngTestPulseLt1"},
    {RowGroup::SecondEngineering, Output::LT2, DebugIo::Led, 2, u"rbO1LT2Normal1", u"rbO1LT2On1", u"rbO1LT2Off1", u"btnEngTestPulseLt2"},
    {RowGroup::SecondEngineering, Output::LT3, DebugIo::Led, 3, u"rbO1LT3Normal1", u"rbO1LT3On1", u"rbO1LT3Off1", u"btnEngTestPulseLt3"},
    {RowGroup::SecondEngineering, Output::LT4, DebugIo::Led, 4, u"rbO1LT4Normal1", u"rbO1LT4On1", u"rbO1LT4Off1", u"btnEngTestPulseLt4"},
};
// clang-format on

constexpr std::size_t kGroupSize = 8;
constexpr std::size_t kDebugRows = 4;

} // namespace

QStringView ForcedRow::radio(ForcedState state) const
{
    switch (state) {
    case ForcedState::Normal:
        return normal;
    case ForcedState::On:
        return on;
    case ForcedState::Off:
        return off;
    }
    return normal;
}

QString ForcedRow::command(ForcedState state) const
{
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
        return all.subspan(kGroupSize + kDebugRows, kGroupSize);
    }
    return {};
}

const ForcedRow &engineeringRow(Variant variant, Output output)
{
    const RowGroup group =
        variant == Variant::First ? RowGroup::Engineering : RowGroup::SecondEngineering;
    return forcedRows(group)[std::size_t(output)];
}

const ForcedRow *rowOfRadio(QStringView name, ForcedState &state)
{
    for (const ForcedRow &row : kRows) {
        for (const ForcedState candidate :
             {ForcedState::Normal, ForcedState::On, ForcedState::Off}) {
            if (row.radio(candidate) == name) {
                state = candidate;
                return &row;
            }
        }
    }
    return nullptr;
}

const ForcedRow *rowOfPulseButton(QStringView name)
{
    for (const ForcedRow &row : kRows) {
        if (!row.pulseButton.isEmpty() && row.pulseButton == name)
            return &row;
    }
    return nullptr;
}
