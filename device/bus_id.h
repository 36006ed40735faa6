#pragma once

#include "device/device_messages.h"

#include <QString>

class Link;

struct BusIdOutcome {
    QString identification;
    int profile = -1;
    DeviceMessage message = DeviceMessage::None;
};

// Talks to the unit with this bus ID from now on and identifies it with "ver", logged.
// On the RS485 way the query carries the new ID. A SerialError is passed on with the
// port closed; the new ID is kept.
BusIdOutcome selectBusId(Link &link, int busId);
