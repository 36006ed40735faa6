// Saves a PNG of every page of the main window: disconnected in both languages, and
// connected in both languages to simulated controllers of three device profiles, with the
// page-trigger page in both of its modes; the about box; and, in the Chinese window, a
// backup as the user meets it: Qt's own Save As dialog, the progress window half-way,
// the same window once Cancel is pressed, and the box that says what was done; a bus scan;
// and a second controller after a first, with commands typed into the log pane.
#include "app/main_window.h"
#include "app/qt_user_interface.h"
#include "app/widgets/radio_group.h"
#include "app/windows/about_window.h"
#include "app/windows/debug_window.h"
#include "app/windows/list_window.h"
#include "sim/launcher/sim_launcher.h"
#include "tests/support/scripted_user_interface.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <QToolTip>

namespace
{

void settle()
{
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
    form.state().ptmUpdating = true;
    form.control<RadioGroup>(QStringLiteral("rgPtm"))->setItemIndex(mode);
    form.state().ptmUpdating = false;
}

bool shootPages(TForm1 &form, const QString &dir, const QString &stem, bool bothPtModes = false)
{
    auto *pages = form.control<QTabWidget>(QStringLiteral("pcControl"));
    bool ok = true;
    for (int i = 0; i < pages->count(); ++i) {
        pages->setTabVisible(i, true);
        pages->setCurrentIndex(i);
        ok = shoot(form, dir, stem, QStringLiteral("page%1").arg(i + 1)) && ok;
        if (bothPtModes && pages->widget(i)->objectName() == QStringLiteral("tsPage3")) {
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

// Lets the window and a folder listing that is read in the background catch up.
void settleFor(int ms)
{
    QElapsedTimer since;
    since.start();
    while (since.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The part of the virtual screen where the window is, with whatever stands over it, and
// below it as far as below reaches (a tooltip of the status bar opens there).
bool shootScreen(const QWidget &window, const QString &file, int below = 0)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect frame = window.frameGeometry();
    return screen &&
           screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height() + below)
               .save(file);
}

// The real dialogs and progress window, with a hand that takes the pictures and answers
// them: it chooses a file in the Save As dialog, presses Cancel half-way through the
// action and closes the box that follows.
class ShootingUserInterface : public QtUserInterface
{
public:
    ShootingUserInterface(const QString &dir, const QString &savePath)
        : m_dir(dir), m_savePath(savePath)
    {
    }

    // The window comes into being after its user interface, so it is handed over later.
    void setForm(TForm1 *form) { m_form = form; }

    QStringList missing() const
    {
        QStringList names;
        for (const char *name : {"file-dialog-zh", "progress-running-zh", "progress-cancelling-zh",
                                 "progress-cancelled-zh"}) {
            if (!m_taken.contains(QString::fromLatin1(name)))
                names.append(QString::fromLatin1(name));
        }
        return names;
    }

    QString saveFileName(const QString &dialogName, const QString &filter,
                         const QString &defaultSuffix) override
    {
        auto *dialog = m_form->control<QFileDialog>(dialogName);
        dialog->setDirectory(QFileInfo(m_savePath).absolutePath());
        QTimer::singleShot(0, dialog, [this, dialog] {
            settleFor(600);
            if (dialog->grab().save(file(QStringLiteral("file-dialog-zh"))))
                m_taken.insert(QStringLiteral("file-dialog-zh"));
            // As a user would: the name typed, then Save.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            if (name && buttons && buttons->button(QDialogButtonBox::Save)) {
                name->setText(QFileInfo(m_savePath).fileName());
                buttons->button(QDialogButtonBox::Save)->click();
            }
            if (dialog->isVisible())
                dialog->reject();
        });
        return QtUserInterface::saveFileName(dialogName, filter, defaultSuffix);
    }

    void showProgress(const QString &action, int done, int total, bool cancellable) override
    {
        QtUserInterface::showProgress(action, done, total, cancellable);
        if (m_cancelPressed || total <= 0 || done * 2 < total)
            return;
        m_cancelPressed = true;
        settleFor(200);
        if (shootScreen(*m_form, file(QStringLiteral("progress-running-zh"))))
            m_taken.insert(QStringLiteral("progress-running-zh"));
        auto *buttons = m_form->findChild<QDialogButtonBox *>(QStringLiteral("btnProgressCancel"));
        if (!buttons || !buttons->button(QDialogButtonBox::Cancel))
            return;
        buttons->button(QDialogButtonBox::Cancel)->click();
        settleFor(200);
        if (shootScreen(*m_form, file(QStringLiteral("progress-cancelling-zh"))))
            m_taken.insert(QStringLiteral("progress-cancelling-zh"));
    }

    Button messageBox(const QString &title, const QString &text, Icon icon,
                      Buttons buttons) override
    {
        QTimer::singleShot(0, [this] {
            settleFor(300);
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (m_cancelPressed &&
                shootScreen(*m_form, file(QStringLiteral("progress-cancelled-zh"))))
                m_taken.insert(QStringLiteral("progress-cancelled-zh"));
            box->accept();
        });
        return QtUserInterface::messageBox(title, text, icon, buttons);
    }

private:
    QString file(const QString &stem) const { return QStringLiteral("%1/%2.png").arg(m_dir, stem); }

    TForm1 *m_form = nullptr;
    QString m_dir;
    QString m_savePath;
    QSet<QString> m_taken;
    bool m_cancelPressed = false;
};

// A backup from a slow controller in the Chinese window, cancelled half-way.
bool shootCancelledBackup(const QString &dir)
{
    QTextStream err(stderr);
    SimLauncher sim;
    QString error;
    if (!sim.start(QCoreApplication::applicationDirPath(),
                   {QStringLiteral("--ident"), QStringLiteral("VARO_K450 0 1 3")}, &error)) {
        err << error << Qt::endl;
        return false;
    }
    // The folder the dialog shows, the same in every run, with two earlier backups in it.
    QDir folder(QDir::temp().filePath(QStringLiteral("varo-backups")));
    folder.removeRecursively();
    folder.mkpath(QStringLiteral("."));
    for (const QString &name :
         {QStringLiteral("K450-line1.txt"), QStringLiteral("K450-line2.txt")}) {
        QFile earlier(folder.filePath(name));
        if (!earlier.open(QIODevice::WriteOnly))
            return false;
    }
    const QString savePath = folder.filePath(QStringLiteral("K450-line3.txt"));

    ShootingUserInterface ui(dir, savePath);
    TForm1 form(ui, nullptr, {sim.devicePath()});
    TfrmAboutKor about(&form);
    TfrmList list(&form);
    TfrmDebug debug(&form);
    ui.setWindows(&form, &about, &list, &debug);
    ui.setForm(&form);
    form.move(0, 0);
    form.show();
    form.control<QPushButton>(QStringLiteral("btnComport"))->click();
    settle();
    if (!form.link().connected()) {
        err << "could not connect to the simulated controller for the backup" << Qt::endl;
        return false;
    }
    // Qt's own dialog, which can be grabbed; a desktop's native one could not.
    form.control<QFileDialog>(QStringLiteral("SaveDialog1"))
        ->setOption(QFileDialog::DontUseNativeDialog);
    // Replies slow enough for the half-way point to be seen: about 3 ms a byte.
    sim.writeLine(QStringLiteral("fault slow=3000"));
    form.control<QPushButton>(QStringLiteral("btnBackUpToFile"))->click();
    settle();
    form.link().close();
    const QStringList missing = ui.missing();
    if (!missing.isEmpty())
        err << "not taken: " << missing.join(QStringLiteral(", ")) << Qt::endl;
    if (QFile::exists(savePath)) {
        err << "the cancelled backup wrote a file" << Qt::endl;
        return false;
    }
    return missing.isEmpty();
}

// Grabs the screen when the list of units found opens, then chooses the first unit.
class ScanShootingUserInterface : public QtUserInterface
{
public:
    ScanShootingUserInterface(const QString &file) : m_file(file) {}

    void setForm(TForm1 *form) { m_form = form; }
    bool taken() const { return m_taken; }

    int chooseFromList(const QString &caption, const QString &heading, const QStringList &items,
                       const QString &chooseCaption, const QString &cancelCaption) override
    {
        QTimer::singleShot(0, [this] {
            settleFor(300);
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            m_taken = shootScreen(*m_form, m_file);
            dialog->accept();
        });
        return QtUserInterface::chooseFromList(caption, heading, items, chooseCaption,
                                               cancelCaption);
    }

private:
    TForm1 *m_form = nullptr;
    QString m_file;
    bool m_taken = false;
};

// A scan of a simulated bus with units 2 and 5, disconnected, in the window's language:
// the page with the scan button, and the list of the units found over the window.
bool shootBusScan(const QString &dir, const QString &language)
{
    QTextStream err(stderr);
    SimLauncher sim;
    QString error;
    if (!sim.start(QCoreApplication::applicationDirPath(),
                   {QStringLiteral("--rs485"), QStringLiteral("--unit"),
                    QStringLiteral("2=VARO_K410 0 2 5"), QStringLiteral("--unit"),
                    QStringLiteral("5=VARO_M410_V20 0 2 5")},
                   &error)) {
        err << error << Qt::endl;
        return false;
    }
    ScanShootingUserInterface ui(QStringLiteral("%1/scan-dialog-%2.png").arg(dir, language));
    TForm1 form(ui, nullptr, {sim.devicePath()});
    ui.setMainWindow(&form);
    ui.setForm(&form);
    form.move(0, 0);
    form.show();
    if (language == QStringLiteral("en"))
        switchLanguage(form, QStringLiteral("mmEnglish"));
    form.control<RadioGroup>(QStringLiteral("rgComport"))->setItemIndex(1);
    settle();
    bool ok = shoot(form, dir, QStringLiteral("scan-") + language, QStringLiteral("page1"));
    form.control<QPushButton>(QStringLiteral("btnRs485Scan"))->click();
    settle();
    if (!ui.taken()) {
        err << "the list of units found was not shown" << Qt::endl;
        return false;
    }
    ok = shoot(form, dir, QStringLiteral("scan-chosen-") + language, QStringLiteral("page1")) && ok;
    return ok;
}

// Keys typed into the log pane as by hand, each line ended by Enter.
void typeLines(QWidget *pane, const QStringList &lines)
{
    for (const QString &line : lines) {
        for (const QChar ch : line) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(pane, &press);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(pane, &enter);
        settleFor(300);
    }
}

// A second controller after a first, in the window's language: the version field right
// after connecting to the second, the log pane with commands typed into it and their
// answers, and the status bar after the log is saved, with the whole note in its tooltip.
bool shootSecondController(const QString &dir, const QString &language)
{
    QTextStream err(stderr);
    SimLauncher first;
    SimLauncher second;
    QString error;
    if (!first.start(QCoreApplication::applicationDirPath(),
                     {QStringLiteral("--ident"), QStringLiteral("VARO_M410_V20 0 2 5")}, &error) ||
        !second.start(QCoreApplication::applicationDirPath(),
                      {QStringLiteral("--ident"), QStringLiteral("VARO_K410 0 2 5")}, &error)) {
        err << error << Qt::endl;
        return false;
    }
    QDir folder(QDir::temp().filePath(QStringLiteral("varo-logs")));
    folder.removeRecursively();
    folder.mkpath(QStringLiteral("."));
    ScriptedUserInterface ui;
    ui.saveNames = {folder.filePath(QStringLiteral("line3-K410-after-M410.log"))};
    TForm1 form(ui, nullptr, {first.devicePath(), second.devicePath()});
    form.move(0, 0);
    form.show();
    if (language == QStringLiteral("en"))
        switchLanguage(form, QStringLiteral("mmEnglish"));
    auto *connect = form.control<QPushButton>(QStringLiteral("btnComport"));
    auto *ports = form.control<QComboBox>(QStringLiteral("cbComport"));
    ports->setCurrentIndex(ports->findText(first.devicePath()));
    connect->click();
    form.control<QPushButton>(QStringLiteral("btnVer"))->click();
    connect->click();
    ports->setCurrentIndex(ports->findText(second.devicePath()));
    connect->click();
    settle();
    if (!form.link().connected() || !ui.boxes.isEmpty()) {
        err << "could not connect to the second simulated controller" << Qt::endl;
        return false;
    }
    const QString stem = QStringLiteral("second-controller-") + language;
    bool ok = shoot(form, dir, stem, QStringLiteral("connected"));
    typeLines(form.control<QWidget>(QStringLiteral("mmUartList")),
              {QStringLiteral("idn"), QStringLiteral("ifp"), QStringLiteral("mul")});
    ok = shoot(form, dir, stem, QStringLiteral("typed")) && ok;
    if (auto *save = form.control<QAction>(QStringLiteral("miLogSave")))
        save->trigger();
    settle();
    auto *bar = form.control<QWidget>(QStringLiteral("StatusBar1"));
    const QList<QLabel *> panels = bar->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    if (!panels.isEmpty()) {
        QLabel *note = panels.last();
        const QPoint at = note->mapToGlobal(QPoint(20, note->height() / 2));
        QToolTip::showText(at, note->toolTip(), note);
        settleFor(300);
        const int below = QToolTip::isVisible() ? 40 : 0;
        ok = shootScreen(form, QStringLiteral("%1/%2-log-saved.png").arg(dir, stem), below) && ok;
        QToolTip::hideText();
    }
    form.link().close();
    return ok;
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
        // A table with a position lower than the one before it, a repeated one and a line
        // that is no position, for the picture beside the editor.
        form.control<QPlainTextEdit>(QStringLiteral("memPtTable"))
            ->setPlainText(QStringLiteral("0\n100\n200\n150\n300\n300\n400\n45O"));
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
        if (!form.link().connected() || !ui.boxes.isEmpty()) {
            err << "could not connect to the simulated " << device.ident << Qt::endl;
            ok = false;
        }
        const QString stem = QStringLiteral("connected-profile%1").arg(device.profile);
        ok = shootPages(form, dir, stem + QStringLiteral("-zh"), true) && ok;
        switchLanguage(form, QStringLiteral("mmEnglish"));
        ok = shootPages(form, dir, stem + QStringLiteral("-en"), true) && ok;
        form.link().close();
    }
    ok = shootCancelledBackup(dir) && ok;
    ok = shootBusScan(dir, QStringLiteral("zh")) && ok;
    ok = shootBusScan(dir, QStringLiteral("en")) && ok;
    ok = shootSecondController(dir, QStringLiteral("zh")) && ok;
    ok = shootSecondController(dir, QStringLiteral("en")) && ok;
    return ok ? 0 : 1;
}
