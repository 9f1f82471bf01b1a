/*
 * Fills the field name lists held in p.startup and tests names against the date list. Each setup
 * function makes a ListWriter for its own list, and every name passes through addtofieldlist,
 * which writes it at the next slot and may write its key form at the same slot of the shared
 * normalizedfields. The flag storenormalizedfields decides that and outlives the call, so the
 * order of the setup functions matters. Slot 0 of each list is "none". isavaliddatefield reads the
 * date list, so setupdatefields must have run before it.
 */
#include "startup/fieldlists.h"

#include "common/text.h"
#include "program/program.h"

namespace startup {

namespace {

// Appends names to one list, counting its slots.
class ListWriter {
  public:
    ListWriter(Program& p, std::vector<std::string>& list) : p_(p), list_(list) {}
    void add(const std::string& name) { addtofieldlist(p_, list_, name, counter_); }
    // "Cost 1" to "Cost n"
    void range(const std::string& family, int last, const std::string& after = {})
    {
        // The suffix brings its own leading blank: family "Baseline" with " Cost" gives "Baseline
        // 1 Cost", and an empty suffix gives "Cost 1". A last of 0 adds nothing.
        for (int i = 1; i <= last; ++i)
            add(family + " " + std::to_string(i) + after);
    }

  private:
    Program& p_;
    std::vector<std::string>& list_;
    // Starts at 0 for each writer, so running a setup function again overwrites the same slots
    // instead of appending a second copy.
    std::int16_t counter_ = 0;
};

} // namespace

void addtofieldlist(Program& p, std::vector<std::string>& list, const std::string& fieldname,
                    std::int16_t& counter)
{
    // The counter must not be negative: the cast would turn -1 into an enormous slot.
    const auto slot = static_cast<size_t>(counter);
    // The list only grows here. Slots skipped by a counter beyond the end are left as empty
    // strings.
    if (slot >= list.size()) list.resize(slot + 1);
    list[slot] = fieldname;
    // Both vectors use the same slot number, so a key in normalizedfields belongs to the name at
    // that index. There is one such vector for all lists, and it matches only the list written
    // while the flag was on.
    if (p.startup.storenormalizedfields) {
        auto& normalized = p.startup.normalizedfields;
        if (slot >= normalized.size()) normalized.resize(slot + 1);
        normalized[slot] = common::keyOf(fieldname);
    }
    ++counter;
}

void setupenterprisefields(Program& p)
{
    // Switched on before the first name, so that normalizedfields runs parallel to
    // enterprisefields from slot 0. The flag stays on after the return.
    p.startup.storenormalizedfields = true;
    ListWriter w(p, p.startup.enterprisefields);
    for (const char* name :
         {"none", "% Complete", "% Work complete", "Actual Cost", "Actual Duration", "Actual  Finish",
          "Actual Overtime Cost", "Actual Overtime Work", "Actual  Start", "Actual Work", "ACWP",
          "Assignment ", "Assignment Delay", "Assignment Units", "Baseline  Cost", "Baseline Duration",
          "Baseline  Finish", "Baseline  Start", "Baseline Work"})
        w.add(name);
    // Grouped by baseline number, not by kind of value: the 19 names above fill slots 0 to 18, so
    // "Baseline 1 Cost" is slot 19, "Baseline 1 Work" slot 23 and "Baseline 2 Cost" slot 24.
    for (int i = 1; i <= 10; ++i) {
        const std::string base = "Baseline " + std::to_string(i);
        for (const char* what : {" Cost", " Duration", " Finish", " Start", " Work"})
            w.add(base + what);
    }
    for (const char* name :
         {"BCWP", "BCWS", "Confirmed", "Constraint Date", "Constraint Type", "Contact", "Cost"})
        w.add(name);
    w.range("Cost", 10);
    for (const char* name : {"Cost Variance", "CPI", "Created", "Critical", "CV", "CV Percent"})
        w.add(name);
    w.range("Date", 10);
    w.add("Deadline");
    w.add("Duration");
    w.range("Duration", 10);
    w.range("Duration", 10, " Estimated");
    for (const char* name :
         {"Duration Variance", "EAC", "Early Finish", "Early Start", "Earned Value Method", "Effort Driven"})
        w.add(name);
    // The fourteen enterprise families have different sizes, 350 names in all, and fill slots 130
    // to 479. Changing one size shifts every later slot, here and in normalizedfields alike.
    w.range("Enterprise Cost", 10);
    w.range("Enterprise Date", 30);
    w.range("Enterprise Duration", 10);
    w.range("Enterprise Flag", 20);
    w.range("Enterprise Number", 30);
    w.range("Enterprise Outline Code", 30);
    w.range("Enterprise Project Cost", 10);
    w.range("Enterprise Project Date", 30);
    w.range("Enterprise Project Duration", 10);
    w.range("Enterprise Project Flag", 20);
    w.range("Enterprise Project Number", 40);
    w.range("Enterprise Project Outline Code", 30);
    w.range("Enterprise Project Text", 40);
    w.range("Enterprise Text", 40);
    for (const char* name : {"Estimated", "External Task", "Finish"})
        w.add(name);
    w.range("Finish", 10);
    for (const char* name : {"Finish Slack", "Finish Variance", "Fixed Cost", "Fixed Cost Accrual"})
        w.add(name);
    w.range("Flag", 20);
    for (const char* name :
         {"Free Slack", "Hyperlink", "Hyperlink Address", "Hyperlink href", "Hyperlink Subaddress", "ID",
          "Late Finish", "Late Start", "Level Individual Assignments", "Leveling Can Split", "Leveling Delay",
          "Marked", "Milestone", "Name", "Notes"})
        w.add(name);
    w.range("Number", 20);
    w.add("Objects");
    w.range("Outline Code", 10);
    for (const char* name : {"Outline Level",
                             "Overallocated",
                             "Overtime Cost",
                             "Overtime Work",
                             "Percent Complete",
                             "Percent Work Complete",
                             "Physical % Complete",
                             "Predecessors",
                             "Preleveled Finish",
                             "Preleveled Start",
                             "Priority",
                             "Project",
                             "Recurring",
                             "RegularWork",
                             "Remaining  Cost",
                             "Remaining Duration",
                             "Remaining Overtime Cost",
                             "Remaining Overtime Work",
                             "Remaining Work",
                             "Resource Group",
                             "Resource Initials",
                             "Resource Names",
                             "Response Pending",
                             "Resume",
                             "Rollup",
                             "SPI",
                             "Start"})
        w.add(name);
    w.range("Start", 10);
    for (const char* name : {"Start Slack", "Start Variance", "Status", "Stop", "Subprojectfile",
                             "Successors", "Summary", "SV", "SV%", "TCPI", "Team Status pending"})
        w.add(name);
    w.range("Text", 30);
    for (const char* name :
         {"Total Slack", "Unique ID", "Unique ID Predecessors", "Unique ID Successors", "VAC", "WBS",
          "WBS predecessors", "WBS successors", "Work", "Work Variance", "special"})
        w.add(name);
}

void setupnumberfields(Program& p)
{
    // Switched off first, or the keys of these names would overwrite those of the enterprise list
    // from slot 0.
    p.startup.storenormalizedfields = false;
    ListWriter w(p, p.startup.numberfields);
    for (const char* name :
         {"none", "Actual Cost", "Actual overtime Cost", "Actual overtimeWork", "ACWP", "Baseline Cost"})
        w.add(name);
    w.range("Baseline", 10, " Cost");
    for (const char* name : {"bcwp", "bcws", "Cost"})
        w.add(name);
    w.range("Cost", 10);
    for (const char* name : {"Cost Variance", "CPI", "CV", "EAC", "Fixed Cost"})
        w.add(name);
    w.range("Number", 20);
    for (const char* name : {"Remaining  Cost", "Remaining Overtime Cost", "VAC"})
        w.add(name);
}

void setupdatefields(Program& p)
{
    // The flag is not set here, so it must already be off, as setupnumberfields leaves it.
    // Straight after setupenterprisefields it would still be on, and the date keys would replace
    // the first 89 enterprise keys.
    ListWriter w(p, p.startup.datefields);
    for (const char* name : {"none", "Actual  Finish", "Actual  Start", "Baseline Start"})
        w.add(name);
    w.range("Baseline", 10, " Start");
    w.add("Baseline Finish");
    w.range("Baseline", 10, " Finish");
    w.add("Baseline Deliverable Finish");
    w.add("Baseline Deliverable Start");
    w.range("Baseline", 10, " Deliverable Finish");
    w.range("Baseline", 10, " Deliverable Start");
    w.add("Constraint Date");
    w.add("Created");
    w.range("Date", 10);
    for (const char* name :
         {"Deadline", "Deliverable Finish", "Deliverable Start", "Early Finish", "Early Start", "Finish"})
        w.add(name);
    w.range("Finish", 10);
    for (const char* name : {"Late Finish", "Late Start", "Preleveled Finish", "Preleveled Start", "Start"})
        w.add(name);
    // The numbered start fields stop at 9, as the wizard has always listed them.
    w.range("Start", 9);
}

bool isavaliddatefield(Program& p, const std::string& fieldname)
{
    // This test is exact and comes before the key form is made, so the length counts the
    // characters as passed in, blanks included.
    if (fieldname == "none" || fieldname.size() < 3) return false;
    const std::string key = common::keyOf(fieldname);
    // Starting at 1 skips the "none" entry, so no other spelling of it can match. The list holds
    // 89 names, which makes "Start 9" slot 88, the last one searched. A name added to the list
    // pushes the end past that bound, so the two must change together. An unfilled list gives
    // False, as the size check ends the loop at once.
    for (size_t slot = 1; slot <= 88 && slot < p.startup.datefields.size(); ++slot) {
        if (common::keyOf(p.startup.datefields[slot]) == key) return true;
    }
    return false;
}

} // namespace startup
