/*
 * Points the port at the simulator's device, then opens the link.
 */
#include "tests/support/sim_link.h"

bool SimLink::open(int speedIndex)
{
    if (!sim.started())
        return false;
    port.setPortName(sim.path());
    link.openAtSpeed(speedIndex);
    return link.connected();
}
