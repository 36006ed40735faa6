#pragma once

#include <QPlainTextEdit>

class TrafficLog;

// The traffic log pane: shows the log's lines as they come and stays editable, because
// the user types commands into it. Typed characters are shown by the ordinary editing
// and reported to the log model; the keyTyped signal hands each one to the handler.
class LogPane : public QPlainTextEdit
{
    Q_OBJECT
public:
    LogPane(TrafficLog &log, QWidget *parent = nullptr);

signals:
    void keyTyped(QChar key);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TrafficLog &m_log;
};
