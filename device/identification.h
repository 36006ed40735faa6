#pragma once

#include <QString>
#include <QStringView>

// Profile of a unit that answered but whose identification text is not in the table.
inline constexpr int kUnidentifiedProfile = -1;

// The device profile (0 to 9) of an identification text, kUnidentifiedProfile when the
// whole text, compared exactly, is not one of the known model and firmware texts.
int profileFromIdentification(QStringView text);

// Whether an "idn" reply on the RS232 way comes from one of our controllers: its leading
// characters name a known model. A reply shorter than the model name never matches.
bool isControllerReply(QStringView reply);

// Whether an "idn" reply on the RS485 way comes from a bus unit.
bool isRs485Reply(QStringView reply);
