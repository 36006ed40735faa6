#include "params/catalogue.h"

#include <QHash>
#include <array>

namespace
{

enum class Channels { None, Zero, OneToFour, ZeroToFour };

struct ValueDef {
    Encoding encoding = Encoding::None;
    // %1 stands for the channel, %2 for the box (1 to n) of masks and pairs.
    const char16_t *slot = u"";
    int itemCount = 0;
};

struct Family {
    const char16_t *mnemonic;
    const char16_t *readMnemonic;
    Channels channels;
    const char16_t *setButton;
    const char16_t *readButton;
    ValueDef value;
    ValueDef second;
    bool hidden;
    const char16_t *readPrefix;
};

using E = Encoding;
using C = Channels;
constexpr bool kHidden = true;

// Button and slot names follow the controls of the window; %1 is the channel.
const std::array kFamilies{
    Family{u"", u"ver", C::None, u"", u"btnVer", {E::Text, u"edtVer"}, {}, false, u"版本:"},
    Family{u"fac", u"", C::None, u"btnFac", u"", {}, {}, false, u""},
    Family{u"fsp", u"", C::None, u"btnFsp", u"", {}, {}, false, u""},
    Family{u"flp", u"", C::None, u"btnFlp", u"", {}, {}, false, u""},

    Family{u"rsp", u"gp", C::None, u"btnRsp", u"btnGp", {E::Text, u"edtRsp"}, {}, false, u""},
    Family{u"", u"gp", C::None, u"", u"btnGpTimer", {E::Text, u"edtGpTimer"}, {}, false, u""},
    Family{u"si0", u"si0", C::None, u"btnSi0", u"btnSi0R", {E::Index, u"cbSi0", 4}, {}, false, u""},
    Family{u"ifp", u"ifp", C::None, u"btnIfp", u"btnIfpR", {E::Text, u"edtIfp"}, {}, false, u""},
    Family{u"si1", u"si1", C::None, u"btnSi1", u"btnSi1R", {E::Index, u"cbSi1", 5}, {}, false, u""},
    Family{u"dir", u"dir", C::None, u"btnDir", u"btnDirR", {E::Index, u"cbDir", 2}, {}, false, u""},
    Family{u"isp", u"isp", C::None, u"btnIsp", u"btnIspR", {E::Text, u"edtIsp"}, {}, false, u""},
    Family{u"abs", u"abs", C::None, u"btnAbs", u"btnAbsR", {E::Index, u"cbAbs", 2}, {}, false, u""},
    Family{u"soe", u"soe", C::Zero, u"btnSoe", u"btnSoeR", {E::Mask8, u"cbSoe%2"}, {}, false, u""},
    Family{u"soi", u"soi", C::Zero, u"btnSoi", u"btnSoiR", {E::Mask8, u"cbSoi%2"}, {}, false, u""},

    // The mode is written by the radio group's selection handler, not by a Set button.
    Family{
        u"ptm", u"ptm", C::None, u"", u"btnPtmR", {E::RadioIndex, u"rgPtm", 2}, {}, kHidden, u""},
    Family{u"ptp",
           u"ptp",
           C::OneToFour,
           u"btnPtp%1",
           u"btnPtp%1R",
           {E::Text, u"edtPtp%1"},
           {},
           false,
           u""},
    Family{u"ptj",
           u"",
           C::None,
           u"btnPtj",
           u"",
           {E::Index, u"cbPtj1", 5},
           {E::IndexPlusOne, u"cbPtj2", 89},
           false,
           u""},
    Family{u"ptd",
           u"ptd",
           C::OneToFour,
           u"btnPtd%1",
           u"btnPtd%1R",
           {E::Text, u"edtPtd%1"},
           {},
           false,
           u""},
    Family{u"ple", u"ple", C::None, u"btnPle", u"btnPleR", {E::Index, u"cbPle", 2}, {}, false, u""},
    Family{u"plc", u"", C::ZeroToFour, u"btnPlc%1", u"", {}, {}, false, u""},
    Family{u"pls",
           u"pls",
           C::OneToFour,
           u"btnPls%1",
           u"btnPls%1R",
           {E::Text, u"edtPls%1"},
           {},
           false,
           u""},
    Family{u"ptl",
           u"ptl",
           C::OneToFour,
           u"btnPtl%1",
           u"btnPtl%1R",
           {E::Text, u"edtPtl%1"},
           {},
           kHidden,
           u""},
    Family{u"pto",
           u"pto",
           C::OneToFour,
           u"btnPto%1",
           u"btnPto%1R",
           {E::Mask4, u"cbPto%1%2"},
           {},
           false,
           u""},

    Family{u"lti", u"lti", C::None, u"btnLti", u"btnLtiR", {E::Index, u"cbLti", 2}, {}, false, u""},
    Family{u"ifl", u"ifl", C::None, u"btnIfl", u"btnIflR", {E::Text, u"edtIfl"}, {}, false, u""},
    Family{u"mul", u"mul", C::None, u"btnMul", u"btnMulR", {E::Text, u"edtMul"}, {}, false, u""},
    Family{u"div", u"div", C::None, u"btnDiv", u"btnDivR", {E::Text, u"edtDiv"}, {}, false, u""},
    Family{u"drp", u"drp", C::None, u"btnDrp", u"btnDrpR", {E::Text, u"edtDrp"}, {}, false, u""},
    Family{u"ltm",
           u"ltm",
           C::OneToFour,
           u"btnLtm%1",
           u"btnLtm%1R",
           {E::Index, u"cbLtm%1", 10},
           {},
           false,
           u""},
    Family{u"ltd",
           u"ltd",
           C::OneToFour,
           u"btnLtd%1",
           u"btnLtd%1R",
           {E::Text, u"edtLtd%1"},
           {},
           false,
           u""},
    Family{u"ltx",
           u"ltx",
           C::OneToFour,
           u"btnLtx%1",
           u"btnLtx%1R",
           {E::Index, u"cbLtx%1", 31},
           {},
           kHidden,
           u""},
    Family{u"lty",
           u"lty",
           C::OneToFour,
           u"btnLty%1",
           u"btnLty%1R",
           {E::Index, u"cbLty%1", 31},
           {},
           kHidden,
           u""},
    Family{u"lto",
           u"lto",
           C::OneToFour,
           u"btnLto%1",
           u"btnLto%1R",
           {E::Mask4, u"cbLto%1%2"},
           {},
           false,
           u""},

    Family{u"lts", u"lts", C::None, u"btnLts", u"btnLtsR", {E::Text, u"edtLts"}, {}, false, u""},
    Family{u"pts", u"pts", C::None, u"btnPts", u"btnPtsR", {E::Text, u"edtPts"}, {}, false, u""},
    Family{u"od", u"od", C::None, u"btnOd", u"btnOdR", {E::TextPair, u"edtOd%2"}, {}, false, u""},

    Family{u"dsw", u"dsw", C::None, u"btnDsw", u"btnDswR", {E::Text, u"edtDsw"}, {}, false, u""},
    Family{
        u"rto", u"rto", C::None, u"btnRto", u"btnRtoR", {E::TextPair, u"edtRto%2"}, {}, false, u""},
    Family{u"", u"gsw", C::None, u"", u"btnGsw", {E::Text, u"edtGsw"}, {}, false, u""},
};

QList<int> channelsOf(Channels channels)
{
    switch (channels) {
    case Channels::None:
        return {-1};
    case Channels::Zero:
        return {0};
    case Channels::OneToFour:
        return {1, 2, 3, 4};
    case Channels::ZeroToFour:
        return {0, 1, 2, 3, 4};
    }
    return {};
}

QString expand(const char16_t *pattern, int channel, int box = 0)
{
    QString name = QString::fromUtf16(pattern);
    name.replace(QStringLiteral("%1"), QString::number(channel));
    name.replace(QStringLiteral("%2"), QString::number(box));
    return name;
}

ParamValue valueOf(const ValueDef &def, int channel)
{
    ParamValue value{def.encoding, {}, def.itemCount};
    for (int box = 1; box <= encodingRule(def.encoding).slotCount; ++box)
        value.slotNames.append(expand(def.slot, channel, box));
    return value;
}

QList<ParamRow> buildCatalogue()
{
    QList<ParamRow> rows;
    for (const Family &family : kFamilies) {
        for (const int channel : channelsOf(family.channels)) {
            ParamRow row;
            row.mnemonic = QString::fromUtf16(family.mnemonic);
            row.readMnemonic = QString::fromUtf16(family.readMnemonic);
            row.channel = channel;
            for (const ValueDef &def : {family.value, family.second}) {
                if (def.encoding != Encoding::None)
                    row.values.append(valueOf(def, channel));
            }
            row.setButton = expand(family.setButton, channel);
            row.readButton = expand(family.readButton, channel);
            row.hidden = family.hidden;
            row.readPrefix = QString::fromUtf16(family.readPrefix);
            rows.append(row);
        }
    }
    return rows;
}

struct ButtonIndex {
    QHash<QString, const ParamRow *> set;
    QHash<QString, const ParamRow *> read;
};

const ButtonIndex &buttonIndex()
{
    static const ButtonIndex index = [] {
        ButtonIndex built;
        for (const ParamRow &row : catalogue()) {
            if (!row.setButton.isEmpty())
                built.set.insert(row.setButton, &row);
            if (!row.readButton.isEmpty())
                built.read.insert(row.readButton, &row);
        }
        return built;
    }();
    return index;
}

} // namespace

const QList<ParamRow> &catalogue()
{
    static const QList<ParamRow> rows = buildCatalogue();
    return rows;
}

const ParamRow *rowForSetButton(const QString &button)
{
    return buttonIndex().set.value(button);
}

const ParamRow *rowForReadButton(const QString &button)
{
    return buttonIndex().read.value(button);
}

const ParamRow *findSetRow(const QString &mnemonic, int channel)
{
    for (const ParamRow &row : catalogue()) {
        if (row.settable() && row.mnemonic == mnemonic && row.channel == channel)
            return &row;
    }
    return nullptr;
}

const ParamRow *findReadRow(const QString &mnemonic, int channel)
{
    for (const ParamRow &row : catalogue()) {
        if (row.readable() && row.readMnemonic == mnemonic && row.channel == channel)
            return &row;
    }
    return nullptr;
}
