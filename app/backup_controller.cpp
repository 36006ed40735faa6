/*
 * Runs the two button handlers that save the device's parameters to a file and replay such a file
 * to the device. Each asks for a path first and returns quietly when it is empty, then does its
 * link work under a LongAction confined to a block, and reports the result once that block has
 * ended. The lines of a finished backup, the lines to restore and the commands that failed are
 * kept in the shared window state.
 */
#include "app/backup_controller.h"

#include "app/app_context.h"
#include "app/bilingual_message.h"
#include "app/cancel_texts.h"
#include "app/long_action.h"
#include "backup/backup_file.h"
#include "backup/backup_lines.h"
#include "backup/backup_messages.h"
#include "backup/replay.h"

#include <QCheckBox>
#include <QWidget>

using namespace Qt::StringLiterals;

BackupController::BackupController(AppContext &context) : m_ctx(context) {}

// File errors are shown as the window shows any error that ends a handler.
void BackupController::showFileError(const QString &text)
{
    m_ctx.ui.messageBox(m_ctx.window ? m_ctx.window->windowTitle() : QString(), text,
                        UserInterface::Icon::Error);
}

void BackupController::btnBackUpToFileClick()
{
    const QString path =
        m_ctx.ui.saveFileName(u"SaveDialog1"_s, backupFileFilter(), backupFileSuffix());
    if (path.isEmpty())
        return;
    // Declared outside the block so that it outlives the LongAction, which is destroyed before a
    // result box opens.
    BackupOutcome outcome;
    {
        const int profile = m_ctx.state.profileIndex;
        LongAction action(m_ctx, controlCaption(m_ctx, u"btnBackUpToFile"_s),
                          backupStepCount(profile), true);
        outcome = writeBackupLines(m_ctx.link, profile, action.report(), action.stopRequest());
    }
    // What a cancelled reading got is no backup: no file, and the last backup stays.
    if (outcome.stopped) {
        m_ctx.ui.messageBox(cancel_text::caption(), cancel_text::backup(),
                            UserInterface::Icon::Warning);
        return;
    }
    // Reached by a complete run alone, and set before the save, so the lines stay in the window
    // state even if the file cannot be written.
    m_ctx.state.backupLines = outcome.lines;
    const SaveOutcome saved = saveBackupFile(path, outcome.lines);
    if (!saved.saved) {
        showFileError(bilingualMessage(saved.chineseError, saved.error));
        return;
    }
    // The file has been saved either way; commands without an answer change only how the success
    // is shown.
    if (outcome.unanswered.isEmpty()) {
        m_ctx.ui.messageBox(backup_text::savedCaption(), backup_text::saved());
        return;
    }
    m_ctx.ui.showStatusList(backup_text::savedCaption(),
                            backup_text::saved() + u"，"_s + backup_text::unanswered(),
                            outcome.unansweredLines(), backup_text::close());
}

void BackupController::btnBackUpFormFileClick()
{
    const QString path =
        m_ctx.ui.openFileName(u"OpenDialog1"_s, backupFileFilter(), backupFileSuffix());
    if (path.isEmpty())
        return;
    const BackupFileRead file = readBackupFile(path);
    if (!file.lines) {
        showFileError(bilingualMessage(file.chineseError, file.error));
        return;
    }
    WindowState &state = m_ctx.state;
    state.restoreLines = *file.lines;
    state.failedCommands.clear();
    // A check box that is not found counts as unticked.
    const auto *store = m_ctx.names.get<QCheckBox>(u"cbBackUpFormFile"_s);
    const bool storing = store && store->isChecked();
    ReplayOutcome replay;
    {
        // Storing is one step more than the lines: 40 lines with the box ticked make 41 steps.
        LongAction action(m_ctx, controlCaption(m_ctx, u"btnBackUpFormFile"_s),
                          int(state.restoreLines.size()) + (storing ? 1 : 0), true);
        replay = replayBackup(m_ctx.link, state.restoreLines, storing, action.report(),
                              action.stopRequest());
    }
    // Taken over before the test for a stop, so a cancelled restore also keeps its failures.
    state.failedCommands = replay.failed;
    if (replay.stopped) {
        // The details show the first replay.sent lines: after 3 of 10 they hold the lines at index
        // 0 to 2.
        m_ctx.ui.messageBoxWithDetails(
            cancel_text::caption(),
            cancel_text::restore(replay.sent, int(state.restoreLines.size()),
                                 int(replay.failed.size())),
            UserInterface::Icon::Warning, state.restoreLines.mid(0, replay.sent));
        return;
    }
    if (state.failedCommands.isEmpty()) {
        m_ctx.ui.messageBox(backup_text::restored(), backup_text::restored());
        return;
    }
    m_ctx.ui.showStatusList(backup_text::failedCaption(), backup_text::notSet(),
                            state.failedCommands, backup_text::close());
}
