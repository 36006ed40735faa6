/*
 * Holds the geometry and font changes that replace the design where a caption would not fit.
 * buildFits lists the single controls by hand and uses loops for the rows that repeat, of which
 * the Debug page's column rows come from ControlMap. captionFits builds the table at its first
 * call and keeps it, and captionFit searches it by control name. Controls are tied to their
 * entries by name alone, so a renamed control silently loses its fit.
 */
#include "app/composition/caption_fits.h"

#include "app/composition/rows.h"
#include "app/control_map.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace
{

// Condenses a red one-line note that is a little too wide in English, so that it ends
// clear of its group's frame line.
constexpr int kCondensed = 88;

// Shared by gbSelfTest and gbO1SelfTest, which take the same rectangle.
const QString kSelfTest =
    u"the self-test groups move 7 px down under gbBackUp; 2 px lower than the design they "
    u"end above the status bar, which covers the pages' lowest pixels"_s;

// At 11 px "Normal", "ON" and "OFF" need 55, 36 and 42 px with their indicators, and 2 px
// more before whatever follows; the design's rows give them 62, 36 and 38.
void addForcedRows(std::vector<CaptionFit> &fits)
{
    // The three choices follow each other with one free pixel between them: Normal covers x 26 to
    // 81, ON 83 to 119 and OFF 121 to 163, inside the panel's 168 px. Widening one means moving
    // those to its right.
    const QString reason = u"the forced-output rows at 11 px: ON and OFF wider, the panel "
                           u"2 px wider, Normal and ON a little left"_s;
    const QStringList outputs{u"PT1"_s, u"PT2"_s, u"PT3"_s, u"PT4"_s,
                              u"LT1"_s, u"LT2"_s, u"LT3"_s, u"LT4"_s};
    // The same eight outputs occur twice, once without an infix on Panel1 to Panel8 and once with
    // O1 on Panel14 to Panel21. For O1 and i = 2 the names are Panel16 and rbO1PT3Normal1, and the
    // panel's top is 36 + 2 * 20 = 76.
    for (const QString &infix : {QString(), u"O1"_s}) {
        const int firstPanel = infix.isEmpty() ? 1 : 14;
        for (int i = 0; i < outputs.size(); ++i) {
            const QString radio = u"rb"_s + infix + outputs.at(i);
            fits.push_back({u"Panel"_s + QString::number(firstPanel + i),
                            QRect(10, 36 + i * 20, 168, 20), QFont::Unstretched, reason});
            fits.push_back(
                {radio + u"Normal1"_s, QRect(26, 2, 56, 16), QFont::Unstretched, reason});
            fits.push_back({radio + u"On1"_s, QRect(83, 2, 37, 16), QFont::Unstretched, reason});
            fits.push_back({radio + u"Off1"_s, QRect(121, 2, 43, 16), QFont::Unstretched, reason});
        }
    }
}

// The debug IO rows, whose longest name "Dout EN 1" is 51 px at 11 px.
void addDebugRows(std::vector<CaptionFit> &fits)
{
    const QString ioRow = u"the debug IO rows at 11 px: the panel 8 px wider, each choice "
                          u"wide enough for its caption and 2 px"_s;
    // Counts the rows beside the range-for: Panel9 stands at y 16 and Panel12 at 16 + 3 * 20 = 76.
    // The numbers lie between the two runs of forced-output panels, and the next one, Panel13, is
    // the frame's outer panel.
    int i = 0;
    for (const QString &row : {u"EDS1"_s, u"EDS2"_s, u"ECS1"_s, u"ECS2"_s}) {
        // The names of ON and OFF carry a 4 after the row name and that of Normal does not:
        // rbEDS14On1 stands beside rbEDS1Normal1.
        const QString forced = u"rb"_s + row + u'4';
        fits.push_back({u"Panel"_s + QString::number(9 + i), QRect(10, 16 + i * 20, 198, 19),
                        QFont::Unstretched, ioRow});
        fits.push_back(
            {u"rb"_s + row + u"Normal1"_s, QRect(57, 1, 56, 16), QFont::Unstretched, ioRow});
        fits.push_back({forced + u"On1"_s, QRect(114, 1, 37, 16), QFont::Unstretched, ioRow});
        fits.push_back({forced + u"Off1"_s, QRect(152, 1, 43, 16), QFont::Unstretched, ioRow});
        ++i;
    }
}

// The Debug page's rows with a Set button, whose label "Coefficient" is 52 px at 11 px.
void addColumnRows(std::vector<CaptionFit> &fits)
{
    // The shift is added to the column positions in rows, so a change of those constants carries
    // over to the fits.
    const QString columns = u"the Debug page's label \"Coefficient\" is 52 px at 11 px and "
                            u"the Set buttons start at 56; the rows' buttons and fields move "
                            u"6 px right"_s;
    constexpr int kRight = 6;
    // Collects the rows laid out as a column that also have something to set. Rows without a view,
    // with another layout or without a Set button's purpose get no entry here and keep their
    // design places.
    QList<const RowControls *> column;
    for (const ParamRow *row : ControlMap::instance().rows()) {
        const RowView *view = rowView(row->key().mnemonic);
        if (view && view->line == RowLine::Column && row->settable())
            column.append(&ControlMap::instance().row(row->key()));
    }
    // Set and Read move by the same 6 px, which keeps the distance between them; their width and
    // height are the design's.
    for (const RowControls *controls : column) {
        for (const auto &[button, left] : {std::pair{controls->set, rows::kColumnSetX},
                                           std::pair{controls->read, rows::kColumnReadX}})
            fits.push_back({button,
                            QRect(left + kRight, 16, rows::kColumnButtonWidth, rows::kButtonHeight),
                            QFont::Unstretched, columns});
    }
    // A row can have several value fields, one below the other: place 0 stands at kColumnValueTop
    // and each further one kColumnValuePitch lower. They take the same shift as the buttons and so
    // stay lined up with them.
    for (const RowControls *controls : column) {
        for (int place = 0; place < controls->values.size(); ++place)
            fits.push_back({controls->values.at(place),
                            QRect(rows::kColumnValueX + kRight,
                                  rows::kColumnValueTop + place * rows::kColumnValuePitch,
                                  rows::kColumnValueWidth, rows::kValueHeight),
                            QFont::Unstretched, columns});
    }
}

std::vector<CaptionFit> buildFits()
{
    // The groups at x 310 form a stack in which each begins where the one above ends: gbVer 10 +
    // 94 = 104, gbSyn 104 + 76 = 180, gbSave 180 + 177 = 357, gbBackUp 357 + 130 = 487, and the
    // self-test groups end at 534. A change of one height therefore has to move every group below
    // it. Controls inside a group are placed relative to that group and move with it.
    std::vector<CaptionFit> fits{
        {u"gbVer"_s, QRect(310, 10, 300, 94), QFont::Unstretched,
         u"labVer takes two lines of 14 px in English, 4 px more than its 24"_s},
        {u"gbSyn"_s, QRect(310, 104, 300, 76), QFont::Unstretched,
         u"moves 4 px down under the taller gbVer; its buttons end at 73"_s},
        {u"labFac"_s, QRect(10, 42, 286, 15), QFont::Unstretched,
         u"the English text is 283 px on one line; nothing is to its right"_s},
        {u"gbSave"_s, QRect(310, 180, 300, 177), QFont::Unstretched,
         u"labFlp takes two full lines (33 px in Chinese, not 26), which moves labSave 7 px "
         u"down"_s},
        {u"labSave"_s, QRect(10, 159, 288, 15), kCondensed,
         u"below the two lines of labFlp; the English note is 319 px at 12 px and the group "
         u"has no room for a second line"_s},
        {u"gbBackUp"_s, QRect(310, 357, 300, 130), QFont::Unstretched,
         u"moves 7 px down under the taller gbSave"_s},
        {u"labBackUp"_s, QRect(10, 108, 288, 15), kCondensed,
         u"the English note is 319 px at 12 px and the group has no room for a second line"_s},
        {u"gbSelfTest"_s, QRect(310, 487, 300, 47), QFont::Unstretched, kSelfTest},
        {u"gbO1SelfTest"_s, QRect(310, 487, 300, 47), QFont::Unstretched, kSelfTest},
        {u"rgComport"_s, QRect(10, 16, 94, 56), QFont::Unstretched,
         u"the English caption \"Connection way\" ends 93 px in, after the frame's indent; "
         u"cbComport starts at 108"_s},
        {u"edtEtFreq"_s, QRect(108, 15, 60, 18), QFont::Unstretched,
         u"right of labEtFreq, 97 px in English, and below the group's caption, which ends "
         u"at 14"_s},
        {u"labEtFreqE"_s, QRect(174, 16, 110, 14), QFont::Unstretched,
         u"right of the moved edtEtFreq"_s},
        {u"edtEtCount"_s, QRect(108, 33, 60, 19), QFont::Unstretched,
         u"right of labEtCount, 87 px in English"_s},
        {u"labEtCountE"_s, QRect(174, 36, 110, 14), QFont::Unstretched,
         u"right of the moved edtEtCount"_s},
        {u"edtO1EtCount"_s, QRect(108, 17, 60, 19), QFont::Unstretched,
         u"right of labO1EtCount, 87 px in English"_s},
        {u"rgPtm"_s, QRect(10, 10, 110, 92), QFont::Unstretched,
         u"both English choices are wider than the group and take two lines each; nothing is "
         u"below the group but its note"_s},
        {u"memPtm"_s, QRect(10, 102, 96, 104), QFont::Unstretched,
         u"below the taller rgPtm, which ends at 101; the English note takes six lines; "
         u"nothing is below it"_s},
        {u"rgPageTriggerTableSelect"_s, QRect(8, 8, 100, 90), QFont::Unstretched,
         u"four choices need rows of 16 px, the group gives them 11; nothing is below it"_s},
        {u"memPtTable"_s, QRect(205, 10, 170, 303), QFont::Unstretched,
         u"starts below gbPtTable's frame line, which runs through the caption 7 to 8 px "
         u"down, and keeps its bottom"_s},
        {u"gbPtGen"_s, QRect(8, 160, 190, 150), QFont::Unstretched,
         u"labPtTable4 takes two lines of 16.5 px; the space above the group is free"_s},
        {u"memLts"_s, QRect(0, 0, 260, 15), QFont::Unstretched,
         u"the English note is 253 px on its one line; nothing is to its right"_s},
        {u"memOd"_s, QRect(0, 0, 310, 122), QFont::Unstretched,
         u"the English note wraps to eight lines; nothing is below it"_s},
    };
    // The fields edtPtTable1 to edtPtTable3 get tops of 16, 40 and 64, so fields 21 px high leave
    // 3 px between them.
    for (int n = 1; n <= 3; ++n) {
        const int top = 16 + (n - 1) * 24;
        fits.push_back({u"edtPtTable"_s + QString::number(n), QRect(98, top, 82, 21),
                        QFont::Unstretched,
                        u"the generator's fields move right of their labels, of which "
                        u"\"Interval distance\" is 87 px in English"_s});
    }
    addForcedRows(fits);
    addDebugRows(fits);
    addColumnRows(fits);
    return fits;
}

} // namespace

const std::vector<CaptionFit> &captionFits()
{
    // Built once, at the first call, and constant from then on, so references to it and the
    // pointers captionFit returns stay valid while the program runs.
    static const std::vector<CaptionFit> fits = buildFits();
    return fits;
}

const CaptionFit *captionFit(const QString &control)
{
    // The first entry with the name wins; a second one for the same control would have no effect.
    for (const CaptionFit &fit : captionFits()) {
        if (fit.control == control)
            return &fit;
    }
    // Null is the normal answer for a control whose design box is large enough.
    return nullptr;
}
