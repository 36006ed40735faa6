#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <functional>

// Where one control goes for a profile, in pixels relative to its group box.
struct ControlPlacement {
    QString name;
    bool visible = false;
    // False for a whole group box: only its visibility changes.
    bool moved = false;
    int left = 0;
    int top = 0;
    // kKeepWidth leaves the control's own width.
    int width = 0;

    static constexpr int kKeepWidth = -1;
};

// The height of a memo, which advances the running top of its section when shown.
using MemoHeight = std::function<int(QStringView memoName)>;

// The group box that holds stacked section 1 to 5.
QString sectionGroup(int section);

// The memo heights the window is built with.
int designMemoHeight(QStringView memoName);

// Visibility and geometry of every control the feature matrix governs, for the given
// profile: the stacking of device/line_stacking.h laid out in the line shapes' pixels.
// The parameter rows of the stacked sections get their place and width only here.
QList<ControlPlacement> placeProfile(int profile, const MemoHeight &memoHeight = designMemoHeight);
