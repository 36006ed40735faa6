#include "app/control_map.h"

#include <array>

using namespace Qt::StringLiterals;

namespace
{

// The controls of one row family: %1 stands for the channel, %2 for the value control
// counted from 1. Captions are separated by blanks.
struct RowPattern {
    const char16_t *mnemonic;
    const char16_t *label;
    const char16_t *set;
    const char16_t *read;
    const char16_t *value;
    const char16_t *unit;
    const char16_t *group;
    const char16_t *captions;
    const char16_t *note;
    bool connectedOnly;
};

constexpr bool kConnected = true;

// The position row's continuous-read toggle is the row that reads "gp" without a Set.
// clang-format off
constexpr std::array kPatterns{
    RowPattern{u"ver", u"",         u"",          u"btnVer",      u"edtVer",     u"",          u"",      u"",              u"",       kConnected},
    RowPattern{u"fac", u"",         u"btnFac",    u"",            u"",           u"",          u"",      u"",              u"",       kConnected},
    RowPattern{u"fsp", u"",         u"btnFsp",    u"",            u"",           u"",          u"",      u"",              u"",       kConnected},
    RowPattern{u"flp", u"",         u"btnFlp",    u"",            u"",           u"",          u"",      u"",              u"",       kConnected},
    RowPattern{u"rsp", u"labGp",    u"btnRsp",    u"btnGp",       u"edtRsp",     u"",          u"",      u"",              u"",       kConnected},
    RowPattern{u"gp",  u"",         u"",          u"btnGpTimer",  u"edtGpTimer", u"",          u"",      u"",              u"",       kConnected},
    RowPattern{u"si0", u"labSi0",   u"btnSi0",    u"btnSi0R",     u"cbSi0",      u"",          u"",      u"",              u"",       kConnected},
    RowPattern{u"ifp", u"labIfp",   u"btnIfp",    u"btnIfpR",     u"edtIfp",     u"",          u"",      u"",              u"",       kConnected},
    RowPattern{u"si1", u"labSi1",   u"btnSi1",    u"btnSi1R",     u"cbSi1",      u"",          u"",      u"",              u"",       kConnected},
    RowPattern{u"dir", u"labDir",   u"btnDir",    u"btnDirR",     u"cbDir",      u"",          u"",      u"",              u"",       kConnected},
    RowPattern{u"isp", u"labIsp",   u"btnIsp",    u"btnIspR",     u"edtIsp",     u"",          u"",      u"",              u"",       kConnected},
    RowPattern{u"abs", u"labAbs",   u"btnAbs",    u"btnAbsR",     u"cbAbs",      u"",          u"",      u"",              u"",       kConnected},
    RowPattern{u"soe", u"labSoe",   u"btnSoe",    u"btnSoeR",     u"cbSoe%2",    u"",          u"",      u"",              u"",       false},
    RowPattern{u"soi", u"labSoi",   u"btnSoi",    u"btnSoiR",     u"cbSoi%2",    u"",          u"",      u"",              u"",       false},
    RowPattern{u"ptm", u"",         u"",          u"btnPtmR",     u"rgPtm",      u"",          u"",      u"",              u"",       false},
    RowPattern{u"ptp", u"labPtp%1", u"btnPtp%1",  u"btnPtp%1R",   u"edtPtp%1",   u"",          u"",      u"",              u"",       kConnected},
    RowPattern{u"ptj", u"labPtja",  u"btnPtj",    u"",            u"cbPtj%2",    u"",          u"",      u"labPtjb labPtjc", u"",      false},
    RowPattern{u"ptd", u"labPtd%1", u"btnPtd%1",  u"btnPtd%1R",   u"edtPtd%1",   u"labPtd%1E", u"",      u"",              u"",       kConnected},
    RowPattern{u"ple", u"labPle",   u"btnPle",    u"btnPleR",     u"cbPle",      u"",          u"",      u"",              u"",       kConnected},
    RowPattern{u"plc", u"labPlc",   u"btnPlc%1",  u"",            u"",           u"",          u"",      u"",              u"",       kConnected},
    RowPattern{u"pls", u"labPls%1", u"btnPls%1",  u"btnPls%1R",   u"edtPls%1",   u"",          u"",      u"",              u"",       kConnected},
    RowPattern{u"ptl", u"labPtl%1", u"btnPtl%1",  u"btnPtl%1R",   u"edtPtl%1",   u"",          u"",      u"",              u"",       false},
    RowPattern{u"pto", u"labPto%1", u"btnPto%1",  u"btnPto%1R",   u"cbPto%1%2",  u"",          u"gbPto", u"",              u"",       false},
    RowPattern{u"lti", u"labLti",   u"btnLti",    u"btnLtiR",     u"cbLti",      u"",          u"",      u"",              u"",       kConnected},
    RowPattern{u"ifl", u"labIfl",   u"btnIfl",    u"btnIflR",     u"edtIfl",     u"",          u"",      u"",              u"",       kConnected},
    RowPattern{u"mul", u"labMul",   u"btnMul",    u"btnMulR",     u"edtMul",     u"",          u"",      u"",              u"",       kConnected},
    RowPattern{u"div", u"labDiv",   u"btnDiv",    u"btnDivR",     u"edtDiv",     u"",          u"",      u"",              u"",       kConnected},
    RowPattern{u"drp", u"labDrp",   u"btnDrp",    u"btnDrpR",     u"edtDrp",     u"",          u"",      u"",              u"",       kConnected},
    RowPattern{u"ltm", u"labLtm%1", u"btnLtm%1",  u"btnLtm%1R",   u"cbLtm%1",    u"",          u"",      u"",              u"",       kConnected},
    RowPattern{u"ltd", u"labLtd%1", u"btnLtd%1",  u"btnLtd%1R",   u"edtLtd%1",   u"labLtd%1E", u"",      u"",              u"",       kConnected},
    RowPattern{u"ltx", u"",         u"btnLtx%1",  u"btnLtx%1R",   u"cbLtx%1",    u"",          u"",      u"",              u"",       false},
    RowPattern{u"lty", u"",         u"btnLty%1",  u"btnLty%1R",   u"cbLty%1",    u"",          u"",      u"",              u"",       false},
    RowPattern{u"lto", u"labLto%1", u"btnLto%1",  u"btnLto%1R",   u"cbLto%1%2",  u"",          u"",      u"",              u"",       kConnected},
    RowPattern{u"lts", u"labLts",   u"btnLts",    u"btnLtsR",     u"edtLts",     u"labLtsE",   u"",      u"",              u"memLts", kConnected},
    RowPattern{u"pts", u"labPts",   u"btnPts",    u"btnPtsR",     u"edtPts",     u"labPtsE",   u"",      u"",              u"",       kConnected},
    RowPattern{u"od",  u"labOd",    u"btnOd",     u"btnOdR",      u"edtOd%2",    u"labOd%2E",  u"",      u"",              u"memOd",  kConnected},
    RowPattern{u"dsw", u"labDsw",   u"btnDsw",    u"btnDswR",     u"edtDsw",     u"",          u"",      u"",              u"",       kConnected},
    RowPattern{u"rto", u"labRto",   u"btnRto",    u"btnRtoR",     u"edtRto%2",   u"",          u"",      u"",              u"",       kConnected},
    RowPattern{u"gsw", u"",         u"",          u"btnGsw",      u"edtGsw",     u"",          u"",      u"",              u"",       kConnected},
};
// clang-format on

QString expand(const char16_t *pattern, int channel, int place = 0)
{
    QString name = QString::fromUtf16(pattern);
    name.replace(u"%1"_s, QString::number(channel));
    name.replace(u"%2"_s, QString::number(place + 1));
    return name;
}

const RowPattern *patternOf(const QString &mnemonic)
{
    for (const RowPattern &pattern : kPatterns) {
        if (mnemonic == QStringView(pattern.mnemonic))
            return &pattern;
    }
    return nullptr;
}

RowControls controlsOf(const ParamRow &row, const RowPattern &pattern)
{
    const int channel = row.channel;
    RowControls controls;
    controls.label = expand(pattern.label, channel);
    controls.set = expand(pattern.set, channel);
    controls.read = expand(pattern.read, channel);
    int count = 0;
    for (const ValueField &field : row.fields)
        count += valueControlCount(field);
    for (int place = 0; place < count; ++place) {
        controls.values.append(expand(pattern.value, channel, place));
        controls.units.append(expand(pattern.unit, channel, place));
    }
    controls.group = QString::fromUtf16(pattern.group);
    controls.captions = QString::fromUtf16(pattern.captions).split(u' ', Qt::SkipEmptyParts);
    controls.note = QString::fromUtf16(pattern.note);
    controls.connectedOnly = pattern.connectedOnly;
    return controls;
}

// The forced-output rows' radio buttons: the infix of a group, then the output, then the
// state. The Debug page's rows name their ON and OFF choices with an extra 4.
QString radioName(const ForcedRow &row, ForcedState state)
{
    static const QString kStates[] = {u"Normal1"_s, u"On1"_s, u"Off1"_s};
    const QString &suffix = kStates[int(state)];
    if (row.group == RowGroup::DebugIo) {
        const QString base =
            (row.io == DebugIo::Led ? u"rbEDS"_s : u"rbECS"_s) + QString::number(row.n);
        return state == ForcedState::Normal ? QString(base + suffix)
                                            : QString(base + u'4' + suffix);
    }
    const QString infix = row.group == RowGroup::SecondEngineering ? u"O1"_s : QString();
    const QString output =
        (isLineTrigger(row.output) ? u"LT"_s : u"PT"_s) + QString::number(outputNumber(row.output));
    return u"rb"_s + infix + output + suffix;
}

} // namespace

