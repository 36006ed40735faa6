#include "app/widgets/log_pane.h"

#include "link/traffic_log.h"

#include <QKeyEvent>
#include <QScrollBar>

LogPane::LogPane(TrafficLog &log, QWidget *parent) : QPlainTextEdit(parent), m_log(log)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    for (const QString &line : log.lines())
        appendPlainText(line);
    connect(&log, &TrafficLog::lineAppended, this, [this](const QString &text) {
        appendPlainText(text);
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    });
    connect(&log, &TrafficLog::cleared, this, &QPlainTextEdit::clear);
}

void LogPane::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    QPlainTextEdit::keyPressEvent(event);
    if (text.isEmpty())
        return;
    m_log.typeText(text);
    for (const QChar ch : text)
        emit keyTyped(ch);
}
