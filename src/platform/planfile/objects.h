#pragma once
// The task, resource and assignment objects and the collections of an open plan. Each is a small
// handle (plan + row); the values live in the plan.
#include "platform/msproject.h"
#include "platform/planfile/plandocument.h"
#include "platform/planweek.h"

#include <memory>
#include <vector>

namespace platform::planfile {

class TaskObject : public Task {
  public:
    TaskObject(std::shared_ptr<PlanDocument> plan, long row) : plan_(std::move(plan)), row_(row) {}
    Variant get(const std::string& name) override;
    void set(const std::string& name, const Variant& value) override;
    std::shared_ptr<AssignmentList> assignments() override;
    std::shared_ptr<TaskList> outlinechildren() override;
    std::shared_ptr<TaskList> SuccessorTasks() override;
    std::shared_ptr<Project> Parent() override;
    TimeScaleValues TimeScaleData(const std::string& startDate, const std::string& finishDate, long type,
                                  int timescaleUnit, int count) override;
    long row() const { return row_; }

  private:
    std::shared_ptr<PlanDocument> plan_;
    long row_;
};

class ResourceObject : public Resource {
  public:
    ResourceObject(std::shared_ptr<PlanDocument> plan, long row) : plan_(std::move(plan)), row_(row) {}
    Variant get(const std::string& name) override;
    void set(const std::string& name, const Variant& value) override;
    std::shared_ptr<AssignmentList> assignments() override;

  private:
    std::shared_ptr<PlanDocument> plan_;
    long row_;
};

class AssignmentObject : public Assignment {
  public:
    AssignmentObject(std::shared_ptr<PlanDocument> plan, long index) : plan_(std::move(plan)), index_(index)
    {
    }
    Variant get(const std::string& name) override;
    void set(const std::string& name, const Variant& value) override;

  private:
    std::shared_ptr<PlanDocument> plan_;
    long index_;
};

// Every task row of the plan, blank rows included; tasks.Add appends.
class PlanTaskList : public TaskList {
  public:
    explicit PlanTaskList(std::shared_ptr<PlanDocument> plan) : plan_(std::move(plan)) {}
    long count() override;
    std::shared_ptr<Task> Item(long index) override;
    std::shared_ptr<Task> UniqueID(long uid) override;
    std::shared_ptr<Task> Add(const std::string& name) override;

  private:
    std::shared_ptr<PlanDocument> plan_;
};

// A fixed list of task rows: a selection, the subtasks or the successors of a task.
class RowTaskList : public TaskList {
  public:
    RowTaskList(std::shared_ptr<PlanDocument> plan, std::vector<long> rows)
        : plan_(std::move(plan)), rows_(std::move(rows))
    {
    }
    long count() override;
    std::shared_ptr<Task> Item(long index) override;
    std::shared_ptr<Task> UniqueID(long uid) override;
    std::shared_ptr<Task> Add(const std::string& name) override;

  private:
    std::shared_ptr<PlanDocument> plan_;
    std::vector<long> rows_;
};

// Every resource row of the plan, found by unique id through the plan's index: a chart asks it once
// an assignment, so neither making it nor a look-up may walk the plan's resources.
class PlanResourceList : public ResourceList {
  public:
    explicit PlanResourceList(std::shared_ptr<PlanDocument> plan) : plan_(std::move(plan)) {}
    long count() override;
    std::shared_ptr<Resource> Item(long index) override;
    std::shared_ptr<Resource> UniqueID(long uid) override;

  private:
    std::shared_ptr<PlanDocument> plan_;
};

// A fixed list of resource rows: a selection.
class RowResourceList : public ResourceList {
  public:
    RowResourceList(std::shared_ptr<PlanDocument> plan, std::vector<long> rows)
        : plan_(std::move(plan)), rows_(std::move(rows))
    {
    }
    long count() override;
    std::shared_ptr<Resource> Item(long index) override;
    std::shared_ptr<Resource> UniqueID(long uid) override;

  private:
    std::shared_ptr<PlanDocument> plan_;
    std::vector<long> rows_;
};

class IndexAssignmentList : public AssignmentList {
  public:
    IndexAssignmentList(std::shared_ptr<PlanDocument> plan, std::vector<long> indices)
        : plan_(std::move(plan)), indices_(std::move(indices))
    {
    }
    long count() override;
    std::shared_ptr<Assignment> Item(long index) override;

  private:
    std::shared_ptr<PlanDocument> plan_;
    std::vector<long> indices_;
};

class CalendarObject : public ProjectCalendar, public DayOffNames, public CalendarExceptionList {
  public:
    explicit CalendarObject(std::shared_ptr<PlanDocument> plan) : plan_(std::move(plan)) {}
    std::string Name() override;
    bool weekdayWorking(int day) override;
    void weekdayWorking(int day, bool isWorking) override;
    bool dayWorking(int year, int month, int day) override;
    std::vector<std::pair<int, int>> weekdayHours(int day) override;
    std::string dayOffName(int year, int month, int day) override;
    std::vector<DayException> dayexceptions() override;

  private:
    std::shared_ptr<PlanDocument> plan_;
};

} // namespace platform::planfile
