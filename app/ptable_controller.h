#pragma once

struct AppContext;
class QObject;

// PT mode, the page-trigger tables and the single-position page of the second variant.
class PtableController
{
public:
    explicit PtableController(AppContext &context);

    void rgPtmClick();
    void rgPageTriggerTableSelectClick();
    void btnPtGenClick();
    void btnPtTableWriteClick();
    void btnPtTableReadClick();
    void btnPtTableRunClick();
    void btnO1PtpClick(QObject *sender);
    void btnO1PtpRClick(QObject *sender);

private:
    AppContext &m_ctx;
};
