// varo-sim: a simulated VARO controller on a pseudo-terminal.
//
// An independent implementation of the controller's side of the serial
// protocol,
// for end-to-end tests, the demo and anyone without hardware.  It shares no
// code with the utility on purpose, so that a misreading of the protocol is
// not mirrored on both sides.  Plain C++20 and POSIX; run with --help for the
// command line.

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Lines = std::vector<std::string>;
using Args = std::vector<std::string>;

// kSpeedFlags and kBauds are read with the same speed index, which is also the number used by sum,
// --speed and the flash file. An entry added to one array needs its partner at the same place:
// index 1 is B19200 and 19200.
constexpr int kSpeedCount = 5;
constexpr std::array<speed_t, kSpeedCount> kSpeedFlags = {B9600, B19200, B38400, B57600, B115200};
constexpr std::array<long, kSpeedCount> kBauds = {9600, 19200, 38400, 57600, 115200};
constexpr long kI32Min = INT32_MIN;
constexpr long kI32Max = INT32_MAX;
// Bounds lineBuf_ when a client sends no CR. The CR itself is not counted, so a command of exactly
// 4096 bytes is still accepted.
constexpr std::size_t kMaxLine = 4096;
constexpr const char *kDefaultIdent = "VARO_K410 0 2 5";

// Helpers.

int64_t nowUs()
{
    // The monotonic clock is used so that setting the system time cannot make the position jump or
    // upset the pacing of replies. 2 s and 500000 ns give 2000500.
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const int64_t sec = ts.tv_sec;
    const int64_t nsec = ts.tv_nsec;
    return sec * 1000000 + nsec / 1000;
}

// Serves the transcript only; whether the client's speed is right is decided on the flag itself. A
// speed without a case here is shown as -1.
long baudOfFlag(speed_t s)
{
    switch (s) {
    case B0: return 0;
    case B300: return 300;
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    case B230400: return 230400;
    default: return -1;
    }
}

// Decimal integer with optional sign, nothing else; within [lo, hi].
std::optional<long> parseInt(std::string_view s, long lo, long hi)
{
    std::size_t i = 0;
    bool neg = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        neg = s[0] == '-';
        i = 1;
    }
    // Refuses an empty text and a sign standing alone.
    if (i >= s.size())
        return std::nullopt;
    long long v = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
        // Checked after each digit, so v cannot overflow however long the text is. Leading zeros
        // do no harm: "+007" gives 7.
        if (v > (1LL << 40))
            return std::nullopt;
    }
    if (neg)
        v = -v;
    if (v < lo || v > hi)
        return std::nullopt;
    return static_cast<long>(v);
}

// Split at every single blank: "a  b" gives an empty field, "a " a trailing one.
Args splitBlanks(const std::string &line)
{
    // The result has at least one field, since an empty line gives one empty field. Callers rely
    // on this when they read tok[0] without a check.
    Args out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t p = line.find(' ', start);
        if (p == std::string::npos) {
            out.push_back(line.substr(start));
            return out;
        }
        out.push_back(line.substr(start, p - start));
        start = p + 1;
    }
}

// Transcript form: control characters, DEL, bytes >= 0x80 and the backslash
// itself as \xHH (upper-case hex).
std::string escape(std::string_view s)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (const char ch : s) {
        // char may be signed. Without the cast a byte such as 0xE4 would be negative and make a
        // wrong index into hex; with it the byte becomes \xE4.
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x20 || b >= 0x7F || b == '\\') {
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 0x0F];
        } else {
            out += ch;
        }
    }
    return out;
}

std::string hex4(long v)
{
    // Keeps the low 16 bits and pads to four digits: 13 becomes "000D".
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04lX", static_cast<unsigned long>(v) & 0xFFFFUL);
    return buf;
}

