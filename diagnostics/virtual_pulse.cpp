/*
 * Two small state machines decide, tick by tick, what a virtual pulse or a pulse train does next.
 * They send nothing themselves: each step() returns an instruction for the caller to carry out,
 * and start() rewinds the machine.
 */
#include "diagnostics/virtual_pulse.h"

#include <limits>

void VirtualPulse::start(Output target)
{
    pulseTarget = target;
    pulseStep = 0;
}

VirtualStep VirtualPulse::step()
{
    switch (pulseStep) {
    case 0:
        pulseStep = 1;
        return {VirtualStep::Select, ForcedState::Off};
    case 1:
        pulseStep = 2;
        return {VirtualStep::Select, ForcedState::On};
    case 2:
        // pulseStep stays at 2, so a late tick repeats Normal and the stop instead of beginning
        // another pulse.
        return {VirtualStep::SelectAndStop, ForcedState::Normal};
    default:
        return {VirtualStep::Stop};
    }
}

void VirtualTrain::start(int count)
{
    trainStep = 0;
    trainRemaining = count;
    trainCount = count;
}

VirtualStep VirtualTrain::step()
{
    switch (trainStep) {
    case 0:
        // A count of 1 gives ShowCount 0, OFF, ON, one idle step, then Finish with the starting
        // count 1.
        if (trainRemaining == 0) {
            trainStep = kFinalStep;
            return {};
        }
        // A negative count counts on downwards; at the bottom of the range it stays put.
        if (trainRemaining != std::numeric_limits<int>::min())
            --trainRemaining;
        trainStep = 1;
        return {VirtualStep::ShowCount, ForcedState::Normal, trainRemaining};
    case 1:
        trainStep = 2;
        return {VirtualStep::Select, ForcedState::Off};
    case 2:
        trainStep = 0;
        return {VirtualStep::Select, ForcedState::On};
    default:
        return {VirtualStep::Finish, ForcedState::Normal, trainCount};
    }
}
