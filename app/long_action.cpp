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

LongAction::LongAction(AppContext &context, const QString &action)
    : m_ctx(context), m_action(action), m_outermost(!context.state.longActionRunning)
{
    m_ctx.state.longActionRunning = true;
    m_ctx.ui.showProgress(m_action, 0, 0);
}

LongAction::~LongAction()
{
    if (!m_outermost)
        return;
    m_ctx.state.longActionRunning = false;
    m_ctx.ui.endProgress();
}

ProgressReport LongAction::report() const
{
    return [this](int done, int total) { m_ctx.ui.showProgress(m_action, done, total); };
}