int valueControlCount(const ValueField &field)
{
    if (field.encoding == Encoding::TextPair)
        return 2;
    if (const int outputs = maskWidth(field.encoding))
        return outputs;
    return field.encoding == Encoding::None ? 0 : 1;
}

ControlMap::ControlMap()
{
    for (const ParamRow &row : catalogue()) {
        const RowPattern *pattern = patternOf(row.key().mnemonic);
        if (!pattern)
            continue;
        m_rows.append(&row);
        m_controls.insert(row.key(), controlsOf(row, *pattern));
    }
    for (int n = 1; n <= 4; ++n) {
        const QString digit = QString::number(n);
        m_combined.append({u"btnLtxy"_s + digit,
                           u"btnLtxy"_s + digit + u'R',
                           {u"labLtxy"_s + digit + u'a', u"labLtxy"_s + digit + u'b',
                            u"labLtxy"_s + digit + u'c'}});
        m_singlePositions.append({u"labO1Ptp"_s + digit, u"btnO1Ptp"_s + digit,
                                  u"btnO1Ptp"_s + digit + u'R', u"edtO1Ptp"_s + digit});
    }
}

const ControlMap &ControlMap::instance()
{
    static const ControlMap map;
    return map;
}

const RowControls &ControlMap::row(const ParamKey &key) const
{
    static const RowControls kNone;
    const auto found = m_controls.constFind(key);
    return found == m_controls.cend() ? kNone : *found;
}