std::string trimRight(std::string s)
{
    // Removing the CR lets a flash file with CR LF line ends read like one with LF. Leading blanks
    // are left in place.
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

// Parameter catalogue.

enum class Chan { None, Zero, OneToFour, ZeroToFour };
// Decides what executeParam makes of the arguments after the channel. A Value is one number and a
// Pair two, stored as one text with a blank between them. ReadOnly and Action rows have no entry
// in a snapshot, so code that walks the table for stored values must skip them.
enum class Kind { Value, Pair, ReadOnly, Action };

// One row of the catalogue. Both ends of a range are allowed, and the second range counts for
// pairs only. ptj has 0..4 and 1..89, so "ptj 4 89" is stored and "ptj 5 1" is refused.
struct ParamDef {
    const char *mne;
    Chan chan;
    Kind kind;
    long lo, hi;   // range of the (first) value
    long lo2, hi2; // range of the second value of a pair
};

// Index and mask rows are range-checked; text rows take any 32-bit integer.
const ParamDef kParams[] = {
    {"si0", Chan::None, Kind::Value, 0, 3, 0, 0},
    {"ifp", Chan::None, Kind::Value, kI32Min, kI32Max, 0, 0},
    {"si1", Chan::None, Kind::Value, 0, 4, 0, 0},
    {"dir", Chan::None, Kind::Value, 0, 1, 0, 0},
    {"isp", Chan::None, Kind::Value, kI32Min, kI32Max, 0, 0},
    {"abs", Chan::None, Kind::Value, 0, 1, 0, 0},
    {"soe", Chan::Zero, Kind::Value, 0, 255, 0, 0},
    {"soi", Chan::Zero, Kind::Value, 0, 255, 0, 0},
    {"ptm", Chan::None, Kind::Value, 0, 1, 0, 0},
    {"ptp", Chan::OneToFour, Kind::Value, kI32Min, kI32Max, 0, 0},
    {"ptj", Chan::None, Kind::Pair, 0, 4, 1, 89},
    {"ptd", Chan::OneToFour, Kind::Value, kI32Min, kI32Max, 0, 0},
    {"ple", Chan::None, Kind::Value, 0, 1, 0, 0},
    {"plc", Chan::ZeroToFour, Kind::Action, 0, 0, 0, 0},
    {"pls", Chan::OneToFour, Kind::Value, kI32Min, kI32Max, 0, 0},
    {"ptl", Chan::OneToFour, Kind::Value, kI32Min, kI32Max, 0, 0},
    {"pto", Chan::OneToFour, Kind::Value, 0, 15, 0, 0},
    {"lti", Chan::None, Kind::Value, 0, 1, 0, 0},
    {"ifl", Chan::None, Kind::Value, kI32Min, kI32Max, 0, 0},
    {"mul", Chan::None, Kind::Value, kI32Min, kI32Max, 0, 0},
    {"div", Chan::None, Kind::Value, kI32Min, kI32Max, 0, 0},
    {"drp", Chan::None, Kind::Value, kI32Min, kI32Max, 0, 0},
    {"ltm", Chan::OneToFour, Kind::Value, 0, 9, 0, 0},
    {"ltd", Chan::OneToFour, Kind::Value, kI32Min, kI32Max, 0, 0},
    {"ltx", Chan::OneToFour, Kind::Value, 0, 30, 0, 0},
    {"lty", Chan::OneToFour, Kind::Value, 0, 30, 0, 0},
    {"lto", Chan::OneToFour, Kind::Value, 0, 15, 0, 0},
    {"lts", Chan::None, Kind::Value, kI32Min, kI32Max, 0, 0},
    {"pts", Chan::None, Kind::Value, kI32Min, kI32Max, 0, 0},
    {"od", Chan::None, Kind::Pair, kI32Min, kI32Max, kI32Min, kI32Max},
    {"dsw", Chan::None, Kind::Value, kI32Min, kI32Max, 0, 0},
    {"rto", Chan::None, Kind::Pair, kI32Min, kI32Max, kI32Min, kI32Max},
    {"gsw", Chan::None, Kind::ReadOnly, 0, 0, 0, 0},
};

// The pointer leads into the constant table and stays valid; an unknown mnemonic gives nullptr.
const ParamDef *findParam(std::string_view mne)
{
    for (const auto &d : kParams)
        if (mne == d.mne)
            return &d;
    return nullptr;
}

// Builds the key under which a value is stored. Only rows with channels 1 to 4 have one entry per
// channel, such as "ptd 2"; the others ignore ch. All access to params goes through this function,
// because at() throws for a key that was spelled differently.
std::string paramKey(const ParamDef &d, int ch)
{
    if (d.chan == Chan::OneToFour)
        return std::string(d.mne) + " " + std::to_string(ch);
    return d.mne;
}

std::string defaultValue(std::string_view mne, int ch)
{
    // Defaults are given in the form in which values are stored and sent, a pair as two numbers
    // with a blank. They must lie within the row's range, because a flash file written from them
    // is checked against it when loaded.
    if (mne == "ifp" || mne == "ifl")
        return "1000";
    if (mne == "soe")
        return "255";
    if (mne == "ptd")
        return "100";
    if (mne == "ltd")
        return "10";
    // Each channel starts with a bit of its own: channels 1 to 4 give 1, 2, 4 and 8. ch must be at
    // least 1 here.
    if (mne == "pto" || mne == "lto")
        return std::to_string(1 << (ch - 1));
    if (mne == "mul" || mne == "div")
        return "1";
    if (mne == "dsw")
        return "8";
    if (mne == "ptj")
        return "0 1";
    if (mne == "od")
        return "0 0";
    if (mne == "rto")
        return "10 3";
    return "0";
}

// The part of a unit that fac, fsp and flp copy as a whole: values by paramKey and four tables,
// where table 1 has index 0. Position, forced outputs and registers are kept outside it, so those
// commands leave them alone.
struct Snapshot {
    std::map<std::string, std::string> params;
    std::array<std::vector<std::string>, 4> tables;
};

// Fills in an entry for each parameter that can be stored, which is what lets readers use at().
// The four tables start empty.
Snapshot factorySnapshot()
{
    Snapshot s;
    for (const auto &d : kParams) {
        if (d.kind == Kind::Action || d.kind == Kind::ReadOnly)
            continue;
        if (d.chan == Chan::OneToFour) {
            for (int ch = 1; ch <= 4; ++ch)
                s.params[paramKey(d, ch)] = defaultValue(d.mne, ch);
        } else {
            s.params[paramKey(d, 0)] = defaultValue(d.mne, 0);
        }
    }
    return s;
}

// The snapshot as the set commands that recreate it (flash file body).
Lines dumpSnapshot(const Snapshot &s)
{
    Lines out;
    for (const auto &d : kParams) {
        if (d.kind == Kind::Action || d.kind == Kind::ReadOnly)
            continue;
        if (d.chan == Chan::OneToFour) {
            for (int ch = 1; ch <= 4; ++ch)
                out.push_back(paramKey(d, ch) + " " + s.params.at(paramKey(d, ch)));
        } else if (d.chan == Chan::Zero) {
            // The channel 0 is written out because a set command needs it: loading "soe 255" would
            // take 255 for the channel and fail.
            out.push_back(std::string(d.mne) + " 0 " + s.params.at(paramKey(d, 0)));
        } else {
            out.push_back(std::string(d.mne) + " " + s.params.at(paramKey(d, 0)));
        }
    }
    for (std::size_t t = 0; t < s.tables.size(); ++t) {
        // ptc comes first so that the table is empty before its entries are added one by one.
        // Table 2 holding 50 and 75 gives "ptc 2", "ptw 2 50" and "ptw 2 75"; their order is the
        // order of the table.
        out.push_back("ptc " + std::to_string(t + 1));
        for (const auto &p : s.tables[t])
            out.push_back("ptw " + std::to_string(t + 1) + " " + p);
    }
    return out;
}

// State.

struct Unit {
    int id = 1;
    std::string ident = kDefaultIdent;
    // cur is what commands read and change. flash is the stored image: fsp copies cur to it, and
    // flp and the start of the program copy it back.
    Snapshot cur;
    Snapshot flash;
    // posBase is the position at the moment posT0, and position() adds the movement since then.
    // The two have to be set together, or time already counted is counted again.
    int64_t posBase = 0;
    int64_t posT0 = 0;
    // Forced output states, 0 Normal, 1 OFF, 2 ON; PT1..PT4 then LT1..LT4.
    std::array<int, 8> outputs{};
    std::array<int, 2> leds{};
    std::array<int, 2> doutEnables{};
    // Holds only registers written with cw; cr answers 0 for one that has no entry here.
    std::map<long, long> registers;
    long triggerFreq = 1000;
};

// The faults in force at this moment, set from the command line and from stdin by the same parser.
// Several can be active together. otherId uses -1 for "not set" because 0 is a valid ID.
struct Faults {
    bool silence = false;
    bool noEol = false;
    bool crOnly = false;
    bool garbage = false;
    bool endless = false;
    long slowUs = 0;
    long otherId = -1;
    long vanishAfter = -1;
    long vanishCount = 0;
    std::set<std::string> refuse;
    std::map<std::string, std::string> replyOverride;
};

struct Options {
    std::string link;
    std::string ident = kDefaultIdent;
    bool rs485 = false;
    std::vector<std::pair<int, std::string>> units; // empty: one unit 1 with ident
    int speed = 0;
    // Tells --speed 0 from no --speed at all; only in the second case does the speed in the flash
    // file count.
    bool speedGiven = false;
    std::string flash;
    bool cable = false;
    std::vector<std::string> faults;
    std::string transcript;
    bool stamp = false;
    long tableMax = 90;
    long moveHz = 0;
};

// Applies one fault to f, or returns false with err filled and f unchanged. The text is split at
// its first '=', so the value may contain more of them: "reply=idn:A=B" answers "A=B" to idn.
bool parseFault(const std::string &spec, Faults &f, std::string &err)
{
    const auto eq = spec.find('=');
    const std::string name = spec.substr(0, eq);
    const std::string val = eq == std::string::npos ? std::string() : spec.substr(eq + 1);
    const bool hasVal = eq != std::string::npos;
    // Even an empty value counts as one, so "silence=" is refused.
    auto needNone = [&]() {
        if (hasVal)
            err = "fault '" + name + "' takes no value";
        return !hasVal;
    };
    if (name == "silence") {
        if (!needNone()) return false;
        f.silence = true;
    } else if (name == "no-eol") {
        if (!needNone()) return false;
        f.noEol = true;
        // no-eol and cr-only exclude each other, and the one set last wins.
        f.crOnly = false;
    } else if (name == "cr-only") {
        if (!needNone()) return false;
        f.crOnly = true;
        f.noEol = false;
    } else if (name == "garbage") {
        if (!needNone()) return false;
        f.garbage = true;
    } else if (name == "endless") {
        if (!needNone()) return false;
        f.endless = true;
    } else if (name == "slow") {
        const auto v = parseInt(val, 0, 60000000);
        if (!v) { err = "slow=US needs microseconds 0..60000000"; return false; }
        f.slowUs = *v;
    } else if (name == "refuse") {
        if (val.empty() || val.find(' ') != std::string::npos) { err = "refuse=MNE needs a mnemonic"; return false; }
        f.refuse.insert(val);
    } else if (name == "other-id") {
        const auto v = parseInt(val, 0, 99999999);
        if (!v) { err = "other-id=N needs a non-negative integer"; return false; }
        f.otherId = *v;
    } else if (name == "vanish-after") {
        const auto v = parseInt(val, 1, kI32Max);
        if (!v) { err = "vanish-after=N needs N >= 1"; return false; }
        f.vanishAfter = *v;
        f.vanishCount = 0;
    } else if (name == "reply") {
        // Only the first colon separates, so the text may hold others. The text may also be empty:
        // "reply=idn:" answers with a bare line end.
        const auto colon = val.find(':');
        if (colon == std::string::npos || colon == 0) { err = "reply=MNE:TEXT needs a mnemonic and a colon"; return false; }
        f.replyOverride[val.substr(0, colon)] = val.substr(colon + 1);
    } else {
        err = "unknown fault '" + spec + "'";
        return false;
    }
    return true;
}

// The one thing the signal handler shares with the program: the write end of a pipe that run()
// polls. It is -1 until the pipe exists, and the handler then does nothing.
volatile sig_atomic_t g_signalFd = -1;

// Does no more than put the signal's number into the pipe, since write() is one of the few calls
// allowed in a handler; run() does the rest. errno is restored because the interrupted code may be
// about to test it.
void onSignal(int sig)
{
    const int saved = errno;
    const auto b = static_cast<unsigned char>(sig);
    if (g_signalFd >= 0) {
        [[maybe_unused]] const ssize_t r = write(g_signalFd, &b, 1);
    }
    errno = saved;
}

// The simulator.

class Sim {
public:
    explicit Sim(Options o) : opt_(std::move(o)) {}

    int run();

private:
    // The answer to one command, without bus ID or line ends. newSpeed is the speed index to
    // change to, -1 for none; it is only a request that handleLine carries out once the reply has
    // been handed over.
    struct Result {
        Lines lines;
        int newSpeed = -1;
    };

    // set-up and tear-down
    bool openPty();
    bool makeLink();
    void cleanup();
    [[noreturn]] void vanish();
    void loadFlash();
    void saveFlash();

    // input
    void onMasterReadable();
    void onStdinReadable();
    void stdinCommand(const std::string &line);
    bool settingsMatch(long &baud, bool &parodd);
    void handleLine(const std::string &line);

    // command execution for one unit
    Result execute(Unit &u, const std::string &mne, const Args &a);
    Result executeParam(Unit &u, const ParamDef &d, const Args &a);
    int64_t position(const Unit &u) const;
    int cableInputs(const Unit &u) const;

    // output
    void emit(const Lines &lines, std::optional<long> id);
    void queue(const std::string &bytes);
    void startEndless();
    void stopEndless();
    void pump();
    int pollTimeoutUs() const;

    void tlog(const std::string &s);
    std::string randomGarbage();

    Options opt_;
    Faults faults_;
    std::vector<Unit> units_;
    int speed_ = 0;
    // Speed index stored in flash. It stays -1 until the file or fsp supplies one, and saveFlash()
    // then writes no speed line.
    int flashSpeed_ = -1;
    std::map<int, Lines> foreignFlash_; // flash sections of units not simulated in this run

    int master_ = -1;
    // Kept open for the whole run, and also the descriptor through which the line settings chosen
    // by the client are read.
    int slave_ = -1;
    std::string slavePath_;
    int transcript_ = -1;
    int sigPipe_[2] = {-1, -1};
    bool stdinOpen_ = true;
    std::string stdinBuf_;
    bool quit_ = false;
    bool linkMade_ = false;

    std::string lineBuf_;
    bool lineOverflow_ = false;
    // Set by handleLine to make onMasterReadable check the line settings again before it takes the
    // next byte.
    bool speedChanged_ = false;
    long commandCount_ = 0;

    // Bytes from outPos_ on are still to be sent. Both are reset when the queue has drained, so
    // new replies are simply appended.
    std::string outQ_;
    std::size_t outPos_ = 0;
    // Set when the pty would take no more bytes. run() then also waits for POLLOUT.
    bool wantWrite_ = false;
    int64_t slowNext_ = 0;
    bool endlessActive_ = false;
    int64_t endlessNext_ = 0;
    long endlessBytes_ = 0;
    unsigned endlessCounter_ = 0;
    // A fixed seed, so the garbage fault gives the same bytes in each run. The generator needs a
    // state other than 0, as it would stay at 0.
    uint64_t rng_ = 0x9E3779B97F4A7C15ULL;
};

void Sim::tlog(const std::string &s)
{
    if (transcript_ < 0)
        return;
    std::string line = s;
    line += '\n';
    const char *p = line.data();
    // write() may take only part of the line or be interrupted, so the rest is offered again.
    // There is no buffer of its own, so lines written before vanish() calls _exit are not lost.
    std::size_t left = line.size();
    while (left > 0) {
        const ssize_t w = write(transcript_, p, left);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        p += w;
        left -= static_cast<std::size_t>(w);
    }
}

std::string Sim::randomGarbage()
{
    auto next = [this]() {
        rng_ ^= rng_ << 13;
        rng_ ^= rng_ >> 7;
        rng_ ^= rng_ << 17;
        return rng_;
    };
    // Gives 8 to 40 bytes. CR and LF are drawn again instead of shortening the result, so the
    // client sees one line of the chosen length.
    const std::size_t len = 8 + next() % 33;
    std::string g;
    while (g.size() < len) {
        const auto b = static_cast<char>(next() & 0xFF);
        if (b != '\r' && b != '\n')
            g += b;
    }
    return g;
}

// Pty, link, flash.

bool Sim::openPty()
{
    // O_NOCTTY keeps the pty from becoming the simulator's controlling terminal. grantpt and
    // unlockpt have to succeed before the slave can be opened further down.
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
        std::fprintf(stderr, "varo-sim: cannot create a pseudo-terminal: %s\n", std::strerror(errno));
        return false;
    }
    const char *name = ptsname(master_);
    if (!name) {
        std::fprintf(stderr, "varo-sim: ptsname: %s\n", std::strerror(errno));
        return false;
    }
    // ptsname returns a buffer that a later call may overwrite, so the name is copied.
    slavePath_ = name;
    // Our own slave descriptor keeps the pty alive while clients come and go:
    // the master then never sees a hang-up.
    slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) {
        std::fprintf(stderr, "varo-sim: cannot open %s: %s\n", name, std::strerror(errno));
        return false;
    }
    // Initial line settings: raw, 9600 baud, 8N1, so a client must choose the
    // speed and odd parity itself.  They deliberately differ from what a
    // client sets: Debian's and Fedora's glibc make tcsetattr() fail with
    // EINVAL on a pty when a call requests PARENB (which the pty driver
    // clears) and changes nothing else, so a pty already at PARODD would make
    // a client's single "set everything" call fail.
    termios t{};
    if (tcgetattr(slave_, &t) == 0) {
        cfmakeraw(&t);
        const tcflag_t cflagOff = CSIZE | CSTOPB | CRTSCTS | PARENB | PARODD;
        const tcflag_t iflagOff = IXON | IXOFF | IXANY;
        t.c_cflag &= ~cflagOff;
        t.c_cflag |= CS8 | CREAD | CLOCAL;
        t.c_iflag &= ~iflagOff;
        t.c_cc[VMIN] = 1;
        t.c_cc[VTIME] = 0;
        cfsetispeed(&t, B9600);
        cfsetospeed(&t, B9600);
        tcsetattr(slave_, TCSANOW, &t);
    }
    const int fl = fcntl(master_, F_GETFL);
    // With a non-blocking master, a client that does not read makes write() fail with EAGAIN,
    // which pump() handles, instead of stopping the whole loop.
    fcntl(master_, F_SETFL, fl | O_NONBLOCK);
    return true;
}

