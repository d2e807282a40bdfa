#include "combine/CopyMerge.h"

#include <utility>
#include <vector>

#include "base/Errors.h"

namespace zb::detail {

namespace {

// What a merge may change in a project, kept to put it back: the ends of the lists that it
// extends, the lists that it replaces rather than extends (they are small) and the numbers.
class ProjectMark {
  public:
    explicit ProjectMark(TCombinedProject& project)
        : project_(project),
          grown_{&project.Footprints, &project.Cutouts, &project.Graphics, &project.Parts,
                 &project.nets,       &project.Texts,   &project.Merges},
          savedOptions_(project.Options),
          savedBoard_(project.KeepOutlines ? LineList() : project.Board),
          numbers_(project.Numbers),
          hadGraphics_(project.HasGraphics),
          hadMerges_(project.HasMerges) {
        if (project.KeepOutlines)
            grown_.push_back(&project.Board);
        for (const LineList* list : grown_)
            marks_.push_back(list->Mark());
    }

    void Restore() {
        for (std::size_t i = 0; i < grown_.size(); ++i)
            grown_[i]->Truncate(marks_[i]);
        project_.Options = std::move(savedOptions_);
        if (!project_.KeepOutlines)
            project_.Board = std::move(savedBoard_);
        project_.HasGraphics = hadGraphics_;
        project_.HasMerges = hadMerges_;
        project_.Numbers = numbers_;
    }

  private:
    TCombinedProject& project_;
    std::vector<LineList*> grown_;
    std::vector<LineList::Position> marks_;
    LineList savedOptions_;
    LineList savedBoard_;
    PanelNumbers numbers_;
    bool hadGraphics_;
    bool hadMerges_;
};

}  // namespace

void CopyMerge::Merge(TCombinedProject& project, std::string_view prefix, const Offsets& offsets,
                      SectionSet sections) {
    lines_.Start({prefix, offsets, project.Numbers.Groups, &project.Numbers});
    ProjectMark mark(project);
    try {
        MergeAll(project, sections);
    } catch (...) {
        mark.Restore();
        try {
            throw;
        } catch (const Error&) {
            // A line that turned and merged may still come after one that fails to turn.
            lines_.Copy().RaiseTurnError();
            throw;
        }
    }
}

void CopyMerge::MergeAll(TCombinedProject& project, SectionSet sections) {
    for (const LineSpan& span : MergedLines(lines_.Copy(), sections))
        MergeSection(project, span.Section, span.Begin - 1, span.End);
}

void CopyMerge::MergeSection(TCombinedProject& project, SectionKind section, std::size_t begin,
                             std::size_t end) {
    LineList* list = nullptr;
    switch (section) {
        case SectionKind::Options:
            project.Options.Clear();
            list = &project.Options;
            break;
        case SectionKind::Board:
            if (project.KeepOutlines)
                list = &project.Board;
            else
                AddBoard(project);
            break;
        case SectionKind::Merges:
            project.HasMerges = true;
            list = &project.Merges;
            break;
        case SectionKind::Graphics:
            project.HasGraphics = true;
            list = &project.Graphics;
            break;
        case SectionKind::Footprints:
        case SectionKind::Cutouts:
        case SectionKind::Parts:
        case SectionKind::Nets:
        case SectionKind::Texts:
            list = project.ListOf(section);
            break;
        case SectionKind::End:
        case SectionKind::Dropped:
            break;
    }
    // Lines that are not merged are still turned, for the errors of the turn. A known
    // section's first line is its header, which no turn touches.
    const bool keptBoard = section == SectionKind::Board && list;
    const ProjectLines& lines = lines_.Copy().Lines();
    std::size_t i = list || section == SectionKind::Board ? begin + 1 : begin;
    try {
        for (; i < end; ++i)
            if (!keptBoard || !lines[i].empty())
                lines_.MergeOne(section, list, i);
    } catch (Error& error) {
        error.PlaceAtIndex(i);
        throw;
    }
}

}  // namespace zb::detail

namespace zb {

void MergeInstance(TCombinedProject& project, const PlacedInstance& instance) {
    detail::CopyMerge(*instance.Copy)
        .Merge(project, instance.Prefix, {instance.Offset.X, instance.Offset.Y});
}

}  // namespace zb
