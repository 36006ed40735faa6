#pragma once

#include <QString>
#include <QStringView>

// Whether a text can go out as part of one command line: it may hold no carriage return,
// line feed or NUL, which would end or garble the line, and no character beyond Latin-1,
// which the line cannot carry.
bool sendableText(QStringView text);

// The text with every character outside printable ASCII, and the backslash, written as
// \xHH (\x{HHHH} beyond one byte), fit to be shown in a box or on a terminal.
QString escapedText(QStringView text);
