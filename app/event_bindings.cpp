/*
 * Lists, purely by name, which controls raise which handler and through which kind of event. Small
 * helpers spell out the numbered and patterned control names, makeBindings joins them with single
 * names into one list, and eventBindings hands that list out. The names are plain strings that the
 * compiler cannot check, so renaming a control or a handler means changing its text here too.
 */
#include "app/event_bindings.h"

using namespace Qt::StringLiterals;

namespace
{

// Both ends count: family(u"btnPlc"_s, 0, 4) gives five names, btnPlc0 to btnPlc4. A suffix goes
// after the number, as in btnLtxy1R, and a last below first gives an empty list.
QStringList family(const QString &prefix, int first, int last, const QString &suffix = {})
{
    QStringList names;
    for (int n = first; n <= last; ++n)
        names.append(prefix + QString::number(n) + suffix);
    return names;
}

// The bodies of the parameter rows whose Set button has a Read twin.
QStringList readableBodies()
{
    QStringList bodies{u"Si0"_s, u"Ifp"_s, u"Si1"_s, u"Dir"_s, u"Isp"_s, u"Abs"_s, u"Soe"_s,
                       u"Soi"_s, u"Ple"_s, u"Lti"_s, u"Ifl"_s, u"Mul"_s, u"Div"_s, u"Drp"_s,
                       u"Lts"_s, u"Pts"_s, u"Od"_s,  u"Dsw"_s, u"Rto"_s};
    // Each of these ten is numbered 1 to 4, so 40 bodies join the 19 above and the list holds 59.
    for (const QString &body : {u"Ptp"_s, u"Ptd"_s, u"Pls"_s, u"Ptl"_s, u"Pto"_s, u"Ltm"_s,
                                u"Ltd"_s, u"Lto"_s, u"Ltx"_s, u"Lty"_s})
        bodies += family(body, 1, 4);
    return bodies;
}

// Ten names outside the shared bodies come first, then one for each body, 69 in all. The
// unnumbered btnPtd and btnPtl are left out because each raises a handler of its own.
QStringList setButtons()
{
    QStringList names{u"btnRsp"_s, u"btnPtj"_s, u"btnFac"_s, u"btnFsp"_s, u"btnFlp"_s};
    names += family(u"btnPlc"_s, 0, 4);
    for (const QString &body : readableBodies())
        names.append(u"btn"_s + body);
    return names;
}

// A trailing R tells a Read button from its Set twin: body Ptp1 gives btnPtp1 in setButtons and
// btnPtp1R here. A body added to readableBodies therefore adds a name to both lists.
QStringList readButtons()
{
    QStringList names{u"btnGp"_s, u"btnVer"_s, u"btnGsw"_s, u"btnPtmR"_s};
    for (const QString &body : readableBodies())
        names.append(u"btn"_s + body + u'R');
    return names;
}

// Gives 24 names: two outputs, four numbers, three states. An empty infix yields rbPT1Normal1 and
// O1 yields rbO1PT1Normal1, which keeps the radios of the two handlers apart.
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
        // The row name is split because the pattern is uneven: On and Off carry a 4 after the
        // number, Normal does not. EDS1 gives rbEDS1Normal1, rbEDS14On1 and rbEDS14Off1.
        const QString base = u"rb"_s + row.left(3);
        const QChar n = row.at(3);
        names << base + n + u"Normal1"_s << base + n + u"4On1"_s << base + n + u"4Off1"_s;
    }
    return names;
}

