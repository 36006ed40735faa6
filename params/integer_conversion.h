#pragma once

#include <QString>

// A signed 32-bit decimal integer, optionally preceded by blanks and a sign; anything
// else, the empty text included, throws ConversionError.
int toInteger(const QString &text);
