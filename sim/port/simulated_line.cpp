/*
 * Runs a controller inside the process and keeps it findable by name through a mutex-guarded map
 * of weak pointers, so the map never keeps a line alive. start() builds the controller, wires its
 * three callbacks to the line and registers the name last. Bytes from write() go straight to the
 * controller, whose replies collect in one receive buffer until take() removes them. Whichever way
 * the controller ends, markGone() sets a flag that turns later writes, steps and controls into
 * no-ops and tells the listeners.
 */
#include "sim/port/simulated_line.h"

#include "sim/core/controller.h"
#include "sim/core/options.h"

#include <QMutex>
#include <QMutexLocker>
#include <map>
#include <utility>

namespace
{

// The lines by name, for ports to find; a line is removed when its last holder lets go.
QMutex registryMutex;
std::map<QString, std::weak_ptr<SimulatedLine>> &registry()
{
    static std::map<QString, std::weak_ptr<SimulatedLine>> lines;
    return lines;
}

} // namespace

SimulatedLine::~SimulatedLine()
{
    // A line that has gone is not finished a second time here.
    if (m_controller && !m_gone)
        m_controller->finish();
    const QMutexLocker lock(&registryMutex);
    const auto it = registry().find(m_name);
    // A start() refused because its name is taken destroys a line with that same name; the check
    // keeps the running line's entry in place.
    if (it != registry().end() && it->second.expired())
        registry().erase(it);
}

std::shared_ptr<SimulatedLine> SimulatedLine::start(const QString &name,
                                                    const QStringList &arguments, QString *error)
{
    const auto fail = [error](const QString &reason) -> std::shared_ptr<SimulatedLine> {
        if (error)
            *error = reason;
        return nullptr;
    };
    // The same command line as varo-sim's, parsed by the same code.
    std::vector<std::string> words{"varo-sim"};
    for (const QString &argument : arguments)
        words.push_back(argument.toStdString());
    // The pointers lead into the strings of words, so words must be complete before this and must
    // not grow afterwards.
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    varosim::Options options;
    int exitCode = 0;
    if (!varosim::parseArgs(static_cast<int>(argv.size()), argv.data(), options, exitCode))
        return fail(QStringLiteral("The simulated controller's arguments are not valid: %1")
                        .arg(arguments.join(QLatin1Char(' '))));
    if (!options.link.empty())
        return fail(QStringLiteral("A simulated controller inside the program has no --link."));

    std::shared_ptr<SimulatedLine> line(new SimulatedLine);
    line->m_name = name;
    SimulatedLine *raw = line.get();
    // The callbacks hold a plain pointer: the line owns the controller, and a shared pointer in
    // here would be a cycle that keeps both alive for good.
    varosim::LineAccess access{[raw](long &baud, bool &parodd) {
                                   baud = raw->m_baud;
                                   parodd = raw->m_oddParity;
                                   return true;
                               },
                               [raw](const char *bytes, std::size_t count, std::string &) -> long {
                                   // The buffer takes the whole count at once, so the controller
                                   // never meets a short write on this line.
                                   raw->m_received.append(bytes, static_cast<qsizetype>(count));
                                   return static_cast<long>(count);
                               },
                               [raw] { raw->markGone(); }};
    line->m_controller =
        std::make_unique<varosim::Controller>(std::move(options), std::move(access));
    std::string reason;
    if (!line->m_controller->start(reason, exitCode))
        return fail(QStringLiteral("The simulated controller did not start: %1")
                        .arg(QString::fromStdString(reason)));
    {
        const QMutexLocker lock(&registryMutex);
        auto &slot = registry()[name];
        // An expired entry counts as free and is overwritten. On refusal the lock goes with this
        // inner block, before line is destroyed, whose destructor takes the same mutex.
        if (!slot.expired())
            return fail(
                QStringLiteral("A simulated controller named %1 is running already.").arg(name));
        slot = line;
    }
    line->m_controller->startUpNote(name.toStdString() + " (inside the program)");
    return line;
}

std::shared_ptr<SimulatedLine> SimulatedLine::find(const QString &name)
{
    const QMutexLocker lock(&registryMutex);
    const auto it = registry().find(name);
    // lock() also gives nullptr for a line whose last holder has let go but whose entry is not
    // erased yet.
    return it == registry().end() ? nullptr : it->second.lock();
}

bool SimulatedLine::claim(const void *port)
{
    // A port that holds the line already may claim it again.
    if (m_holder && m_holder != port)
        return false;
    m_holder = port;
    return true;
}

void SimulatedLine::release(const void *port)
{
    if (m_holder == port)
        m_holder = nullptr;
}

void SimulatedLine::setSettings(long baud, bool oddParity)
{
    m_baud = baud;
    m_oddParity = oddParity;
}

void SimulatedLine::write(const QByteArray &bytes)
{
    if (m_gone)
        return;
    m_controller->receive(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    step();
}

qint64 SimulatedLine::step()
{
    if (!m_gone)
        m_controller->step();
    return m_received.size();
}

QByteArray SimulatedLine::take(qint64 count)
{
    const QByteArray bytes = m_received.left(count);
    // Removes what was really taken: with 3 bytes waiting, take(5) returns 3 and leaves none.
    m_received.remove(0, bytes.size());
    return bytes;
}

int SimulatedLine::dueInUs() const
{
    return m_gone ? -1 : m_controller->timeoutUs();
}

void SimulatedLine::control(const QString &line)
{
    if (m_gone)
        return;
    m_controller->control(line.toStdString());
    if (m_controller->quitRequested()) {
        // Finished before the listeners hear of it; markGone() notifies them itself, hence the
        // return.
        m_controller->finish();
        markGone();
        return;
    }
    notify();
}

void SimulatedLine::stop()
{
    if (m_gone)
        return;
    m_controller->note("# stopped by its owner: exiting");
    m_controller->finish();
    markGone();
}

void SimulatedLine::setListener(const void *owner, std::function<void()> listener)
{
    removeListener(owner);
    m_listeners.emplace_back(owner, std::move(listener));
}

void SimulatedLine::removeListener(const void *owner)
{
    std::erase_if(m_listeners, [owner](const auto &entry) { return entry.first == owner; });
}

void SimulatedLine::notify()
{
    // A copy, because a listener may add or remove listeners while the loop runs.
    const auto listeners = m_listeners;
    for (const auto &entry : listeners)
        entry.second();
}

void SimulatedLine::markGone()
{
    if (m_gone)
        return;
    // Set before notify(), since listeners ask gone() to tell an ended line from a changed one.
    // Unread bytes are dropped, so step() returns 0 from here on.
    m_gone = true;
    m_received.clear();
    notify();
}
