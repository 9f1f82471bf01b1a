#pragma once
// The figures of each task and assignment that a plan's time-phased values spread (dates, work,
// costs, progress, a baseline's), each read once from the task's fields: a graph's values walk
// every task of the plan, and the wizard asks for one graph field after another. The plan keeps
// them while it is open and drops them whenever its data changes (PlanDocument::changed).
#include "common/dates.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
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
    AssignmentFigures assignment(PlanDocument& plan, long index);
    BaselineFigures taskBaseline(PlanDocument& plan, long row, int baseline);
    BaselineFigures assignmentBaseline(PlanDocument& plan, long index, int baseline);
    void clear();

    // Figures of one kind of owner, a column per figure, each value one word (a number's bits, a
    // date's minutes with the sign bit turned, 0 for 0 and for no date). A column is made only
    // once an owner has a value other than that: a figure no task has takes no room, and a large
    // plan's figures are read without touching memory for those its file leaves out.
    class Columns {
      public:
        explicit Columns(std::size_t count) : columns_(count) {}
        // Whether owner `at` (of `owners`) was read.
        bool known(std::size_t at, std::size_t owners);
        void markKnown(std::size_t at) { known_[at] = 1; }
        std::uint64_t word(std::size_t column, std::size_t at) const
        {
            const auto& values = columns_[column];
            return at < values.size() ? values[at] : 0;
        }
        void set(std::size_t column, std::size_t at, std::uint64_t word);
        void clear();

      private:
        std::vector<std::vector<std::uint64_t>> columns_;
        std::vector<char> known_;
    };

  private:
    Columns tasks_{18}, assignments_{5};
    std::array<Columns, baselines> taskBaselines_{Columns(4), Columns(4), Columns(4), Columns(4),
                                                  Columns(4), Columns(4), Columns(4), Columns(4),
                                                  Columns(4), Columns(4), Columns(4)};
    std::array<Columns, baselines> assignmentBaselines_ = taskBaselines_;
};

} // namespace platform::planfile
