#include "app/widgets/log_pane.h"

#include "link/traffic_log.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>

namespace
{

bool isEnter(const QString &text)
{
    return text == QStringLiteral("\r");
}

// Printable text starts a typed line; a shortcut's control character (Ctrl+C) does not.
bool startsTypedLine(const QString &text)
{
    return !text.isEmpty() && text.front().isPrint();
}

} // namespace

LogPane::LogPane(TrafficLog &log, QWidget *parent) : QPlainTextEdit(parent), m_log(log)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // A margin around the text shows the pane's own background, not the window's.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    m_pending = log.lines();
    showPendingLines();
    connect(&log, &TrafficLog::lineAppended, this, &LogPane::queueLine);
    connect(&log, &TrafficLog::cleared, this, &LogPane::forgetLines);
}

void LogPane::keepTextBelow(int y)
{
    setViewportMargins(0, qMax(0, y - frameWidth()), 0, 0);
}

void LogPane::queueLine(const QString &text)
{
    if (m_pending.isEmpty())
        QMetaObject::invokeMethod(this, &LogPane::showPendingLines, Qt::QueuedConnection);
    m_pending.append(text);
}

// One edit for all the lines, so that the pane lays out only what it shows.
void LogPane::showPendingLines()
{
    if (m_pending.isEmpty())
        return;
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.beginEditBlock();
    const bool intoLastLine = m_empty || (m_answerLineOpen && end.block().text().isEmpty());
    // One insertion for the whole batch: each line break becomes a block, as insertBlock()
    // makes it, but the document and its layout hear of the change once.
    const QString lines = m_pending.join(u'\n');
    end.insertText(intoLastLine ? lines : u'\n' + lines);
    end.endEditBlock();
    m_pending.clear();
    m_empty = false;
    m_answerLineOpen = false;
    m_typing = false;
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void LogPane::forgetLines()
{
    clear();
    m_pending.clear();
    m_empty = true;
    m_answerLineOpen = false;
    m_typing = false;
}

void LogPane::startTypedLine()
{
    QTextCursor caret = textCursor();
    caret.movePosition(QTextCursor::End);
    if (!caret.block().text().isEmpty())
        caret.insertBlock();
    setTextCursor(caret);
    m_typing = true;
    m_answerLineOpen = false;
}

void LogPane::keyPressEvent(QKeyEvent *event)
{
    showPendingLines();
    const QString text = event->text();
    if (!text.isEmpty())
        m_empty = false;
    if (isEnter(text)) {
        // Enter ends the typed line at the end of the pane, wherever the caret was, and
        // its line break opens the line where the answer goes.
        if (!m_typing)
            startTypedLine();
        QTextCursor caret = textCursor();
        caret.movePosition(QTextCursor::End);
        caret.insertBlock();
        setTextCursor(caret);
        ensureCursorVisible();
        m_typing = false;
        m_answerLineOpen = true;
    } else if (startsTypedLine(text)) {
        if (!m_typing)
            startTypedLine();
        QPlainTextEdit::keyPressEvent(event);
    } else if (text != QStringLiteral("\b") || m_typing || !textCursor().atEnd()) {
        // A backspace at the end before anything was typed would erase the last answer.
        QPlainTextEdit::keyPressEvent(event);
    }
    if (text.isEmpty())
        return;
    m_log.typeText(text);
    for (const QChar ch : text)
        emit keyTyped(ch);
}
