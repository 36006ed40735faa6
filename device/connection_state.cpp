#include "device/connection_state.h"

namespace {

constexpr QStringView kConnectionControls[] = {
    // first page
    u"cbCmdSum",
    u"btnVer",
    u"btnSynDriverToUi",
    u"btnSynUiToDriver",
    u"btnFac",
    u"btnFsp",
    u"btnFlp",
    u"btnBackUpFormFile",
    u"btnBackUpToFile",
    u"cbEngineerTest",
    u"cbO1EngineerTest",
    u"btnO1SelfTestOutput1",
    u"btnO1SelfTestOutput2",
    u"btnO1SelfTestInput",
    u"btnSelfTestOutput1",
    u"btnSelfTestOutput2",
    u"btnSelfTestInput",
    // tsPage2
    u"btnRsp",
    u"btnGp",
    u"btnGpTimer",
    u"btnSi0",
    u"btnSi0R",
    u"btnIfp",
    u"btnIfpR",
    u"btnSi1",
    u"btnSi1R",
    u"btnDir",
    u"btnDirR",
    u"btnIsp",
    u"btnIspR",
    u"btnAbs",
    u"btnAbsR",
    // tsPage3
    u"rgPtm",
    u"btnPtp1",
    u"btnPtp2",
    u"btnPtp3",
    u"btnPtp4",
    u"btnPtp1R",
    u"btnPtp2R",
    u"btnPtp3R",
    u"btnPtp4R",
    u"btnPtd1",
    u"btnPtd2",
    u"btnPtd3",
    u"btnPtd4",
    u"btnPtd1R",
    u"btnPtd2R",
    u"btnPtd3R",
    u"btnPtd4R",
    u"btnPle",
    u"btnPleR",
    u"btnPlc0",
    u"btnPlc1",
    u"btnPlc2",
    u"btnPlc3",
    u"btnPlc4",
    u"btnPls1",
    u"btnPls2",
    u"btnPls3",
    u"btnPls4",
    u"btnPls1R",
    u"btnPls2R",
    u"btnPls3R",
    u"btnPls4R",
    u"rgPageTriggerTableSelect",
    u"btnPtd",
    u"btnPtdR",
    u"btnPtl",
    u"btnPtlR",
    u"btnPtTableWrite",
    u"btnPtTableRead",
    u"btnPtTableRun",
    u"btnPtGen",
    // tsPage4
    u"btnLti",
    u"btnLtiR",
    u"btnIfl",
    u"btnIflR",
    u"btnMul",
    u"btnMulR",
    u"btnDiv",
    u"btnDivR",
    u"btnDrp",
    u"btnDrpR",
    u"btnLtm1",
    u"btnLtm1R",
    u"btnLtm2",
    u"btnLtm2R",
    u"btnLtm3",
    u"btnLtm3R",
    u"btnLtm4",
    u"btnLtm4R",
    u"btnLtxy1",
    u"btnLtxy1R",
    u"btnLtxy2",
    u"btnLtxy2R",
    u"btnLtxy3",
    u"btnLtxy3R",
    u"btnLtxy4",
    u"btnLtxy4R",
    u"btnLto1",
    u"btnLto1R",
    u"btnLto2",
    u"btnLto2R",
    u"btnLto3",
    u"btnLto3R",
    u"btnLto4",
    u"btnLto4R",
    u"btnLtd1",
    u"btnLtd1R",
    u"btnLtd2",
    u"btnLtd2R",
    u"btnLtd3",
    u"btnLtd3R",
    u"btnLtd4",
    u"btnLtd4R",
    // tsPage5
    u"btnLts",
    u"btnLtsR",
    u"btnPts",
    u"btnPtsR",
    u"btnOd",
    u"btnOdR",
    // tsPage6
    u"rbECS1Normal1",
    u"rbECS14Off1",
    u"rbECS14On1",
    u"rbECS2Normal1",
    u"rbECS24Off1",
    u"rbECS24On1",
    u"rbEDS1Normal1",
    u"rbEDS14Off1",
    u"rbEDS14On1",
    u"rbEDS2Normal1",
    u"rbEDS24Off1",
    u"rbEDS24On1",
    u"btnDsw",
    u"btnDswR",
    u"btnRto",
    u"btnRtoR",
    u"btnGsw",
};

} // namespace

std::span<const QStringView> connectionControls()
{
    return kConnectionControls;
}

bool isEngineeringTestBox(QStringView name)
{
    return name == u"cbEngineerTest" || name == u"cbO1EngineerTest";
}

QString connectButtonCaption(bool connected, bool chinese)
{
    if (connected)
        return chinese ? QStringLiteral(u"取消連線") : QStringLiteral("Disconnect");
    return chinese ? QStringLiteral(u"連線") : QStringLiteral("Connect");
}

QString busIdLabel(const QString &prefix, int busId)
{
    return prefix + QString::number(busId);
}
