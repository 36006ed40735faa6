#pragma once

#include <QStringView>
#include <array>
#include <span>

inline constexpr int kProfileCount = 10;
inline constexpr int kFeatureRowCount = 58;
inline constexpr int kSectionCount = 5;
inline constexpr int kLineSlots = 7;

// How the controls of one line sit next to each other. A group line only switches a
// whole group box on or off and leaves its geometry alone.
enum class LineShape { Group, A, B, C, D, E };

// One line of controls. A feature row may drive several lines (continuation lines, a
// memo under a row, the lines of gbPto); an empty slot is left out.
struct LayoutLine {
    int section; // 0: groups of the first page; 1 to 5: the stacked parameter sections
    int row;
    LineShape shape;
    std::array<QStringView, kLineSlots> controls;
};

// The matrix column of a profile: an unidentified unit (-1) or any value outside the ten
// known profiles is laid out as profile 0.
int profileColumn(int profile);

// Whether feature row 0..57 is offered in matrix column 0..9.
bool featureShown(int row, int column);

// Every line of the matrix, section by section in placing order.
std::span<const LayoutLine> layoutLines();

// The group box that holds section 1..5.
QStringView sectionGroup(int section);
