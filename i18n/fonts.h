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

enum class FontSystem { Other, Windows };

constexpr FontSystem thisFontSystem()
{
#ifdef Q_OS_WIN
    return FontSystem::Windows;
#else
    return FontSystem::Other;
#endif
}

// The design family and its stand-ins, in the order the system should try them. Windows
// names the Kai face 標楷體 only under a Chinese locale, "DFKai-SB" under every other, so
// both are asked for. Its small texts take "Microsoft Sans Serif" before "MS Sans Serif":
// the outline twin of that bitmap face, with its design and metrics, drawn at every size and
// display scaling, where the bitmap face has a few fixed sizes, no smoothing and no Chinese.
QStringList fontFamilies(const QString &family, FontSystem system = thisFontSystem());
