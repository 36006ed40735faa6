#pragma once

#include "backup/sync_steps.h"

#include <QString>

// What the window says when a long action was cancelled. These boxes are the program's
// own, so they read the same in both languages: Chinese, then the English meaning.
namespace cancel_text
{

QString caption();
QString synchronisation(SyncDirection direction, int done, int total);
QString backup();
QString restore(int sent, int lines, int refused);
QString tableRead(int positions);

} // namespace cancel_text
