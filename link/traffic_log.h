#pragma once

#include <QObject>
#include <QStringList>

// The serial traffic as text lines; the window's log pane only shows this model.
class TrafficLog : public QObject
{
    Q_OBJECT
public:
    // A log holding more than this many lines is emptied before the next line is added.
    static constexpr int kMaxLines = 1000;

    using QObject::QObject;

    // Appends one line; a log of more than kMaxLines lines is emptied first.
    void logLine(const QString &text);
    // Characters typed into the pane count as lines too: the pane reports them here.
    void typeText(const QString &text);
    void clear();

    const QStringList &lines() const { return m_lines; }
    int lineCount() const { return m_lines.size(); }

signals:
    void lineAppended(const QString &text);
    void textTyped(const QString &text);
    void cleared();

private:
    QStringList m_lines;
    bool m_openTypedLine = false;
};
