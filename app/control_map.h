#pragma once

#include "device/feature_matrix.h"
#include "diagnostics/forced_rows.h"
#include "params/catalogue.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The widgets that show one parameter row. A part the row does not have is empty.
struct RowControls {
    QString label;
    QString set;
    QString read;
    // The value controls of the row's fields in field order (see valueControlCount).
    QStringList values;
    // The unit label after each value control that has one; empty where there is none.
    QStringList units;
    // The group box that holds the row and its kind alone (the PT output masks).
    QString group;
    // Captions between or after the values (the table-address select's), and the note
    // under the row.
    QStringList captions;
    QString note;
    // The Set and Read buttons are enabled exactly while a device is connected.
    bool connectedOnly = false;
};

// How many controls show a field of a row's value: an edit, two edits for a pair, a list
// or a radio group, a box per output of a mask.
int valueControlCount(const ValueField &field);

// The line that sets and reads the X and Y selects of one LT output together.
struct CombinedControls {
    QString set;
    QString read;
    // Before the X select, between the two and after the Y select.
    QStringList captions;
};

// The single trigger position row of output n on the second variant.
struct SinglePositionControls {
    QString label;
    QString set;
    QString read;
    QString edit;
};

// The window's one map from what the domain knows (parameter rows, forced-output rows,
// features, outputs) to the controls that show it. Handler senders, the controls enabled
// while connected and the profile placement are derived from it; no other part of the
// window spells a row's control names.
class ControlMap
{
public:
    static const ControlMap &instance();

    const RowControls &row(const ParamKey &key) const;

    // The X and Y line of output n (1 to 4).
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
    QList<CombinedControls> m_combined;
    QList<SinglePositionControls> m_singlePositions;
};
