#pragma once

#include <QFont>

// The design fonts with their stand-ins for systems that lack them.
namespace fonts
{

// "標楷體", else a Traditional-Chinese Kai-style font.
QFont pageFont(int pixelSize = 13);
// The design face was a bitmap face whose smallest size drew 11 px glyphs on a 13 px line:
// every smaller request showed at that size, so a stand-in draws those at 11 px too.
inline constexpr int kSmallestSansPixels = 11;

// "MS Sans Serif", else a small sans-serif font, at no less than kSmallestSansPixels.
QFont sansFont(int pixelSize);
// "Calibri", else a sans-serif font.
QFont calibriFont(int pixelSize);

// Windows hints text to whole pixels horizontally too, which widens it; the captions were
// fitted to the faces' own widths, which hinting only vertically keeps. Elsewhere the
// system's setting stands.
void keepDesignWidths(QFont &font);

} // namespace fonts
