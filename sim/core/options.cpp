/*
 * Reads the command line into an Options record and prints the help text. parseArgs() walks the
 * arguments once, checking numbers and unit IDs as it goes. Its result tells the caller whether to
 * go on: true with exitCode -1, or false with the code to exit with, 0 after --help or --version
 * and 2 after an error. Fault settings are just collected here, and Controller::start() parses
 * them. An empty unit list is left empty, for start() to add unit 1.
 */
#include "options.h"

#include <cstdio>

#include "speeds.h"
#include "text.h"
#include "varo_version.h"

namespace varosim
{

namespace
{

// The text is a printf format whose one %s takes kDefaultIdent, so a percent sign added to it must
// be doubled. Fault names are spelled out here and again in parseFault(), and the speeds are plain
// text, so a change to either has to be made in both places.
void usage(FILE *to)
{
    std::fprintf(
        to,
        "Usage: varo-sim [OPTIONS]\n"
        "Simulated VARO controller on a pseudo-terminal. Prints the slave device path\n"
        "as the first line on stdout, then serves commands until SIGTERM/SIGINT or\n"
        "'quit' on stdin. Line settings: 8 data bits, odd parity (PARODD), speed index.\n"
        "\n"
        "Options:\n"
        "  --link PATH        also place a symlink PATH -> slave (replaced if it is a\n"
        "                     symlink, removed on exit)\n"
        "  --ident TEXT       identification text (default \"%s\")\n"
        "  --rs485            act as an RS485 bus: commands carry the bus ID after the\n"
        "                     mnemonic, replies start with the unit's ID and a blank\n"
        "  --unit ID[=IDENT]  a unit on the bus (repeatable; default one unit ID 1 with\n"
        "                     --ident); on RS232 the first unit is the device\n"
        "  --speed K          initial speed index 0..4 = 9600,19200,38400,57600,115200\n"
        "                     (default 0, or the speed stored in the --flash file)\n"
        "  --flash FILE       keep the flash image (fsp) in FILE between runs; loaded at\n"
        "                     start as the parameters in use\n"
        "  --cable            the self-test cable is fitted: PT1, LT1, LT2 of Output1 are\n"
        "                     looped back to the inputs read by \"cr 254\"\n"
        "  --fault FAULT      inject a fault (repeatable), see below\n"
        "  --paced            send and take every byte at the pace of the current line\n"
        "                     speed, 11 bits a character (start, 8 data, parity, stop)\n"
        "  --stamp            also note in the transcript, as '@NS <', the monotonic time\n"
        "                     in ns at which each reply's line end was written\n"
        "  --transcript FILE  log every event, one line each, flushed at once:\n"
        "                     '> CMD' received, '< TEXT' sent, '# ...' notes\n"
        "                     (bytes < 0x20, >= 0x7F and '\\' written as \\xHH)\n"
        "  --table-max N      capacity of each position table (default 90)\n"
        "  --move HZ          the position counts HZ pulses per second (default 0)\n"
        "  --help             this text\n"
        "  --version          the program's name and version\n"
        "\n"
        "Faults (--fault FAULT, or 'fault FAULT' / 'fault clear' / 'quit' lines on stdin):\n"
        "  silence            no replies at all (commands are still carried out)\n"
        "  refuse=MNE         answer \"ERR\" to mnemonic MNE (not carried out)\n"
        "  reply=MNE:TEXT     answer TEXT to mnemonic MNE (not carried out)\n"
        "  mute=MNE           no reply to mnemonic MNE (still carried out; repeatable)\n"
        "  refuse-nth=MNE:N   answer \"ERR\" to the Nth command MNE only (counted from when\n"
        "                     the fault is set; not carried out), e.g. refuse-nth=ptw:3\n"
        "  reply-nth=MNE:N:TEXT  answer TEXT to the Nth command MNE only (not carried\n"
        "                     out), e.g. reply-nth=ptg:3:RS485 Timeout\n"
        "  cut-listing=N      a ptr listing stops after its first N entries, without\n"
        "                     \"The End!\" or \"No Data!\"\n"
        "  no-eol             replies without line end\n"
        "  cr-only            replies end with CR alone\n"
        "  garbage            replies are random bytes (no CR/LF inside), then the line end\n"
        "  slow=US            US microseconds between the bytes of a reply\n"
        "  endless            any command is answered by an endless byte stream without\n"
        "                     line end (paced at the line speed) until the next command\n"
        "  babble             the line streams letters without line end from when the\n"
        "                     fault is set, at the sim's speed, whatever is sent and at\n"
        "                     any line settings (a device talking at another speed);\n"
        "                     replies are lost in the stream\n"
        "  other-id=N         RS485 replies carry ID N instead of the addressed one\n"
        "  vanish-after=N     exit at once, closing the pty, on receiving the Nth command\n"
        "                     (counted from when the fault is set), without answering\n"
        "  broken-wire=WIRE   with --cable: the cable's wire from output WIRE (PT1, LT1 or\n"
        "                     LT2) is broken, so its input bit in \"cr 254\" always reads 0\n",
        kDefaultIdent);
}

} // namespace

// Stops at the first error. Options are stored as they are met, so o may be partly filled when the
// result is false.
bool parseArgs(int argc, char **argv, Options &o, int &exitCode)
{
    exitCode = -1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string val;
        bool hasVal = false;
        // Long options are cut at the first '=', so "--unit=3=Left" gives the name --unit and the
        // value "3=Left", the same as "--unit 3=Left". An argument such as -h is compared whole.
        if (arg.rfind("--", 0) == 0) {
            const auto eq = arg.find('=');
            if (eq != std::string::npos) {
                val = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                hasVal = true;
            }
        }
        // Puts the option's value in val: the part after '=', even when empty, or else the next
        // argument. ++i then keeps the loop from reading that argument as an option of its own; it
        // is taken even if it starts with "--".
        auto need = [&]() -> bool {
            if (hasVal)
                return true;
            if (i + 1 >= argc) {
                std::fprintf(stderr, "varo-sim: %s needs a value\n", arg.c_str());
                return false;
            }
            val = argv[++i];
            return true;
        };
        // Returns false so that a branch can report the error, set the exit code and leave in one
        // statement.
        auto bad = [&](const std::string &msg) {
            std::fprintf(stderr, "varo-sim: %s\n", msg.c_str());
            exitCode = 2;
            return false;
        };
        if (arg == "--help" || arg == "-h") {
            // Parsing ends here, so the arguments after --help are not checked; an error before it
            // has already ended the run with code 2.
            usage(stdout);
            exitCode = 0;
            return false;
        } else if (arg == "--version") {
            std::printf("varo-sim %s\n", varo::kVersion);
            exitCode = 0;
            return false;
        } else if (arg == "--rs485") {
            o.rs485 = true;
        } else if (arg == "--cable") {
            o.cable = true;
        } else if (arg == "--stamp") {
            o.stamp = true;
        } else if (arg == "--paced") {
            o.paced = true;
        } else if (arg == "--link" || arg == "--ident" || arg == "--unit" || arg == "--speed" ||
                   arg == "--flash" || arg == "--fault" || arg == "--transcript" ||
                   arg == "--table-max" || arg == "--move") {
            // need() has printed the reason by now, so just the exit code is left to set.
            if (!need()) {
                exitCode = 2;
                return false;
            }
            if (arg == "--link") {
                o.link = val;
            } else if (arg == "--ident") {
                o.ident = val;
            } else if (arg == "--unit") {
                // For "3=Left", eq is 1, which gives ID 3 and the identification "Left". For a
                // plain "3", eq is npos and substr(0, npos) keeps the whole text.
                const auto eq = val.find('=');
                const auto id = parseInt(val.substr(0, eq), 0, 99999999);
                if (!id)
                    return bad("--unit needs ID[=IDENT] with a non-negative integer ID");
                // IDs must differ, because handleLine() and the flash file both find a unit by its
                // ID.
                for (const auto &u : o.units)
                    if (u.first == *id)
                        return bad("--unit " + std::to_string(*id) + " given twice");
                // The order matters: the first unit given is the device on RS232 and answers the
                // probes on RS485. The ID limit above keeps the cast to int within range. An empty
                // identification marks a unit that takes --ident after the loop.
                o.units.emplace_back(static_cast<int>(*id),
                                     eq == std::string::npos ? std::string() : val.substr(eq + 1));
            } else if (arg == "--speed") {
                // The limit follows kSpeedCount while the message names 0..4 as text, so adding a
                // speed means changing the message too.
                const auto k = parseInt(val, 0, kSpeedCount - 1);
                if (!k)
                    return bad("--speed needs an index 0..4");
                o.speed = static_cast<int>(*k);
                // Lets --speed 0 win over a stored speed: with 3 in the flash file,
                // Controller::start() takes 0 when this is set and 3 when it is not.
                o.speedGiven = true;
            } else if (arg == "--flash") {
                o.flash = val;
            } else if (arg == "--fault") {
                // Kept in the order given, which start() follows: after no-eol and then cr-only,
                // cr-only holds. A setting that is not valid comes to light there, also with exit
                // code 2.
                o.faults.push_back(val);
            } else if (arg == "--transcript") {
                o.transcript = val;
            } else if (arg == "--table-max") {
                const auto n = parseInt(val, 0, 1000000);
                if (!n)
                    return bad("--table-max needs a count 0..1000000");
                o.tableMax = *n;
            } else {
                const auto n = parseInt(val, -100000000, 100000000);
                if (!n)
                    return bad("--move needs pulses per second");
                o.moveHz = *n;
            }
        } else {
            // Quotes argv[i] because arg has lost the part from '=' on.
            return bad("unknown option '" + std::string(argv[i]) + "' (see --help)");
        }
    }
    // --unit ID without =IDENT takes --ident, wherever --ident stands.
    for (auto &u : o.units)
        if (u.second.empty())
            u.second = o.ident;
    return true;
}

} // namespace varosim
