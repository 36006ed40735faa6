#pragma once

#include <QPlainTextEdit>

class TrafficLog;

// The traffic log pane: shows the log's lines as they come and stays editable, because
// the user types commands into it, as into a terminal: a typed line starts on a line of
// its own, and the line break of its Enter is the one before the answer. Typed characters
// are reported to the log model; the keyTyped signal hands each one to the handler.
class LogPane : public QPlainTextEdit
{
    Q_OBJECT
public:
    LogPane(TrafficLog &log, QWidget *parent = nullptr);

    // Keeps the text below y (in the pane's own coordinates), for a control that floats
    // over the pane's top; the scroll bar keeps the pane's whole height.
    void keepTextBelow(int y);

    // Shows the lines logged since the pane last showed any. Lines are shown together when
    // the window next handles its events, before a typed key and before this is called:
    // laid out one by one as they are logged, they would cost a long action more than
    // its transactions.
    void showPendingLines();

signals:
    void keyTyped(QChar key);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void queueLine(const QString &text);
    // Puts the caret at the end, on a line of its own unless the last line is empty.
    void startTypedLine();
    void forgetLines();

    TrafficLog &m_log;
    QStringList m_pending;
    // The pane shows no line: the next one goes into its one empty line.
    bool m_empty = true;
    // The last line is the one the user is typing.
    bool m_typing = false;
    // The last line is the empty one that Enter opened for the answer.
    bool m_answerLineOpen = false;
};
