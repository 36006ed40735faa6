/*
 * Builds the label text for a bus ID by plain concatenation, adding no separator of its own.
 */
#include "device/connection_state.h"

QString busIdLabel(const QString &prefix, int busId)
{
    return prefix + QString::number(busId);
}
