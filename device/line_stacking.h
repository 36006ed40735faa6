#pragma once

#include "device/feature_matrix.h"

#include <QList>
#include <functional>

// How far a shown line moves the running top of its section down.
using LineAdvance = std::function<int(const LayoutLine &line)>;

// One line of the matrix for a profile: whether it shows, and how far below the first line
// of its section it stacks (the advances of the shown lines above it in that section).
struct StackedLine {
    const LayoutLine *line = nullptr;
    bool shown = false;
    int offset = 0;
};

// Every line of the matrix in placing order, stacked for the given profile. Hidden lines
// get the offset where they would have gone, so that a later profile that shows them finds
// them in place, and do not advance; group lines stack at offset 0. Pure: the caller turns
// offsets into places.
QList<StackedLine> stackProfile(int profile, const LineAdvance &advance);
