/*
 * Remembers which preview layers are hidden and offers a check box for each layer. LoadShownLayers
 * reads the list of hidden layer keys from the window settings and shows every layer not in it.
 * SaveShownLayers writes back the keys of the layers not shown. TLayerBoxes starts its shared
 * TShownLayers from that load, and each toggled box updates it, saves the whole set and emits
 * Changed.
 */
#include "ui/preview/LayerBoxes.h"

#include <QCheckBox>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QVBoxLayout>

#include "drawing/LayerStyle.h"
#include "ui/WindowSettings.h"

namespace zb::ui {

namespace {

const QString HiddenKey = QStringLiteral("Preview/HiddenLayers");

// An 8-pixel square of the layer's colour on a 12-pixel icon, framed by 2 pixels of the board's
// colour.
QIcon Swatch(const QColor& colour) {
    QPixmap pixmap(12, 12);
    pixmap.fill(BoardColour);
    QPainter painter(&pixmap);
    painter.fillRect(pixmap.rect().adjusted(2, 2, -2, -2), colour);
    return QIcon(pixmap);
}

}  // namespace

QString LayerKey(DrawLayer layer) {
    return QString::fromLatin1(StyleOf(layer).Key);
}

TShownLayers LoadShownLayers() {
    const QStringList hidden = WindowSettings()->value(HiddenKey).toStringList();
    TShownLayers shown;
    for (const DrawLayer layer : PaintOrder)
        shown.Set(layer, !hidden.contains(LayerKey(layer)));
    return shown;
}

void SaveShownLayers(const TShownLayers& shown) {
    QStringList hidden;
    for (const DrawLayer layer : PaintOrder) {
        if (!shown.Shows(layer))
            hidden << LayerKey(layer);
    }
    WindowSettings()->setValue(HiddenKey, hidden);
}

TLayerBoxes::TLayerBoxes(QWidget* parent)
    : QGroupBox(QStringLiteral("Layers"), parent),
      shown_(std::make_shared<TShownLayers>(LoadShownLayers())) {
    setObjectName(QStringLiteral("LayerBoxes"));
    auto* layout = new QVBoxLayout(this);
    // As seen from above: what covers the board first.
    for (auto layer = PaintOrder.rbegin(); layer != PaintOrder.rend(); ++layer) {
        auto* box = new QCheckBox(LayerName(*layer), this);
        box->setObjectName(LayerKey(*layer) + QStringLiteral("Box"));
        box->setIcon(Swatch(LayerColour(*layer)));
        box->setChecked(shown_->Shows(*layer));
        connect(box, &QCheckBox::toggled, this, [this, layer = *layer](bool on) {
            shown_->Set(layer, on);
            SaveShownLayers(*shown_);
            emit Changed();
        });
        layout->addWidget(box);
        // Indexed by the layer rather than by row, so Box finds a layer's box whatever order the
        // rows take.
        boxes_[LayerIndex(*layer)] = box;
    }
    layout->addStretch(1);
}

}  // namespace zb::ui
