/*
 * Shows the progress of an action that runs on the same thread and calls report() between its
 * steps. Each report updates the widgets, but events are processed at most once per interval, and
 * that is when the window repaints and a press of Cancel is noticed. Cancelling only sets a flag,
 * which the action has to poll through cancelRequested(). The action must call finish() at its end
 * to hide the window.
 */
#include "app/windows/progress_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// Repainting for every transaction would cost more than the transactions themselves.
constexpr qint64 kRepaintEveryMs = 40;

} // namespace

ProgressWindow::ProgressWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_action(new QLabel(this)), m_bar(new QProgressBar(this)), m_stopping(new QLabel(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Cancel, this))
{
    setObjectName(u"frmProgress"_s);
    setWindowModality(Qt::ApplicationModal);
    m_action->setObjectName(u"labProgress"_s);
    m_bar->setObjectName(u"pbProgress"_s);
    m_bar->setMinimumWidth(280);
    m_stopping->setObjectName(u"labProgressStopping"_s);
    m_stopping->setText(
        u"取消中，完成目前的步驟後停止…\nCancelling: stopping after the current step…"_s);
    m_stopping->hide();
    m_buttons->setObjectName(u"btnProgressCancel"_s);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &ProgressWindow::requestCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_action);
    layout->addWidget(m_bar);
    layout->addWidget(m_stopping);
    layout->addWidget(m_buttons);
}

void ProgressWindow::report(const QString &action, int done, int total, bool cancellable)
{
    const bool opening = !isVisible();
    // A hidden window means a new action, so what an earlier cancel left behind is reset.
    if (opening) {
        m_cancelRequested = false;
        m_stopping->hide();
        m_buttons->setEnabled(true);
    }
    m_buttons->setVisible(cancellable);
    setWindowTitle(action);
    m_action->setText(action);
    // A range of 0 to 0 turns the bar into a busy indicator, which has no value to set.
    m_bar->setRange(0, total > 0 ? total : 0);
    if (total > 0)
        m_bar->setValue(done);
    if (opening) {
        adjustSize();
        show();
        // An invalid timer lets the first report through to the repaint, however soon it follows
        // the last action.
        m_sinceRepaint.invalidate();
    }
    // With reports at 0, 15, 30 and 45 ms, those at 0 and 45 are painted. The skipped ones have
    // still set the widgets, so the next repaint shows the latest state.
    if (m_sinceRepaint.isValid() && m_sinceRepaint.elapsed() < kRepaintEveryMs)
        return;
    m_sinceRepaint.start();
    // User input reaches only this window, whose Cancel button is all it takes; the port
    // is left to the action, which reads it itself.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
}

// The cancel flag survives hiding, so the action can still ask for it until the next opening.
void ProgressWindow::finish()
{
    hide();
}

void ProgressWindow::requestCancel()
{
    // Escape arrives here too, even when the action offers no Cancel, and a second request changes
    // nothing.
    if (m_buttons->isHidden() || m_cancelRequested)
        return;
    m_cancelRequested = true;
    m_buttons->setEnabled(false);
    m_stopping->show();
    // The notice just shown needs room that the window did not have.
    adjustSize();
}

void ProgressWindow::reject()
{
    requestCancel();
}

void ProgressWindow::closeEvent(QCloseEvent *event)
{
    // Refuses a close request from the window system, so the window stays while the action runs.
    event->ignore();
}
