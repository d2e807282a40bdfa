#pragma once

#include <QTableView>

namespace zb::ui {

// The job grid's view: a left click or the arrow keys move the current cell; a right click only
// takes the focus (the window opens the popup menu), so menu commands act on the row that was
// current before it. A double click or F2 edits a rotation or count cell in place; typing
// neither edits nor searches.
class TJobGrid : public QTableView {
    Q_OBJECT

  public:
    explicit TJobGrid(QWidget* parent = nullptr);

    static constexpr int RowHeight = 24;
    static constexpr int DefaultColumnWidth = 64;

    void keyboardSearch(const QString&) override {}

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

}  // namespace zb::ui
