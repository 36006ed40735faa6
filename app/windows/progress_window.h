#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;

// A small modal window that shows how far a long action has got. It has no buttons and
// cannot be closed by the user; the action closes it when it ends.
class ProgressWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget *parent = nullptr);

    // Shows the window when hidden, sets the action and the bar (total 0: a busy bar),
    // and repaints; the window's other events wait, the port's receive events too.
    void report(const QString &action, int done, int total);
    void finish();

    void reject() override {}

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *m_action;
    QProgressBar *m_bar;
    QElapsedTimer m_sinceRepaint;
};
