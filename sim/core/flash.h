#pragma once

#include <map>
#include <string>
#include <vector>

#include "commands.h"
#include "text.h"
#include "transcript.h"
#include "unit.h"

namespace varosim
{

// The --flash file: the flash images of all units and the stored speed,
// kept between runs.  Sections of units not simulated in this run are kept
// as they are.
class FlashFile
{
public:
    FlashFile(std::string path, Transcript &transcript);

    // Every unit starts at factory defaults; then, when the file exists, its
    // flash image and the parameters in use come from the file.  The lines
    // are carried out by commands on a scratch unit.
    void load(std::vector<Unit> &units, Commands &commands);
    // Writes the file (nothing without --flash), replacing it atomically.
    void save(const std::vector<Unit> &units);

    // Stored speed index, -1 when none.
    int speed() const { return speed_; }
    void setSpeed(int speed) { speed_ = speed; }

private:
    std::string path_;
    Transcript &transcript_;
    int speed_ = -1;
    std::map<int, Lines> foreign_; // sections of units not simulated in this run
};

} // namespace varosim
