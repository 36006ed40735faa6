#pragma once

#include "tools/sim_launcher/sim_launcher.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class SerialPort;
class SimulatedLine;

// What the simulator noted between a mark and a closing command: every line of its
// transcript, notes included.
struct SimTraffic {
    QStringList lines;

    // The lines as one text, which a failed comparison shows in full.
    QString text() const { return lines.join(QLatin1Char('\n')); }

    // The commands received at matching line settings, in order.
    QStringList commands() const;
    // The notes of bytes that arrived at wrong line settings (while a port was being opened
    // or closed, say), which the simulator read but never took for commands.
    QStringList ignored() const;
};

// A simulated controller with its traffic transcript: a varo-sim child process serving a
// pseudo-terminal, or where there is none (Windows, or VARO_TEST_SIM=in-process) the same
// controller served inside the test's own process under a port name.
class SimProcess
{
public:
    explicit SimProcess(const QStringList &arguments = {});
    ~SimProcess();

    // Whether simulators are served inside the process.
    static bool inProcess();
    // A port for the window that opens the simulator by its path: nullptr, for the window's
    // own system port, when the simulator is on a pseudo-terminal.
    static SerialPort *windowPort();
    // A port that opens the simulator by its path, and the system's ports by theirs.
    static SerialPort *newPort();

    // False when the simulator did not start or printed no device path.
    bool started() const { return m_started; }
    QString path() const;

    // The transcript's lines: "> command received", "< reply sent", "# event".
    QStringList transcript() const;
    // The commands received, in order.
    QStringList received() const;
    // The number of transcript lines so far, to pass to drainedSince.
    qsizetype mark() const { return transcript().size(); }
    // Everything the simulator noted after the mark, once it has read every byte sent to it
    // before this call: a closing line goes out at the given speed over a port of its own
    // and the lines from it on are left out. Every other port on the device must be closed.
    // When the closing command does not arrive as it was sent, the last line says so.
    SimTraffic drainedSince(qsizetype mark, int speedIndex = 0) const;
    // Sends a run-time control line ("fault silence", "fault clear") to the simulator.
    void control(const QString &line);
    void kill();

private:
    QTemporaryDir m_dir;
    SimLauncher m_launcher;
    std::shared_ptr<SimulatedLine> m_line;
    bool m_started = false;
};

// varo-cli is a program of its own: it reaches a simulated controller only on a
// pseudo-terminal, so a case that runs it is skipped where simulators are served inside the
// test (Windows).
#define VARO_SKIP_CLI_WITHOUT_PTY()                                                                \
    do {                                                                                           \
        if (SimProcess::inProcess())                                                               \
            QSKIP("varo-cli reaches a simulated controller only on a pseudo-terminal");            \
    } while (false)
