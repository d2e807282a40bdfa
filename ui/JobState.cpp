/*
 * Keeps the job's file and a copy of its rows as last loaded or saved, and works out the caption
 * and the changed flag from them. Saved, Started and Loaded reset that copy. Update compares the
 * current rows with it, so the flag clears again once edits are undone.
 */
#include "ui/JobState.h"

#include <QFileInfo>

#include "ui/TextCodec.h"

namespace zb::ui {

TJobState::Rows TJobState::RowsOf(const TJobList& job) {
    Rows rows(job.RowCount());
    for (std::size_t row = 0; row < rows.size(); ++row)
        for (int column = 0; column < TJobList::ColumnCount; ++column)
            rows[row][static_cast<std::size_t>(column)] = job.Cell(column, row);
    return rows;
}

QString TJobState::Caption(const QString& windowCaption) const {
    if (file_.empty())
        return windowCaption;
    return QFileInfo(FromBytes(file_)).fileName() + (changed_ ? QStringLiteral("*") : QString()) +
           QStringLiteral(" - ") + windowCaption;
}

void TJobState::Saved(const std::string& file, const TJobList& job) {
    file_ = file;
    saved_ = RowsOf(job);
    matchesNoFile_ = false;
    changed_ = false;
}

void TJobState::Started(const TJobList& job) {
    file_.clear();
    saved_ = RowsOf(job);
    matchesNoFile_ = false;
    changed_ = false;
}

void TJobState::Loaded(const std::string& file, const TJobList& job, bool ontoRowsOfItsOwn) {
    Saved(file, job);
    matchesNoFile_ = ontoRowsOfItsOwn;
    changed_ = ontoRowsOfItsOwn;
}

void TJobState::Update(const TJobList& job) {
    // matchesNoFile_ keeps a job loaded onto rows of its own marked changed, even when its rows
    // equal the file's.
    changed_ = matchesNoFile_ || RowsOf(job) != saved_;
}

bool IsNewJob(const TJobList& job) {
    return job.RowCount() == 1 && job.Cell(0, 0).empty() && job.Cell(1, 0).empty() &&
           job.Cell(2, 0).empty();
}

}  // namespace zb::ui
