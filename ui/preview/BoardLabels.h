#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace zb::ui {

// Where a board's two names stand: the prefix centred on the box, the file name under it. The
// file name's plate starts below the prefix's lowest stroke (its "_"), and a name wider than the
// box gets a smaller font, so that names stay inside their own board.
struct TBoardLabels {
    QFont PrefixFont;
    QFont FileFont;
    QPointF PrefixBaseline;  // left end
    QPointF FileBaseline;
    QRectF PrefixRect;  // all the prefix's ink and its line height
    QRectF FileRect;    // the file name's plate
};

// The sizes are the labels' font heights in mils at most.
TBoardLabels LayOutBoardLabels(const QRectF& box, const QString& prefix, const QString& fileName,
                               int prefixSize, int fileSize);

}  // namespace zb::ui
