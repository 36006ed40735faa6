#pragma once

class QStyle;

// The style of the window's group boxes: the application's own, except that the frame
// is an etched line through the middle of the caption, as in the design, rather than a
// box below it. The design places a group's first controls 16 px down, just under such
// a line; below a box they would sit on it.
QStyle *groupFrameStyle();

// The width of that frame's line, inside which a group's controls stand.
int groupFrameLineWidth();
