/*
 * Gathers the names of the controls that follow the open port and tells which of them are
 * engineering-test boxes. The list starts from the fixed names below and then takes button and
 * radio names from the ControlMap, so a parameter row marked connectedOnly there joins it without
 * an edit here.
 */
#include "app/connection_controls.h"

#include "app/control_map.h"

using namespace Qt::StringLiterals;

namespace
{

// The controls that stand for no parameter row, page by page.
const QStringList kActionControls{
    // first page
    u"cbCmdSum"_s,
    u"btnSynDriverToUi"_s,
    u"btnSynUiToDriver"_s,
    u"btnBackUpFormFile"_s,
    u"btnBackUpToFile"_s,
    u"cbEngineerTest"_s,
    u"cbO1EngineerTest"_s,
    u"btnO1SelfTestOutput1"_s,
    u"btnO1SelfTestOutput2"_s,
    u"btnO1SelfTestInput"_s,
    u"btnSelfTestOutput1"_s,
    u"btnSelfTestOutput2"_s,
    u"btnSelfTestInput"_s,
    // tsPage3
    u"rgPtm"_s,
    u"rgPageTriggerTableSelect"_s,
    u"btnPtd"_s,
    u"btnPtdR"_s,
    u"btnPtl"_s,
    u"btnPtlR"_s,
    u"btnPtTableWrite"_s,
    u"btnPtTableRead"_s,
    u"btnPtTableRun"_s,
    u"btnPtGen"_s,
};

QStringList build()
{
    const ControlMap &map = ControlMap::instance();
    QStringList names = kActionControls;
    for (const ParamRow *row : map.rows()) {
        const RowControls &controls = map.row(row->key());
        if (!controls.connectedOnly)
            continue;
        // Either name may be empty, for a row without that button; only real names may enter the
        // list.
        for (const QString &button : {controls.set, controls.read}) {
            if (!button.isEmpty())
                names.append(button);
        }
    }
    // For an output without a combined line the map returns an entry whose connectedOnly is false,
    // so nothing is added.
    for (int n = 1; n <= 4; ++n) {
        if (map.combined(n).connectedOnly)
            names << map.combined(n).set << map.combined(n).read;
    }
    // The Debug page's forced rows act on the device at once; the engineering groups have
    // their own switch.
    for (const ForcedRow &row : forcedRows(RowGroup::DebugIo)) {
        for (const ForcedState state : {ForcedState::Normal, ForcedState::On, ForcedState::Off})
            names.append(map.radio(row, state));
    }
    return names;
}

} // namespace

const QStringList &connectionControls()
{
    // Built on the first call and then shared, so callers may keep the reference.
    static const QStringList names = build();
    return names;
}

bool isEngineeringTestBox(const QString &name)
{
    return name == u"cbEngineerTest" || name == u"cbO1EngineerTest";
}
