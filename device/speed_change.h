#pragma once

#include "device/device_messages.h"

#include <QString>
#include <functional>

class Link;

// Receives the command and the reply of each step, for the two status-bar panels.
using StatusPanels = std::function<void(const QString &command, const QString &reply)>;

struct SpeedChangeOutcome {
    // The controller confirmed the change and the port now runs at the new speed.
    bool changed = false;
    // Success, or SetFailed when the change or the requested store was refused.
    DeviceMessage message = DeviceMessage::None;
};

// The controller's confirmation of a speed change: these 16 leading characters.
QString speedChangeConfirmation();

// Moves the controller and the port to speed index 0..4 with "sum k", sent unaddressed
// on either way, and, when asked, stores the new speed in the controller's flash memory
// with "fsp". Every command and reply goes to the traffic log and to the status panels.
// A refused change leaves the port at the old speed. A SerialError, also from reopening
// the port at the new speed, is passed on with the port closed.
SpeedChangeOutcome changeLinkSpeed(Link &link, int speedIndex, bool store,
                                   const StatusPanels &showStatus);
