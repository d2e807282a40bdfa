// A board's names in the preview: the prefix keeps its own place, clear of the file name's plate,
// and names too wide for their board get a smaller font instead of running onto the neighbours.
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QTest>
#include <algorithm>

#include "SceneImage.h"
#include "combine/PanelPlan.h"
#include "job/JobFile.h"
#include "ui/preview/BoardLabels.h"
#include "ui/preview/PanelScene.h"

using namespace zb;
using namespace zb::ui;
using zb::ui::test::TSceneImage;

namespace {

// All the strokes of a text drawn from the left end of its baseline.
QRectF Ink(const QFont& font, const QString& text, QPointF baseline) {
    // The tight box is measured from the text's origin on the baseline, with negative y above it.
    // Moving it to `baseline` gives the ink's place in scene coordinates.
    return QFontMetricsF(font).tightBoundingRect(text).translated(baseline);
}

// The check is inclusive: an edge that lies exactly on the outer edge still counts as inside.
bool Within(const QRectF& inner, const QRectF& outer) {
    return inner.left() >= outer.left() && inner.right() <= outer.right() &&
           inner.top() >= outer.top() && inner.bottom() <= outer.bottom();
}

}  // namespace

class TBoardLabelsTest : public QObject {
    Q_OBJECT

  private slots:
    void labelsStayInTheirBoard_data();
    void labelsStayInTheirBoard();
    void underscoreShowsOverDrawing();
};

// Each row gives a board box, the two label texts, the pixel sizes asked for, and whether the
// prefix font must come out smaller than asked.
void TBoardLabelsTest::labelsStayInTheirBoard_data() {
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("prefixSize");
    QTest::addColumn<int>("fileSize");
    QTest::addColumn<bool>("shrinks");
    // Sizes as LabelSizesOf gives them for the box.
    QTest::newRow("board of the examples") << QRectF(0, -600, 1000, 600) << "A_"
                                           << "led-blinker.zbd" << 120 << 40 << false;
    QTest::newRow("largest labels") << QRectF(5000, 2000, 12000, 8000) << "E_"
                                    << "big.zbd" << 400 << 133 << false;
    QTest::newRow("long prefix on a narrow board") << QRectF(0, 0, 400, 1500) << "ABCDEFGHIJKL_"
                                                   << "n.zbd" << 80 << 26 << true;
    QTest::newRow("tiny board") << QRectF(-30, -20, 60, 40) << "AB_"
                                << "t.zbd" << 20 << 12 << true;
    QTest::newRow("long file name")
        << QRectF(0, 0, 500, 500) << "A_"
        << "a-very-long-project-name-indeed.zbd (extra)" << 100 << 33 << false;
}

void TBoardLabelsTest::labelsStayInTheirBoard() {
    QFETCH(QRectF, box);
    QFETCH(QString, prefix);
    QFETCH(QString, fileName);
    QFETCH(int, prefixSize);
    QFETCH(int, fileSize);
    QFETCH(bool, shrinks);
    const TBoardLabels labels = LayOutBoardLabels(box, prefix, fileName, prefixSize, fileSize);

    const QRectF prefixInk = Ink(labels.PrefixFont, prefix, labels.PrefixBaseline);
    QVERIFY(Within(prefixInk, box));
    QVERIFY(Within(labels.PrefixRect, box));
    // Y grows downward, so ink below the baseline shows that the "_" descender was included in the
    // measurement.
    QVERIFY(prefixInk.bottom() > labels.PrefixBaseline.y());  // the "_" is measured
    QVERIFY(!prefixInk.intersects(labels.FileRect));
    QVERIFY(!labels.PrefixRect.intersects(labels.FileRect));
    // The file plate must start below the prefix's baseline, not merely avoid the prefix's ink.
    QVERIFY(labels.FileRect.top() > labels.PrefixBaseline.y());
    // The prefix must shrink exactly in the rows that expect it, and in no others.
    QCOMPARE(labels.PrefixFont.pixelSize() < prefixSize, shrinks);
    QVERIFY(labels.PrefixFont.pixelSize() >= 1);
    // The prefix is roughly centred across the box. For example, ink 80 wide may sit up to 21
    // units off the box's middle.
    QVERIFY(qAbs(prefixInk.center().x() - box.center().x()) < prefixInk.width() / 4 + 1);

    const QRectF fileInk = Ink(labels.FileFont, fileName, labels.FileBaseline);
    // Only the file name's horizontal extent is checked; its height is not.
    QVERIFY(fileInk.left() >= box.left() && fileInk.right() <= box.right());
    QVERIFY(labels.FileFont.pixelSize() <= fileSize);
    QVERIFY(labels.FileRect.width() <= box.width());
}

// The examples' copies drawn light on their plates over a white page: the middle of each prefix's
// "_" is the name's own white, not darkened by the file name's plate laid over it.
void TBoardLabelsTest::underscoreShowsOverDrawing() {
    TJobList job;
    LoadGridFromFile(job, ZB_EXAMPLES "/demo.zbq");
    const PanelPlan plan = MakePanelPlan(job, CombineSettings{});
    QVERIFY(plan.Boards.size() >= 2);
    QGraphicsScene scene;
    std::vector<TBoardItem*> items;
    for (const PlannedBoard& board : plan.Boards) {
        items.push_back(new TBoardItem(board, false, true));
        scene.addItem(items.back());
    }
    constexpr qreal Scale = 0.5;
    // The rendered area is the panel plus a margin of 10 on every side, so the boards' edges are
    // inside the image.
    const QRectF source = SceneRect(plan.Panel).adjusted(-10, -10, 10, 10);
    const TSceneImage image(scene, source, Scale);
    for (const TBoardItem* item : items) {
        const TBoardLabels& labels = item->Labels();
        const QString& prefix = item->Prefix();
        QVERIFY(prefix.endsWith(QLatin1Char('_')));
        const QFontMetricsF metrics(labels.PrefixFont);
        const QPointF underscoreAt =
            labels.PrefixBaseline + QPointF(metrics.horizontalAdvance(prefix.chopped(1)), 0);
        const QRectF underscore = Ink(labels.PrefixFont, QStringLiteral("_"), underscoreAt);
        // Scene points become image pixels by subtracting the source's corner and multiplying by
        // Scale. For example, scene x 110 with the source's left edge at 10 lands on pixel 50.
        const QRect pixels(((underscore.topLeft() - source.topLeft()) * Scale).toPoint(),
                           ((underscore.bottomRight() - source.topLeft()) * Scale).toPoint());
        // The underscore must cover at least four pixels across and one down, so the scan below
        // has pixels to look at.
        QVERIFY(pixels.height() >= 1 && pixels.width() >= 4);
        int brightest = 0;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                brightest = std::max(brightest, image.Image().pixelColor(x, y).lightness());
        }
        // White has lightness 255. If the plate were laid over the underscore, the brightest pixel
        // would fall below 250.
        QVERIFY2(brightest >= 250, qPrintable(prefix + QStringLiteral(": %1").arg(brightest)));
    }
}

QTEST_MAIN(TBoardLabelsTest)
#include "BoardLabelsTest.moc"
