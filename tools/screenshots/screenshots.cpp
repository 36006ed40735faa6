// Saves a PNG of every page of the main window: disconnected in both languages, and
// connected in English to simulated controllers of three device profiles.
#include "app/main_window.h"
#include "app/scripted_user_interface.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>

namespace
{

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

QString startSimulator(QProcess &sim, const QString &ident)
{
    sim.start(QCoreApplication::applicationDirPath() + QStringLiteral("/varo-sim"),
              {QStringLiteral("--ident"), ident});
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000))
        return {};
    return QString::fromLocal8Bit(sim.readLine()).trimmed();
}

bool shootPages(TForm1 &form, const QString &dir, const QString &stem)
{
    auto *pages = form.control<QTabWidget>(QStringLiteral("pcControl"));
    bool ok = true;
    for (int i = 0; i < pages->count(); ++i) {
        pages->setTabVisible(i, true);
        pages->setCurrentIndex(i);
        settle();
        const QString name = QStringLiteral("%1/%2-page%3.png").arg(dir, stem).arg(i + 1);
        ok = form.grab().save(name) && ok;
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

    const struct {
        int profile;
        const char *ident;
    } devices[] = {{0, "KOR_QX V0.0.4"}, {4, "VARO_K450 0 1 3"}, {9, "VARO_M410_V20 0 2 5"}};
    for (const auto &device : devices) {
        QProcess sim;
        const QString path = startSimulator(sim, QString::fromLatin1(device.ident));
        if (path.isEmpty()) {
            err << "varo-sim did not start" << Qt::endl;
            return 1;
        }
        ScriptedUserInterface ui;
        TForm1 form(ui, nullptr, {path});
        form.show();
        switchLanguage(form, QStringLiteral("mmEnglish"));
        form.control<QPushButton>(QStringLiteral("btnComport"))->click();
        settle();
        if (!form.link().connected() || !ui.boxes.isEmpty()) {
            err << "could not connect to the simulated " << device.ident << Qt::endl;
            ok = false;
        }
        ok = shootPages(form, dir, QStringLiteral("connected-profile%1").arg(device.profile)) && ok;
        form.link().close();
        sim.terminate();
        sim.waitForFinished(2000);
    }
    return ok ? 0 : 1;
}
