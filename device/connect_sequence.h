#pragma once

#include "device/device_messages.h"

#include <QString>

class Link;

struct ConnectOutcome {
    // The port is left open at speedIndex exactly when found; speedIndex is -1 on a port
    // whose speed is the server's (raw TCP), which is tried once.
    bool found = false;
    int speedIndex = -1;
    QString identification;
    // The new profileIndex when found; the profile stays untouched otherwise.
    int profile = -1;
    DeviceMessage message = DeviceMessage::None;
};

// The text of the blank line sent before every identification query; the controller
// discards whatever half line it may have collected and the answer is ignored.
QString wakeUpLine();

// Finds the controller on the named port and identifies it. The way (RS232 or RS485) is
// the link's. RS232 tries the five speeds in order; RS485 tries 9600 baud once and,
// because the bus units all answer alike, ends without a profile until a bus ID is
// chosen. An empty name stands for "no port selected". A SerialError ends the sequence
// with the port closed and is passed on.
ConnectOutcome connectDevice(Link &link, const QString &portName);

// The same at one speed index 0..4 only, for a caller that knows the controller's speed.
ConnectOutcome connectAtSpeed(Link &link, const QString &portName, int speedIndex);
