#include "app/main_window.h"

#include "app/backup_controller.h"
#include "app/connection_controller.h"
#include "app/diagnostics_controller.h"
#include "app/event_bindings.h"
#include "app/language_controller.h"
#include "app/parameter_controller.h"
#include "app/ptable_controller.h"
#include "app/sync_controller.h"
#include "app/widgets/log_pane.h"
#include "app/widgets/radio_group.h"
#include "app/widgets/status_bar.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

void TForm1::registerHandlers()
{
    using Handler = std::function<void(QObject *)>;
    auto plain = [](auto call) -> Handler { return [call](QObject *) { call(); }; };

    ParameterController *p = m_parameters.get();
    ConnectionController *c = m_connection.get();
    SyncController *s = m_sync.get();
    BackupController *b = m_backup.get();
    PtableController *t = m_ptable.get();
    DiagnosticsController *d = m_diagnostics.get();
    LanguageController *l = m_language.get();

    m_handlers = {
        {u"btnSetClick"_s, [p](QObject *sender) { p->btnSetClick(sender); }},
        {u"btnGetClick"_s, [p](QObject *sender) { p->btnGetClick(sender); }},
        {u"btnLtxyClick"_s, [p](QObject *sender) { p->btnLtxyClick(sender); }},
        {u"btnGpTimerClick"_s, plain([p] { p->btnGpTimerClick(); })},
        {u"btnPtdClick"_s, plain([p] { p->btnPtdClick(); })},
        {u"btnPtdRClick"_s, plain([p] { p->btnPtdRClick(); })},
        {u"btnPtlClick"_s, plain([p] { p->btnPtlClick(); })},
        {u"btnPtlRClick"_s, plain([p] { p->btnPtlRClick(); })},
        {u"btnUartListClearClick"_s, plain([p] { p->btnUartListClearClick(); })},
        {u"Timer1Timer"_s, plain([p] { p->Timer1Timer(); })},
        {u"mmUartListKeyPress"_s, [this, p](QObject *) { p->mmUartListKeyPress(m_typedKey); }},
        {u"ComPort1RxChar"_s, [this, p](QObject *) { p->ComPort1RxChar(m_rxCount); }},
        {u"btnSynClick"_s, [s](QObject *sender) { s->btnSynClick(sender); }},
        {u"btnBackUpToFileClick"_s, plain([b] { b->btnBackUpToFileClick(); })},
        {u"btnBackUpFormFileClick"_s, plain([b] { b->btnBackUpFormFileClick(); })},
        {u"cbComportEnter"_s, plain([c] { c->cbComportEnter(); })},
        {u"btnComportClick"_s, plain([c] { c->btnComportClick(); })},
        {u"btnRs485SetClick"_s, plain([c] { c->btnRs485SetClick(); })},
        {u"cbCmdSumSelect"_s, plain([c] { c->cbCmdSumSelect(); })},
        {u"rgPtmClick"_s, plain([t] { t->rgPtmClick(); })},
        {u"rgPageTriggerTableSelectClick"_s, plain([t] { t->rgPageTriggerTableSelectClick(); })},
        {u"btnPtGenClick"_s, plain([t] { t->btnPtGenClick(); })},
        {u"btnPtTableWriteClick"_s, plain([t] { t->btnPtTableWriteClick(); })},
        {u"btnPtTableReadClick"_s, plain([t] { t->btnPtTableReadClick(); })},
        {u"btnPtTableRunClick"_s, plain([t] { t->btnPtTableRunClick(); })},
        {u"btnO1PtpClick"_s, [t](QObject *sender) { t->btnO1PtpClick(sender); }},
        {u"btnO1PtpRClick"_s, [t](QObject *sender) { t->btnO1PtpRClick(sender); }},
        {u"cbEngineerTestClick"_s, [d](QObject *sender) { d->cbEngineerTestClick(sender); }},
        {u"rbTriggerTestClick"_s, [d](QObject *sender) { d->rbTriggerTestClick(sender); }},
        {u"btnEngineerPulseClick"_s, [d](QObject *sender) { d->btnEngineerPulseClick(sender); }},
        {u"btnEtLtClick"_s, [d](QObject *sender) { d->btnEtLtClick(sender); }},
        {u"rbO1TriggerTestClick"_s, [d](QObject *sender) { d->rbO1TriggerTestClick(sender); }},
        {u"btnEngTestPulseClick"_s, [d](QObject *sender) { d->btnEngTestPulseClick(sender); }},
        {u"btnLT1PulseClick"_s,
         [this, d](QObject *sender) {
             keepOneTrainToggleDown(sender);
             d->btnLT1PulseClick(sender);
         }},
        {u"timPtPulseTimer"_s, plain([d] { d->timPtPulseTimer(); })},
        {u"timLtPulseTimer"_s, plain([d] { d->timLtPulseTimer(); })},
        {u"btnSelfTestOutputClick"_s, [d](QObject *sender) { d->btnSelfTestOutputClick(sender); }},
        {u"btnSelfTestInputClick"_s, plain([d] { d->btnSelfTestInputClick(); })},
        {u"btnO1SelfTestOutputClick"_s,
         [d](QObject *sender) { d->btnO1SelfTestOutputClick(sender); }},
        {u"btnO1SelfTestInputClick"_s, plain([d] { d->btnO1SelfTestInputClick(); })},
        {u"StatusBar1DblClick"_s, plain([this] { StatusBar1DblClick(); })},
        {u"pcControlChange"_s, plain([this] { pcControlChange(); })},
        {u"FormClose"_s, plain([this] { FormClose(); })},
        {u"mmCloseClick"_s, plain([this] { mmCloseClick(); })},
        {u"mmAboutClick"_s, plain([this] { mmAboutClick(); })},
        {u"mmLanguageClick"_s,
         [l](QObject *sender) { l->mmLanguageClick(qobject_cast<QAction *>(sender)); }},
    };
}

