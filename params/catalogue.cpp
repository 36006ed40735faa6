/*
 * Expands a compact table of families into one row per channel and finds rows in the result.
 * buildCatalogue runs at the first call of catalogue, which keeps the list for the rest of the
 * program; the find functions all search that one list and hand out pointers into it. Nothing
 * changes the list once it is built, so the pointers stay good, and callers must not free them.
 * Rows stand in table order, and findSetRow and findReadRow return the first match.
 */
#include "params/catalogue.h"

#include <QHash>
#include <array>

namespace
{

enum class Channels { None, Zero, OneToFour, ZeroToFour };

// One value of a row before it becomes a field; the default, with no encoding, stands for no value
// and is left out of the row.
struct ValueDef {
    Encoding encoding = Encoding::None;
    // Needed by the index encodings, whose range is worked out from it; the text and mask
    // encodings leave it at 0, as their range does not use it.
    int itemCount = 0;
};

// One family of rows, one row per channel. kind is the form of the value on the wire: the
// window's text rows hold integers, all but the version and the DIP switch. shown and synced
// are ten flags for profiles 0 to 9: where the window offers the row, and where
// synchronisation and backup cover it. The output enable and inverter masks are asked for
// by the backup without their channel.
struct Family {
    // The table fills these members by position, so a new member goes at the end with a default,
    // or every row has to be changed. Either mnemonic may be empty: ver has just the one for
    // reading, fac just the other.
    const char16_t *mnemonic;
    const char16_t *readMnemonic;
    Channels channels;
    ValueDef value;
    // Used by ptj alone, whose row therefore has two fields; a TextPair is one field.
    ValueDef second;
    ValueKind kind;
    bool hidden;
    const char16_t *readPrefix;
    // The two sets are independent: drp is synchronised on all ten profiles but not shown on 4 and
    // 6, while fac is shown on all and synchronised on none.
    const char16_t *shown;
    const char16_t *synced;
    bool backupOmitsChannel = false;
};

using E = Encoding;
using C = Channels;
using V = ValueKind;
constexpr bool kHidden = true;
constexpr bool kBackupOmitsChannel = true;
constexpr const char16_t *kEvery = u"1111111111";
constexpr const char16_t *kNever = u"0000000000";
// Off for profiles 0 to 2, on for 3 to 9.
constexpr const char16_t *kFirstVariant = u"0001111111";

// clang-format off
constexpr std::array kFamilies{
    Family{u"",    u"ver", C::None,       {E::Text},             {},                     V::Text,        false,   u"版本:", kEvery,        kEvery},
    Family{u"fac", u"",    C::None,       {},                    {},                     V::None,        false,   u"",     kEvery,        kNever},
    Family{u"fsp", u"",    C::None,       {},                    {},                     V::None,        false,   u"",     kEvery,        kNever},
    Family{u"flp", u"",    C::None,       {},                    {},                     V::None,        false,   u"",     kEvery,        kNever},

    Family{u"rsp", u"gp",  C::None,       {E::Text},             {},                     V::Integer,     false,   u"",     kEvery,        kEvery},
    Family{u"",    u"gp",  C::None,       {E::Text},             {},                     V::Integer,     false,   u"",     kEvery,        kNever},
    Family{u"si0", u"si0", C::None,       {E::Index, 4},         {},                     V::Encoded,     false,   u"",     kEvery,        kEvery},
    Family{u"ifp", u"ifp", C::None,       {E::Text},             {},                     V::Integer,     false,   u"",     kFirstVariant, kFirstVariant},
    Family{u"si1", u"si1", C::None,       {E::Index, 5},         {},                     V::Encoded,     false,   u"",     kEvery,        kEvery},
    Family{u"dir", u"dir", C::None,       {E::Index, 2},         {},                     V::Encoded,     false,   u"",     kEvery,        kEvery},
    Family{u"isp", u"isp", C::None,       {E::Text},             {},                     V::Integer,     false,   u"",     kEvery,        kEvery},
    Family{u"abs", u"abs", C::None,       {E::Index, 2},         {},                     V::Encoded,     false,   u"",     u"0111111111", u"0111111111"},
    Family{u"soe", u"soe", C::Zero,       {E::Mask8},            {},                     V::Encoded,     false,   u"",     u"0000000111", u"0000000111", kBackupOmitsChannel},
    Family{u"soi", u"soi", C::Zero,       {E::Mask8},            {},                     V::Encoded,     false,   u"",     u"0000000111", u"0000000111", kBackupOmitsChannel},

    // The mode is written by the mode selector's selection handler, not by a Set of its own.
    Family{u"ptm", u"ptm", C::None,       {E::RadioIndex, 2},    {},                     V::Encoded,     kHidden, u"",     kEvery,        kFirstVariant},
    Family{u"ptp", u"ptp", C::OneToFour,  {E::Text},             {},                     V::Integer,     false,   u"",     kFirstVariant, kFirstVariant},
    Family{u"ptj", u"",    C::None,       {E::Index, 5},         {E::IndexPlusOne, 89},  V::Encoded,     false,   u"",     u"0000011111", kNever},
    Family{u"ptd", u"ptd", C::OneToFour,  {E::Text},             {},                     V::Integer,     false,   u"",     kEvery,        kEvery},
    Family{u"ple", u"ple", C::None,       {E::Index, 2},         {},                     V::Encoded,     false,   u"",     kFirstVariant, kFirstVariant},
    Family{u"plc", u"",    C::ZeroToFour, {},                    {},                     V::None,        false,   u"",     kFirstVariant, kNever},
    Family{u"pls", u"pls", C::OneToFour,  {E::Text},             {},                     V::Integer,     false,   u"",     kFirstVariant, kFirstVariant},
    Family{u"ptl", u"ptl", C::OneToFour,  {E::Text},             {},                     V::Integer,     kHidden, u"",     kEvery,        kEvery},
    Family{u"pto", u"pto", C::OneToFour,  {E::Mask4},            {},                     V::Encoded,     false,   u"",     u"0000000001", u"0000000001"},

    Family{u"lti", u"lti", C::None,       {E::Index, 2},         {},                     V::Encoded,     false,   u"",     kFirstVariant, kFirstVariant},
    Family{u"ifl", u"ifl", C::None,       {E::Text},             {},                     V::Integer,     false,   u"",     kFirstVariant, kFirstVariant},
    Family{u"mul", u"mul", C::None,       {E::Text},             {},                     V::Integer,     false,   u"",     kFirstVariant, kFirstVariant},
    Family{u"div", u"div", C::None,       {E::Text},             {},                     V::Integer,     false,   u"",     kFirstVariant, kFirstVariant},
    Family{u"drp", u"drp", C::None,       {E::Text},             {},                     V::Integer,     false,   u"",     u"1111010111", kEvery},
    Family{u"ltm", u"ltm", C::OneToFour,  {E::Index, 10},        {},                     V::Encoded,     false,   u"",     u"1111010100", u"1111010100"},
    Family{u"ltd", u"ltd", C::OneToFour,  {E::Text},             {},                     V::Integer,     false,   u"",     kEvery,        kEvery},
    // The X and Y selects are offered together on one line per output.
    Family{u"ltx", u"ltx", C::OneToFour,  {E::Index, 31},        {},                     V::Encoded,     kHidden, u"",     u"0000101011", u"0000101011"},
    Family{u"lty", u"lty", C::OneToFour,  {E::Index, 31},        {},                     V::Encoded,     kHidden, u"",     u"0000101011", u"0000101011"},
    Family{u"lto", u"lto", C::OneToFour,  {E::Mask4},            {},                     V::Encoded,     false,   u"",     u"0000101011", u"0000101011"},

    Family{u"lts", u"lts", C::None,       {E::Text},             {},                     V::Integer,     false,   u"",     kEvery,        kEvery},
    Family{u"pts", u"pts", C::None,       {E::Text},             {},                     V::Integer,     false,   u"",     kEvery,        kEvery},
    Family{u"od",  u"od",  C::None,       {E::TextPair},         {},                     V::IntegerPair, false,   u"",     kEvery,        kEvery},

    Family{u"dsw", u"dsw", C::None,       {E::Text},             {},                     V::Integer,     false,   u"",     kEvery,        kNever},
    Family{u"rto", u"rto", C::None,       {E::TextPair},         {},                     V::IntegerPair, false,   u"",     kEvery,        kNever},
    Family{u"",    u"gsw", C::None,       {E::Text},             {},                     V::Text,        false,   u"",     kEvery,        kNever},
};
// clang-format on

QList<int> channelsOf(Channels channels)
{
    switch (channels) {
    case Channels::None:
        // -1 means no channel, since 0 is a real channel number here. The list must not be empty,
        // or the loop in buildCatalogue would make no row for the family.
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

// Works through the families in table order and, within each, the channels in rising order: ptp
// gives four rows, for 1 to 4, plc five, for 0 to 4, and soe one, for channel 0.
QList<ParamRow> buildCatalogue()
{
    QList<ParamRow> rows;
    for (const Family &family : kFamilies) {
        for (const int channel : channelsOf(family.channels)) {
            ParamRow row;
            row.mnemonic = QString::fromUtf16(family.mnemonic);
            row.readMnemonic = QString::fromUtf16(family.readMnemonic);
            row.channel = channel;
            // Fields keep the order of the values, so ptj gets the index of 5 items first and the
            // one of 89 second; fac gets no fields at all.
            for (const ValueDef &def : {family.value, family.second}) {
                if (def.encoding != Encoding::None)
                    row.fields.append({def.encoding, def.itemCount});
            }
            row.kind = family.kind;
            row.hidden = family.hidden;
            row.readPrefix = QString::fromUtf16(family.readPrefix);
            row.backupOmitsChannel = family.backupOmitsChannel;
            row.shownOn = ProfileSet(family.shown);
            row.syncedOn = ProfileSet(family.synced);
            rows.append(row);
        }
    }
    return rows;
}

} // namespace

std::optional<ValueRange> ValueField::range() const
{
    switch (encoding) {
    case Encoding::Index:
    case Encoding::RadioIndex:
        // The lowest item is 0, but -1 is allowed below it: 5 items give -1 to 4.
        return ValueRange{-1, itemCount - 1};
    case Encoding::IndexPlusOne:
        // The same range moved up by one: 89 items give 0 to 89.
        return ValueRange{0, itemCount};
    case Encoding::Mask8:
    case Encoding::Mask4:
        // All bits set is the upper end: a width of 4 gives 0 to 15, a width of 8 gives 0 to 255.
        return ValueRange{0, (1 << maskWidth(encoding)) - 1};
    case Encoding::None:
    case Encoding::Text:
    case Encoding::TextPair:
        break;
    }
    return std::nullopt;
}

const QList<ParamRow> &catalogue()
{
    static const QList<ParamRow> rows = buildCatalogue();
    return rows;
}

const ParamRow *findRow(const ParamKey &key)
{
    // Built once, on the first call. The row pointers may be kept because catalogue returns a
    // reference to its static list, not a copy. insert replaces an equal key, so of two rows with
    // the same key only the later would be found.
    static const QHash<ParamKey, const ParamRow *> byKey = [] {
        QHash<ParamKey, const ParamRow *> index;
        for (const ParamRow &row : catalogue())
            index.insert(row.key(), &row);
        return index;
    }();
    // An unknown key gives a null pointer, the default for a pointer value.
    return byKey.value(key);
}

const ParamRow *findSetRow(const QString &mnemonic, int channel)
{
    // The channel has to match too, -1 for a row without one: ptp with channel 0 finds nothing, as
    // its rows run from 1 to 4.
    for (const ParamRow &row : catalogue()) {
        if (row.settable() && row.mnemonic == mnemonic && row.channel == channel)
            return &row;
    }
    return nullptr;
}

const ParamRow *findReadRow(const QString &mnemonic, int channel)
{
    // Compares the read mnemonic, which can differ from the other: the rsp row is found here as
    // gp. A second family also reads as gp, and the rsp row stands before it.
    for (const ParamRow &row : catalogue()) {
        if (row.readable() && row.readMnemonic == mnemonic && row.channel == channel)
            return &row;
    }
    return nullptr;
}
