#pragma once

#include "link/link.h"
#include "link/traffic_log.h"
#include "tests/support/scripted_port.h"

// A link over a scripted port: the controller's replies are scripted, one per command line.
struct ScriptedLink {
    ScriptedPort port;
    TrafficLog log;
    Link link{port, log};
};
