#pragma once

#include <QAbstractTableModel>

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
};

}  // namespace zb::ui
