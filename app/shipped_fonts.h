#pragma once

// Where the system has no Kai face under any of its names (a Windows without the
// Traditional Chinese fonts, say), the stand-in shipped in the "fonts" folder beside the
// program is added for this run. Without that folder (a Linux package, which depends on the
// font package instead) nothing is looked up.
void addShippedFonts();
