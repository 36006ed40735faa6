#pragma once

#include "i18n/language.h"
#include "i18n/text_entry.h"

#include <QString>

// The complete text table of one language, in the order in which it is applied: menus,
// base font, log pane, tabs, then pages 1 to 6.
TextTable textTable(Language language);
