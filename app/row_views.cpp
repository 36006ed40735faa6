/*
 * Works out the object names of the widgets that show each parameter row, from a constant table of
 * views. A row's mnemonic finds its view, bodyOf makes the shared middle part of the names, and
 * lineControls adds the kind prefix, channel and place, unless the view gives a name of its own.
 * Twin lines take the same way with a longer body; joined lines gather the values of several rows
 * under their own label and buttons. The results are only strings and flags, and a mnemonic
 * without a view gives an empty RowControls.
 */
#include "app/row_views.h"

using namespace Qt::StringLiterals;

namespace
{

using L = RowLine;
constexpr bool kConnected = true;
// An empty string is not a null pointer here: in the details, null asks for the rule's name, while
// kNone replaces it with nothing and so leaves the control out.
constexpr const char16_t *kNone = u"";
constexpr const char16_t *kAllOutputs = u"PT1 PT2 PT3 PT4 LT1 LT2 LT3 LT4";
constexpr const char16_t *kPtOutputs = u"PT1 PT2 PT3 PT4";
constexpr const char16_t *kLtOutputs = u"LT1 LT2 LT3 LT4";

// The rows of each group box in the order the window builds them.
// clang-format off
constexpr RowView kRowViews[] = {
    {u"ver",  u"tsPage1", u"gbVer",          L::Page,    kNone, kNone,       kConnected, {.read = u"btnVer"}},
    {u"fac",  u"tsPage1", u"gbSave",         L::Page,    kNone, kNone,       kConnected},
    {u"fsp",  u"tsPage1", u"gbSave",         L::Page,    kNone, kNone,       kConnected},
    {u"flp",  u"tsPage1", u"gbSave",         L::Page,    kNone, kNone,       kConnected},

    // The position resets with its own mnemonic and reads with gp, whose continuous read
    // follows on the next line.
    {u"rsp",  u"tsPage2", u"gbBase",         L::Stacked, kNone, kNone,       kConnected, {.label = u"labGp", .read = u"btnGp", .labelCaption = u"位置", .setCaption = u"重設"}},
    {u"gp",   u"tsPage2", u"gbBase",         L::Stacked, kNone, kNone,       kConnected, {.label = kNone, .read = u"btnGpTimer", .value = u"edtGpTimer", .readCaption = u"連續讀回", .readToggles = true}},
    {u"si0",  u"tsPage2", u"gbBase",         L::Stacked, kNone, kNone,       kConnected},
    {u"ifp",  u"tsPage2", u"gbBase",         L::Stacked, kNone, kNone,       kConnected},
    {u"si1",  u"tsPage2", u"gbBase",         L::Stacked, kNone, kNone,       kConnected},
    {u"dir",  u"tsPage2", u"gbBase",         L::Stacked, kNone, kNone,       kConnected},
    {u"isp",  u"tsPage2", u"gbBase",         L::Stacked, kNone, kNone,       kConnected},
    {u"abs",  u"tsPage2", u"gbBase",         L::Stacked, kNone, kNone,       kConnected},
    {u"soe",  u"tsPage2", u"gbBase",         L::Stacked, kNone, kAllOutputs, false},
    {u"soi",  u"tsPage2", u"gbBase",         L::Stacked, kNone, kAllOutputs, false},

    {u"ptp",  u"tsPage3", u"gbPageTrigger1", L::Stacked, kNone, kNone,       kConnected, {.twin = u"O1"}},
    {u"ptd",  u"tsPage3", u"gbPageTrigger1", L::Stacked, u"us", kNone,       kConnected},
    {u"ple",  u"tsPage3", u"gbPageTrigger1", L::Stacked, kNone, kNone,       kConnected},
    // The five channels share one label.
    {u"plc",  u"tsPage3", u"gbPageTrigger1", L::Stacked, kNone, kNone,       kConnected, {.label = u"labPlc", .setCaption = u"ALL LT1 LT2 LT3 LT4"}},
    {u"pls",  u"tsPage3", u"gbPageTrigger1", L::Stacked, kNone, kNone,       kConnected},
    {u"ptj",  u"tsPage3", u"gbPageTrigger1", L::Stacked, kNone, kNone,       false,      {.label = u"labPtja", .captions = u"labPtjb labPtjc"}},
    // The reload positions behind the table page, and the Read of the mode, which its
    // selector at the head of the page sets.
    {u"ptl",  u"tsPage3", u"gbPageTable3",   L::Hidden,  kNone, kNone,       false},
    {u"ptm",  u"tsPage3", u"gbPageTable3",   L::Hidden,  kNone, kNone,       false,      {.label = kNone, .set = kNone, .valueApart = true}},
    {u"pto",  u"tsPage3", u"gbPto",          L::Stacked, kNone, kPtOutputs,  false},

    {u"lti",  u"tsPage4", u"gbLineTrigger",  L::Stacked, kNone, kNone,       kConnected},
    {u"ifl",  u"tsPage4", u"gbLineTrigger",  L::Stacked, kNone, kNone,       kConnected},
    {u"mul",  u"tsPage4", u"gbLineTrigger",  L::Stacked, kNone, kNone,       kConnected},
    {u"div",  u"tsPage4", u"gbLineTrigger",  L::Stacked, kNone, kNone,       kConnected},
    {u"drp",  u"tsPage4", u"gbLineTrigger",  L::Stacked, kNone, kNone,       kConnected},
    {u"ltm",  u"tsPage4", u"gbLineTrigger",  L::Stacked, kNone, kNone,       kConnected},
    {u"ltd",  u"tsPage4", u"gbLineTrigger",  L::Stacked, u"us", kNone,       kConnected},
    {u"lto",  u"tsPage4", u"gbLineTrigger",  L::Stacked, kNone, kLtOutputs,  kConnected},
    // One line per LT output sets and reads its X and Y selects together.
    {u"ltxy", u"tsPage4", u"gbLineTrigger",  L::Stacked, kNone, kNone,       kConnected, {.label = u"labLtxy%1a", .captions = u"labLtxy%1b labLtxy%1c", .joins = u"ltx lty"}},
    {u"ltx",  u"tsPage4", u"gbLineTrigger2", L::Buttons, kNone, kNone,       false,      {.label = kNone}},
    {u"lty",  u"tsPage4", u"gbLineTrigger2", L::Buttons, kNone, kNone,       false,      {.label = kNone}},

    {u"lts",  u"tsPage5", u"gbOption",       L::Stacked, u"us", kNone,       kConnected, {.note = {231, 15}}},
    {u"pts",  u"tsPage5", u"gbOption",       L::Stacked, u"us", kNone,       kConnected},
    {u"od",   u"tsPage5", u"gbOption",       L::Stacked, u"us", kNone,       kConnected, {.note = {310, 77}}},

    {u"dsw",  u"tsPage6", u"gbDsw",          L::Column,  kNone, kNone,       kConnected},
    {u"rto",  u"tsPage6", u"gbRto",          L::Column,  kNone, kNone,       kConnected},
    {u"gsw",  u"tsPage6", u"gbGsw",          L::Column,  kNone, kNone,       kConnected, {.label = kNone, .read = u"btnGsw"}},
};
// clang-format on

QString expand(const QString &pattern, int channel, int place = 0)
{
    // Places count from 0 in the code and from 1 in names: "edtAb%1%2" with channel 3 and place 1
    // becomes "edtAb32". A pattern without marks comes back unchanged.
    QString name = pattern;
    name.replace(u"%1"_s, QString::number(channel));
    name.replace(u"%2"_s, QString::number(place + 1));
    return name;
}

// The design's name where the view gives one, else the rule's.
QString named(const char16_t *given, const QString &rule, int channel, int place = 0)
{
    // Given names are patterns too: "labLtxy%1a" on channel 2 gives "labLtxy2a".
    return expand(given ? QString::fromUtf16(given) : rule, channel, place);
}

// Whether the rows of this mnemonic are told apart by their channel.
bool channelNamed(const QString &mnemonic)
{
    // Walks the whole catalogue on each call. A mnemonic with a single row keeps the channel out
    // of its names, whatever that row's channel is.
    int rows = 0;
    for (const ParamRow &row : catalogue())
        rows += row.key().mnemonic == mnemonic ? 1 : 0;
    return rows > 1;
}

// The key with a capital, and the channel where the family has several.
QString bodyOf(const QString &key, const QString &familyMnemonic)
{
    // The key must not be empty, as its first character is written. "ltd" gives "Ltd%1" if its
    // family has several rows, else "Ltd"; the mark stays for expand to fill. The family is passed
    // apart because a joined line's key has no catalogue rows to count.
    QString body = key;
    body[0] = body[0].toUpper();
    return channelNamed(familyMnemonic) ? body + u"%1"_s : body;
}

QString kindPrefix(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Text:
    case Encoding::TextPair:
        return u"edt"_s;
    case Encoding::RadioIndex:
        return u"rg"_s;
    // Listing the values instead of a default lets a compiler that checks switches point out a new
    // encoding. None gets a prefix too, but it has no value control to carry it.
    case Encoding::None:
    case Encoding::Index:
    case Encoding::IndexPlusOne:
    case Encoding::Mask8:
    case Encoding::Mask4:
        break;
    }
    return u"cb"_s;
}

