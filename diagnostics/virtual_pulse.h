#pragma once

#include "diagnostics/forcing.h"

// What one step of a virtual pulse or train asks of the second variant's rows. The rows
// send the commands: selecting a row's state that is already selected sends nothing.
struct VirtualStep {
    enum Kind {
        // Nothing this step.
        Idle,
        // Select the state on the target's row.
        Select,
        // Select the state on the target's row and stop the pulse timer.
        SelectAndStop,
        // Stop the pulse timer.
        Stop,
        // Show value in the count field.
        ShowCount,
        // Select Normal on the four LT rows, release the train toggles, stop the train
        // timer and show value in the count field.
        Finish,
    };
    Kind kind = Idle;
    ForcedState state = ForcedState::Normal;
    int value = 0;
};

// A single pulse made of OFF, ON and Normal on successive ticks of the pulse timer.
struct VirtualPulse {
    Output pulseTarget = Output::PT1;
    int pulseStep = 0;

    void start(Output target);
    VirtualStep step();
};

// A counted train of OFF-ON pairs on one LT output, then all four LT rows back to Normal.
// A negative count never runs out.
struct VirtualTrain {
    Output trainTarget = Output::LT1;
    int trainStep = 0;
    int trainRemaining = 0;
    int trainCount = 0;

    // The step that ends a train, whatever step it was on.
    static constexpr int kFinalStep = 3;

    void start(int count);
    VirtualStep step();
};
