#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "faults.h"
#include "parameters.h"
#include "text.h"
#include "transcript.h"
#include "unit.h"

namespace varosim
{

struct Reply {
    Lines lines;
    int newSpeed = -1; // "sum k": from now on the sim expects speed index k
};

struct CommandSettings {
    long tableMax = 90; // --table-max
    long moveHz = 0;    // --move
    bool cable = false; // --cable
};

// Carries out one command (mnemonic and arguments, bus ID removed) on a unit.
class Commands
{
public:
    // flashStored is called by fsp once the unit's flash image is updated.
    // faults are read at every command (the broken cable wires).
    Commands(CommandSettings settings, const Faults &faults, Transcript &transcript,
             std::function<void()> flashStored);

    Reply execute(Unit &u, const std::string &mne, const Args &a);

private:
    std::optional<Reply> identification(const Unit &u, const std::string &mne, const Args &a) const;
    std::optional<Reply> positionCommand(Unit &u, const std::string &mne, const Args &a) const;
    std::optional<Reply> flashCommand(Unit &u, const std::string &mne, const Args &a);
    std::optional<Reply> engineering(Unit &u, const std::string &mne, const Args &a);
    std::optional<Reply> registerCommand(Unit &u, const std::string &mne, const Args &a) const;
    Reply parameter(Unit &u, const ParamDef &d, const Args &a);

    int64_t position(const Unit &u) const;
    int cableInputs(const Unit &u) const;
    void note(const Unit &u, const std::string &text);

    CommandSettings settings_;
    const Faults &faults_;
    Transcript &transcript_;
    std::function<void()> flashStored_;
};

} // namespace varosim