// A unit label is named after the value control it follows.
QString unitOf(const QString &value)
{
    // Skips the lower-case kind and stops at the body's capital: "edtLtd1" gives "labLtd1E". This
    // relies on bodyOf, and on a twin's infix, starting with a capital.
    qsizetype kind = 0;
    while (kind < value.size() && value.at(kind).isLower())
        ++kind;
    return u"lab"_s + value.mid(kind) + u'E';
}

QStringList captionsOf(const RowView &view, int channel)
{
    QStringList captions;
    // A view without captions gives an empty list. For ltxy on channel 2 the result is "labLtxy2b"
    // and "labLtxy2c".
    const QString given = QString::fromUtf16(view.details.captions ? view.details.captions : kNone);
    for (const QString &caption : given.split(u' ', Qt::SkipEmptyParts))
        captions.append(expand(caption, channel));
    return captions;
}

// The names of a row's line with the given body.
RowControls lineControls(const RowView &view, const QString &body, const ParamRow &row)
{
    const RowDetails &details = view.details;
    const int channel = row.channel;
    RowControls controls;
    controls.label = named(details.label, u"lab"_s + body, channel);
    // A row that cannot be set, or below cannot be read, keeps that name empty, whatever the view
    // gives.
    if (row.settable())
        controls.set = named(details.set, u"btn"_s + body, channel);
    if (row.readable())
        controls.read = named(details.read, u"btn"_s + body + u'R', channel);
    // Counted over all fields beforehand, because even the first control carries a place number
    // once a second one follows.
    int count = 0;
    for (const ValueField &field : row.fields)
        count += valueControlCount(field);
    for (const ValueField &field : row.fields) {
        const QString rule = kindPrefix(field.encoding) + body + (count > 1 ? u"%2"_s : QString());
        for (int i = 0; i < valueControlCount(field); ++i) {
            // The size so far is the place, so numbering runs on across fields: a pair and then a
            // single edit end in 1, 2 and 3. A name given by the view without %2 would be the same
            // for each control, so it suits only rows with one.
            const QString value = named(details.value, rule, channel, int(controls.values.size()));
            controls.values.append(value);
            // Gets an entry for each value, empty where there is no unit, so that both lists share
            // their index.
            controls.units.append(QStringView(view.unit).isEmpty() ? QString() : unitOf(value));
        }
    }
    controls.group = view.groupName();
    controls.captions = captionsOf(view, channel);
    // A height of 0, the default, means the row has no note.
    if (details.note.height > 0)
        controls.note = expand(u"mem"_s + body, channel);
    controls.connectedOnly = view.connected;
    controls.readToggles = details.readToggles;
    return controls;
}

} // namespace

