#pragma once
// The figures of each task and assignment that a plan's time-phased values spread (dates, work,
// costs, progress, a baseline's), each read once from the task's fields: a graph's values walk
// every task of the plan, and the wizard asks for one graph field after another. The plan keeps
// them while it is open and drops them whenever its data changes (PlanDocument::changed). Each
// task's figures as the plan file's elements give them are read with the file (readPlanFile),
// which walks every task's elements anyway; they stay true while the plan is open, as the file's
// elements never change once read.
#include "common/dates.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::planfile {

class PlanDocument;

// A task's fields as the time-phased values read them: a date where the field holds one, a number
// where it holds one, else 0.
struct TaskFigures {
    std::optional<common::DateTime> start, finish, actualStart, actualFinish, stop;
    double work = 0, cost = 0, fixedCost = 0, actualCost = 0, actualWork = 0, overtimeWork = 0,
           actualOvertimeWork = 0, percentComplete = 0;
    long accrual = 3; // how a fixed cost accrues: 1 at the start, 2 at the end, else prorated
};

struct AssignmentFigures {
    std::optional<common::DateTime> start, finish;
    double work = 0, cost = 0, actualCost = 0;
};

// One baseline's figures of a task or an assignment.
struct BaselineFigures {
    std::optional<common::DateTime> start, finish;
    double cost = 0, work = 0;
};

class PlanFigures {
  public:
    static constexpr int baselines = 11; // the baseline and baselines 1 to 10

    // Each read on its first ask; a row may be the summary row.
    TaskFigures task(PlanDocument& plan, long row);
    // A task's start and finish, as the plan gives them (a summary's too): its own figures where
    // known or read with the file, else as the plan is asked for them.
    std::pair<std::optional<common::DateTime>, std::optional<common::DateTime>> taskDates(PlanDocument& plan,
                                                                                          long row);
    AssignmentFigures assignment(PlanDocument& plan, long index);
    BaselineFigures taskBaseline(PlanDocument& plan, long row, int baseline);
    BaselineFigures assignmentBaseline(PlanDocument& plan, long index, int baseline);
    // Forgets what was worked out from the plan's data; what was read with the file is kept.
    void clear();

    // ---- read with the file ----
    // One task's figures as the reader walks its elements, each taken from the first element of
    // its name (a baseline's from the first Baseline of its number that holds it), as the walk by
    // name finds it.
    class FileTask {
      public:
        // The elements the figures are read from, figure i from the i-th: its name, and whether it
        // is one of the task's Baseline of number 0 (else one of the task's own).
        static const std::vector<std::pair<std::string, bool>>& elements();
        static bool isDate(int figure);
        bool has(int figure) const { return (found_ >> figure) & 1; }
        void setDate(int figure, std::optional<common::DateTime> date);
        void setText(int figure, const char* text);
        // The same of one of the baselines 1 to 10, `figure` one of the baseline's figures above:
        // the wizard's graphs ask for each baseline of every task, which the walk has at hand.
        bool hasBaseline(int number, int figure) const;
        void setBaselineDate(int number, int figure, std::optional<common::DateTime> date);
        void setBaselineText(int number, int figure, const char* text);
        void clear()
        {
            found_ = 0;
            baselinesFound_ = {};
        }

      private:
        friend class PlanFigures;
        std::array<std::uint64_t, 18> words_{};
        std::uint32_t found_ = 0;
        std::array<std::array<std::uint64_t, 4>, baselines - 1> baselineWords_{};
        std::array<std::uint8_t, baselines - 1> baselinesFound_{}; // a bit per figure
    };
    // Room for the figures of a file of that many tasks, the summary task first.
    void reserveFile(std::size_t tasks);
    // Keeps a task's figures as those of row `row`, or of the summary task.
    void keepFile(long row, const FileTask& task);
    void keepFileSummary(const FileTask& task);
    // The rows put in another order: row `i` is the one that was row `order[i]`.
    void reorderFile(const std::vector<std::size_t>& order);

    // Figures of one kind of owner, a column per figure, each value one word (a number's bits, a
    // date's minutes with the sign bit turned, 0 for 0 and for no date). A column is made only
    // once an owner has a value other than that: a figure no task has takes no room, and a large
    // plan's figures are read without touching memory for those its file leaves out.
    class Columns {
      public:
        explicit Columns(std::size_t count) : columns_(count) {}
        // Whether owner `at` (of `owners`) was read.
        bool known(std::size_t at, std::size_t owners);
        // Marks it read; `asInFile`: its values are those of the file's elements.
        void markKnown(std::size_t at, bool asInFile = false)
        {
            state_[at] = asInFile ? knownMark | inFileMark : knownMark;
            marked_ = true;
        }
        // Whether its values are those of the file's elements, read with the file or since.
        bool asInFile(std::size_t at) const { return at < state_.size() && (state_[at] & inFileMark); }
        // Room for `owners`: a column made takes that many.
        void reserve(std::size_t owners) { state_.resize(std::max(state_.size(), owners), 0); }
        // Marks owner `at` as holding the values of the file's elements, not yet asked for.
        void markInFile(std::size_t at)
        {
            state_[at] = inFileMark;
            marked_ = true;
        }
        void reorder(const std::vector<std::size_t>& order, std::size_t offset);
        std::uint64_t word(std::size_t column, std::size_t at) const
        {
            const auto& values = columns_[column];
            return at < values.size() ? values[at] : 0;
        }
        void set(std::size_t column, std::size_t at, std::uint64_t word);
        // Forgets every owner's values but those of the file's elements.
        void clear();

      private:
        static constexpr char knownMark = 1, inFileMark = 2;
        std::vector<std::vector<std::uint64_t>> columns_;
        std::vector<char> state_; // per owner
        // Something was marked or set since the last clear: a clear with nothing to forget costs
        // nothing, where it went over every owner (the export writes every field of every task).
        bool marked_ = true;
    };

  private:
    void keepFileAt(std::size_t at, const FileTask& task);
    Columns tasks_{18}, assignments_{5};
    // The row task() answered last, with its figures: the time-phased values ask for one task's
    // several times in a row. Forgotten with the figures it was taken from.
    std::optional<std::pair<long, TaskFigures>> lastTask_;
    std::array<Columns, baselines> taskBaselines_{Columns(4), Columns(4), Columns(4), Columns(4),
                                                  Columns(4), Columns(4), Columns(4), Columns(4),
                                                  Columns(4), Columns(4), Columns(4)};
    std::array<Columns, baselines> assignmentBaselines_ = taskBaselines_;
};

} // namespace platform::planfile
