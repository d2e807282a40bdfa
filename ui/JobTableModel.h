#pragma once

#include <QAbstractTableModel>
#include <set>
#include <string>

#include "job/JobList.h"

namespace zb::ui {

// The job list itself as a Qt table: every cell is read from the list when it is drawn, and the
// list's changes reach the view through the observer calls.
class TJobTableModel : public QAbstractTableModel, private TJobListObserver {
    Q_OBJECT

  public:
    explicit TJobTableModel(TJobList& job, QObject* parent = nullptr);
    ~TJobTableModel() override;
    TJobTableModel(const TJobTableModel&) = delete;
    TJobTableModel& operator=(const TJobTableModel&) = delete;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The rotation and count cells of a row with a project, edited in place: a rotation of 0,
    // 90, 180 or 270 and a count of 1 and up; anything else is refused and the cell stays.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The projects that cannot be read: their rows' paths are drawn marked.
    void SetUnreadable(std::set<std::string> paths);
    bool IsUnreadable(int row) const;

  signals:
    // The list moved its current row by itself (the last row was deleted).
    void CurrentRowMoved(int row);

  private:
    void RowsAboutToBeAppended(std::size_t first, std::size_t last) override;
    void RowsAppended() override;
    void RowsAboutToBeRemoved(std::size_t first, std::size_t last) override;
    void RowsRemoved() override;
    void CellsChanged(std::size_t firstRow, std::size_t lastRow) override;
    void CurrentRowChanged(std::size_t row) override;

    TJobList& job_;
    std::set<std::string> unreadable_;
};

}  // namespace zb::ui
