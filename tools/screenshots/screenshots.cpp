// Saves a PNG of every page of the main window: disconnected in both languages, and
// connected in both languages to simulated controllers of three device profiles, with the
// page-trigger page in both of its modes; and the about box.
#include "app/main_window.h"
#include "app/widgets/radio_group.h"
#include "app/windows/about_window.h"
#include "tests/support/scripted_user_interface.h"
#include "tools/sim_launcher/sim_launcher.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>

namespace
{

void settle()
{
    // Handling an event can post others, such as a layout request after a resize, so one pass may
    // leave the window half drawn.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

bool shoot(TForm1 &form, const QString &dir, const QString &stem, const QString &page)
{
    settle();
    return form.grab().save(QStringLiteral("%1/%2-%3.png").arg(dir, stem, page));
}

// Shows the page-trigger page's other group without writing the mode to the device.
void selectPtMode(TForm1 &form, int mode)
{
    // The flag has to be up before the index changes, as the form may be notified from inside
    // setItemIndex.
    form.state().ptmUpdating = true;
    form.control<RadioGroup>(QStringLiteral("rgPtm"))->setItemIndex(mode);
    form.state().ptmUpdating = false;
}

// Saves one picture per tab, numbered from 1. A failed save does not end the loop, but makes the
// result false.
bool shootPages(TForm1 &form, const QString &dir, const QString &stem, bool bothPtModes = false)
{
    auto *pages = form.control<QTabWidget>(QStringLiteral("pcControl"));
    bool ok = true;
    for (int i = 0; i < pages->count(); ++i) {
        // A hidden tab is shown so that it gets its picture too, and it stays visible afterwards.
        pages->setTabVisible(i, true);
        pages->setCurrentIndex(i);
        // shoot() stands to the left of &&, so it still runs after an earlier failure.
        ok = shoot(form, dir, stem, QStringLiteral("page%1").arg(i + 1)) && ok;
        if (bothPtModes && pages->widget(i)->objectName() == QStringLiteral("tsPage3")) {
            // 1 - mode is the other of the two groups: from index 0 the extra picture is named
            // mode1. The first mode is then selected again for the pages that follow.
            const int mode = form.control<RadioGroup>(QStringLiteral("rgPtm"))->itemIndex();
            selectPtMode(form, 1 - mode);
            ok = shoot(form, dir, stem, QStringLiteral("page%1-mode%2").arg(i + 1).arg(1 - mode)) &&
                 ok;
            selectPtMode(form, mode);
        }
    }
    pages->setCurrentIndex(0);
    return ok;
}

void switchLanguage(TForm1 &form, const QString &action)
{
    if (auto *item = form.control<QAction>(action))
        item->trigger();
    settle();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    const QString dir = args.size() > 1 ? args.at(1) : QStringLiteral("docs/screenshots");
    QDir().mkpath(dir);
    bool ok = true;

    {
        ScriptedUserInterface ui;
        TForm1 form(ui);
        form.show();
        settle();
        ok = shootPages(form, dir, QStringLiteral("zh")) && ok;
        switchLanguage(form, QStringLiteral("mmEnglish"));
        ok = shootPages(form, dir, QStringLiteral("en")) && ok;
    }

    {
        TfrmAboutKor about;
        about.show();
        settle();
        ok = about.grab().save(QStringLiteral("%1/about.png").arg(dir)) && ok;
    }

    const struct {
        int profile;
        const char *ident;
    } devices[] = {{0, "KOR_QX V0.0.4"}, {4, "VARO_K450 0 1 3"}, {9, "VARO_M410_V20 0 2 5"}};
    for (const auto &device : devices) {
        // The simulator and ui are declared before the form, so the form, which uses both, is
        // destroyed first.
        SimLauncher sim;
        QString error;
        if (!sim.start(QCoreApplication::applicationDirPath(),
                       {QStringLiteral("--ident"), QString::fromLatin1(device.ident)}, &error)) {
            err << error << Qt::endl;
            return 1;
        }
        const QString path = sim.devicePath();
        ScriptedUserInterface ui;
        TForm1 form(ui, nullptr, {path});
        form.show();
        form.control<QPushButton>(QStringLiteral("btnComport"))->click();
        settle();
        // An entry in ui.boxes counts as a failure even when the link is up. The pages are still
        // saved, and the exit status becomes 1.
        if (!form.link().connected() || !ui.boxes.isEmpty()) {
            err << "could not connect to the simulated " << device.ident << Qt::endl;
            ok = false;
        }
        const QString stem = QStringLiteral("connected-profile%1").arg(device.profile);
        ok = shootPages(form, dir, stem + QStringLiteral("-zh"), true) && ok;
        switchLanguage(form, QStringLiteral("mmEnglish"));
        ok = shootPages(form, dir, stem + QStringLiteral("-en"), true) && ok;
        // The link is closed while the simulator still exists, before the end of the block
        // destroys it.
        form.link().close();
    }
    return ok ? 0 : 1;
}
