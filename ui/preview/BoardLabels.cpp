#include "ui/preview/BoardLabels.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "ui/FormStyle.h"

namespace zb::ui {

namespace {

// A name keeps a little air to its board's sides.
constexpr qreal SideRoom = 0.9;

QFont FontOf(int pixelSize) {
    QFont font = FormFont();
    font.setPixelSize(std::max(pixelSize, 1));
    return font;
}

// The line box of a text from the left end of its baseline, widened to any stroke that reaches
// past it.
QRectF TextRect(const QFont& font, const QString& text, QPointF baseline) {
    const QFontMetricsF metrics(font);
    const QRectF line(baseline.x(), baseline.y() - metrics.ascent(),
                      metrics.horizontalAdvance(text), metrics.height());
    if (text.isEmpty())
        return line;
    return line | metrics.tightBoundingRect(text).translated(baseline);
}

// The largest font, up to `size`, whose text is no wider than `width` and no taller than `height`.
// Hinting makes widths grow unevenly with the size, so the first guess is checked step by step.
QFont FittingFont(const QString& text, int size, qreal width, qreal height) {
    QFont font = FontOf(size);
    const QRectF full = TextRect(font, text, {});
    const qreal scale = std::min({1.0, full.width() > 0 ? width / full.width() : 1.0,
                                  full.height() > 0 ? height / full.height() : 1.0});
    int fitting = std::max(1, static_cast<int>(std::floor(size * scale)));
    font = FontOf(fitting);
    while (fitting > 1) {
        const QRectF rect = TextRect(font, text, {});
        if (rect.width() <= width && rect.height() <= height)
            break;
        font = FontOf(--fitting);
    }
    return font;
}

QPointF CentredBaseline(const QFont& font, const QString& text, qreal x, qreal baseline) {
    return {x - QFontMetricsF(font).horizontalAdvance(text) / 2, baseline};
}

}  // namespace

TBoardLabels LayOutBoardLabels(const QRectF& box, const QString& prefix, const QString& fileName,
                               int prefixSize, int fileSize) {
    TBoardLabels labels;
    const QPointF centre = box.center();
    const qreal width = box.width() * SideRoom;
    // The prefix's baseline stays on the centre, so it may take the upper half's height.
    labels.PrefixFont = FittingFont(prefix, prefixSize, width, box.height() / 2);
    labels.PrefixBaseline = CentredBaseline(labels.PrefixFont, prefix, centre.x(), centre.y());
    labels.PrefixRect = TextRect(labels.PrefixFont, prefix, labels.PrefixBaseline);

    labels.FileFont = FittingFont(fileName, fileSize, width, box.height());
    const QFontMetricsF fileMetrics(labels.FileFont);
    // A quarter of the file name's line apart, measured from the prefix's lowest stroke.
    const qreal gap = fileMetrics.height() / 4;
    labels.FileBaseline = CentredBaseline(labels.FileFont, fileName, centre.x(),
                                          labels.PrefixRect.bottom() + gap + fileMetrics.ascent());
    labels.FileRect = TextRect(labels.FileFont, fileName, labels.FileBaseline);
    return labels;
}

}  // namespace zb::ui
