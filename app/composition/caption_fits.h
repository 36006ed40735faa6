#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <vector>

// Where a design box cannot hold its caption in either language with the stand-in fonts,
// the smallest change that shows it whole. The composition tables keep the design; the
// builder applies these on top.
struct CaptionFit {
    QString control;
    // Replaces the design geometry, relative to the parent; an invalid rectangle keeps it.
    QRect geometry;
    // Horizontal stretch of the control's font, in percent.
    int stretch = QFont::Unstretched;
    QString reason;
};

const std::vector<CaptionFit> &captionFits();

// The fit of one control, or null.
const CaptionFit *captionFit(const QString &control);