bool Sim::makeLink()
{
    if (opt_.link.empty())
        return true;
    // lstat looks at the link itself, so a link left over from an earlier run is found even when
    // its target is gone. Anything but a symbolic link is left as it is and ends the start.
    struct stat st{};
    if (lstat(opt_.link.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            std::fprintf(stderr, "varo-sim: %s exists and is not a symbolic link\n", opt_.link.c_str());
            return false;
        }
        unlink(opt_.link.c_str());
    }
    if (symlink(slavePath_.c_str(), opt_.link.c_str()) != 0) {
        std::fprintf(stderr, "varo-sim: cannot create link %s: %s\n", opt_.link.c_str(), std::strerror(errno));
        return false;
    }
    linkMade_ = true;
    return true;
}

void Sim::cleanup()
{
    if (linkMade_) {
        // Remove the link only while it still points to our slave.
        char buf[PATH_MAX];
        // readlink adds no terminating NUL, so the text is built from the returned length. A
        // different target means that the link now belongs to another process, which would lose it
        // if it were removed here.
        const ssize_t n = readlink(opt_.link.c_str(), buf, sizeof buf - 1);
        if (n > 0 && std::string(buf, static_cast<std::size_t>(n)) == slavePath_)
            unlink(opt_.link.c_str());
        linkMade_ = false;
    }
    if (master_ >= 0)
        close(master_);
    if (slave_ >= 0)
        close(slave_);
    // A second call finds -1 and does not close a descriptor number that may have been given out
    // again.
    master_ = slave_ = -1;
}

void Sim::vanish()
{
    tlog("# vanish: exiting without answering");
    // _exit runs neither destructors nor the end of run(), so the link is removed and the pty
    // closed here. The client sees the line go dead without an answer.
    cleanup();
    if (transcript_ >= 0)
        close(transcript_);
    _exit(0);
}

