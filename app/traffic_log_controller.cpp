#include "app/traffic_log_controller.h"

#include "app/app_context.h"
#include "app/bilingual_message.h"
#include "app/widgets/log_pane.h"
#include "app/widgets/status_bar.h"
#include "backup/backup_file.h"
#include "backup/output_file.h"
#include "link/traffic_log.h"
#include "varo_version.h"

#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QTextCursor>

using namespace Qt::StringLiterals;

namespace
{

// The status bar's panel for the window's own notes.
constexpr int kStatusPanel = 2;

const char16_t *const kMenuEntries[] = {u"miLogCopy", u"miLogSave", u"miLogClear"};

} // namespace

QString logMenuCaption(Language language, int entry)
{
    static const char16_t *const chinese[] = {u"複製", u"存檔…", u"清除"};
    static const char16_t *const english[] = {u"Copy", u"Save log…", u"Clear"};
    if (entry < 0 || entry > 2)
        return {};
    return QString::fromUtf16(language == Language::Chinese ? chinese[entry] : english[entry]);
}

TrafficLogController::TrafficLogController(AppContext &context) : m_ctx(context) {}

void TrafficLogController::nameLogMenu()
{
    const bool chinese = m_ctx.names.get<QAction>(u"mmChinese"_s)->isChecked();
    for (int entry = 0; entry < 3; ++entry) {
        if (auto *action = m_ctx.names.get<QAction>(QString::fromUtf16(kMenuEntries[entry])))
            action->setText(logMenuCaption(chinese ? Language::Chinese : Language::English, entry));
    }
}

void TrafficLogController::copyLog()
{
    auto *pane = m_ctx.names.get<LogPane>(u"mmUartList"_s);
    if (!pane)
        return;
    pane->showPendingLines();
    const QString selected =
        pane->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n');
    QGuiApplication::clipboard()->setText(selected.isEmpty() ? pane->toPlainText() : selected);
}

void TrafficLogController::saveLog()
{
    const QString path = m_ctx.ui.saveFileName(
        u"dlgSaveLog"_s, u"LOG Files|*.log|TXT Files|*.txt|ALL Files|*.*"_s, u"log"_s);
    if (path.isEmpty())
        return;
    const SaveOutcome saved = saveFileBytes(path, trafficLogFileBytes(m_ctx.log));
    if (!saved.saved) {
        m_ctx.ui.messageBox(m_ctx.window ? m_ctx.window->windowTitle() : QString(),
                            bilingualMessage(saved.chineseError, saved.error),
                            UserInterface::Icon::Error);
        return;
    }
    showNote(u"記錄已存到 %1 · Log saved to %1"_s.arg(path));
}

void TrafficLogController::clearLog()
{
    m_ctx.log.clear();
}

void TrafficLogController::startLogFile(const QString &path, const QDateTime &start,
                                        const QString &port)
{
    m_logPath = path;
    m_logFileOpen = true;
    appendToFile(trafficLogHeadLine(u"varo-setting "_s + QString::fromUtf8(varo::kVersion), start,
                                    port.isEmpty() ? QStringList{} : QStringList{port}));
    if (!m_logFileOpen)
        return;
    // The file keeps every line on the wire, also those of the transactions the pane leaves
    // out (backup, identification, verification).
    m_ctx.link.setWireTap([this](Link::WireDirection, const QString &text) {
        if (m_logFileOpen)
            appendToFile(trafficLogFileLine(m_ctx.log.now(), text));
    });
}

// Opened for each line, so that the file can be read, moved aside or emptied while the
// window runs; a device or a pipe is written as it is, only a file has an end to append at.
void TrafficLogController::appendToFile(const QString &line)
{
    QFile file(m_logPath);
    if (const OutputOpenFailure failure = openOutputFile(file, true); failure.failed()) {
        if (failure.noReader)
            giveUpLogFile(u"無法開啟記錄檔 %1：沒有程式讀取這個 FIFO"_s.arg(m_logPath),
                          noReaderText(m_logPath));
        else
            giveUpLogFile(u"無法開啟記錄檔 %1：%2"_s.arg(m_logPath, failure.reason),
                          u"Cannot open the log file %1: %2"_s.arg(m_logPath, failure.reason));
        return;
    }
    if (QString reason; !writeAllBytes(file, line.toUtf8() + '\n', reason))
        giveUpLogFile(u"無法寫入記錄檔 %1：%2"_s.arg(m_logPath, reason),
                      u"Cannot write the log file %1: %2"_s.arg(m_logPath, reason));
}

// Told once: the file is let go and the window goes on without it.
void TrafficLogController::giveUpLogFile(const QString &chinese, const QString &english)
{
    m_logFileOpen = false;
    showNote(chinese + u" · "_s + english);
}

// On one line: the panel is one line high.
void TrafficLogController::showNote(const QString &text)
{
    if (auto *bar = m_ctx.names.get<StatusBar>(u"StatusBar1"_s))
        bar->setPanelText(kStatusPanel, text);
}
