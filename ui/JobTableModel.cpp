#include "JobTableModel.h"

#include "TextCodec.h"

namespace zb::ui {

TJobTableModel::TJobTableModel(TJobList& job, QObject* parent)
    : QAbstractTableModel(parent), job_(job) {
    job_.SetObserver(this);
}

TJobTableModel::~TJobTableModel() {
    job_.SetObserver(nullptr);
}

int TJobTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(job_.RowCount());
}

int TJobTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant TJobTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return FromBytes(job_.Cell(index.column(), static_cast<std::size_t>(index.row())));
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        default:
            return {};
    }
}

Qt::ItemFlags TJobTableModel::flags(const QModelIndex& index) const {
    // Selectable for the current cell, never editable: cells change only through commands.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void TJobTableModel::RowsAboutToBeAppended(std::size_t first, std::size_t last) {
    beginInsertRows(QModelIndex(), static_cast<int>(first), static_cast<int>(last));
}

void TJobTableModel::RowsAppended() {
    endInsertRows();
}

void TJobTableModel::RowsAboutToBeRemoved(std::size_t first, std::size_t last) {
    beginRemoveRows(QModelIndex(), static_cast<int>(first), static_cast<int>(last));
}

void TJobTableModel::RowsRemoved() {
    endRemoveRows();
}

void TJobTableModel::CellsChanged(std::size_t firstRow, std::size_t lastRow) {
    emit dataChanged(index(static_cast<int>(firstRow), 0), index(static_cast<int>(lastRow), 2),
                     {Qt::DisplayRole});
}

void TJobTableModel::CurrentRowChanged(std::size_t row) {
    emit CurrentRowMoved(static_cast<int>(row));
}

}  // namespace zb::ui
