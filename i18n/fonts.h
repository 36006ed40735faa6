#pragma once

#include "i18n/language.h"

#include <QString>
#include <QStringList>

struct FontChoice {
    QString family;
    // Windows character-set number; only meaningful where fonts are chosen by character set.
    int charset = 0;
};

// The main window's base font in each language.
FontChoice baseFont(Language language);

// The character set given to the note memOd in each language.
int noteCharset(Language language);

// Families that stand in for a design family missing on this system, best first.
QStringList fontSubstitutes(const QString &family);
