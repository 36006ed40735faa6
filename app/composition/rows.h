#pragma once

#include "app/composition/control_def.h"

// Parameter rows: label, Set, Read, value, unit. The rows of the stacked sections (gbBase,
// gbPageTrigger1, gbPto, gbLineTrigger, gbOption) get their place and width from the
// profile layout (app/profile_layout.cpp) and are built here with their heights only; the
// rows that no profile moves (the table page's base rows, the hidden groups, the debug
// page) stay in the design columns below.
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

enum class Value { None, Edit, Combo };

// Top of design row i of a group: 22 pixels down, then alternately 24 and 25 apart.
int rowTop(int index);

// A control of a stacked row, at its height; the profile layout places it.
ControlDef stacked(const QString &name, ControlKind kind, const QString &parent, int height,
                   const QString &caption = {}, int flags = NoFlags);

// A stacked row's unit label; the profile layout keeps its width.
ControlDef unitLabel(const QString &name, const QString &parent, const QString &unit);

// Appends a stacked row's label, Set button, optional Read button, value control and
// optional unit label, all named after body ("Ptp1" gives labPtp1, btnPtp1, btnPtp1R,
// edtPtp1).
void addRow(ControlTable &table, const QString &parent, const QString &body, Value value,
            bool hasRead = true, const QString &unit = {});

// A stacked row whose value is a strip of check boxes named prefix + 1.. with the given
// captions.
void addCheckRow(ControlTable &table, const QString &parent, const QString &body,
                 const QString &boxPrefix, const QStringList &captions);

// Appends a row with an edit in the design columns at the given top, for rows that no
// profile moves.
void addFixedRow(ControlTable &table, const QString &parent, const QString &body, int top);

} // namespace rows
