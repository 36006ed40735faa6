/*
 * Turns the command line into one of three outcomes: a text printed at once, a new Debug page code
 * stored, or the window run until it closes. Options are read first and an exit code of 0 or more
 * ends the process there, so neither the help text nor the code change needs a display. The exit
 * code is 2 for a command line that cannot be used and 1 for other failures; after the window it
 * is what the event loop returned.
 */
#include "app/application_identity.h"
#include "app/controllers.h"
#include "app/debug_password.h"
#include "app/demo.h"
#include "app/display_check.h"
#include "app/main_window.h"
#include "app/mapped_probe.h"
#include "app/parent_console.h"
#include "app/program_arguments.h"
#include "app/qt_user_interface.h"
#include "app/shipped_fonts.h"
#include "backup/output_file.h"
#include "link/port_address.h"
#include "link/wine.h"
#include "varo_version.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QMessageBox>
#include <QScreen>
#include <QTextStream>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace
{

struct Options {
    QStringList ports;
    QString logPath;
    bool demo = false;
    bool setDebugPassword = false;
};

void printUsage(FILE *out)
{
    std::fputs("Usage: varo-setting [--port PATH|ADDRESS]... [--demo] [--log FILE]\n"
               "  or:  varo-setting --set-debug-password   (reads the new code from stdin)\n"
               "The window that configures and tests VARO position-trigger controllers over\n"
               "a serial line.\n"
               "\n"
               "Options:\n"
               "  --port PATH            list PATH first among the serial ports (repeatable)\n"
               "  --port ADDRESS         list a serial device server's port first:\n"
               "                         rfc2217://HOST:PORT or tcp://HOST:PORT (raw TCP)\n"
               "  --demo                 start the simulated controller and list it first\n"
               "  --log FILE             append the serial traffic to FILE, with times\n"
               "  --set-debug-password   store a new Debug page code: lower-case letters only\n"
               "  --version              show the program's name and version\n"
               "  --help                 show this text\n",
               out);
}

// Returns -1 to go on, or the exit code.
int parseOptions(const QStringList &arguments, Options &options)
{
    // Index 0 is the program's own name. Options act from left to right and the first one that
    // returns settles the matter: --version --bad prints the version and gives 0, the reverse
    // order gives 2.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        // A value option given last without its value, as in --log alone, matches no branch and
        // ends as an unknown option with code 2.
        if ((arg == u"--port"_s && i + 1 < arguments.size()) || arg.startsWith(u"--port="_s)) {
            // The 7 is the length of --port= with its equals sign; ++i consumes the value so that
            // the loop does not read it as an option.
            const QString name = arg == u"--port"_s ? arguments.at(++i) : arg.mid(7);
            if (!isPortAddress(name)) {
                options.ports.append(name);
                continue;
            }
            QString problem;
            const std::optional<PortAddress> address = parsePortAddress(name, &problem);
            if (!address) {
                useParentConsole();
                std::fprintf(stderr, "varo-setting: --port %s: %s\n",
                             name.toLocal8Bit().constData(), problem.toLocal8Bit().constData());
                return 2;
            }
            options.ports.append(address->text());
        } else if (arg == u"--log"_s && i + 1 < arguments.size()) {
            options.logPath = arguments.at(++i);
        } else if (arg.startsWith(u"--log="_s)) {
            options.logPath = arg.mid(6);
        } else if (arg == u"--demo"_s) {
            options.demo = true;
        } else if (arg == u"--set-debug-password"_s) {
            options.setDebugPassword = true;
        } else if (arg == u"--version"_s) {
            useParentConsole();
            std::printf("varo-setting %s\n", varo::kVersion);
            return 0;
        } else if (arg == u"--help"_s || arg == u"-h"_s) {
            useParentConsole();
            printUsage(stdout);
            return 0;
        } else {
            useParentConsole();
            std::fprintf(stderr, "varo-setting: unknown option %s\n",
                         arg.toLocal8Bit().constData());
            printUsage(stderr);
            return 2;
        }
    }
    return -1;
}

int setDebugPassword(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream in(stdin);
    // Just the first line counts, without the blanks around it; input that ends at once gives an
    // empty code.
    const QString code = in.readLine().trimmed();
    if (!DebugPassword::isValidCode(code)) {
        std::fputs("varo-setting: the code must be one or more lower-case letters a to z; "
                   "nothing was changed\n",
                   stderr);
        return 1;
    }
    if (!DebugPassword::store(code)) {
        std::fputs("varo-setting: the settings could not be written\n", stderr);
        return 1;
    }
    std::fputs("varo-setting: the Debug page code was changed\n", stdout);
    return 0;
}

int runWindow(QApplication &app, const Options &options)
{
    QStringList ports = options.ports;
    Demo demo;
    if (options.demo) {
        demo.start(QCoreApplication::applicationDirPath());
        // Goes ahead of the ports from the command line: --port A --demo lists the demo's port,
        // then A.
        ports.prepend(demo.portName());
    }

    // Declared before the window, which keeps a reference to it, so that the window is destroyed
    // first.
    QtUserInterface ui;
    TForm1 form(ui, demo.windowPort(), ports);
    if (!options.logPath.isEmpty())
        form.controller<TrafficLogController>().startLogFile(
            options.logPath, QDateTime::currentDateTime(),
            form.control<QComboBox>(u"cbComport"_s)->currentText());
    // The about box, the status list and the password dialog are made when first shown.
    ui.setMainWindow(&form);

    MappedProbe::install(&form);
    form.show();
    // The frame's size is known only once the window is shown, so centring comes afterwards. On a
    // free area of 1920 by 1040 at 0,0 the centre is 959,519, and a frame of 886 by 610 goes to
    // 516,214.
    if (QScreen *screen = form.screen()) {
        const QRect frame = form.frameGeometry();
        form.move(screen->availableGeometry().center() -
                  QPoint(frame.width() / 2, frame.height() / 2));
    }
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    occupyClosedStandardDescriptors();
    ignoreFileSizeSignal();
    Options options;
    if (const int code = parseOptions(programArguments(argc, argv), options); code >= 0)
        return code;
    if (options.setDebugPassword) {
        useParentConsole();
        return setDebugPassword(argc, argv);
    }
    // Tested before the QApplication is made, since Qt ends the process when it cannot open a
    // display.
    if (!hasDisplay(thisWindowSystem(),
                    [](const char *name) { return qEnvironmentVariable(name); })) {
        std::fputs("varo-setting: no display found (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM "
                   "are unset).\nThe window needs a graphical session; on a console or in scripts "
                   "use varo-cli, which offers the same device operations.\n",
                   stderr);
        return 1;
    }

    int code = 0;
    {
        // The block around it destroys the QApplication before the streams are flushed and
        // endProcessUnderWine gets the code.
        QApplication app(argc, argv);
        nameApplication();
        addShippedFonts();
        // Catches what escapes while the window is built or run. By then the window is destroyed,
        // hence the null parent, but the QApplication still lives, which the message box needs.
        try {
            code = runWindow(app, options);
        } catch (const std::exception &error) {
            QMessageBox::critical(nullptr, QString::fromUtf16(TForm1::kTitle),
                                  QString::fromUtf8(error.what()));
            code = 1;
        }
    }
    std::fflush(stdout);
    std::fflush(stderr);
    endProcessUnderWine(code);
    return code;
}
