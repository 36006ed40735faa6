/*
 * Turns reply lines into bytes and feeds them to a writer callback as the line would carry them.
 * send() applies the reply faults, append() queues the bytes and, when paced, schedules their end
 * times, and pump() writes whatever is due. The caller's loop learns from wantsWrite() and
 * pollTimeoutUs() when to call pump() again. While paced, the clock holds one entry for each
 * unsent byte, so the queue and the clock are cut and cleared together, and setPaced() belongs
 * before the first byte is queued.
 */
#include "output.h"

#include <algorithm>
#include <utility>

#include "monotonic.h"
#include "speeds.h"

namespace varosim
{

Output::Output(const Faults &faults, Transcript &transcript, bool stamp, Writer writer)
    : faults_(faults), transcript_(transcript), stamp_(stamp), writer_(std::move(writer))
{
}

std::string Output::randomGarbage()
{
    // A xorshift generator: its state must not be zero, or it would stay zero. It starts from a
    // fixed seed, so the same calls give the same garbage in each run.
    auto next = [this]() {
        rng_ ^= rng_ << 13;
        rng_ ^= rng_ >> 7;
        rng_ ^= rng_ << 17;
        return rng_;
    };
    // 8 plus 0 to 32, so 8 to 40 bytes.
    const std::size_t len = 8 + next() % 33;
    std::string g;
    while (g.size() < len) {
        const auto b = static_cast<char>(next() & 0xFF);
        // Line ends are skipped and drawn again, so that the garbage stays one line of the chosen
        // length.
        if (b != '\r' && b != '\n')
            g += b;
    }
    return g;
}

void Output::send(const Lines &lines, std::optional<long> id)
{
    // The order decides when several faults are set: silence wins over babble, babble over
    // endless, and all three over garbage.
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
    // With both set, noEol wins over crOnly.
    const std::string eol = faults_.noEol ? "" : (faults_.crOnly ? "\r" : "\r\n");
    std::string out;
    if (faults_.garbage) {
        const std::string g = randomGarbage();
        transcript_.line("< " + escape(g));
        out = g + eol;
    } else {
        // With id 3, the line "OK" goes out as "3 OK" plus the line end. Garbage gets no id.
        const std::string prefix = id ? std::to_string(*id) + " " : std::string();
        for (const auto &l : lines) {
            const std::string text = prefix + l;
            transcript_.line("< " + escape(text));
            out += text;
            out += eol;
        }
    }
    queue(out);
}

void Output::queue(const std::string &bytes)
{
    // Without this, an empty reply would still leave a time stamp in the transcript.
    if (bytes.empty())
        return;
    append(bytes);
    // For latency measurements: the moment the reply's line end has left is noted.
    stampDue_ = stamp_;
    pump();
}

void Output::append(const std::string &bytes)
{
    outQ_ += bytes;
    // The speed is fixed here, so a later setSpeed() leaves bytes already queued at their old
    // pace.
    if (paced_)
        clock_.schedule(bytes.size(), kBauds[static_cast<std::size_t>(speed_)], nowNs());
}

void Output::dropQueue()
{
    outQ_.clear();
    outPos_ = 0;
    wantWrite_ = false;
    stampDue_ = false;
    clock_.clear();
}

void Output::startEndless()
{
    transcript_.line("# fault endless: stream without line end begins");
    endlessActive_ = true;
    endlessBytes_ = 0;
    endlessNext_ = 0;
    pump();
}

void Output::stopEndless()
{
    // Under babble the stream stays, because the next pump() would start it anew.
    if (!endlessActive_ || faults_.babble)
        return;
    endlessActive_ = false;
    dropQueue();
    transcript_.line("# endless stream stopped after " + std::to_string(endlessBytes_) + " bytes");
}

void Output::stopAll()
{
    endlessActive_ = false;
    dropQueue();
}

void Output::pump()
{
    // startEndless() sets endlessActive_ before it calls pump() itself, so the recursion ends
    // after one level.
    if (faults_.babble && !endlessActive_)
        startEndless();
    const int64_t now = nowUs();
    if (endlessActive_ && outPos_ >= outQ_.size() && now >= endlessNext_) {
        // Paced at the line speed: about baud/11 bytes per second, in 10 ms slices.
        const long n = std::max(1L, kBauds[static_cast<std::size_t>(speed_)] / 11 / 100);
        // At 9600 baud n is 9600 / 11 / 100 = 8 bytes, at 115200 it is 104. The next slice also
        // waits until this one has been written.
        std::string slice;
        for (long k = 0; k < n; ++k)
            slice += static_cast<char>('A' + static_cast<char>(endlessCounter_++ % 26));
        append(slice);
        endlessBytes_ += n;
        endlessNext_ = now + 10000;
    }
    std::size_t ready = outQ_.size() - outPos_;
    if (paced_)
        ready = std::min(ready, clock_.crossed(nowNs()));
    while (ready > 0) {
        const bool slow = faults_.slowUs > 0;
        // now is read once per pump(), so a slow line gets at most one byte from each pass.
        if (slow && now < slowNext_)
            break;
        const std::size_t len = slow ? 1 : ready;
        std::string error;
        const long w = writer_(outQ_.data() + outPos_, len, error);
        if (w > 0) {
            const auto written = static_cast<std::size_t>(w);
            outPos_ += written;
            ready -= written;
            // Only bytes the writer took leave the clock; after a partial write the loop offers
            // the rest again.
            if (paced_)
                clock_.take(written);
            wantWrite_ = false;
            if (slow) {
                slowNext_ = now + faults_.slowUs;
                break;
            }
        } else if (w == 0) {
            // The line is full: nextWriteNs() now names no time, and the caller waits for
            // writability instead.
            wantWrite_ = true;
            break;
        } else {
            transcript_.line("# write error on the line: " + error);
            dropQueue();
            break;
        }
    }
    if (outPos_ >= outQ_.size()) {
        outQ_.clear();
        outPos_ = 0;
        wantWrite_ = false;
        // Noted only once the whole queue is out; dropQueue() clears stampDue_, so a reply lost to
        // a write error gets no stamp.
        if (stampDue_)
            transcript_.line(std::string("@").append(std::to_string(nowUs() * 1000)).append(" <"));
        stampDue_ = false;
    }
}

int64_t Output::nextWriteNs() const
{
    if (wantWrite_ || outPos_ >= outQ_.size())
        return -1;
    const int64_t slowAt = faults_.slowUs > 0 ? slowNext_ * 1000 : -1;
    // Unpaced and not slow, bytes stay queued only while the line is full, which the first check
    // has handled.
    if (!paced_)
        return slowAt;
    if (slowAt >= 0)
        return std::max(slowAt, clock_.endOf(0));
    // The reader waits for a line end: the bytes go together when one has crossed, or the
    // last byte queued, and at least every few milliseconds, so that a long line still
    // trickles in at the line's pace.
    constexpr int64_t kSliceNs = 5000000;
    // At least 1 here, so pending - 1 cannot wrap. Index i counts from the first unsent byte, just
    // as endOf() does.
    const std::size_t pending = outQ_.size() - outPos_;
    std::size_t target = pending - 1;
    for (std::size_t i = 0; i < pending; ++i) {
        const char c = outQ_[outPos_ + i];
        if (c == '\r' || c == '\n') {
            target = i;
            break;
        }
    }
    // At 9600 baud a character takes about 1.15 ms, so a long line goes out about five bytes at a
    // time.
    return std::min(clock_.endOf(target), clock_.endOf(0) + kSliceNs);
}

int Output::pollTimeoutUs() const
{
    const int64_t now = nowNs();
    int64_t due = -1;
    if (const int64_t at = nextWriteNs(); at >= 0)
        due = std::max<int64_t>(0, at - now);
    if (faults_.babble && !endlessActive_)
        due = 0;
    if (endlessActive_ && outPos_ >= outQ_.size()) {
        const int64_t d = std::max<int64_t>(0, endlessNext_ * 1000 - now);
        // A negative due means nothing is pending yet, so it must not enter the minimum.
        due = due < 0 ? d : std::min(due, d);
    }
    if (due < 0)
        return -1;
    // Rounded up, so that a wait never ends before what it waits for is due.
    return static_cast<int>(std::min<int64_t>((due + 999) / 1000, 1000000000));
}

} // namespace varosim