std::vector<EventBinding> makeBindings()
{
    using E = EventKind;
    return {
        {u"btnSetClick"_s, E::Click, setButtons()},
        {u"btnGetClick"_s, E::Click, readButtons()},
        {u"btnLtxyClick"_s, E::Click,
         family(u"btnLtxy"_s, 1, 4) + family(u"btnLtxy"_s, 1, 4, u"R"_s)},
        {u"btnGpTimerClick"_s, E::Click, {u"btnGpTimer"_s}},
        {u"btnPtdClick"_s, E::Click, {u"btnPtd"_s}},
        {u"btnPtdRClick"_s, E::Click, {u"btnPtdR"_s}},
        {u"btnPtlClick"_s, E::Click, {u"btnPtl"_s}},
        {u"btnPtlRClick"_s, E::Click, {u"btnPtlR"_s}},
        {u"btnSynClick"_s, E::Click, {u"btnSynDriverToUi"_s, u"btnSynUiToDriver"_s}},
        {u"btnBackUpToFileClick"_s, E::Click, {u"btnBackUpToFile"_s}},
        {u"btnBackUpFormFileClick"_s, E::Click, {u"btnBackUpFormFile"_s}},
        {u"cbComportEnter"_s, E::FocusEnter, {u"cbComport"_s}},
        {u"btnComportClick"_s, E::Click, {u"btnComport"_s}},
        {u"btnRs485SetClick"_s, E::Click, {u"btnRs485Set"_s}},
        {u"cbCmdSumSelect"_s, E::Pick, {u"cbCmdSum"_s}},
        {u"rgPtmClick"_s, E::SelectionChange, {u"rgPtm"_s}},
        {u"rgPageTriggerTableSelectClick"_s, E::SelectionChange, {u"rgPageTriggerTableSelect"_s}},
        {u"btnPtGenClick"_s, E::Click, {u"btnPtGen"_s}},
        {u"btnPtTableWriteClick"_s, E::Click, {u"btnPtTableWrite"_s}},
        {u"btnPtTableReadClick"_s, E::Click, {u"btnPtTableRead"_s}},
        {u"btnPtTableRunClick"_s, E::Click, {u"btnPtTableRun"_s}},
        {u"btnO1PtpClick"_s, E::Click, family(u"btnO1Ptp"_s, 1, 4)},
        {u"btnO1PtpRClick"_s, E::Click, family(u"btnO1Ptp"_s, 1, 4, u"R"_s)},
        {u"cbEngineerTestClick"_s, E::CheckClick, {u"cbEngineerTest"_s, u"cbO1EngineerTest"_s}},
        {u"rbTriggerTestClick"_s, E::CheckClick, forcedOutputRadios({}) + debugIoRadios()},
        {u"btnEngineerPulseClick"_s, E::Click,
         family(u"btnCmdEpp"_s, 1, 4) + family(u"btnCmdElp"_s, 1, 4)},
        {u"btnEtLtClick"_s, E::Click, family(u"btnEtLt"_s, 1, 4)},
        {u"rbO1TriggerTestClick"_s, E::CheckClick, forcedOutputRadios(u"O1"_s)},
        {u"btnEngTestPulseClick"_s, E::Click,
         family(u"btnEngTestPulsePt"_s, 1, 4) + family(u"btnEngTestPulseLt"_s, 1, 4)},
        {u"btnLT1PulseClick"_s, E::Click, family(u"btnLT"_s, 1, 4, u"Pulse"_s)},
        {u"timPtPulseTimer"_s, E::TimerTick, {u"timPtPulse"_s}},
        {u"timLtPulseTimer"_s, E::TimerTick, {u"timLtPulse"_s}},
        {u"btnSelfTestOutputClick"_s, E::Click, {u"btnSelfTestOutput1"_s, u"btnSelfTestOutput2"_s}},
        {u"btnSelfTestInputClick"_s, E::Click, {u"btnSelfTestInput"_s}},
        {u"btnO1SelfTestOutputClick"_s,
         E::Click,
         {u"btnO1SelfTestOutput1"_s, u"btnO1SelfTestOutput2"_s}},
        {u"btnO1SelfTestInputClick"_s, E::Click, {u"btnO1SelfTestInput"_s}},
        {u"btnUartListClearClick"_s, E::Click, {u"btnUartListClear"_s}},
        {u"mmUartListKeyPress"_s, E::KeyTyped, {u"mmUartList"_s}},
        {u"ComPort1RxChar"_s, E::CharsReceived, {u"ComPort1"_s}},
        {u"Timer1Timer"_s, E::TimerTick, {u"Timer1"_s}},
        {u"StatusBar1DblClick"_s, E::DoubleClick, {u"StatusBar1"_s}},
        {u"pcControlChange"_s, E::PageChange, {u"pcControl"_s}},
        {u"FormClose"_s, E::WindowClose, {u"Form1"_s}},
        {u"mmCloseClick"_s, E::Click, {u"mmClose"_s}},
        {u"mmAboutClick"_s, E::Click, {u"mmAbout"_s}},
        {u"mmLanguageClick"_s, E::Click, {u"mmChinese"_s, u"mmEnglish"_s}},
    };
}

} // namespace

// The list is built on the first call and lives until the program ends, so a caller may keep the
// reference.
const std::vector<EventBinding> &eventBindings()
{
    static const std::vector<EventBinding> bindings = makeBindings();
    return bindings;
}
