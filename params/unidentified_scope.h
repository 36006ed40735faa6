#pragma once

#include <QStringView>

// The synchronisation scope table has no column for a unit that is connected but not
// recognised (profile -1), which is every RS485 unit until its bus ID is chosen. Such a
// unit gets the benefit of the doubt: the synchronisation and the backup writer carry out
// every step except the version read, whose answer is already known not to be in the
// identification table, and the PT-mode selector writes the mode. The scope lookup
// consults these two functions whenever the profile lies outside 0 to 9.

// Whether a synchronisation or backup step of the parameter with this mnemonic runs
// for an unidentified unit.
inline bool unidentifiedRunsStep(QStringView mnemonic)
{
    return mnemonic != u"ver";
}

// Whether the PT-mode selector writes the chosen mode to an unidentified unit.
inline bool unidentifiedWritesPtMode()
{
    return true;
}
