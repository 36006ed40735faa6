#pragma once

#include "i18n/language.h"

#include <QString>

// The texts that change with the window's state rather than once per language switch.

// The prefix of the RS485 ID label, written before the bus ID in decimal.
QString idLabelPrefix(Language language);

// The caption of the connect button, which offers to disconnect while the port is open.
QString connectButtonCaption(Language language, bool portOpen);