void Sim::loadFlash()
{
    // Done before the file is looked at, so each unit has all its values even when there is no
    // file or no section for it.
    for (auto &u : units_) {
        u.cur = factorySnapshot();
        u.flash = u.cur;
    }
    if (opt_.flash.empty())
        return;
    std::ifstream in(opt_.flash);
    if (!in) {
        tlog("# flash file " + opt_.flash + " absent: factory defaults");
        return;
    }
    Unit *target = nullptr;
    // A section is carried out on this separate unit and copied to the target's flash when it
    // ends. It starts from factory values, so a parameter that the section lacks gets its default.
    Unit scratch;
    int foreignId = -1;
    auto finish = [&]() {
        if (target)
            target->flash = scratch.cur;
        target = nullptr;
        foreignId = -1;
    };
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        line = trimRight(line);
        if (line.empty() || line[0] == '#' || line.rfind("varo-sim-flash", 0) == 0)
            continue;
        const Args tok = splitBlanks(line);
        if (tok[0] == "speed" && tok.size() == 2) {
            if (const auto k = parseInt(tok[1], 0, kSpeedCount - 1))
                flashSpeed_ = static_cast<int>(*k);
            continue;
        }
        if (tok[0] == "unit" && tok.size() == 2) {
            // Closes the section before this one. After a bad unit line neither target nor
            // foreignId is set, so the lines that follow belong to no unit and are skipped until
            // the next unit line.
            finish();
            const auto id = parseInt(tok[1], 0, 99999999);
            if (!id) {
                std::fprintf(stderr, "varo-sim: %s:%d: bad unit line\n", opt_.flash.c_str(), lineNo);
                continue;
            }
            for (auto &u : units_)
                if (u.id == *id)
                    target = &u;
            if (target) {
                scratch = Unit{};
                scratch.id = target->id;
                scratch.cur = factorySnapshot();
            } else {
                // The section of a unit that is not on the bus this time is kept word for word.
                // saveFlash() writes it back, so a run with fewer units does not lose the data of
                // the others.
                foreignId = static_cast<int>(*id);
                foreignFlash_[foreignId].clear();
            }
            continue;
        }
        if (foreignId >= 0) {
            foreignFlash_[foreignId].push_back(line);
            continue;
        }
        if (!target)
            continue;
        const Args args(tok.begin() + 1, tok.end());
        // Only lines that change a snapshot are carried out. A line "fsp" in the file would
        // otherwise write the file anew while it is still being read.
        const bool storable = tok[0] == "ptc" || tok[0] == "ptw"
                || (findParam(tok[0]) && findParam(tok[0])->kind != Kind::Action
                    && findParam(tok[0])->kind != Kind::ReadOnly);
        const Result r = storable ? execute(scratch, tok[0], args) : Result{{"ERR"}, -1};
        // execute() applies the same checks as for a client, so a value out of range or a table
        // entry beyond --table-max ends up here. So does a line without a value, such as "ifp",
        // because it reads and does not answer OK.
        if (r.lines.empty() || r.lines[0] != "OK")
            std::fprintf(stderr, "varo-sim: %s:%d: ignored line '%s'\n", opt_.flash.c_str(), lineNo, line.c_str());
    }
    finish();
    // Done for all units at the end, including those that had no section.
    for (auto &u : units_)
        u.cur = u.flash; // power-up: parameters in use come from flash
    tlog("# flash image loaded from " + opt_.flash);
}

void Sim::saveFlash()
{
    if (opt_.flash.empty())
        return;
    std::string text = "varo-sim-flash 1\n";
    if (flashSpeed_ >= 0)
        text += "speed " + std::to_string(flashSpeed_) + "\n";
    // Writes each unit's flash image, not the values in use. When one unit gets fsp, unsaved
    // changes of the others stay out of the file.
    for (const auto &u : units_) {
        text += "unit " + std::to_string(u.id) + "\n";
        for (const auto &l : dumpSnapshot(u.flash))
            text += l + "\n";
    }
    for (const auto &[id, lines] : foreignFlash_) {
        text += "unit " + std::to_string(id) + "\n";
        for (const auto &l : lines)
            text += l + "\n";
    }
    // The text goes to a second file that then replaces the first by rename, which happens in one
    // step. A write that fails half-way leaves the old image intact.
    const std::string tmp = opt_.flash + ".tmp";
    FILE *f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        tlog("# flash file " + opt_.flash + " not written: " + std::strerror(errno));
        return;
    }
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose stands first so that the file is closed in any case. Its result matters, because
    // buffered bytes may fail to reach the disk only at this point.
    if (std::fclose(f) != 0 || !ok || std::rename(tmp.c_str(), opt_.flash.c_str()) != 0) {
        tlog("# flash file " + opt_.flash + " not written");
        return;
    }
}

// Command execution.

int64_t Sim::position(const Unit &u) const
{
    if (opt_.moveHz == 0)
        return u.posBase;
    const bool reverse = u.cur.params.at("dir") == "1";
    const int64_t dt = nowUs() - u.posT0;
    // Worked out when asked for, not counted by a timer. At 2000 Hz, 500000 us give 1000 pulses,
    // subtracted when dir is 1. --move may itself be negative, which turns the direction round.
    const int64_t delta = opt_.moveHz * dt / 1000000;
    return u.posBase + (reverse ? -delta : delta);
}

int Sim::cableInputs(const Unit &u) const
{
    if (!opt_.cable)
        return 0;
    // The test cable loops PT1, LT1 and LT2 of Output1 back to the input:
    // bit 0 PT1, bit 1 LT1, bit 2 LT2.  An output reads 1 only
    // while it is forced ON; Normal outputs are idle (low) in the simulation.
    int v = 0;
    // With PT1 and LT2 forced ON the result is 1 + 4 = 5, which "cr 254" shows as 8 + 5, "000D".
    if (u.outputs[0] == 2) v |= 1;
    if (u.outputs[4] == 2) v |= 2;
    if (u.outputs[5] == 2) v |= 4;
    return v;
}

// Takes the channel off the arguments as the row demands and looks at what is left: nothing reads
// the value, the right number of values sets it, another number gives ERR. "ptd 2 50" becomes
// channel 2 and the value 50, stored under "ptd 2"; "ptd 2" reads it back.
Sim::Result Sim::executeParam(Unit &u, const ParamDef &d, const Args &a)
{
    const Result err{{"ERR"}, -1};
    int ch = 0;
    Args rest;
    switch (d.chan) {
    case Chan::None:
        rest = a;
        break;
    case Chan::Zero:
        // "soe" / "soe 0" read, "soe 0 v" set (the backup writer reads without the channel).
        if (!a.empty()) {
            if (!parseInt(a[0], 0, 0))
                return err;
            rest.assign(a.begin() + 1, a.end());
        }
        break;
    case Chan::OneToFour:
    case Chan::ZeroToFour: {
        if (a.empty())
            return err;
        const auto c = parseInt(a[0], d.chan == Chan::OneToFour ? 1 : 0, 4);
        if (!c)
            return err;
        ch = static_cast<int>(*c);
        rest.assign(a.begin() + 1, a.end());
        break;
    }
    }
    const std::string key = paramKey(d, ch);
    switch (d.kind) {
    case Kind::Action:
        if (!rest.empty())
            return err;
        // An action changes nothing in the unit; the transcript shows that it arrived.
        tlog("# unit " + std::to_string(u.id) + ": " + d.mne + " " + std::to_string(ch) + " done");
        return {{"OK"}, -1};
    case Kind::ReadOnly:
        if (!rest.empty())
            return err;
        return {{std::to_string(u.id)}, -1}; // gsw: the DIP switch holds the unit's ID
    case Kind::Value: {
        if (rest.empty())
            return {{u.cur.params.at(key)}, -1};
        if (rest.size() != 1)
            return err;
        const auto v = parseInt(rest[0], d.lo, d.hi);
        if (!v)
            return err;
        // position() applies the present direction to the whole time since posT0, so the distance
        // so far is fixed under the old direction first. After 2 s forward at 1000 Hz posBase
        // becomes 2000 and reverse counts down from there; without this step the position would
        // jump to -2000.
        if (std::string_view(d.mne) == "dir") {
            u.posBase = position(u);
            u.posT0 = nowUs();
        }
        // Stored from the number, not from the text received, so "+07" is read back as "7".
        u.cur.params[key] = std::to_string(*v);
        return {{"OK"}, -1};
    }
    case Kind::Pair: {
        if (rest.empty())
            return {{u.cur.params.at(key)}, -1};
        if (rest.size() != 2)
            return err;
        // Both numbers are checked before anything is stored, so a bad second value leaves the old
        // pair whole.
        const auto v1 = parseInt(rest[0], d.lo, d.hi);
        const auto v2 = parseInt(rest[1], d.lo2, d.hi2);
        if (!v1 || !v2)
            return err;
        u.cur.params[key] = std::to_string(*v1) + " " + std::to_string(*v2);
        return {{"OK"}, -1};
    }
    }
    return err;
}