bool TForm1::raise(const QString &handler, QObject *sender)
{
    auto it = m_handlers.constFind(handler);
    if (it == m_handlers.constEnd())
        return false;
    const auto call = it.value();
    runHandler([&] { call(sender); });
    return true;
}

void TForm1::wireEvents()
{
    for (const EventBinding &binding : eventBindings()) {
        const QString handler = binding.handler;
        for (const QString &name : binding.senders) {
            QObject *sender = m_ctx.names.object(name);
            if (!sender)
                continue;
            auto fire = [this, handler, sender] { raise(handler, sender); };
            switch (binding.event) {
            case EventKind::Click:
                if (auto *action = qobject_cast<QAction *>(sender))
                    connect(action, &QAction::triggered, this, fire);
                else if (auto *button = qobject_cast<QAbstractButton *>(sender))
                    connect(button, &QAbstractButton::clicked, this, fire);
                break;
            case EventKind::CheckClick:
                if (auto *button = qobject_cast<QAbstractButton *>(sender)) {
                    // A radio button reports only becoming selected; a check box every change.
                    const bool radio = qobject_cast<QRadioButton *>(sender) != nullptr;
                    connect(button, &QAbstractButton::toggled, this, [fire, radio](bool on) {
                        if (on || !radio)
                            fire();
                    });
                }
                break;
            case EventKind::SelectionChange:
                if (auto *group = qobject_cast<RadioGroup *>(sender))
                    connect(group, &RadioGroup::clicked, this, fire);
                break;
            case EventKind::Pick:
                if (auto *combo = qobject_cast<QComboBox *>(sender))
                    connect(combo, &QComboBox::activated, this, fire);
                break;
            case EventKind::FocusEnter:
                sender->installEventFilter(this);
                break;
            case EventKind::KeyTyped:
                if (auto *pane = qobject_cast<LogPane *>(sender))
                    connect(pane, &LogPane::keyTyped, this, [this, handler, sender](QChar key) {
                        m_typedKey = key;
                        raise(handler, sender);
                    });
                break;
            case EventKind::CharsReceived:
                connect(m_port, &SerialPort::rxChar, this, [this, handler, sender](qint64 count) {
                    m_rxCount = count;
                    raise(handler, sender);
                });
                break;
            case EventKind::TimerTick:
                if (auto *timer = qobject_cast<QTimer *>(sender))
                    connect(timer, &QTimer::timeout, this, fire);
                break;
            case EventKind::DoubleClick:
                if (auto *bar = qobject_cast<StatusBar *>(sender))
                    connect(bar, &StatusBar::doubleClicked, this, fire);
                break;
            case EventKind::PageChange:
                if (auto *pages = qobject_cast<QTabWidget *>(sender))
                    connect(pages, &QTabWidget::currentChanged, this, fire);
                break;
            case EventKind::WindowClose:
                break;
            }
        }
    }
    // Keeps the link's connection way in step with the selector, which no handler raises.
    if (auto *way = control<RadioGroup>(u"rgComport"_s))
        connect(way, &RadioGroup::clicked, this,
                [this] { runHandler([this] { m_connection->rgComportClick(); }); });
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == m_ctx.names.object(u"cbComport"_s))
        raise(u"cbComportEnter"_s, watched);
    return QMainWindow::eventFilter(watched, event);
}

// The four train toggles act as one group in which at most one is down and all may be up.
void TForm1::keepOneTrainToggleDown(QObject *pressed)
{
    auto *button = qobject_cast<QAbstractButton *>(pressed);
    if (!button || !button->isChecked())
        return;
    for (int n = 1; n <= 4; ++n) {
        auto *other = control<QAbstractButton>(u"btnLT"_s + QString::number(n) + u"Pulse"_s);
        if (other && other != button)
            other->setChecked(false);
    }
}
