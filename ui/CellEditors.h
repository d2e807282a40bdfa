#pragma once

#include <QStyledItemDelegate>

namespace zb::ui {

// The job grid's editors in place: a list of the four rotations and a count spin box from 1 up.
// What they hand back goes through the model, which refuses what a cell cannot take.
class TCellEditors : public QStyledItemDelegate {
    Q_OBJECT

  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int MaxCount = 2147483647;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
};

}  // namespace zb::ui
