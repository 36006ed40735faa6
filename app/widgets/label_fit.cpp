/*
 * Fits labels to their captions, with a dynamic property on the label itself as the mark that
 * allows it. Nothing here watches for changes, so fitLabelToText has to run again after a new text
 * or font.
 */
#include "app/widgets/label_fit.h"

#include <QLabel>
#include <cmath>

namespace
{

constexpr char kAutoSizeProperty[] = "autoSize";

} // namespace

void markAutoSize(QLabel *label)
{
    label->setProperty(kAutoSizeProperty, true);
    fitLabelToText(label);
}

void fitLabelToText(QLabel *label)
{
    // Without the mark the property is invalid and reads as false. An empty text keeps the last
    // size.
    if (!label || !label->property(kAutoSizeProperty).toBool() || label->text().isEmpty())
        return;
    const QMargins margins = label->contentsMargins();
    const QFontMetricsF metrics(label->font());
    if (label->wordWrap()) {
        const qreal width = label->width() - margins.left() - margins.right();
        const QRectF text = metrics.boundingRect(QRectF(0, 0, width, QWIDGETSIZE_MAX),
                                                 Qt::TextWordWrap, label->text());
        label->resize(label->width(),
                      int(std::ceil(text.height())) + margins.top() + margins.bottom());
        return;
    }
    // Rounded up so that no fraction is cut: 41.2 gives 42.
    const int width = int(std::ceil(metrics.horizontalAdvance(label->text())));
    label->resize(width + margins.left() + margins.right(), label->height());
}
