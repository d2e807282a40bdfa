#pragma once

#include <QString>
#include <array>
#include <string>
#include <vector>

#include "job/JobList.h"

namespace zb::ui {

// Which job file the window's job belongs to and whether it has changed since it was last
// loaded or saved. A change is told by comparing the rows with those last saved, so a row moved
// up and down again is no change.
class TJobState {
  public:
    using Rows = std::vector<std::array<std::string, TJobList::ColumnCount>>;

    static Rows RowsOf(const TJobList& job);

    // The caption: the window's own until a job file is loaded or saved, then the file's name
    // before it, with "*" after the name while the job has unsaved changes.
    QString Caption(const QString& windowCaption) const;

    // The file the job was loaded from or last saved to; empty when none.
    const std::string& File() const { return file_; }
    bool Changed() const { return changed_; }

    // The job now matches what `file` holds.
    void Saved(const std::string& file, const TJobList& job);
    // A new job: no file, and its rows are the empty start.
    void Started(const TJobList& job);
    // Loaded from `file`; onto a job that had rows of its own, what the window holds is no
    // longer what any file holds.
    void Loaded(const std::string& file, const TJobList& job, bool ontoRowsOfItsOwn);
    // Rows, order or cells may have changed.
    void Update(const TJobList& job);

  private:
    std::string file_;
    Rows saved_;
    bool matchesNoFile_ = false;
    bool changed_ = false;
};

// The job as a new window holds it: one free row.
bool IsNewJob(const TJobList& job);

}  // namespace zb::ui