// Carries out one command on u and returns its answer, for handleLine as well as for the lines of
// a flash file. The bus ID has to be gone from the arguments by now. Commands with rules of their
// own come first, the parameter catalogue last, and a mnemonic found in neither gets ERR.
Sim::Result Sim::execute(Unit &u, const std::string &mne, const Args &a)
{
    const Result ok{{"OK"}, -1};
    const Result err{{"ERR"}, -1};
    for (const auto &s : a)
        if (s.empty())
            return err; // double or trailing blank, or a missing value
    auto uid = "# unit " + std::to_string(u.id) + ": ";
    // Turns table number 1..4 into index 0..3, and anything else into -1, so callers must test for
    // that before indexing.
    auto tableOf = [](const std::string &s) -> int {
        const auto t = parseInt(s, 1, 4);
        return t ? static_cast<int>(*t) - 1 : -1;
    };

    // identification and probes (Parts 3.1, 3.3)
    if (mne == "idn" || mne == "ver")
        return a.empty() ? Result{{u.ident}, -1} : err;
    if (mne == "typ")
        return ok;
    if (mne == "sum") {
        if (a.size() != 1)
            return err;
        const auto k = parseInt(a[0], 0, kSpeedCount - 1);
        if (!k)
            return err;
        // The speed is not changed here. handleLine does it after emitting the reply, so this
        // answer still belongs to the old speed.
        return {{"UART Change Done"}, static_cast<int>(*k)};
    }

    // position: rsp sets, gp reads
    if (mne == "gp")
        return a.empty() ? Result{{std::to_string(position(u))}, -1} : err;
    if (mne == "rsp") {
        if (a.size() != 1)
            return err;
        const auto v = parseInt(a[0], kI32Min, kI32Max);
        if (!v)
            return err;
        // The new position counts from now on; movement before this moment is forgotten.
        u.posBase = *v;
        u.posT0 = nowUs();
        return ok;
    }

    // flash operations
    if (mne == "fac" || mne == "fsp" || mne == "flp") {
        if (!a.empty())
            return err;
        if (mne == "fac") {
            // Only the values in use change. The stored image stays as it is until fsp, so flp can
            // still bring it back.
            u.cur = factorySnapshot();
            tlog(uid + "factory defaults (parameters and tables)");
        } else if (mne == "fsp") {
            u.flash = u.cur;
            // The bus has one speed for all units, so fsp to one of them stores the speed for all.
            // It must be set before saveFlash() writes it out.
            flashSpeed_ = speed_;
            saveFlash();
            tlog(uid + "parameters and tables stored to flash");
        } else {
            u.cur = u.flash;
            tlog(uid + "parameters and tables loaded from flash");
        }
        return ok;
    }

    // page-trigger tables (Parts 6.2, 6.3)
    if (mne == "ptc" || mne == "pte") {
        if (a.size() != 1)
            return err;
        const int t = tableOf(a[0]);
        if (t < 0)
            return err;
        if (mne == "ptc")
            u.cur.tables[static_cast<std::size_t>(t)].clear();
        else
            tlog(uid + "table " + a[0] + " reloaded");
        return ok;
    }
    if (mne == "ptw") {
        if (a.size() != 2)
            return err;
        const int t = tableOf(a[0]);
        const auto p = parseInt(a[1], kI32Min, kI32Max);
        if (t < 0 || !p)
            return err;
        auto &tab = u.cur.tables[static_cast<std::size_t>(t)];
        // With a limit of 90 the 90th entry is stored and the 91st gets ERR. A limit of 0 refuses
        // each entry. Lines from a flash file are held to the same limit.
        if (static_cast<long>(tab.size()) >= opt_.tableMax) {
            tlog(uid + "table " + a[0] + " full");
            return err;
        }
        tab.push_back(std::to_string(*p));
        return ok;
    }
    if (mne == "ptr") {
        if (a.size() != 1)
            return err;
        const int t = tableOf(a[0]);
        if (t < 0)
            return err;
        const auto &tab = u.cur.tables[static_cast<std::size_t>(t)];
        // A client can tell the end of the reply from its text: an empty table gives this single
        // line, a filled one gives its entries and then "The End!".
        if (tab.empty())
            return {{"No Data!"}, -1};
        Result r{tab, -1};
        r.lines.push_back("The End!");
        return r;
    }
    if (mne == "ptg") {
        if (a.size() != 2)
            return err;
        const int t = tableOf(a[0]);
        const auto k = parseInt(a[1], kI32Min, kI32Max);
        if (t < 0 || !k)
            return err;
        const auto &tab = u.cur.tables[static_cast<std::size_t>(t)];
        // Entries are counted from 1. In a table 1 of 10 and 20, "ptg 1 2" gives 20 and "ptg 1 3"
        // gives H8001, while a wrong table number gives ERR.
        if (*k < 1 || *k > static_cast<long>(tab.size()))
            return {{"H8001"}, -1};
        return {{tab[static_cast<std::size_t>(*k - 1)]}, -1};
    }

    // engineering test: s = 0 Normal, 1 OFF, 2 ON
    if (mne == "eps" || mne == "els" || mne == "eds" || mne == "ecs") {
        const bool out = mne == "eps" || mne == "els";
        if (a.empty() || a.size() > 2)
            return err;
        const auto n = parseInt(a[0], 1, out ? 4 : 2);
        if (!n)
            return err;
        // Points to the state that is read or set below. PT and LT share one array, LT after PT:
        // "eps 3" means index 2 and "els 3" index 6.
        int *state = nullptr;
        if (mne == "eps")
            state = &u.outputs[static_cast<std::size_t>(*n - 1)];
        else if (mne == "els")
            state = &u.outputs[static_cast<std::size_t>(*n + 3)];
        else if (mne == "eds")
            state = &u.leds[static_cast<std::size_t>(*n - 1)];
        else
            state = &u.doutEnables[static_cast<std::size_t>(*n - 1)];
        // Without a second argument the command reads the state and changes nothing.
        if (a.size() == 1)
            return {{std::to_string(*state)}, -1};
        const auto s = parseInt(a[1], 0, 2);
        if (!s)
            return err;
        *state = static_cast<int>(*s);
        return ok;
    }
    if (mne == "epp" || mne == "elp") {
        if (a.size() != 1 || !parseInt(a[0], 1, 4))
            return err;
        tlog(uid + "pulse on " + (mne == "epp" ? "PT" : "LT") + a[0]);
        return ok;
    }
    if (mne == "etf") {
        if (a.size() != 1)
            return err;
        const auto f = parseInt(a[0], 0, kI32Max);
        if (!f)
            return err;
        // Used only for the note that elc writes to the transcript; no pulses are produced.
        u.triggerFreq = *f;
        return ok;
    }
    if (mne == "elc") {
        if (a.size() != 2 || !parseInt(a[0], 1, 4))
            return err;
        const auto c = parseInt(a[1], 0, 65535);
        if (!c)
            return err;
        tlog(uid + "burst of " + a[1] + " virtual triggers on LT" + a[0] + " at " + std::to_string(u.triggerFreq) + " Hz");
        return ok;
    }

    // register access of the second variant (Parts 7.2, 7.3)
    if (mne == "cw") {
        if (a.size() != 2)
            return err;
        const auto r = parseInt(a[0], 0, 255);
        const auto s = parseInt(a[1], 0, 65535);
        if (!r || !s)
            return err;
        if (*r >= 128 && *r <= 135) {
            // 128 PT1, 129 LT1, 130 PT2, 131 LT2, ...; s = 0 Normal, 2 OFF, 3 ON
            if (*s != 0 && *s != 2 && *s != 3)
                return err;
            // Even offsets are PT and odd ones LT. Register 131 gives k = 3, so 3 / 2 + 4 = 5, the
            // place of LT2.
            const long k = *r - 128;
            const std::size_t idx = static_cast<std::size_t>(k / 2 + (k % 2 ? 4 : 0));
            // Translates the register's 2 and 3 into 1 and 2, the codes of eps and els, so both
            // ways of forcing an output act on one state. After "cw 128 3", "eps 1" reads 2.
            u.outputs[idx] = *s == 0 ? 0 : (*s == 2 ? 1 : 2);
        }
        // The value is kept as sent, in the register's own coding. eps and els do not touch it, so
        // cr of 128 to 135 gives what cw wrote last, not the present state of the output.
        u.registers[*r] = *s;
        return ok;
    }
    if (mne == "cr") {
        if (a.size() != 1)
            return err;
        const auto r = parseInt(a[0], 0, 255);
        if (!r)
            return err;
        // This register is worked out at each read from the forced outputs, not looked up among
        // the written ones.
        if (*r == 254)
            return {{hex4(8 + cableInputs(u))}, -1};
        // find() is used rather than [], which would add an entry for each register read.
        const auto it = u.registers.find(*r);
        return {{hex4(it == u.registers.end() ? 0 : it->second)}, -1};
    }

    if (const ParamDef *d = findParam(mne))
        return executeParam(u, *d, a);
    return err;
}

