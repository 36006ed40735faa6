/*
 * Ties the progress display and longActionRunning to the lifetime of a LongAction. The outermost
 * one registers itself in the context; one constructed meanwhile points to it, forwards reports
 * there and leaves the ending to it.
 */
#include "app/long_action.h"

#include "app/app_context.h"

#include <QAbstractButton>
#include <QLabel>

QString controlCaption(const AppContext &context, const QString &name)
{
    if (const auto *button = context.names.get<QAbstractButton>(name))
        return button->text();
    if (const auto *label = context.names.get<QLabel>(name))
        return label->text();
    return name;
}

LongAction::LongAction(AppContext &context, const QString &action, int total, bool cancellable)
    : m_ctx(context), m_action(action), m_total(total), m_cancellable(cancellable),
      m_outer(context.longAction)
{
    m_ctx.state.longActionRunning = true;
    if (m_outer)
        return;
    m_ctx.longAction = this;
    show();
}

LongAction::~LongAction()
{
    if (m_outer)
        return;
    m_ctx.longAction = nullptr;
    m_ctx.state.longActionRunning = false;
    m_ctx.ui.endProgress();
}

void LongAction::show()
{
    m_ctx.ui.showProgress(m_action, m_done, m_total, m_cancellable);
}

ProgressReport LongAction::report()
{
    // The inner counts are dropped: with the outer action at 3 of 8, an inner report of 50 of 100
    // shows 3 of 8 again.
    if (m_outer)
        return [outer = m_outer](int, int) { outer->show(); };
    // Captures this, so the report must not outlive the action.
    return [this](int done, int total) {
        m_done = done;
        m_total = total;
        show();
    };
}

StopRequest LongAction::stopRequest() const
{
    return [&ui = m_ctx.ui] { return ui.cancelRequested(); };
}
