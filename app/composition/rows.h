#pragma once

#include "app/composition/control_def.h"

// The design geometry shared by the parameter rows: label, Set, Read, value, unit.
namespace rows
{

constexpr int kLabelX = 8;
constexpr int kLabelWidth = 92;
constexpr int kSetX = 108;
constexpr int kSetWidth = 54;
constexpr int kReadX = 162;
constexpr int kReadWidth = 53;
constexpr int kButtonHeight = 23;
constexpr int kValueX = 219;
constexpr int kValueWidth = 116;
constexpr int kUnitX = 338;
constexpr int kBoxPitch = 39;

enum class Value { None, Edit, Combo };

// Top of design row i of a group: 22 pixels down, then alternately 24 and 25 apart.
int rowTop(int index);

// Appends a row's label, Set button, optional Read button, value control and optional
// unit label, all named after body ("Ptp1" gives labPtp1, btnPtp1, btnPtp1R, edtPtp1).
void addRow(ControlTable &table, const QString &parent, const QString &body, int top, Value value,
            int valueWidth = kValueWidth, bool hasRead = true, const QString &unit = {});

// A row whose value is a strip of check boxes named prefix + 1.. with the given captions.
void addCheckRow(ControlTable &table, const QString &parent, const QString &body, int top,
                 const QString &boxPrefix, const QStringList &captions);

} // namespace rows
