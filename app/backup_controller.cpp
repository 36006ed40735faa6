#include "app/backup_controller.h"

#include "app/app_context.h"
#include "app/bilingual_message.h"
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
    const QString path = m_ctx.ui.saveFileName(backupFileFilter(), backupFileSuffix());
    if (path.isEmpty())
        return;
    BackupOutcome outcome;
    {
        LongAction action(m_ctx, controlCaption(m_ctx, u"btnBackUpToFile"_s));
        outcome = writeBackupLines(m_ctx.link, m_ctx.state.profileIndex, action.report());
    }
    m_ctx.state.backupLines = outcome.lines;
    const SaveOutcome saved = saveBackupFile(path, outcome.lines);
    if (!saved.saved) {
        showFileError(bilingualMessage(saved.chineseError, saved.error));
        return;
    }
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
    const QString path = m_ctx.ui.openFileName(backupFileFilter(), backupFileSuffix());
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
    const auto *store = m_ctx.names.get<QCheckBox>(u"cbBackUpFormFile"_s);
    {
        LongAction action(m_ctx, controlCaption(m_ctx, u"btnBackUpFormFile"_s));
        state.failedCommands = replayBackup(m_ctx.link, state.restoreLines,
                                            store && store->isChecked(), action.report())
                                   .failed;
    }
    if (state.failedCommands.isEmpty()) {
        m_ctx.ui.messageBox(backup_text::restored(), backup_text::restored());
        return;
    }
    m_ctx.ui.showStatusList(backup_text::failedCaption(), backup_text::notSet(),
                            state.failedCommands, backup_text::close());
}
