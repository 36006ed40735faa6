#pragma once

#include "params/param_key.h"

#include <QStringView>
#include <span>

inline constexpr int kSectionCount = 5;

// What the window shows or hides by profile besides the parameter rows: the first page's
// variant groups and speed change, and the second variant's single trigger positions.
enum class Feature {
    Row, // not a feature: the line shows a parameter row
    FirstEngineering,
    SecondEngineering,
    FirstSelfTest,
    SecondSelfTest,
    SpeedChange,
    SinglePosition1,
    SinglePosition2,
    SinglePosition3,
    SinglePosition4,
};

// How the controls of one line sit next to each other. A group line only switches a
// whole group box on or off and leaves its geometry alone.
enum class LineShape { Group, A, B, C, D, E };

// One line of the stacked layout. It shows a parameter row, or a feature: a row's first
// line is its part 0, its continuation lines and the note under it the parts after.
struct LayoutLine {
    int section; // 0: groups of the first page; 1 to 5: the stacked parameter sections
    LineShape shape;
    Feature feature;
    QStringView mnemonic;
    int channel;
    int part;

    bool isRow() const { return feature == Feature::Row; }
    ParamKey row() const { return {mnemonic.toString(), channel}; }
};

// The matrix column of a profile: an unidentified unit (-1) or any value outside the ten
// known profiles is laid out as profile 0.
int profileColumn(int profile);

// Whether the feature is offered for the profile (laid out as profileColumn says).
bool featureShown(Feature feature, int profile);

// Whether the line shows for the profile: its feature's profiles, or its row's shownOn.
bool lineShown(const LayoutLine &line, int profile);

// Every line, section by section in placing order.
std::span<const LayoutLine> layoutLines();