const CombinedControls &ControlMap::combined(int n) const
{
    return m_combined.at(n - 1);
}

const SinglePositionControls &ControlMap::singlePosition(int n) const
{
    return m_singlePositions.at(n - 1);
}

QString ControlMap::radio(const ForcedRow &row, ForcedState state) const
{
    return radioName(row, state);
}

QString ControlMap::pulseButton(const ForcedRow &row) const
{
    const QString n = QString::number(outputNumber(row.output));
    switch (row.group) {
    case RowGroup::Engineering:
        return (isLineTrigger(row.output) ? u"btnCmdElp"_s : u"btnCmdEpp"_s) + n;
    case RowGroup::SecondEngineering:
        return (isLineTrigger(row.output) ? u"btnEngTestPulseLt"_s : u"btnEngTestPulsePt"_s) + n;
    case RowGroup::DebugIo:
        break;
    }
    return {};
}

QString ControlMap::featureGroup(Feature feature) const
{
    switch (feature) {
    case Feature::FirstEngineering:
        return u"gbEngineerTest"_s;
    case Feature::SecondEngineering:
        return u"gbO1EngineerTest"_s;
    case Feature::FirstSelfTest:
        return u"gbSelfTest"_s;
    case Feature::SecondSelfTest:
        return u"gbO1SelfTest"_s;
    case Feature::SpeedChange:
        return u"gbComportSpeed"_s;
    default:
        return {};
    }
}
