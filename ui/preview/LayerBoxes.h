#pragma once

#include <QGroupBox>
#include <QString>
#include <array>
#include <memory>

#include "ui/preview/BoardArt.h"

class QCheckBox;

namespace zb::ui {

// The name a layer is remembered by, apart from its place in the list.
QString LayerKey(DrawLayer layer);

// The layers the preview shows, remembered between sessions as the ones hidden, so that a layer
// new to the program starts shown.
TShownLayers LoadShownLayers();
void SaveShownLayers(const TShownLayers& shown);

// "Layers": a check box per layer, in its colour, top of the board first. Each change is kept in
// the shared TShownLayers the boards' items paint from, remembered, and signalled.
class TLayerBoxes : public QGroupBox {
    Q_OBJECT

  public:
    explicit TLayerBoxes(QWidget* parent = nullptr);

    const std::shared_ptr<TShownLayers>& Shown() const { return shown_; }
    QCheckBox* Box(DrawLayer layer) const { return boxes_[LayerIndex(layer)]; }

  signals:
    void Changed();

  private:
    std::shared_ptr<TShownLayers> shown_;
    std::array<QCheckBox*, DrawLayerCount> boxes_{};
};

}  // namespace zb::ui