// Line handling.

bool Sim::settingsMatch(long &baud, bool &parodd)
{
    termios t{};
    if (tcgetattr(slave_, &t) != 0) {
        baud = -1;
        parodd = false;
        return false;
    }
    // The slave shares its settings with whatever descriptor the client has opened, so this is
    // what the client chose. PARENB is not tested because the pty driver clears it; PARODD alone
    // shows that odd parity was asked for.
    const speed_t os = cfgetospeed(&t);
    baud = baudOfFlag(os);
    parodd = (t.c_cflag & PARODD) != 0;
    return os == kSpeedFlags[static_cast<std::size_t>(speed_)] && parodd;
}

void Sim::handleLine(const std::string &line)
{
    tlog("> " + escape(line));
    ++commandCount_;
    // The counter moves only while the fault is set, because && stops at the first part. With
    // vanish-after=1 the next command ends the program, before it is carried out.
    if (faults_.vanishAfter > 0 && ++faults_.vanishCount >= faults_.vanishAfter)
        vanish();
    // The new command ends an endless stream before its own reply is made; otherwise the reply
    // would be queued behind what is left of the stream.
    stopEndless();

    Args tok = splitBlanks(line);
    const std::string mne = tok[0];
    Args args(tok.begin() + 1, tok.end());
    const bool blank = line.find_first_not_of(' ') == std::string::npos;

    // On RS232 this stays the addressed unit. run() makes sure that there is at least one.
    Unit *unit = &units_.front();
    std::optional<long> replyId; // set: addressed RS485 reply carrying this ID
    bool probe = false;
    if (!opt_.rs485) {
        if (blank) {
            emit({"ERR"}, std::nullopt);
            return;
        }
    } else {
        if (blank) {
            tlog("# rs485: blank line, no unit answers");
            return;
        }
        // Commands the utility sends without the bus ID (Parts 3.1, 3.3, 6.3,
        // 7.2, 7.3): recognised by their argument count and answered
        // without an ID by the first unit.
        probe = (mne == "idn" && args.empty()) || (mne == "typ" && args.size() == 2)
                || (mne == "sum" && args.size() == 1) || (mne == "cw" && args.size() == 2)
                || (mne == "cr" && args.size() == 1) || (mne == "ptr" && args.size() == 1);
        // On the bus the first argument must be an ID. "gp 2" goes to unit 2 with no arguments
        // left, and the same line for an ID nobody has is met with silence, not ERR.
        if (!probe) {
            const auto id = args.empty() ? std::nullopt : parseInt(args[0], 0, 99999999);
            if (!id) {
                tlog("# rs485: no bus ID in the command, no unit answers");
                return;
            }
            unit = nullptr;
            for (auto &u : units_)
                if (u.id == *id)
                    unit = &u;
            if (!unit) {
                tlog("# rs485: no unit " + std::to_string(*id) + " on the bus, silence");
                return;
            }
            // With the ID removed, execute() sees the same arguments as on RS232.
            args.erase(args.begin());
            // other-id changes only the number in the reply; the command still acts on the unit
            // that was addressed.
            replyId = faults_.otherId >= 0 ? faults_.otherId : *id;
        }
    }

    Result r;
    // refuse is looked at before reply, so it wins when both name the same mnemonic. In either
    // case execute() is not called and newSpeed stays -1: a sum answered this way leaves the speed
    // as it was.
    if (faults_.refuse.count(mne)) {
        tlog("# fault refuse=" + mne);
        r.lines = {"ERR"};
    } else if (const auto it = faults_.replyOverride.find(mne); it != faults_.replyOverride.end()) {
        tlog("# fault reply=" + mne + ":" + escape(it->second));
        r.lines = {it->second};
    } else if (probe && mne == "idn") {
        // Names the first unit's ID in place of its identification text: with 3 as the first unit
        // the answer is "RS485_STD 3".
        r.lines = {"RS485_STD " + std::to_string(units_.front().id)};
    } else {
        r = execute(*unit, mne, args);
    }
    emit(r.lines, replyId);
    // Comes after emit() on purpose, as the answer to sum belongs to the old speed. It also
    // happens when the silence fault has suppressed that answer, because the command was carried
    // out.
    if (r.newSpeed >= 0 && r.newSpeed != speed_) {
        const auto from = static_cast<std::size_t>(speed_);
        const auto to = static_cast<std::size_t>(r.newSpeed);
        tlog("# speed " + std::to_string(speed_) + " (" + std::to_string(kBauds[from]) + ") -> "
             + std::to_string(r.newSpeed) + " (" + std::to_string(kBauds[to]) + ")");
        speed_ = r.newSpeed;
        speedChanged_ = true;
    }
}

void Sim::onMasterReadable()
{
    char buf[4096];
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) {
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            // Not expected while we hold the slave open; avoid spinning.
            tlog(std::string("# read error on the pty master: ") + std::strerror(errno));
            usleep(10000);
        }
        return;
    }
    const auto total = static_cast<std::size_t>(n);
    std::size_t i = 0;
    while (i < total) {
        long baud = 0;
        bool parodd = false;
        // Checked for each read and again after a speed change, because bytes read together may
        // belong to both sides of it. If "sum 4" and "idn" arrive in one read from a client still
        // at 9600, sum is answered and idn is logged and dropped.
        if (!settingsMatch(baud, parodd)) {
            const std::string_view rest(buf + i, total - i);
            tlog("# ignored " + std::to_string(rest.size()) + " bytes at wrong line settings ("
                 + std::to_string(baud) + " baud, PARODD " + (parodd ? "on" : "off") + "; expecting "
                 + std::to_string(kBauds[static_cast<std::size_t>(speed_)]) + " baud, PARODD on): "
                 + escape(rest.substr(0, 80)) + (rest.size() > 80 ? "..." : ""));
            // Bytes sent at wrong settings end the line begun before them; otherwise its start
            // would be joined to the next good command.
            lineBuf_.clear();
            lineOverflow_ = false;
            return;
        }
        speedChanged_ = false;
        for (; i < total && !speedChanged_; ++i) {
            const char c = buf[i];
            if (c == '\r') {
                std::string line;
                // Emptied before the line is handled, so the next command starts with a clean
                // buffer in each case.
                line.swap(lineBuf_);
                const bool overflow = lineOverflow_;
                lineOverflow_ = false;
                if (overflow) {
                    tlog("> " + escape(line) + "...");
                    tlog("# line longer than " + std::to_string(kMaxLine) + " bytes, rejected");
                    if (opt_.rs485)
                        tlog("# rs485: no unit answers");
                    else
                        emit({"ERR"}, std::nullopt);
                } else {
                    handleLine(line);
                }
            } else if (c == '\n') {
                // line feeds are ignored
            } else if (lineBuf_.size() < kMaxLine) {
                lineBuf_ += c;
            } else {
                // Further bytes are dropped, but the line is remembered as too long until its CR.
                // Only then is it rejected, so its tail is not taken for a command of its own.
                lineOverflow_ = true;
            }
        }
    }
}

// Output.

void Sim::emit(const Lines &lines, std::optional<long> id)
{
    // The faults are tried in this order, so silence hides endless, and endless hides garbage. The
    // command itself has already been carried out by now.
    if (faults_.silence) {
        tlog("# fault silence: reply suppressed");
        return;
    }
    if (faults_.endless) {
        startEndless();
        return;
    }
    const std::string eol = faults_.noEol ? "" : (faults_.crOnly ? "\r" : "\r\n");
    std::string out;
    if (faults_.garbage) {
        // One piece of garbage replaces the whole reply, however many lines it had, and carries no
        // bus ID.
        const std::string g = randomGarbage();
        tlog("< " + escape(g));
        out = g + eol;
    } else {
        // Each line of a reply gets the ID, not only the first: unit 3 sends a table entry 10 as
        // "3 10" and closes with "3 The End!".
        const std::string prefix = id ? std::to_string(*id) + " " : std::string();
        for (const auto &l : lines) {
            const std::string text = prefix + l;
            tlog("< " + escape(text));
            out += text;
            out += eol;
        }
    }
    queue(out);
    // For latency measurements: when the reply's line end has left, note the moment.
    if (opt_.stamp && outQ_.empty())
        tlog("@" + std::to_string(nowUs() * 1000) + " <");
}

