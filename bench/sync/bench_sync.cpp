// Wall time of a full "Device→UI" and of a backup for profile 9 with four 90-entry tables,
// beside the sum of the round-trip times of the same transactions, replayed in the same
// run by a bare client (write, poll(), read to the reply's end) on the same simulator.
#include "app/main_window.h"
#include "backup/backup_lines.h"
#include "backup/memory_sync_host.h"
#include "backup/sync_steps.h"
#include "bench/support/bare_client.h"
#include "link/hardware_serial_port.h"
#include "link/link.h"
#include "params/parameter_access.h"
#include "params/value_store.h"
#include "ptable/table_write.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/sim_process.h"

#include <QApplication>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace
{

constexpr int kRepetitions = 20;
constexpr int kSpeed = 4;
constexpr int kBusId = 3;
const QString kIdent = QStringLiteral("VARO_M410_V20 0 2 5");

struct Sample {
    int transactions = 0;
    double wallMs = 0;
    double roundTripMs = 0;
};

// A simulated profile-9 controller with four full tables and a link to it.
struct Rig {
    explicit Rig(bool rs485) : sim(arguments(rs485))
    {
        link.setRs485(rs485);
        link.setRs485Id(kBusId);
    }
    static QStringList arguments(bool rs485)
    {
        QStringList args{QStringLiteral("--speed"), QString::number(kSpeed)};
        if (rs485)
            args << QStringLiteral("--rs485") << QStringLiteral("--unit")
                 << QString::number(kBusId) + QLatin1Char('=') + kIdent;
        else
            args << QStringLiteral("--ident") << kIdent;
        return args;
    }
    bool open()
    {
        if (!sim.started())
            return false;
        port.setPortName(sim.path());
        link.openAtSpeed(kSpeed);
        for (int n = 1; n <= 4; ++n) {
            QStringList positions;
            for (int k = 0; k < 90; ++k)
                positions.append(QString::number(n * 100000 + k * 37));
            if (!writeTable(link, n, positions, true).written)
                return false;
        }
        return link.connected();
    }

    SimProcess sim;
    HardwareSerialPort port;
    TrafficLog log;
    Link link{port, log};
};

// Runs the procedure, then replays the commands it sent with a bare client while the
// procedure's own port is closed.
Sample measure(const SimProcess &sim, const std::function<void()> &procedure,
               const std::function<void(bool)> &portOpen)
{
    const qsizetype mark = sim.received().size();
    const qint64 start = nowNs();
    procedure();
    Sample sample;
    sample.wallMs = double(nowNs() - start) / 1e6;
    const QStringList commands = sim.received().mid(mark);
    sample.transactions = int(commands.size());
    portOpen(false);
    {
        BareClient bare(sim.path());
        qint64 sum = 0;
        for (const QString &command : commands)
            sum += bare.roundTrip(command.toLatin1(), 1000);
        sample.roundTripMs = double(sum) / 1e6;
    }
    portOpen(true);
    return sample;
}

// The fastest run of each column: on a shared machine the other load only ever adds
// time, to either column at random.
Sample fastest(const std::vector<Sample> &samples)
{
    Sample best = samples.front();
    for (const Sample &s : samples) {
        best.wallMs = std::min(best.wallMs, s.wallMs);
        best.roundTripMs = std::min(best.roundTripMs, s.roundTripMs);
    }
    return best;
}

void printRow(QTextStream &out, const QString &name, const Sample &s)
{
    const double overheadUs = (s.wallMs - s.roundTripMs) * 1000.0 / s.transactions;
    out << name.leftJustified(34) << QString::number(s.transactions).rightJustified(13)
        << QString::number(s.wallMs, 'f', 1).rightJustified(10)
        << QString::number(s.roundTripMs, 'f', 1).rightJustified(12)
        << QString::number(s.wallMs / s.roundTripMs, 'f', 2).rightJustified(8)
        << QString::number(overheadUs, 'f', 0).rightJustified(14) << '\n';
    out.flush();
}

std::vector<Sample> repeat(const std::function<Sample()> &once)
{
    std::vector<Sample> samples;
    for (int i = 0; i < kRepetitions; ++i)
        samples.push_back(once());
    return samples;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    out << "Profile 9, four tables of 90 entries, varo-sim on a pseudo-terminal at 115200 "
           "baud;\nthe fastest of "
        << kRepetitions << " runs, each followed by a bare client's replay of its transactions\n\n";
    out << QStringLiteral("procedure").leftJustified(34)
        << "  transactions   wall ms  sum RTT ms   ratio  overhead us/tx\n";

    for (const bool rs485 : {false, true}) {
        Rig rig(rs485);
        if (!rig.open()) {
            out << "varo-sim did not start (set VARO_BIN_DIR to the folder holding it)\n";
            return 1;
        }
        const QString way = rs485 ? QStringLiteral("RS485") : QStringLiteral("RS232");
        auto portOpen = [&rig](bool open) {
            if (open)
                rig.link.openAtSpeed(kSpeed);
            else
                rig.link.close();
        };
        MemoryValueStore values;
        ParameterAccess access(rig.link, values);
        printRow(out, QStringLiteral("Device→UI, ") + way, fastest(repeat([&] {
                     return measure(
                         rig.sim,
                         [&] {
                             MemorySyncHost host(rig.link, values, 9);
                             readAllParameters(access, 9, host);
                         },
                         portOpen);
                 })));
        printRow(out, QStringLiteral("backup, ") + way, fastest(repeat([&] {
                     return measure(
                         rig.sim, [&] { writeBackupLines(rig.link, 9); }, portOpen);
                 })));
    }

    // The window's own Device→UI: widgets, the table page and the progress reports.
    SimProcess sim(Rig::arguments(false));
    ScriptedUserInterface ui;
    TForm1 form(ui, nullptr, {sim.path()});
    form.control<QTimer>(QStringLiteral("Timer1"))->stop();
    form.runNamedHandler(QStringLiteral("btnComportClick"),
                         form.control<QObject>(QStringLiteral("btnComport")));
    for (int n = 1; n <= 4; ++n) {
        QStringList positions;
        for (int k = 0; k < 90; ++k)
            positions.append(QString::number(n * 100000 + k * 37));
        writeTable(form.link(), n, positions, true);
    }
    auto *button = form.control<QPushButton>(QStringLiteral("btnSynDriverToUi"));
    printRow(out, QStringLiteral("Device→UI in the window, RS232"), fastest(repeat([&] {
                 return measure(
                     sim,
                     [&] {
                         form.runNamedHandler(QStringLiteral("btnSynClick"), button);
                         // Until the window has shown what was read: the log pane's lines
                         // are shown when the window next handles its events.
                         QCoreApplication::processEvents();
                     },
                     [&form, &ui](bool open) {
                         if (open)
                             form.link().openAtSpeed(kSpeed);
                         else
                             form.link().close();
                         // The scripted progress display keeps every report; a real one
                         // keeps none, so the list does not grow from run to run.
                         ui.progress.clear();
                     });
             })));
    return 0;
}
