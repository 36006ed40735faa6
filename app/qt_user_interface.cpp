/*
 * Carries out the program's requests to the user through modal Qt dialogs and a few secondary
 * windows, all parented to one main window. The secondary windows are either handed in by
 * setWindows or, after setMainWindow, made on first use; one flag decides whether a missing one
 * may be made. File dialogs belong to the main window and are found by name, while message boxes
 * and the list choice are built anew for each call. The progress window comes with the first
 * showProgress and is kept for later runs.
 */
#include "app/qt_user_interface.h"

#include "app/main_window.h"
#include "app/windows/about_window.h"
#include "app/windows/debug_window.h"
#include "app/windows/list_window.h"
#include "app/windows/progress_window.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// The file dialogs offer "ALL Files (*.*)", which is meant as every file; taken literally
// it would hide the names without a dot, so the dialog's folder view is given "*" instead.
void showEveryFileForAllFiles(QFileDialog *dialog, const QString &nameFilter)
{
    // The text is one that nameFilters built: "ALL Files|*.*" arrives as "ALL Files (*.*)" and
    // matches, while "LOG Files (*.log)" leaves the model as Qt set it.
    if (!nameFilter.endsWith(u"(*.*)"_s))
        return;
    // Qt's own dialog lists through its model; a native dialog has none.
    if (auto *model = dialog->findChild<QFileSystemModel *>(QString(), Qt::FindDirectChildrenOnly))
        model->setNameFilters({u"*"_s});
}

} // namespace

void QtUserInterface::setWindows(QWidget *mainWindow, TfrmAboutKor *about, TfrmList *list,
                                 TfrmDebug *debug)
{
    m_mainWindow = mainWindow;
    m_about = about;
    m_list = list;
    m_debug = debug;
    // A window passed as null stays null from here on, and the calls that need it do nothing or
    // answer with an empty string.
    m_makeWindows = false;
}

void QtUserInterface::setMainWindow(QWidget *mainWindow)
{
    setWindows(mainWindow, nullptr, nullptr, nullptr);
    // Has to follow setWindows, which clears the flag. A null main window leaves it false, so no
    // window is made without a parent.
    m_makeWindows = mainWindow != nullptr;
}

TfrmAboutKor *QtUserInterface::about()
{
    // The pointer is kept, so later calls show the same window. list() and debug() work the same
    // way.
    if (!m_about && m_makeWindows)
        m_about = new TfrmAboutKor(m_mainWindow);
    return m_about;
}

TfrmList *QtUserInterface::list()
{
    if (!m_list && m_makeWindows)
        m_list = new TfrmList(m_mainWindow);
    return m_list;
}

TfrmDebug *QtUserInterface::debug()
{
    if (!m_debug && m_makeWindows)
        m_debug = new TfrmDebug(m_mainWindow);
    return m_debug;
}

namespace
{

QMessageBox::Icon qtIcon(UserInterface::Icon icon)
{
    // The enum's value is the index: the entries must stand in the order of UserInterface::Icon,
    // and a new icon needs one here, or the read runs past the end.
    static const QMessageBox::Icon kIcons[] = {QMessageBox::NoIcon, QMessageBox::Information,
                                               QMessageBox::Warning, QMessageBox::Critical,
                                               QMessageBox::Question};
    return kIcons[int(icon)];
}

} // namespace

UserInterface::Button QtUserInterface::messageBox(const QString &title, const QString &text,
                                                  Icon icon, Buttons buttons)
{
    QMessageBox box(qtIcon(icon), title, text, QMessageBox::NoButton, m_mainWindow);
    struct Pair {
        Button ours;
        QMessageBox::StandardButton qt;
    };
    // Used in both directions: flags to Qt buttons before the box runs, Qt's answer to our button
    // after it.
    static const Pair kButtons[] = {{Ok, QMessageBox::Ok},
                                    {Cancel, QMessageBox::Cancel},
                                    {Yes, QMessageBox::Yes},
                                    {No, QMessageBox::No}};
    for (const Pair &pair : kButtons) {
        if (buttons & pair.ours)
            box.addButton(pair.qt);
    }
    if (buttons == NoButton)
        box.addButton(QMessageBox::Ok);
    const auto chosen = QMessageBox::StandardButton(box.exec());
    for (const Pair &pair : kButtons) {
        if (pair.qt == chosen)
            return pair.ours;
    }
    // Reached when the result matches no pair. A Yes/No box then answers Cancel, which it never
    // offered, so callers must not take "not No" for Yes.
    return (buttons & Ok) || buttons == NoButton ? Ok : Cancel;
}

void QtUserInterface::messageBoxWithDetails(const QString &title, const QString &text, Icon icon,
                                            const QStringList &details)
{
    QMessageBox box(qtIcon(icon), title, text, QMessageBox::Ok, m_mainWindow);
    box.setDetailedText(details.join(u'\n'));
    box.exec();
}

