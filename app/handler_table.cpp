#include "app/handler_table.h"

#include "app/controllers.h"
#include "app/main_window.h"
#include "params/catalogue.h"

#include <QAction>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace
{

template <class> inline constexpr bool kUnsupported = false;

// The part of an event that a handler's parameter asks for.
template <class Arg> Arg eventArgument(const HandlerEvent &event)
{
    if constexpr (std::is_same_v<Arg, QObject *>)
        return event.sender;
    else if constexpr (std::is_same_v<Arg, QAction *>)
        return qobject_cast<QAction *>(event.sender);
    else if constexpr (std::is_same_v<Arg, QChar>)
        return event.key;
    else if constexpr (std::is_same_v<Arg, qint64>)
        return event.count;
    else
        static_assert(kUnsupported<Arg>, "a handler takes its sender, a typed key or a count");
}

template <class Owner> Owner &ownerOf(TForm1 &form)
{
    if constexpr (std::is_same_v<Owner, TForm1>)
        return form;
    else
        return form.controller<Owner>();
}

template <class Owner> void run(TForm1 &form, void (Owner::*method)(), const HandlerEvent &)
{
    (ownerOf<Owner>(form).*method)();
}

template <class Owner, class Arg>
void run(TForm1 &form, void (Owner::*method)(Arg), const HandlerEvent &event)
{
    (ownerOf<Owner>(form).*method)(eventArgument<Arg>(event));
}

template <auto Method> void call(TForm1 &form, const HandlerEvent &event)
{
    run(form, Method, event);
}

// A handler's name and its method, written once so that the two cannot drift apart.
#define HANDLER(Owner, method) QStringLiteral(#method), &call<&Owner::method>

QStringList family(const QString &prefix, int first, int last, const QString &suffix = {})
{
    QStringList names;
    for (int n = first; n <= last; ++n)
        names.append(prefix + QString::number(n) + suffix);
    return names;
}

// The Set or Read buttons of the catalogue rows. btnGpTimer, the position row's
// continuous-read toggle, raises a handler of its own.
QStringList catalogueButtons(QString ParamRow::*button)
{
    QStringList names;
    for (const ParamRow &row : catalogue()) {
        const QString &name = row.*button;
        if (!name.isEmpty() && name != u"btnGpTimer")
            names.append(name);
    }
    return names;
}

QStringList forcedOutputRadios(const QString &infix)
{
    QStringList names;
    for (const QString &output : {u"PT"_s, u"LT"_s})
        for (int n = 1; n <= 4; ++n)
            for (const QString &state : {u"Normal1"_s, u"On1"_s, u"Off1"_s})
                names.append(u"rb"_s + infix + output + QString::number(n) + state);
    return names;
}

QStringList debugIoRadios()
{
    QStringList names;
    for (const QString &row : {u"EDS1"_s, u"EDS2"_s, u"ECS1"_s, u"ECS2"_s}) {
        const QString base = u"rb"_s + row.left(3);
        const QChar n = row.at(3);
        names << base + n + u"Normal1"_s << base + n + u"4On1"_s << base + n + u"4Off1"_s;
    }
    return names;
}

std::vector<HandlerRow> makeTable()
{
    using E = EventKind;
    return {
        {HANDLER(ParameterController, btnSetClick), E::Click,
         catalogueButtons(&ParamRow::setButton)},
        {HANDLER(ParameterController, btnGetClick), E::Click,
         catalogueButtons(&ParamRow::readButton)},
        {HANDLER(ParameterController, btnLtxyClick), E::Click,
         family(u"btnLtxy"_s, 1, 4) + family(u"btnLtxy"_s, 1, 4, u"R"_s)},
        {HANDLER(ParameterController, btnGpTimerClick), E::Click, {u"btnGpTimer"_s}},
        {HANDLER(ParameterController, btnPtdClick), E::Click, {u"btnPtd"_s}},
        {HANDLER(ParameterController, btnPtdRClick), E::Click, {u"btnPtdR"_s}},
        {HANDLER(ParameterController, btnPtlClick), E::Click, {u"btnPtl"_s}},
        {HANDLER(ParameterController, btnPtlRClick), E::Click, {u"btnPtlR"_s}},
        {HANDLER(SyncController, btnSynClick),
         E::Click,
         {u"btnSynDriverToUi"_s, u"btnSynUiToDriver"_s}},
        {HANDLER(BackupController, btnBackUpToFileClick), E::Click, {u"btnBackUpToFile"_s}},
        {HANDLER(BackupController, btnBackUpFormFileClick), E::Click, {u"btnBackUpFormFile"_s}},
        {HANDLER(ConnectionController, cbComportEnter), E::FocusEnter, {u"cbComport"_s}},
        {HANDLER(ConnectionController, btnComportClick), E::Click, {u"btnComport"_s}},
        {HANDLER(ConnectionController, btnRs485SetClick), E::Click, {u"btnRs485Set"_s}},
        {HANDLER(ConnectionController, cbCmdSumSelect), E::Pick, {u"cbCmdSum"_s}},
        {HANDLER(PtableController, rgPtmClick), E::SelectionChange, {u"rgPtm"_s}},
        {HANDLER(PtableController, rgPageTriggerTableSelectClick),
         E::SelectionChange,
         {u"rgPageTriggerTableSelect"_s}},
        {HANDLER(PtableController, btnPtGenClick), E::Click, {u"btnPtGen"_s}},
        {HANDLER(PtableController, btnPtTableWriteClick), E::Click, {u"btnPtTableWrite"_s}},
        {HANDLER(PtableController, btnPtTableReadClick), E::Click, {u"btnPtTableRead"_s}},
        {HANDLER(PtableController, btnPtTableRunClick), E::Click, {u"btnPtTableRun"_s}},
        {HANDLER(PtableController, btnO1PtpClick), E::Click, family(u"btnO1Ptp"_s, 1, 4)},
        {HANDLER(PtableController, btnO1PtpRClick), E::Click, family(u"btnO1Ptp"_s, 1, 4, u"R"_s)},
        {HANDLER(DiagnosticsController, cbEngineerTestClick),
         E::CheckClick,
         {u"cbEngineerTest"_s, u"cbO1EngineerTest"_s}},
        {HANDLER(DiagnosticsController, rbTriggerTestClick), E::CheckClick,
         forcedOutputRadios({}) + debugIoRadios()},
        {HANDLER(DiagnosticsController, btnEngineerPulseClick), E::Click,
         family(u"btnCmdEpp"_s, 1, 4) + family(u"btnCmdElp"_s, 1, 4)},
        {HANDLER(DiagnosticsController, btnEtLtClick), E::Click, family(u"btnEtLt"_s, 1, 4)},
        {HANDLER(DiagnosticsController, rbO1TriggerTestClick), E::CheckClick,
         forcedOutputRadios(u"O1"_s)},
        {HANDLER(DiagnosticsController, btnEngTestPulseClick), E::Click,
         family(u"btnEngTestPulsePt"_s, 1, 4) + family(u"btnEngTestPulseLt"_s, 1, 4)},
        {HANDLER(TForm1, btnLT1PulseClick), E::Click, family(u"btnLT"_s, 1, 4, u"Pulse"_s)},
        {HANDLER(DiagnosticsController, timPtPulseTimer), E::TimerTick, {u"timPtPulse"_s}},
        {HANDLER(DiagnosticsController, timLtPulseTimer), E::TimerTick, {u"timLtPulse"_s}},
        {HANDLER(DiagnosticsController, btnSelfTestOutputClick),
         E::Click,
         {u"btnSelfTestOutput1"_s, u"btnSelfTestOutput2"_s}},
        {HANDLER(DiagnosticsController, btnSelfTestInputClick), E::Click, {u"btnSelfTestInput"_s}},
        {HANDLER(DiagnosticsController, btnO1SelfTestOutputClick),
         E::Click,
         {u"btnO1SelfTestOutput1"_s, u"btnO1SelfTestOutput2"_s}},
        {HANDLER(DiagnosticsController, btnO1SelfTestInputClick),
         E::Click,
         {u"btnO1SelfTestInput"_s}},
        {HANDLER(ParameterController, btnUartListClearClick), E::Click, {u"btnUartListClear"_s}},
        {HANDLER(ParameterController, mmUartListKeyPress), E::KeyTyped, {u"mmUartList"_s}},
        {HANDLER(ParameterController, ComPort1RxChar), E::CharsReceived, {u"ComPort1"_s}},
        {HANDLER(ParameterController, Timer1Timer), E::TimerTick, {u"Timer1"_s}},
        {HANDLER(TForm1, StatusBar1DblClick), E::DoubleClick, {u"StatusBar1"_s}},
        {HANDLER(TForm1, pcControlChange), E::PageChange, {u"pcControl"_s}},
        {HANDLER(TForm1, FormClose), E::WindowClose, {u"Form1"_s}},
        {HANDLER(TForm1, mmCloseClick), E::Click, {u"mmClose"_s}},
        {HANDLER(TForm1, mmAboutClick), E::Click, {u"mmAbout"_s}},
        {HANDLER(LanguageController, mmLanguageClick), E::Click, {u"mmChinese"_s, u"mmEnglish"_s}},
    };
}

#undef HANDLER

} // namespace

const std::vector<HandlerRow> &handlerTable()
{
    static const std::vector<HandlerRow> table = makeTable();
    return table;
}

const HandlerRow *findHandler(const QString &name)
{
    for (const HandlerRow &row : handlerTable()) {
        if (row.name == name)
            return &row;
    }
    return nullptr;
}
