#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QDialogButtonBox;
class QLabel;
class QProgressBar;

// A small modal window that shows how far a long action has got. The user cannot close
// it; the action closes it when it ends. An action that can stop offers Cancel, which
// asks it to stop at its next safe point and says so until then.
class ProgressWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget *parent = nullptr);

    // Shows the window when hidden, sets the action and the bar (total 0: a busy bar),
    // and repaints; the window's other events wait, the port's receive events too.
    void report(const QString &action, int done, int total, bool cancellable);
    void finish();

    // Whether Cancel was pressed since the window opened.
    bool cancelRequested() const { return m_cancelRequested; }

    // Escape asks to cancel where Cancel is offered; otherwise it does nothing.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void requestCancel();

    QLabel *m_action;
    QProgressBar *m_bar;
    QLabel *m_stopping;
    QDialogButtonBox *m_buttons;
    QElapsedTimer m_sinceRepaint;
    bool m_cancelRequested = false;
};