// "Logs|*.log;*.txt|All|*.*" becomes "Logs (*.log *.txt)" and "All (*.*)"; Qt wants blanks between
// patterns, hence the replaced semicolons.
QStringList QtUserInterface::nameFilters(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // The bound drops a description without a pattern: three parts give one filter, and an empty
    // string gives none.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters.append(parts.at(i) + u" ("_s + QString(parts.at(i + 1)).replace(u';', u' ') + u')');
    return filters;
}

QString QtUserInterface::runFileDialog(const QString &name, const QString &filter,
                                       const QString &defaultSuffix)
{
    // The window makes its file dialogs on first look-up, so they are asked for by name.
    auto *form = qobject_cast<TForm1 *>(m_mainWindow);
    // Null when the main window is no TForm1 or has no such dialog; the caller then gets the same
    // empty path as after Cancel.
    QFileDialog *dialog = form ? form->control<QFileDialog>(name) : nullptr;
    if (!dialog)
        return {};
    // Qt names the sidebar's places when they are set and not again when the language
    // changes: set anew, they are named in the window's language of the moment.
    dialog->setSidebarUrls(dialog->sidebarUrls());
    if (!filter.isEmpty())
        dialog->setNameFilters(nameFilters(filter));
    // Set on each run, even when empty, because the dialog outlives the call and would keep the
    // suffix of an earlier one.
    dialog->setDefaultSuffix(defaultSuffix);
    // The dialog tells of a chosen filter after applying it, so "*" is not overwritten.
    const QMetaObject::Connection allFiles = QObject::connect(
        dialog, &QFileDialog::filterSelected, dialog,
        [dialog](const QString &chosen) { showEveryFileForAllFiles(dialog, chosen); });
    // The signal tells only of later choices, so the filter in force at opening needs its own
    // call.
    showEveryFileForAllFiles(dialog, dialog->selectedNameFilter());
    const int result = dialog->exec();
    // Otherwise each run would leave one more connection on the same dialog.
    QObject::disconnect(allFiles);
    if (result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().constFirst();
}

// Takes the same path as saveFileName; what sets opening and saving apart must come from the
// dialog the name picks.
QString QtUserInterface::openFileName(const QString &dialog, const QString &filter,
                                      const QString &defaultSuffix)
{
    return runFileDialog(dialog, filter, defaultSuffix);
}

QString QtUserInterface::saveFileName(const QString &dialog, const QString &filter,
                                      const QString &defaultSuffix)
{
    return runFileDialog(dialog, filter, defaultSuffix);
}

QString QtUserInterface::askPassword()
{
    TfrmDebug *dialog = debug();
    return dialog ? dialog->askPassword() : QString();
}

void QtUserInterface::showStatusList(const QString &caption, const QString &heading,
                                     const QStringList &lines, const QString &buttonCaption)
{
    if (TfrmList *window = list())
        window->showList(caption, heading, lines, buttonCaption);
}

// Returns the index of the chosen item, or -1 when the user cancels.
int QtUserInterface::chooseFromList(const QString &caption, const QString &heading,
                                    const QStringList &items, const QString &chooseCaption,
                                    const QString &cancelCaption)
{
    QDialog dialog(m_mainWindow);
    dialog.setObjectName(u"dlgChooseFromList"_s);
    dialog.setWindowTitle(caption);
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(heading, &dialog);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto *list = new QListWidget(&dialog);
    list->setObjectName(u"lbChoices"_s);
    list->addItems(items);
    // The first row is preselected, so accepting at once returns 0.
    list->setCurrentRow(items.isEmpty() ? -1 : 0);
    layout->addWidget(list);
    auto *buttons = new QDialogButtonBox(&dialog);
    QPushButton *choose = buttons->addButton(chooseCaption, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancelCaption, QDialogButtonBox::RejectRole);
    // With no items only the rejecting ways out remain, so the result is then -1.
    choose->setEnabled(!items.isEmpty());
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The double click has already made its item current, so currentRow gives that item below.
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return list->currentRow();
}

void QtUserInterface::showAbout()
{
    if (TfrmAboutKor *box = about())
        box->exec();
}

void QtUserInterface::deliverPendingEvents()
{
    // Handlers of queued clicks and timers run before this returns, so a caller in the middle of
    // long work must be ready for them.
    QCoreApplication::processEvents();
}

void QtUserInterface::showProgress(const QString &action, int done, int total, bool cancellable)
{
    if (!m_progress)
        m_progress = new ProgressWindow(m_mainWindow);
    m_progress->report(action, done, total, cancellable);
}

// False as long as no progress was ever shown.
bool QtUserInterface::cancelRequested()
{
    return m_progress && m_progress->cancelRequested();
}

void QtUserInterface::endProgress()
{
    if (m_progress)
        m_progress->finish();
}
