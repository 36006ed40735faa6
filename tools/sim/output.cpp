/*
 * Turns replies into bytes on a pty master, logging them to a transcript and distorting or
 * withholding them as the configured faults demand. Outgoing bytes collect in outQ_, with outPos_
 * marking how far they have been written, and pump() is the one place that writes. The owner calls
 * pump() again whenever pollTimeoutUs() runs out or, while wantWrite_ is set, the master becomes
 * writable.
 */
#include "output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "monotonic.h"
#include "speeds.h"

Output::Output(const Faults &faults, Transcript &transcript, bool stamp)
    : faults_(faults), transcript_(transcript), stamp_(stamp)
{
}

std::string Output::randomGarbage()
{
    // Xorshift generator: a zero state would stay zero forever, so rng_ must start non-zero.
    auto next = [this]() {
        rng_ ^= rng_ << 13;
        rng_ ^= rng_ >> 7;
        rng_ ^= rng_ << 17;
        return rng_;
    };
    // Gives 8 to 40 bytes; CR and LF are skipped below so the garbage cannot end a line early.
    const std::size_t len = 8 + next() % 33;
    std::string g;
    while (g.size() < len) {
        const auto b = static_cast<char>(next() & 0xFF);
        if (b != '\r' && b != '\n')
            g += b;
    }
    return g;
}

void Output::emit(const Lines &lines, std::optional<long> id)
{
    // The order sets precedence: silence beats babble, which beats endless, and none of the three
    // queues the reply.
    if (faults_.silence) {
        transcript_.line("# fault silence: reply suppressed");
        return;
    }
    if (faults_.babble) {
        transcript_.line("# fault babble: reply lost in the stream");
        return;
    }
    if (faults_.endless) {
        startEndless();
        return;
    }
    const std::string eol = faults_.noEol ? "" : (faults_.crOnly ? "\r" : "\r\n");
    std::string out;
    if (faults_.garbage) {
        const std::string g = randomGarbage();
        transcript_.line("< " + escape(g));
        out = g + eol;
    } else {
        // With id 7, the line "OK" leaves as "7 OK" plus the line end; garbage carries no id.
        const std::string prefix = id ? std::to_string(*id) + " " : std::string();
        for (const auto &l : lines) {
            const std::string text = prefix + l;
            transcript_.line("< " + escape(text));
            out += text;
            out += eol;
        }
    }
    queue(out);
    // For latency measurements: when the reply's line end has left, note the moment.
    if (stamp_ && outQ_.empty())
        transcript_.line(std::string("@").append(std::to_string(nowUs() * 1000)).append(" <"));
}

void Output::queue(const std::string &bytes)
{
    if (bytes.empty())
        return;
    outQ_ += bytes;
    pump();
}

void Output::startEndless()
{
    transcript_.line("# fault endless: stream without line end begins");
    // Must be set before pump() runs, since pump() calls back here under babble while the flag is
    // false.
    endlessActive_ = true;
    endlessBytes_ = 0;
    endlessNext_ = 0;
    pump();
}

void Output::stopEndless()
{
    // Babble has no end, so its stream is left running.
    if (!endlessActive_ || faults_.babble)
        return;
    endlessActive_ = false;
    outQ_.clear();
    outPos_ = 0;
    wantWrite_ = false;
    transcript_.line("# endless stream stopped after " + std::to_string(endlessBytes_) + " bytes");
}

void Output::pump()
{
    if (faults_.babble && !endlessActive_)
        startEndless();
    const int64_t now = nowUs();
    // A new slice waits until the last one is fully written, so a stalled reader cannot make the
    // queue grow.
    if (endlessActive_ && outPos_ >= outQ_.size() && now >= endlessNext_) {
        // Paced at the line speed: about baud/11 bytes per second, in 10 ms slices.
        const long n = std::max(1L, kBauds[static_cast<std::size_t>(speed_)] / 11 / 100);
        for (long k = 0; k < n; ++k)
            outQ_ += static_cast<char>('A' + static_cast<char>(endlessCounter_++ % 26));
        endlessBytes_ += n;
        endlessNext_ = now + 10000;
    }
    while (outPos_ < outQ_.size()) {
        const bool slow = faults_.slowUs > 0;
        if (slow && now < slowNext_)
            break;
        // Slow mode sends one byte per call, then waits slowUs.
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
            // The pty buffer is full: keep the unsent rest and wait for writability.
            wantWrite_ = true;
            break;
        } else {
            transcript_.line(std::string("# write error on the pty master: ") +
                             std::strerror(errno));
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

int Output::pollTimeoutUs() const
{
    const int64_t now = nowUs();
    int64_t due = -1;
    // While wantWrite_ is set, a slow deadline would only wake the caller in vain.
    if (!wantWrite_ && outPos_ < outQ_.size() && faults_.slowUs > 0)
        due = std::max<int64_t>(0, slowNext_ - now);
    if (faults_.babble && !endlessActive_)
        due = 0;
    if (endlessActive_ && outPos_ >= outQ_.size()) {
        const int64_t d = std::max<int64_t>(0, endlessNext_ - now);
        due = due < 0 ? d : std::min(due, d);
    }
    // -1 means that no timer is pending.
    if (due < 0)
        return -1;
    return static_cast<int>(std::min<int64_t>(due, 1000000000));
}
