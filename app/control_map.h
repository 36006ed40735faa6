#pragma once

#include "app/row_views.h"
#include "device/feature_matrix.h"
#include "diagnostics/forced_rows.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The line that sets and reads the X and Y selects of one LT output together.
struct CombinedControls {
    QString set;
    QString read;
    // Before the X select, between the two and after the Y select.
    QStringList captions;
    bool connectedOnly = false;
    // The rows the line sets and reads, in order.
    QList<const ParamRow *> rows;
};

// The single trigger position row of output n on the second variant.
struct SinglePositionControls {
    QString label;
    QString set;
    QString read;
    QString edit;
};

// The window's one map from what the domain knows (parameter rows, forced-output rows,
// features, outputs) to the controls that show it. The rows' controls are named by their
// views (app/row_views.h); handler senders, the controls enabled while connected, the
// composition's rows and the profile placement are derived from it.
class ControlMap
{
public:
    static const ControlMap &instance();

    const RowControls &row(const ParamKey &key) const;
    // The controls of the stacked line that shows a row: its own, or those of the line that
    // joins it with others.
    const RowControls &line(const ParamKey &key) const;

    // The X and Y line of output n (1 to 4); one of no controls and no rows for another n.
    const CombinedControls &combined(int n) const;
    const SinglePositionControls &singlePosition(int n) const;

    // The radio button of a forced-output row that selects the state, and its Pulse button
    // (empty on the Debug page).
    QString radio(const ForcedRow &row, ForcedState state) const;
    QString pulseButton(const ForcedRow &row) const;

    // The first page's group box of a feature; empty for the single positions.
    QString featureGroup(Feature feature) const;

    // The parameter rows in catalogue order, with their controls.
    const QList<const ParamRow *> &rows() const { return m_rows; }

private:
    ControlMap();

    QList<const ParamRow *> m_rows;
    QHash<ParamKey, RowControls> m_controls;
    QHash<ParamKey, RowControls> m_lines;
    QList<CombinedControls> m_combined;
    QList<SinglePositionControls> m_singlePositions;
};
