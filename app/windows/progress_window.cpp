#include "app/windows/progress_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace
{

// Repainting for every transaction would cost more than the transactions themselves.
constexpr qint64 kRepaintEveryMs = 40;

} // namespace

ProgressWindow::ProgressWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_action(new QLabel(this)), m_bar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("frmProgress"));
    setWindowModality(Qt::ApplicationModal);
    m_action->setObjectName(QStringLiteral("labProgress"));
    m_bar->setObjectName(QStringLiteral("pbProgress"));
    m_bar->setMinimumWidth(280);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_action);
    layout->addWidget(m_bar);
}

void ProgressWindow::report(const QString &action, int done, int total)
{
    const bool opening = !isVisible();
    setWindowTitle(action);
    m_action->setText(action);
    m_bar->setRange(0, total > 0 ? total : 0);
    if (total > 0)
        m_bar->setValue(done);
    if (opening) {
        show();
        m_sinceRepaint.invalidate();
    }
    if (m_sinceRepaint.isValid() && m_sinceRepaint.elapsed() < kRepaintEveryMs)
        return;
    m_sinceRepaint.start();
    // User input reaches only this window, which ignores it; the port is left to the
    // action, which reads it itself.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
}

void ProgressWindow::finish()
{
    hide();
}

void ProgressWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
}
