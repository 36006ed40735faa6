/*
 * Turns the client's bytes into command lines, answers them for one of the units and applies the
 * injected faults on the way. receive() passes bytes to consume(), at once or, when paced, as they
 * finish crossing the line. A carriage return there hands the line to handleLine(), which picks
 * the unit, lets a fault or commands_ make the reply and gives it to out_ for step() to pump.
 * start() has to succeed first, since handleLine() takes units_.front(). speed_ is shared by the
 * settings check, the pacing and the stored flash speed, and vanished_ shuts off receive() and
 * step().
 */
#include "controller.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "monotonic.h"
#include "speeds.h"
#include "text.h"

namespace varosim
{

namespace
{

constexpr std::size_t kMaxLine = 4096;

} // namespace

// Members are built in the order of their declaration: o is moved into opt_ first, so later ones
// read opt_, and flash_ and control_ keep references to a transcript_ declared before them. The
// lambdas capture this, so a copied or moved controller would still call into the old one.
Controller::Controller(Options o, LineAccess line)
    : opt_(std::move(o)), line_(std::move(line)), flash_(opt_.flash, transcript_),
      commands_({opt_.tableMax, opt_.moveHz, opt_.cable}, faults_, transcript_,
                [this] {
                    // The speed in use is stored with the units, so a later run on the same file
                    // without --speed starts at it.
                    flash_.setSpeed(speed_);
                    flash_.save(units_);
                }),
      out_(faults_, transcript_, opt_.stamp,
           [this](const char *bytes, std::size_t count, std::string &error) {
               return line_.write(bytes, count, error);
           }),
      control_(faults_, transcript_, [this] { out_.stopEndless(); })
{
}

void Controller::vanish()
{
    transcript_.line("# vanish: exiting without answering");
    // consume() ends its loop on this flag, which drops the rest of the chunk being read.
    vanished_ = true;
    out_.stopAll();
    line_.vanish();
}

void Controller::changeSpeed(int speed)
{
    const auto from = static_cast<std::size_t>(speed_);
    const auto to = static_cast<std::size_t>(speed);
    transcript_.line("# speed " + std::to_string(speed_) + " (" + std::to_string(kBauds[from]) +
                     ") -> " + std::to_string(speed) + " (" + std::to_string(kBauds[to]) + ")");
    speed_ = speed;
    out_.setSpeed(speed_);
    // consume() leaves its byte loop on this flag and reads the client's settings again before it
    // takes the next byte.
    speedChanged_ = true;
}

void Controller::handleLine(const std::string &line)
{
    transcript_.line("> " + escape(line));
    // Blank and misaddressed lines count too, as they are sorted out further down. With
    // vanish-after=2 the first line makes the count 1 and is served; the second makes it 2 and
    // ends the line.
    if (faults_.vanishAfter > 0 && ++faults_.vanishCount >= faults_.vanishAfter) {
        vanish();
        return;
    }
    // Done before the address checks, so a line that no unit answers still ends an endless reply.
    out_.stopEndless();

    Args tok = splitBlanks(line);
    const std::string mne = tok[0];
    Args args(tok.begin() + 1, tok.end());
    const bool blank = line.find_first_not_of(' ') == std::string::npos;

    // Stays the first unit on RS232 and for probes; an addressed command replaces it.
    Unit *unit = &units_.front();
    std::optional<long> replyId; // set: addressed RS485 reply carrying this ID
    bool probe = false;
    if (!opt_.rs485) {
        if (blank) {
            out_.send({"ERR"}, std::nullopt);
            return;
        }
    } else {
        if (blank) {
            transcript_.line("# rs485: blank line, no unit answers");
            return;
        }
        // The utility sends these without the bus ID: recognised by their
        // argument count and answered without an ID by the first unit.
        probe = (mne == "idn" && args.empty()) || (mne == "typ" && args.size() == 2) ||
                (mne == "sum" && args.size() == 1) || (mne == "cw" && args.size() == 2) ||
                (mne == "cr" && args.size() == 1) || (mne == "ptr" && args.size() == 1);
        if (!probe) {
            const auto id = args.empty() ? std::nullopt : parseInt(args[0], 0, 99999999);
            if (!id) {
                transcript_.line("# rs485: no bus ID in the command, no unit answers");
                return;
            }
            // Cleared so that an unknown ID cannot fall back to the first unit.
            unit = nullptr;
            for (auto &u : units_)
                if (u.id == *id)
                    unit = &u;
            if (!unit) {
                transcript_.line("# rs485: no unit " + std::to_string(*id) +
                                 " on the bus, silence");
                return;
            }
            // Without the ID, the arguments have the same form as on RS232. The other-id fault
            // changes just the ID in the reply; the command still goes to the addressed unit.
            args.erase(args.begin());
            replyId = faults_.otherId >= 0 ? faults_.otherId : *id;
        }
    }

    Reply r;
    // The first match decides: an nth fault, then refuse, then reply, and none of these carries
    // the command out. nthFault() counts as it looks, so commands that refuse or reply would catch
    // still bring it nearer to its number.
    if (const auto text = nthFault(mne)) {
        r.lines = {*text};
    } else if (faults_.refuse.count(mne)) {
        transcript_.line("# fault refuse=" + mne);
        r.lines = {"ERR"};
    } else if (const auto it = faults_.replyOverride.find(mne); it != faults_.replyOverride.end()) {
        transcript_.line("# fault reply=" + mne + ":" + escape(it->second));
        r.lines = {it->second};
    } else if (probe && mne == "idn") {
        r.lines = {"RS485_STD " + std::to_string(units_.front().id)};
    } else {
        r = commands_.execute(*unit, mne, args);
        if (mne == "ptr")
            cutListing(r.lines);
    }
    if (faults_.mute.count(mne))
        transcript_.line("# fault mute=" + mne + ": reply suppressed");
    else
        out_.send(r.lines, replyId);
    // Comes after the reply is handed over, so out_ gets the reply before it learns the new speed.
    // A muted command changes the speed as well.
    if (r.newSpeed >= 0 && r.newSpeed != speed_)
        changeSpeed(r.newSpeed);
}

// Counts this command against the fault set for mne. With ptw:3, seen becomes 1 and then 2 and
// nothing is returned; at 3 the test 3 < 3 fails and the text goes out.
std::optional<std::string> Controller::nthFault(const std::string &mne)
{
    const auto it = faults_.nth.find(mne);
    if (it == faults_.nth.end() || ++it->second.seen < it->second.n)
        return std::nullopt;
    // Copied, as erase() destroys the entry that holds the text.
    const std::string text = it->second.text;
    transcript_.line("# fault " + mne + " number " + std::to_string(it->second.n) + ": " +
                     escape(text));
    faults_.nth.erase(it);
    return text;
}

void Controller::cutListing(Lines &lines)
{
    // A listing ends with its end marker, "The End!" or "No Data!"; an "ERR" is left alone.
    if (faults_.cutListing < 0 || lines.empty() ||
        (lines.back() != "The End!" && lines.back() != "No Data!"))
        return;
    // With cut-listing=2, five entries and a marker become two entries; with 10, the five stay and
    // just the marker goes.
    lines.pop_back();
    if (static_cast<long>(lines.size()) > faults_.cutListing)
        lines.resize(static_cast<std::size_t>(faults_.cutListing));
    transcript_.line("# fault cut-listing: " + std::to_string(lines.size()) +
                     " entries, no end marker");
}

// line holds the first kMaxLine bytes. As handleLine() is passed over, such a line neither counts
// for vanish-after or an nth fault nor stops an endless reply.
void Controller::rejectLongLine(const std::string &line)
{
    transcript_.line("> " + escape(line) + "...");
    transcript_.line("# line longer than " + std::to_string(kMaxLine) + " bytes, rejected");
    if (opt_.rs485)
        transcript_.line("# rs485: no unit answers");
    else
        out_.send({"ERR"}, std::nullopt);
}

void Controller::receive(const char *bytes, std::size_t count)
{
    if (vanished_ || count == 0)
        return;
    if (!opt_.paced) {
        consume(bytes, count);
        return;
    }
    // The buffer and rxClock_ must stay in step, byte for byte: both grow here and shrink in
    // consumeCrossed(), and receiveTimeoutUs() uses a position in the one as an index into the
    // other.
    rxPending_.append(bytes, count);
    rxClock_.schedule(count, kBauds[static_cast<std::size_t>(speed_)], nowNs());
    consumeCrossed();
}

void Controller::step()
{
    if (vanished_)
        return;
    if (opt_.paced)
        consumeCrossed();
    // Checked again, as consumeCrossed() may have just met the vanish fault.
    if (!vanished_)
        out_.pump();
}

int Controller::timeoutUs() const
{
    if (vanished_)
        return -1;
    int tus = out_.pollTimeoutUs();
    // -1 means nothing is due and must not win the minimum: -1 and 300 give 300.
    if (const int rx = receiveTimeoutUs(); rx >= 0)
        tus = tus < 0 ? rx : std::min(tus, rx);
    return tus;
}

void Controller::consumeCrossed()
{
    const std::size_t n = rxClock_.crossed(nowNs());
    if (n == 0)
        return;
    const std::string crossed = rxPending_.substr(0, n);
    rxPending_.erase(0, n);
    rxClock_.take(n);
    consume(crossed.data(), crossed.size());
}

int Controller::receiveTimeoutUs() const
{
    // Nothing happens before a line end has crossed; the bytes before it go with it.
    const std::size_t cr = rxPending_.find('\r');
    if (cr == std::string::npos)
        return -1;
    const int64_t due = std::max<int64_t>(0, rxClock_.endOf(cr) - nowNs());
    // Rounded up so that the owner does not wake before the byte has crossed: 1500 ns give 2 us.
    // The cap keeps the result within an int.
    return static_cast<int>(std::min<int64_t>((due + 999) / 1000, 1000000000));
}

// The settings are checked for every chunk received and again after a speed change, so
// that the bytes after "sum k" count only at the new speed.
void Controller::consume(const char *buf, std::size_t total)
{
    std::size_t i = 0;
    while (i < total && !vanished_) {
        long baud = -1;
        bool parodd = false;
        const bool known = line_.settings(baud, parodd);
        if (!known || baud != kBauds[static_cast<std::size_t>(speed_)] || !parodd) {
            if (!known) {
                baud = -1;
                parodd = false;
            }
            const std::string_view rest(buf + i, total - i);
            transcript_.line("# ignored " + std::to_string(rest.size()) +
                             " bytes at wrong line settings (" + std::to_string(baud) +
                             " baud, PARODD " + (parodd ? "on" : "off") + "; expecting " +
                             std::to_string(kBauds[static_cast<std::size_t>(speed_)]) +
                             " baud, PARODD on): " + escape(rest.substr(0, 80)) +
                             (rest.size() > 80 ? "..." : ""));
            // The line begun earlier goes too, so its start cannot be joined to bytes that arrive
            // later at the right settings.
            lineBuf_.clear();
            lineOverflow_ = false;
            return;
        }
        speedChanged_ = false;
        // ++i still runs after a line that changes the speed, so the outer loop goes on just
        // behind its carriage return.
        for (; i < total && !speedChanged_ && !vanished_; ++i) {
            const char c = buf[i];
            if (c == '\r') {
                std::string line;
                line.swap(lineBuf_);
                const bool overflow = lineOverflow_;
                lineOverflow_ = false;
                if (overflow)
                    rejectLongLine(line);
                else
                    handleLine(line);
            } else if (c == '\n') {
                // line feeds are ignored
            } else if (lineBuf_.size() < kMaxLine) {
                lineBuf_ += c;
            } else {
                // A line of exactly kMaxLine bytes passes; one byte more sets the flag, and the
                // excess is dropped up to the carriage return.
                lineOverflow_ = true;
            }
        }
    }
}

void Controller::startUpNote(const std::string &where)
{
    std::string desc = "# varo-sim on " + where + ", " + (opt_.rs485 ? "RS485" : "RS232") +
                       ", speed " + std::to_string(speed_) + " (" +
                       std::to_string(kBauds[static_cast<std::size_t>(speed_)]) + " baud), units";
    for (const auto &u : units_)
        desc.append(" ").append(std::to_string(u.id)).append("='").append(u.ident).append("'");
    if (opt_.cable)
        desc += ", test cable fitted";
    if (opt_.paced)
        desc += ", paced at the line speed";
    transcript_.line(desc);
    for (const auto &setting : opt_.faults)
        transcript_.line("# fault " + setting + " set");
}

bool Controller::start(std::string &error, int &exitCode)
{
    // Opened first, so that the notes made while the flash file is loaded are logged.
    if (!opt_.transcript.empty() && !transcript_.open(opt_.transcript)) {
        error = "cannot open transcript " + opt_.transcript + ": " + transcript_.openError();
        exitCode = 1;
        return false;
    }
    if (opt_.units.empty())
        opt_.units.emplace_back(1, opt_.ident);
    for (const auto &[id, ident] : opt_.units) {
        Unit u;
        u.id = id;
        u.ident = ident;
        u.posT0 = nowUs();
        units_.push_back(std::move(u));
    }
    for (const auto &setting : opt_.faults) {
        if (!parseFault(setting, faults_, error)) {
            exitCode = 2;
            return false;
        }
    }
    flash_.load(units_, commands_);
    // --speed wins over the stored speed, which wins over 0. This has to follow load(), which
    // reads the stored speed.
    speed_ = opt_.speedGiven ? opt_.speed : (flash_.speed() >= 0 ? flash_.speed() : 0);
    out_.setSpeed(speed_);
    out_.setPaced(opt_.paced);
    return true;
}

void Controller::finish()
{
    // The vanish fault ends the line without a word.
    if (!vanished_)
        transcript_.line("# exit");
    transcript_.close();
}

} // namespace varosim