void Sim::queue(const std::string &bytes)
{
    if (bytes.empty())
        return;
    // Appended, not sent directly, so a reply waits its turn behind one that is still leaving
    // slowly.
    outQ_ += bytes;
    pump();
}

void Sim::startEndless()
{
    tlog("# fault endless: stream without line end begins");
    endlessActive_ = true;
    endlessBytes_ = 0;
    // 0 lies in the past, so the first bytes are sent by the pump() call that follows.
    endlessNext_ = 0;
    pump();
}

void Sim::stopEndless()
{
    if (!endlessActive_)
        return;
    endlessActive_ = false;
    // Bytes of the stream that the pty has not yet taken are thrown away, and the wait for room
    // ends with them.
    outQ_.clear();
    outPos_ = 0;
    wantWrite_ = false;
    tlog("# endless stream stopped after " + std::to_string(endlessBytes_) + " bytes");
}

void Sim::pump()
{
    // Sends what can be sent now and returns without waiting. It is called when something is
    // queued and once in each turn of the main loop, which continues whatever is left.
    const int64_t now = nowUs();
    // A new slice is made only when the last one has left completely, so the queue does not grow
    // while the client is not reading.
    if (endlessActive_ && outPos_ >= outQ_.size() && now >= endlessNext_) {
        // Paced at the line speed: about baud/11 bytes per second, in 10 ms slices.
        const long n = std::max(1L, kBauds[static_cast<std::size_t>(speed_)] / 11 / 100);
        // At 9600 baud a slice is 9600 / 11 / 100 = 8 bytes, at 115200 it is 104, with
        // whole-number division at each step.
        for (long k = 0; k < n; ++k)
            outQ_ += static_cast<char>('A' + static_cast<char>(endlessCounter_++ % 26));
        endlessBytes_ += n;
        endlessNext_ = now + 10000;
    }
    while (outPos_ < outQ_.size()) {
        const bool slow = faults_.slowUs > 0;
        if (slow && now < slowNext_)
            break;
        // A slow reply leaves one byte at a time, and the loop ends after it. The next byte is due
        // slowUs later, and pollTimeoutUs() wakes the main loop for it.
        const std::size_t len = slow ? 1 : outQ_.size() - outPos_;
        const ssize_t w = write(master_, outQ_.data() + outPos_, len);
        if (w > 0) {
            outPos_ += static_cast<std::size_t>(w);
            wantWrite_ = false;
            if (slow) {
                slowNext_ = now + faults_.slowUs;
                break;
            }
        } else if (w < 0 && errno == EINTR) {
            continue;
        } else if (w < 0 && errno == EAGAIN) {
            // The pty's buffer is full. The rest stays queued until run() sees POLLOUT.
            wantWrite_ = true;
            break;
        } else {
            tlog(std::string("# write error on the pty master: ") + std::strerror(errno));
            // The rest of the reply is given up; keeping it would repeat the error in each turn of
            // the loop.
            outQ_.clear();
            outPos_ = 0;
            break;
        }
    }
    if (outPos_ >= outQ_.size()) {
        outQ_.clear();
        outPos_ = 0;
        wantWrite_ = false;
    }
}

// Time until pump() next has something to do, or -1 when only a descriptor can bring work.
int Sim::pollTimeoutUs() const
{
    const int64_t now = nowUs();
    int64_t due = -1;
    // Left out while wantWrite_ is set, because POLLOUT does the waking then. A time already past
    // would give 0 and make the loop spin until the client reads.
    if (!wantWrite_ && outPos_ < outQ_.size() && faults_.slowUs > 0)
        due = std::max<int64_t>(0, slowNext_ - now);
    if (endlessActive_ && outPos_ >= outQ_.size()) {
        const int64_t d = std::max<int64_t>(0, endlessNext_ - now);
        due = due < 0 ? d : std::min(due, d);
    }
    if (due < 0)
        return -1;
    // The limit of 1000 s keeps the value within an int; waking early is harmless, since pump()
    // looks at the clock itself.
    return static_cast<int>(std::min<int64_t>(due, 1000000000));
}

// Stdin control.

void Sim::stdinCommand(const std::string &raw)
{
    std::string line = trimRight(raw);
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos)
        return;
    line = line.substr(first);
    if (line == "quit" || line == "exit") {
        tlog("# quit requested on stdin");
        quit_ = true;
        return;
    }
    if (line.rfind("fault ", 0) == 0) {
        // The end of the line has been trimmed, so something other than a blank must follow "fault
        // " and the search cannot fail. "fault" alone does not get here and is reported as
        // unknown.
        const std::string spec = line.substr(line.find_first_not_of(' ', 6));
        if (spec == "clear") {
            // Also takes back faults given on the command line. A slow reply under way is sent in
            // one piece by the next pump().
            faults_ = Faults{};
            stopEndless();
            tlog("# faults cleared");
            return;
        }
        std::string err;
        if (parseFault(spec, faults_, err))
            tlog("# fault " + spec + " set");
        else {
            tlog("# stdin: " + err);
            std::fprintf(stderr, "varo-sim: %s\n", err.c_str());
        }
        return;
    }
    tlog("# stdin: unknown command '" + escape(line) + "'");
    std::fprintf(stderr, "varo-sim: unknown stdin command '%s' (fault SPEC, fault clear, quit)\n", line.c_str());
}

void Sim::onStdinReadable()
{
    char buf[1024];
    const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (n <= 0) {
        // End of input (or /dev/null, or no stdin at all): stop reading, keep running.
        stdinOpen_ = false;
        // The last command counts even when the input ends without a line end.
        if (!stdinBuf_.empty())
            stdinCommand(stdinBuf_);
        stdinBuf_.clear();
        return;
    }
    stdinBuf_.append(buf, static_cast<std::size_t>(n));
    std::size_t p = 0;
    // One read may bring several commands or part of one; a part stays in the buffer until the
    // rest arrives.
    while ((p = stdinBuf_.find('\n')) != std::string::npos) {
        const std::string line = stdinBuf_.substr(0, p);
        stdinBuf_.erase(0, p + 1);
        stdinCommand(line);
        if (quit_)
            return;
    }
}

// Main loop.

