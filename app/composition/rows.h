#pragma once

#include "app/composition/control_def.h"

// Parameter rows: label, Set, Read, value, unit, built from their views (app/row_views.h).
// The rows of the stacked sections (gbBase, gbPageTrigger1, gbPto, gbLineTrigger, gbOption)
// get their place and width from the profile layout (app/profile_layout.cpp) and are built
// here with their heights only; the rows that no profile moves (the hidden groups, the debug
// page) stand in the design columns below.
namespace rows
{

constexpr int kLabelHeight = 15;
constexpr int kButtonHeight = 23;
constexpr int kValueHeight = 21;
constexpr int kCheckHeight = 17;

constexpr int kLabelX = 8;
constexpr int kLabelWidth = 92;
constexpr int kSetX = 108;
constexpr int kSetWidth = 54;
constexpr int kReadX = 162;
constexpr int kReadWidth = 53;
constexpr int kValueX = 219;
constexpr int kValueWidth = 116;

// The Debug page's rows, each in a group box of its own: narrow buttons and fields.
constexpr int kColumnSetX = 56;
constexpr int kColumnReadX = 102;
constexpr int kColumnButtonWidth = 46;
constexpr int kColumnValueX = 152;
constexpr int kColumnValueWidth = 69;
constexpr int kColumnValueTop = 17;
// The second field of a pair stands under the first.
constexpr int kColumnValuePitch = 24;

// Top of design row i of a group: 22 pixels down, then alternately 24 and 25 apart.
int rowTop(int index);

// A control of a stacked row, at its height; the profile layout places it.
ControlDef stacked(const QString &name, ControlKind kind, const QString &parent, int height,
                   const QString &caption = {}, int flags = NoFlags);

// Appends the rows whose views stand in the group box, in the views' order: the lines of
// a stacked section, the lines of a group that never shows, or the Set and Read buttons
// of rows whose values stand on a joined line.
void addRows(ControlTable &table, const QString &group);

// Appends, down the page from the given top, a group box for each row of the page that
// stands in a column, with the row's controls.
void addColumn(ControlTable &table, const QString &page, int top);

} // namespace rows
