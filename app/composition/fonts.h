#pragma once

#include <QFont>

// The design fonts with their stand-ins for systems that lack them.
namespace fonts
{

// "標楷體", else a Traditional-Chinese Kai-style font.
QFont pageFont(int pixelSize = 13);
// "MS Sans Serif", else a small sans-serif font.
QFont sansFont(int pixelSize);
// "Calibri", else a sans-serif font.
QFont calibriFont(int pixelSize);

} // namespace fonts
