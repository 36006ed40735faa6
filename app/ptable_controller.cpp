#include "app/ptable_controller.h"

#include "app/app_context.h"

PtableController::PtableController(AppContext &context) : m_ctx(context)
{
}

void PtableController::rgPtmClick()
{
}

void PtableController::rgPageTriggerTableSelectClick()
{
}

void PtableController::btnPtGenClick()
{
}

void PtableController::btnPtTableWriteClick()
{
}

void PtableController::btnPtTableReadClick()
{
}

void PtableController::btnPtTableRunClick()
{
}

void PtableController::btnO1PtpClick(QObject *)
{
}

void PtableController::btnO1PtpRClick(QObject *)
{
}