int Sim::run()
{
    // The order of the start matters. The transcript is opened first because loading the flash is
    // already logged, and the flash is loaded before the pty is offered because it supplies the
    // values and perhaps the speed. Signals are set up before the path is printed, since whoever
    // reads it may stop the program at once.
    if (!opt_.transcript.empty()) {
        transcript_ = open(opt_.transcript.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (transcript_ < 0) {
            std::fprintf(stderr, "varo-sim: cannot open transcript %s: %s\n", opt_.transcript.c_str(), std::strerror(errno));
            return 1;
        }
    }
    // From here on there is at least one unit, which handleLine and the bus probes rely on.
    if (opt_.units.empty())
        opt_.units.emplace_back(1, opt_.ident);
    for (const auto &[id, ident] : opt_.units) {
        Unit u;
        u.id = id;
        u.ident = ident;
        u.posT0 = nowUs();
        units_.push_back(std::move(u));
    }
    for (const auto &spec : opt_.faults) {
        std::string err;
        if (!parseFault(spec, faults_, err)) {
            std::fprintf(stderr, "varo-sim: %s\n", err.c_str());
            return 2;
        }
    }
    loadFlash();
    // --speed goes before the speed in the flash file, and without either the index is 0.
    speed_ = opt_.speedGiven ? opt_.speed : (flashSpeed_ >= 0 ? flashSpeed_ : 0);

    // cleanup() copes with a start that got only half-way, closing just what is open and removing
    // only a link that was made.
    if (!openPty() || !makeLink()) {
        cleanup();
        return 1;
    }

    if (pipe2(sigPipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::fprintf(stderr, "varo-sim: pipe: %s\n", std::strerror(errno));
        cleanup();
        return 1;
    }
    // Set before the handlers are installed, so the first signal already finds the pipe. The pipe
    // does not block, so a full one cannot hold up the handler.
    g_signalFd = sigPipe_[1];
    struct sigaction sa{};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    // Writing to a transcript whose reader has gone then fails with an error instead of ending the
    // program.
    signal(SIGPIPE, SIG_IGN);

    {
        std::string desc = "# varo-sim on " + slavePath_ + (opt_.link.empty() ? "" : " (link " + opt_.link + ")")
                + ", " + (opt_.rs485 ? "RS485" : "RS232") + ", speed " + std::to_string(speed_) + " ("
                + std::to_string(kBauds[static_cast<std::size_t>(speed_)]) + " baud), units";
        for (const auto &u : units_)
            desc += " " + std::to_string(u.id) + "='" + u.ident + "'";
        if (opt_.cable)
            desc += ", test cable fitted";
        tlog(desc);
        for (const auto &spec : opt_.faults)
            tlog("# fault " + spec + " set");
    }

    // The path tells the caller that the device is ready. Without the flush it would stay in the
    // buffer when stdout is a pipe, and the caller would wait for it.
    std::printf("%s\n", slavePath_.c_str());
    std::fflush(stdout);

    while (!quit_) {
        pollfd fds[3];
        nfds_t nfds = 0;
        // The master is entry 0 and the signal pipe entry 1, as the tests below expect. Stdin has
        // to come last because it may be absent.
        fds[nfds++] = {master_, static_cast<short>(POLLIN | (wantWrite_ ? POLLOUT : 0)), 0};
        fds[nfds++] = {sigPipe_[0], POLLIN, 0};
        // Kept for this turn, because entry 2 is filled in only when it is true.
        const bool watchStdin = stdinOpen_;
        if (watchStdin)
            fds[nfds++] = {STDIN_FILENO, POLLIN, 0};
        const int tus = pollTimeoutUs();
        timespec ts{};
        timespec *tsp = nullptr;
        if (tus >= 0) {
            ts.tv_sec = tus / 1000000;
            ts.tv_nsec = static_cast<long>(tus % 1000000) * 1000;
            tsp = &ts;
        }
        // ppoll takes nanoseconds, where poll could not wait for less than a millisecond. 1500 us
        // become 0 s and 1500000 ns.
        const int rc = ppoll(fds, nfds, tsp, nullptr);
        if (rc < 0) {
            // A signal arrived during the wait. Its byte is in the pipe by now, so the next turn
            // finds it.
            if (errno == EINTR)
                continue;
            std::fprintf(stderr, "varo-sim: poll: %s\n", std::strerror(errno));
            break;
        }
        // Looked at before the client's data, so no further command is carried out once a signal
        // has come.
        if (fds[1].revents & POLLIN) {
            unsigned char sig = 0;
            if (read(sigPipe_[0], &sig, 1) == 1)
                tlog("# signal " + std::to_string(sig) + ": exiting");
            break;
        }
        if (fds[0].revents & POLLIN)
            onMasterReadable();
        else if (fds[0].revents & (POLLHUP | POLLERR))
            usleep(10000); // cannot happen while our slave descriptor is open
        if (watchStdin && (fds[2].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) {
            if (fds[2].revents & POLLNVAL)
                stdinOpen_ = false;
            else
                onStdinReadable();
        }
        // Runs after each wake-up, whatever its cause, so neither POLLOUT nor the end of a timeout
        // needs handling of its own.
        pump();
    }
    tlog("# exit");
    cleanup();
    if (transcript_ >= 0)
        close(transcript_);
    return 0;
}

// Command line.

void usage(FILE *to)
{
    std::fprintf(to,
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
        "  --fault SPEC       inject a fault (repeatable), see below\n"
        "  --stamp            also note in the transcript, as '@NS <', the monotonic time\n"
        "                     in ns at which each reply's line end was written\n"
        "  --transcript FILE  log every event, one line each, flushed at once:\n"
        "                     '> CMD' received, '< TEXT' sent, '# ...' notes\n"
        "                     (bytes < 0x20, >= 0x7F and '\\' written as \\xHH)\n"
        "  --table-max N      capacity of each position table (default 90)\n"
        "  --move HZ          the position counts HZ pulses per second (default 0)\n"
        "  --help             this text\n"
        "\n"
        "Faults (--fault SPEC, or 'fault SPEC' / 'fault clear' / 'quit' lines on stdin):\n"
        "  silence            no replies at all (commands are still carried out)\n"
        "  refuse=MNE         answer \"ERR\" to mnemonic MNE (not carried out)\n"
        "  reply=MNE:TEXT     answer TEXT to mnemonic MNE (not carried out)\n"
        "  no-eol             replies without line end\n"
        "  cr-only            replies end with CR alone\n"
        "  garbage            replies are random bytes (no CR/LF inside), then the line end\n"
        "  slow=US            US microseconds between the bytes of a reply\n"
        "  endless            any command is answered by an endless byte stream without\n"
        "                     line end (paced at the line speed) until the next command\n"
        "  other-id=N         RS485 replies carry ID N instead of the addressed one\n"
        "  vanish-after=N     exit at once, closing the pty, on receiving the Nth command\n"
        "                     (counted from when the fault is set), without answering\n",
        kDefaultIdent);
}

// Fills o and returns true, or returns false when the program should end with exitCode: 0 after
// the help text, 2 after an error.
bool parseArgs(int argc, char **argv, Options &o, int &exitCode)
{
    exitCode = -1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string val;
        bool hasVal = false;
        if (arg.rfind("--", 0) == 0) {
            // Accepts "--link=X" as well as "--link X". Only the first '=' counts, so
            // "--fault=reply=idn:X" keeps "reply=idn:X" as its value.
            const auto eq = arg.find('=');
            if (eq != std::string::npos) {
                val = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                hasVal = true;
            }
        }
        auto need = [&]() -> bool {
            if (hasVal)
                return true;
            if (i + 1 >= argc) {
                std::fprintf(stderr, "varo-sim: %s needs a value\n", arg.c_str());
                return false;
            }
            // Takes the next argument whatever it looks like, even one that begins with "--", and
            // moves i past it.
            val = argv[++i];
            return true;
        };
        auto bad = [&](const std::string &msg) {
            std::fprintf(stderr, "varo-sim: %s\n", msg.c_str());
            exitCode = 2;
            return false;
        };
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            exitCode = 0;
            return false;
        } else if (arg == "--rs485") {
            o.rs485 = true;
        } else if (arg == "--cable") {
            o.cable = true;
        } else if (arg == "--stamp") {
            o.stamp = true;
        } else if (arg == "--link" || arg == "--ident" || arg == "--unit" || arg == "--speed" || arg == "--flash"
                   || arg == "--fault" || arg == "--transcript" || arg == "--table-max" || arg == "--move") {
            if (!need()) {
                exitCode = 2;
                return false;
            }
            if (arg == "--link") {
                o.link = val;
            } else if (arg == "--ident") {
                o.ident = val;
            } else if (arg == "--unit") {
                const auto eq = val.find('=');
                const auto id = parseInt(val.substr(0, eq), 0, 99999999);
                if (!id)
                    return bad("--unit needs ID[=IDENT] with a non-negative integer ID");
                // IDs must be unique, because handleLine looks units up by ID and two with the
                // same one could not be told apart.
                for (const auto &u : o.units)
                    if (u.first == *id)
                        return bad("--unit " + std::to_string(*id) + " given twice");
                o.units.emplace_back(static_cast<int>(*id), eq == std::string::npos ? std::string() : val.substr(eq + 1));
            } else if (arg == "--speed") {
                const auto k = parseInt(val, 0, kSpeedCount - 1);
                if (!k)
                    return bad("--speed needs an index 0..4");
                o.speed = static_cast<int>(*k);
                o.speedGiven = true;
            } else if (arg == "--flash") {
                o.flash = val;
            } else if (arg == "--fault") {
                // Only collected here; run() parses the faults and also returns 2 for a bad one.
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
            return bad("unknown option '" + std::string(argv[i]) + "' (see --help)");
        }
    }
    // --unit ID without =IDENT takes --ident, wherever --ident stands.
    for (auto &u : o.units)
        if (u.second.empty())
            u.second = o.ident;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // With a standard descriptor closed (CI may run without stdin), the pty or
    // the transcript could get its number; occupy 0..2 first.
    for (int fd = 0; fd <= 2; ++fd) {
        // open() returns the lowest free number. As the lower ones are already taken, that is
        // normally fd itself, and dup2 is needed only if it is not. A stdin from /dev/null ends at
        // the first read, after which it is no longer watched.
        if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
            const int n = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
            if (n >= 0 && n != fd) {
                dup2(n, fd);
                close(n);
            }
        }
    }
    Options o;
    int code = -1;
    if (!parseArgs(argc, argv, o, code))
        return code;
    Sim sim(std::move(o));
    return sim.run();
}
