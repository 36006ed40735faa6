/*
 * Draws a table of positions as an SVG picture in two stages. tablePicture() turns the lines into
 * ticks with a relative height from 0 to 1 and flags those that fall back or repeat;
 * tablePictureSvg() sets them on a vertical axis and returns the document as text. Only the second
 * stage knows about pixels, so one picture can be drawn at several sizes.
 */
#include "ptable/table_picture.h"

#include "ptable/table_text.h"

#include <QSet>
#include <algorithm>

// Counts ticks and not lines: a line that is no position has no tick and is counted in
// notPositions instead.
int TablePicture::markedTicks() const
{
    return int(std::count_if(ticks.begin(), ticks.end(),
                             [](const TablePictureTick &tick) { return tick.marked(); }));
}

TablePicture tablePicture(const QStringList &lines)
{
    TablePicture picture;
    QSet<qint64> seen;
    for (int i = 0; i < lines.size(); ++i) {
        // Must come before the conversion below, since toLongLong() returns 0 for a text it cannot
        // convert and would draw a false tick.
        if (!isPosition(lines.at(i))) {
            ++picture.notPositions;
            continue;
        }
        TablePictureTick tick;
        tick.line = i + 1;
        tick.value = lines.at(i).toLongLong();
        // Compared with the tick just before, not with the highest so far: in 10, 30, 20, 25 only
        // 20 is out of order. An equal value is not.
        tick.outOfOrder = !picture.ticks.empty() && tick.value < picture.ticks.back().value;
        // Looked up before the insertion, or each tick would find itself. Of two equal values only
        // the later one is flagged.
        tick.repeated = seen.contains(tick.value);
        seen.insert(tick.value);
        picture.ticks.push_back(tick);
    }
    // An empty range would make minmax_element return end iterators, which must not be
    // dereferenced.
    if (picture.ticks.empty())
        return picture;
    const auto [low, high] = std::minmax_element(
        picture.ticks.begin(), picture.ticks.end(),
        [](const TablePictureTick &a, const TablePictureTick &b) { return a.value < b.value; });
    const qint64 lowest = low->value;
    const qint64 span = high->value - lowest;
    picture.lowLabel = QString::number(lowest);
    picture.highLabel = QString::number(high->value);
    // The lowest value gets 0 and the highest 1: among 100, 150 and 300 the middle one gets 50 /
    // 200 = 0.25. When all values are equal the ticks sit half-way, which also avoids dividing by
    // zero.
    for (TablePictureTick &tick : picture.ticks)
        tick.at = span == 0 ? 0.5 : double(tick.value - lowest) / double(span);
    return picture;
}

namespace
{

QString xmlEscaped(const QString &text)
{
    // Turns the markup characters into entities, so a caption cannot close the text element that
    // holds it.
    QString escaped = text.toHtmlEscaped();
    // Characters XML 1.0 cannot hold at all are left out.
    escaped.removeIf([](QChar ch) {
        return ch.unicode() < 0x20 && ch != QLatin1Char('\t') && ch != QLatin1Char('\n');
    });
    return escaped;
}

} // namespace

QString tablePictureSvg(const TablePicture &picture, const QString &caption, int width, int height)
{
    const int axisX = width / 2;
    // The margins hold the caption and high label above the axis, and the low label and the count
    // of bad lines below it.
    const int top = 36;
    const int bottom = height - 40;
    // SVG's y grows downwards, so 0 maps to the bottom. At height 300 the axis runs from 36 to
    // 260, and 0.5 lands at 148.
    const auto yOf = [&](double at) { return bottom - at * (bottom - top); };
    QString svg =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                       "viewBox=\"0 0 %1 %2\" font-family=\"sans-serif\" font-size=\"11\">\n"
                       "  <rect width=\"%1\" height=\"%2\" fill=\"white\"/>\n"
                       "  <text x=\"%3\" y=\"14\" text-anchor=\"middle\">%4</text>\n"
                       "  <line class=\"axis\" x1=\"%3\" y1=\"%5\" x2=\"%3\" y2=\"%6\" "
                       "stroke=\"black\"/>\n")
            .arg(width)
            .arg(height)
            .arg(axisX)
            .arg(xmlEscaped(caption))
            .arg(top)
            .arg(bottom);
    // Without ticks the labels were never filled in, so they are left out and the bare axis
    // remains.
    if (!picture.ticks.empty()) {
        svg += QStringLiteral("  <text x=\"%1\" y=\"%2\" text-anchor=\"middle\">%3</text>\n")
                   .arg(axisX)
                   .arg(top - 6)
                   .arg(picture.highLabel);
        svg += QStringLiteral("  <text x=\"%1\" y=\"%2\" text-anchor=\"middle\">%3</text>\n")
                   .arg(axisX)
                   .arg(bottom + 14)
                   .arg(picture.lowLabel);
    }
    for (const TablePictureTick &tick : picture.ticks) {
        const QString y = QString::number(yOf(tick.at), 'f', 1);
        // The title names one fault at most: in 5, 9, 5 the last tick is both out of order and
        // repeated, and says out of order.
        svg += QStringLiteral("  <line class=\"tick\" x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%2\" "
                              "stroke=\"%4\"><title>line %5: %6%7</title></line>\n")
                   .arg(axisX - (tick.marked() ? 14 : 8))
                   .arg(y)
                   .arg(axisX + (tick.marked() ? 14 : 8))
                   .arg(tick.marked() ? QStringLiteral("red") : QStringLiteral("black"))
                   .arg(tick.line)
                   .arg(tick.value)
                   .arg(tick.outOfOrder ? QStringLiteral(", out of order")
                        : tick.repeated ? QStringLiteral(", repeated")
                                        : QString());
    }
    // Stands outside the tick test, so a table with no valid line still says how many were
    // rejected.
    if (picture.notPositions > 0)
        svg += QStringLiteral("  <text x=\"%1\" y=\"%2\" text-anchor=\"middle\" fill=\"red\">"
                              "%3</text>\n")
                   .arg(axisX)
                   .arg(bottom + 30)
                   .arg(picture.notPositions == 1
                            ? QStringLiteral("1 line not a position")
                            : QStringLiteral("%1 lines not positions").arg(picture.notPositions));
    svg += QStringLiteral("</svg>\n");
    return svg;
}
