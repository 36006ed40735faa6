#pragma once

#include <QString>

// The table page's single edits that stand for the PT pin selected in its radio group.
enum class PinField { PulseWidth, ReloadPosition };

QString pinSelectorName();
// The page's own edit (edtPtd, edtPtl).
QString pinFieldEdit(PinField field);
// The row of pin 1 to 4 behind the edit: its edit, Set button and Read button.
QString pinFieldRowEdit(PinField field, int pin);
QString pinFieldSetButton(PinField field, int pin);
QString pinFieldReadButton(PinField field, int pin);
