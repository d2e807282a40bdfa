/*
 * Serves the job list to a Qt table view without copying it. data reads each cell from the list,
 * setData checks an in-place edit before writing it back, and the list's observer calls become
 * Qt's begin/end row notices and dataChanged. The model registers itself as the list's observer
 * when built and unregisters when destroyed, so the list must outlive it. A set of unreadable
 * paths marks those rows with red text and a tooltip.
 */
#include "ui/JobTableModel.h"

#include <QBrush>
#include <QPalette>
#include <limits>

#include "base/IntegerSyntax.h"
#include "job/GridFunctions.h"
#include "ui/TextCodec.h"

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
    // The table has no child rows, so a valid parent gets no columns.
    return parent.isValid() ? 0 : 3;
}

QVariant TJobTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return FromBytes(job_.Cell(index.column(), static_cast<std::size_t>(index.row())));
        case Qt::ForegroundRole:
            // Only the path cell turns red; the tooltip below covers every cell of the row.
            if (index.column() == TJobList::PathColumn && IsUnreadable(index.row()))
                return QBrush(Qt::red);
            return {};
        case Qt::ToolTipRole:
            if (IsUnreadable(index.row()))
                return QStringLiteral("This project is missing or cannot be read");
            return {};
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        default:
            return {};
    }
}

Qt::ItemFlags TJobTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The path changes only through the commands; a free row has nothing to turn or repeat.
    if (index.column() == TJobList::PathColumn ||
        job_.IsFree(static_cast<std::size_t>(index.row())))
        return flags;
    return flags | Qt::ItemIsEditable;
}

bool TJobTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Going through flags refuses path cells and free rows here too, even if an editor is opened
    // some other way.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const auto row = static_cast<std::size_t>(index.row());
    // Surrounding blanks are dropped, so " 90 " is taken as 90.
    const std::string text = ToBytes(value.toString().trimmed());
    if (index.column() == TJobList::RotationColumn) {
        if (text != "0" && text != "90" && text != "180" && text != "270")
            return false;
        SetRotation(job_, row, text);
        return true;
    }
    // Any other editable cell is the count. Zero, negatives or text that is no integer are
    // refused, and the count is written back through IntToStr rather than as typed.
    const std::optional<std::int32_t> count = TryStrToInt(text);
    if (!count || *count < 1)
        return false;
    job_.SetCell(TJobList::CountColumn, row, IntToStr(*count));
    return true;
}

void TJobTableModel::SetUnreadable(std::set<std::string> paths) {
    unreadable_ = std::move(paths);
    // With no rows there is no valid range to name, so nothing is emitted.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0),
                         {Qt::ForegroundRole, Qt::ToolTipRole});
}

bool TJobTableModel::IsUnreadable(int row) const {
    // The empty check skips reading the path cell when nothing is marked.
    return !unreadable_.empty() &&
           unreadable_.contains(job_.Cell(TJobList::PathColumn, static_cast<std::size_t>(row)));
}

void TJobTableModel::RowsAboutToBeAppended(std::size_t first, std::size_t last) {
    // The list names an inclusive range before the rows exist and calls RowsAppended after, which
    // matches Qt's begin/end pairing.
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
    // All three columns of the rows are repainted, as the list names rows and not cells.
    emit dataChanged(index(static_cast<int>(firstRow), 0), index(static_cast<int>(lastRow), 2),
                     {Qt::DisplayRole});
}

void TJobTableModel::CurrentRowChanged(std::size_t row) {
    emit CurrentRowMoved(static_cast<int>(row));
}

}  // namespace zb::ui
