#pragma once

#include <string>
#include <utility>
#include <vector>

namespace varosim
{

constexpr const char *kDefaultIdent = "VARO_K410 0 2 5";

// The command line; see usage() or README.md.
struct Options {
    std::string link;
    std::string ident = kDefaultIdent;
    bool rs485 = false;
    std::vector<std::pair<int, std::string>> units; // empty: one unit 1 with ident
    int speed = 0;
    bool speedGiven = false;
    std::string flash;
    bool cable = false;
    std::vector<std::string> faults;
    std::string transcript;
    bool stamp = false;
    bool paced = false;
    long tableMax = 90;
    long moveHz = 0;
};

// False when the program should end at once with exitCode: 0 after --help,
// 2 after a usage error (already reported on stderr).
bool parseArgs(int argc, char **argv, Options &o, int &exitCode);

} // namespace varosim
