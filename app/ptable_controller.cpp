#include "app/ptable_controller.h"

#include "app/app_context.h"
#include "app/widgets/radio_group.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

PtableController::PtableController(AppContext &context) : m_ctx(context) {}

// Shows the group of the selected PT mode. Writing the mode to the device belongs with
// the synchronisation scope and is added together with it.
void PtableController::rgPtmClick()
{
    const int mode = m_ctx.names.get<RadioGroup>(u"rgPtm"_s)->itemIndex();
    auto *single = m_ctx.names.get<QGroupBox>(u"gbPageTrigger1"_s);
    auto *table = m_ctx.names.get<QGroupBox>(u"gbPageTrigger2"_s);
    if (mode == 0) {
        table->show();
        single->hide();
    } else if (mode == 1) {
        single->show();
        table->hide();
        rgPageTriggerTableSelectClick();
    }
}

// The table page's shared edits and editor always show the selected output's values.
void PtableController::rgPageTriggerTableSelectClick()
{
    const int k = m_ctx.names.get<RadioGroup>(u"rgPageTriggerTableSelect"_s)->itemIndex();
    if (k < 0 || k > 3)
        return;
    const QString pin = QString::number(k + 1);
    m_ctx.names.get<QLineEdit>(u"edtPtd"_s)
        ->setText(m_ctx.names.get<QLineEdit>(u"edtPtd"_s + pin)->text());
    m_ctx.names.get<QLineEdit>(u"edtPtl"_s)
        ->setText(m_ctx.names.get<QLineEdit>(u"edtPtl"_s + pin)->text());
    m_ctx.names.get<QPlainTextEdit>(u"memPtTable"_s)
        ->setPlainText(m_ctx.state.pageTables[k].join(u'\n'));
}

void PtableController::btnPtGenClick() {}

void PtableController::btnPtTableWriteClick() {}

void PtableController::btnPtTableReadClick() {}

void PtableController::btnPtTableRunClick() {}

void PtableController::btnO1PtpClick(QObject *) {}

void PtableController::btnO1PtpRClick(QObject *) {}
