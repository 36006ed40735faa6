#pragma once

class Link;

// Whether the PT-mode selector writes the chosen mode to a controller of this profile:
// when the ptm step of the synchronisation scope runs for it.
bool ptModeWritten(int profile);

// "ptm 0" (table) or "ptm 1" (single position), logged; the reply is not judged.
void writePtMode(Link &link, int mode);
