/*
 * Translates parameter rows, forced-output rows and features into the names of the window's
 * controls. The constructor walks the catalogue once and fills the lookup tables; after that the
 * single instance is const and hands out references into them. Radio and pulse button names are
 * not stored but composed from the row on each call.
 */
#include "app/control_map.h"

using namespace Qt::StringLiterals;

namespace
{

// The forced-output rows' radio buttons: the infix of a group, then the output, then the
// state. The Debug page's rows name their ON and OFF choices with an extra 4.
QString radioName(const ForcedRow &row, ForcedState state)
{
    // Indexed by the value of ForcedState, so the order here must match that enum.
    static const QString kStates[] = {u"Normal1"_s, u"On1"_s, u"Off1"_s};
    const QString &suffix = kStates[int(state)];
    if (row.group == RowGroup::DebugIo) {
        // For an Led row with n = 3, Normal gives "rbEDS3Normal1" and On gives "rbEDS34On1".
        const QString base =
            (row.io == DebugIo::Led ? u"rbEDS"_s : u"rbECS"_s) + QString::number(row.n);
        return state == ForcedState::Normal ? QString(base + suffix)
                                            : QString(base + u'4' + suffix);
    }
    // An LT output numbered 2 in state On gives "rbLT2On1" in the first engineering group and
    // "rbO1LT2On1" in the second.
    const QString infix = row.group == RowGroup::SecondEngineering ? u"O1"_s : QString();
    const QString output =
        (isLineTrigger(row.output) ? u"LT"_s : u"PT"_s) + QString::number(outputNumber(row.output));
    return u"rb"_s + infix + output + suffix;
}

} // namespace

ControlMap::ControlMap()
{
    for (const ParamRow &row : catalogue()) {
        if (!rowView(row.key().mnemonic))
            continue;
        // The map keeps pointers, not copies, so the catalogue's rows must stay in place as long
        // as the map is used.
        m_rows.append(&row);
        m_controls.insert(row.key(), rowControls(row));
        const RowControls twin = twinControls(row);
        if (!twin.set.isEmpty())
            m_singlePositions.append({twin.label, twin.set, twin.read, twin.values.value(0)});
        for (const RowView &view : rowViews()) {
            // A joined line is entered once, when the walk reaches its first row. value(0) is null
            // for a view that joins nothing on this channel, which matches no row.
            if (joinedRows(view, row.channel).value(0) != &row)
                continue;
            const RowControls line = joinedControls(view, row.channel);
            m_lines.insert(row.key(), line);
            // Entries are appended in catalogue order, and combined(n) finds them by that position
            // alone.
            m_combined.append({line.set, line.read, QStringList{line.label} + line.captions,
                               line.connectedOnly, joinedRows(view, row.channel)});
        }
    }
}

const ControlMap &ControlMap::instance()
{
    static const ControlMap map;
    return map;
}

const RowControls &ControlMap::row(const ParamKey &key) const
{
    // An unknown key gets this shared entry of empty names; being static, it can be returned by
    // reference.
    static const RowControls kNone;
    const auto found = m_controls.constFind(key);
    return found == m_controls.cend() ? kNone : *found;
}

const RowControls &ControlMap::line(const ParamKey &key) const
{
    const auto found = m_lines.constFind(key);
    return found == m_lines.cend() ? row(key) : *found;
}

const CombinedControls &ControlMap::combined(int n) const
{
    static const CombinedControls kNone;
    return n >= 1 && n <= m_combined.size() ? m_combined.at(n - 1) : kNone;
}

const SinglePositionControls &ControlMap::singlePosition(int n) const
{
    // n counts from 1 and must not exceed the number of single position rows, because at() needs
    // an index inside the list.
    return m_singlePositions.at(n - 1);
}

QString ControlMap::radio(const ForcedRow &row, ForcedState state) const
{
    return radioName(row, state);
}

QString ControlMap::pulseButton(const ForcedRow &row) const
{
    const QString n = QString::number(outputNumber(row.output));
    switch (row.group) {
    case RowGroup::Engineering:
        return (isLineTrigger(row.output) ? u"btnCmdElp"_s : u"btnCmdEpp"_s) + n;
    case RowGroup::SecondEngineering:
        return (isLineTrigger(row.output) ? u"btnEngTestPulseLt"_s : u"btnEngTestPulsePt"_s) + n;
    case RowGroup::DebugIo:
        break;
    }
    return {};
}

QString ControlMap::featureGroup(Feature feature) const
{
    switch (feature) {
    case Feature::FirstEngineering:
        return u"gbEngineerTest"_s;
    case Feature::SecondEngineering:
        return u"gbO1EngineerTest"_s;
    case Feature::FirstSelfTest:
        return u"gbSelfTest"_s;
    case Feature::SecondSelfTest:
        return u"gbO1SelfTest"_s;
    case Feature::SpeedChange:
        return u"gbComportSpeed"_s;
    default:
        return {};
    }
}
