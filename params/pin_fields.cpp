/*
 * Builds control names from a prefix, the field's part and, for a row, the pin number as given:
 * ReloadPosition with pin 3 yields edtPtl3, btnPtl3 and btnPtl3R.
 */
#include "params/pin_fields.h"

namespace
{

QString body(PinField field)
{
    // Any field other than PulseWidth gets Ptl, so a third enumerator would need its own case.
    return field == PinField::PulseWidth ? QStringLiteral("Ptd") : QStringLiteral("Ptl");
}

} // namespace

QString pinSelectorName()
{
    return QStringLiteral("rgPageTriggerTableSelect");
}

QString pinFieldEdit(PinField field)
{
    return QStringLiteral("edt") + body(field);
}

QString pinFieldRowEdit(PinField field, int pin)
{
    return pinFieldEdit(field) + QString::number(pin);
}

QString pinFieldSetButton(PinField field, int pin)
{
    return QStringLiteral("btn") + body(field) + QString::number(pin);
}

QString pinFieldReadButton(PinField field, int pin)
{
    return pinFieldSetButton(field, pin) + QLatin1Char('R');
}