std::span<const RowView> rowViews()
{
    // The table is static, so the span, and the pointers rowView returns, stay valid for the whole
    // run.
    return kRowViews;
}

const RowView *rowView(QStringView key)
{
    for (const RowView &view : kRowViews) {
        if (key == QStringView(view.key))
            return &view;
    }
    return nullptr;
}

int valueControlCount(const ValueField &field)
{
    if (field.encoding == Encoding::TextPair)
        return 2;
    // A nonzero width both marks the encoding as a mask and is its number of boxes.
    if (const int outputs = maskWidth(field.encoding))
        return outputs;
    return field.encoding == Encoding::None ? 0 : 1;
}

RowControls rowControls(const ParamRow &row)
{
    const QString key = row.key().mnemonic;
    const RowView *view = rowView(key);
    if (!view)
        return {};
    return lineControls(*view, bodyOf(key, key), row);
}

// For ptp the infix "O1" goes before the body, so its label on channel 2 is "labO1Ptp2" if ptp has
// several channels.
RowControls twinControls(const ParamRow &row)
{
    const QString key = row.key().mnemonic;
    const RowView *view = rowView(key);
    if (!view || !view->details.twin)
        return {};
    RowControls twin =
        lineControls(*view, QString::fromUtf16(view->details.twin) + bodyOf(key, key), row);
    // lineControls has copied the view's flag, which is true for ptp, so this must come after it:
    // the twin's buttons do not follow the connection.
    twin.connectedOnly = false;
    return twin;
}

// For "ltx lty" and channel 2 this looks up ltx 2 and lty 2. A row the catalogue lacks is skipped,
// so the list can be shorter than the joins, and it is empty for a view that joins nothing.
QList<const ParamRow *> joinedRows(const RowView &view, int channel)
{
    QList<const ParamRow *> rows;
    const QString joins = QString::fromUtf16(view.details.joins ? view.details.joins : kNone);
    for (const QString &mnemonic : joins.split(u' ', Qt::SkipEmptyParts)) {
        if (const ParamRow *row = findRow({mnemonic, channel}))
            rows.append(row);
    }
    return rows;
}

RowControls joinedControls(const RowView &view, int channel)
{
    const QList<const ParamRow *> rows = joinedRows(view, channel);
    // Also keeps first() below from running on an empty list.
    if (rows.isEmpty())
        return {};
    const QString key = QString::fromUtf16(view.key);
    RowControls controls;
    // ltxy itself is not in the catalogue, so the first joined row tells whether the names carry a
    // channel.
    const QString body = bodyOf(key, rows.first()->key().mnemonic);
    controls.label = named(view.details.label, u"lab"_s + body, channel);
    // Set and Read follow the rule alone here; names in the view's details are not looked at.
    controls.set = expand(u"btn"_s + body, channel);
    controls.read = expand(u"btn"_s + body + u'R', channel);
    for (const ParamRow *row : rows) {
        // The value controls keep the names of their own rows, in the order of the joins, with the
        // units in step.
        const RowControls joined = rowControls(*row);
        controls.values += joined.values;
        controls.units += joined.units;
    }
    controls.group = view.groupName();
    controls.captions = captionsOf(view, channel);
    // The joined view's own flag counts: true for ltxy, although ltx and lty have false.
    controls.connectedOnly = view.connected;
    return controls;
}
