#pragma once

#include "link/hardware_serial_port.h"
#include "link/link.h"
#include "link/traffic_log.h"
#include "tests/support/sim_process.h"

#include <memory>

// A simulated controller on a pseudo-terminal and a link to it over a real serial port.
struct SimLink {
    explicit SimLink(const QStringList &simArguments) : sim(simArguments) {}

    // Opens the link at speed index 0..4; false when the simulator did not start or the
    // port did not open.
    bool open(int speedIndex = 0);

    SimProcess sim;
    std::unique_ptr<SerialPort> ownedPort{SimProcess::newPort()};
    SerialPort &port = *ownedPort;
    TrafficLog log;
    Link link{port, log};
};
