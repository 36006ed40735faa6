#pragma once

#include "device/device_messages.h"

#include <QList>
#include <QString>
#include <functional>
#include <vector>

class Link;

// A unit that answered the bus scan.
struct BusUnitFound {
    int id = 0;
    QString identification;
    // kUnidentifiedProfile when the identification fits no profile.
    int profile = -1;
};

struct BusScanRequest {
    // The port to open when the link is closed; an open link is scanned as it is.
    QString portName;
    // The bus IDs to ask, in this order.
    QList<int> ids;
    // A closed link opens at this speed index; -1 tries each speed of the connect scan in
    // turn until a unit answers. For an open link, the speed it is open at.
    int speedIndex = -1;
    // Told before each query: how many of how many queries were asked.
    std::function<void(int done, int total)> progress;
    // Told of each unit as soon as it answered, so that a scan stopped half-way still
    // names the units it found.
    std::function<void(const BusUnitFound &unit)> found;
};

struct BusScanOutcome {
    // The speed the units answered at; -1 when none did.
    int speedIndex = -1;
    std::vector<BusUnitFound> units;
    // NoDevice when no unit answered.
    DeviceMessage message = DeviceMessage::None;
};

// The first and last bus ID a scan may ask.
inline constexpr int kFirstBusId = 1;
inline constexpr int kLastBusId = 255;

// Asks every bus ID of the request for its version ("ver", logged), waiting for each answer
// as long as the link waits for any reply. A unit answers when the reply comes from the ID
// asked and is neither "ERR" nor a bus time-out; an identification holding control bytes
// is a unit too, of no profile. The link's bus ID, way and open state are as before
// afterwards: a port the scan opened is closed again. A SerialError is passed on with the
// port closed; LinkStopped (a stop request) passes with the link as the scan left it.
BusScanOutcome scanBus(Link &link, const BusScanRequest &request);
