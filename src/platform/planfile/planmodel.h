#pragma once
// What the reader makes of a plan file: the XML kept as read, plus the structure the program walks
// (rows in ID order, outline, links, assignments, calendars) and the fields written since.
#include "common/variant.h"
#include "platform/planfile/planfigures.h"
#include "platform/planfile/units.h"

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::planfile {

// One predecessor link, as the successor's PredecessorLink holds it.
struct LinkData {
    long predecessorUid = 0;
    int type = 1;          // 0 FF, 1 FS, 2 SF, 3 SS
    double lagMinutes = 0; // LinkLag is in tenths of minutes
    long lagFormat = 7;    // the unit the lag is shown in
    bool crossProject = false;
    std::string crossProjectName; // "<plan path>\<id>" for a link into another plan
};

// One time-phased record of a task or an assignment: the amount of one data type between two dates.
struct TimephasedRecord {
    int type = 0;             // 1 remaining work, 2 actual work, 4/5 baseline work/cost, 6 actual cost ...
    common::DateTime start{}; // the amount lies in [start, finish)
    common::DateTime finish{};
    double value = 0; // minutes of work, currency units of cost, percent gained
};

struct TaskData {
    pugi::xml_node node; // empty for a task made in memory
    long uid = 0;
    long id = 0;
    int outlineLevel = 1;
    bool isNull = false;                // a blank row
    long parent = -1;                   // row index of the outline parent
    std::vector<long> children;         // row indices of the direct subtasks
    std::vector<LinkData> predecessors; // in file order
    std::vector<long> successors;       // row indices of tasks that link to this one
    std::vector<long> assignments;      // indices into PlanData::assignments
    std::vector<std::pair<std::string, pugi::xml_node>> extended; // "text1" -> ExtendedAttribute
    std::string outlineNumber;                                    // as the file gives it, else empty
    int outlinePosition = 0;                                      // place among its parent's subtasks, from 1
    std::vector<TimephasedRecord> timephased;                     // the task's own records, in file order
    std::unordered_map<std::string, common::Variant> written;     // fields set since reading, by key
    bool defaultDates = false; // a new task's dates, its start and finish not set since it was added
    bool ownDuration = false;  // a duration set since its dates were: the plan's own, not its span's
};

struct ResourceData {
    pugi::xml_node node;
    long uid = 0;
    long id = 0;
    bool isNull = false;
    std::vector<long> assignments;
    std::vector<std::pair<std::string, pugi::xml_node>> extended;
    std::unordered_map<std::string, common::Variant> written;
};

struct AssignmentData {
    pugi::xml_node node;
    long uid = 0;
    long taskRow = -1;                        // row of the task; -2 for the project summary task
    long resourceRow = -1;                    // row of the resource; -1 when unassigned (resource UID -65535)
    std::vector<TimephasedRecord> timephased; // the assignment's records, in file order
    std::unordered_map<std::string, common::Variant> written;
};

// A calendar exception or recurring rule, already expanded to what a date test needs.
struct CalendarException {
    common::DateTime from{};
    common::DateTime to{};
    bool working = false;
    int type = 1;       // 1 daily, 2 yearly by day, 3 yearly by position, 4 monthly by day,
                        // 5 monthly by position, 6 weekly, 7 day count, 8 weekday count
    int period = 1;     // every n days, weeks, months
    int daysOfWeek = 0; // bit 0 Sunday .. bit 6 Saturday
    int month = 0;      // 0 January .. 11 December
    int monthDay = 1;
    int monthItem = 0;     // 0 day, 1 weekday, 2 weekend day, 3 Sunday .. 9 Saturday
    int monthPosition = 0; // 0 first .. 3 fourth, 4 last
    std::string name{};    // as the plan names it ("Works outing"); empty when it gives none
    std::vector<std::pair<int, int>> hours{}; // a working exception's times (minutes of the day)
};

struct CalendarData {
    long uid = 0;
    std::string name;
    long baseUid = -1;
    std::optional<bool> weekdays[8];           // 1 Sunday .. 7 Saturday; unset = from the base calendar
    std::vector<CalendarException> exceptions; // later ones override earlier ones
    // The working times of each working weekday, minutes after midnight; empty = the standard day.
    std::vector<std::pair<int, int>> hours;
    // A weekday's own working times as the file gives them (1 Sunday .. 7 Saturday); empty = `hours`.
    std::vector<std::pair<int, int>> dayHours[8];
};

struct PlanData {
    std::unique_ptr<pugi::xml_document> document = std::make_unique<pugi::xml_document>();
    pugi::xml_node project;          // the Project element
    std::string fullname;            // the path as the program gave it
    std::vector<TaskData> tasks;     // rows in ID order, UID 0 left out
    std::optional<TaskData> summary; // UID 0 from the file
    std::unordered_map<long, long> taskRowByUid;
    std::vector<ResourceData> resources; // rows in ID order
    std::unordered_map<long, long> resourceRowByUid;
    std::vector<AssignmentData> assignments;
    std::vector<long> summaryAssignments; // assignments of UID 0
    std::map<long, CalendarData> calendars;
    std::unordered_map<long, std::string> extendedNames; // FieldID -> "text1" key, from the file
    UnitLengths lengths;
    long durationFormat = 7;
    long workFormat = 2;
    int weekStartDay = 0; // 0 Sunday
    long calendarUid = 1;
    long saveVersion = 0;
    std::unordered_map<std::string, common::Variant> written; // plan properties set since reading
    std::vector<std::string> notices; // what reading left out, said once when the plan opens
    PlanFigures figures; // each task's figures as read with the file, handed to the plan it opens as
};

} // namespace platform::planfile
