// The presentation timeline chart: one line per selected task with its cells and its own dates,
// and on a summary task's line the finish dates of its direct children as a row of labelled
// symbols, sorted by finish day, the labels placed upper and lower in turn.
#include "builder/charttags.h"
#include "builder/datetext.h"
#include "builder/schedulelayout.h"
#include "builder/taskline.h"
#include "builder/taskloop.h"
#include "chartfamilies/familybuilders.h"
#include "chartfamilies/familysteps.h"
#include "chartfamilies/pagefitting.h"
#include "chartfamilies/symboltext.h"
#include "fieldvalues/columnvalue.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/currentfunction.h"
#include "startup/errorroutine.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace chartfamilies {

namespace {

using common::DateTime;
using common::Variant;

constexpr double lineHeight = 1.2;
constexpr long maximumChildren = 120;
constexpr long navy = 128L * 65536; // RGB 0, 0, 128

// A kept child: its label, unique ID, finish and the label field its tag names.
struct Child {
    std::string text;
    long uniqueid = 0;
    DateTime finish{};
    std::string labelfield;
};

class PresentationTimeline {
  public:
    explicit PresentationTimeline(Program& p) : p_(p), b_(p.builder), chart_(*p.builder.objdrayline), walk_(p)
    {
    }

    void run()
    {
        chart_.settoolboxsymbolproperty(5, "Special", Variant("Normal"));
        startup::setcurrentfunction(p_, "PutOutTaskssummaryUpperLower");
        status("start");
        reportingErrors(p_, [&] {
            openWalk(p_, "PutOutTaskssummaryUpperLower");
            // The plan's first and last finishes need room: without the margin of ten days their
            // symbols and labels would fall on the window's edges.
            builder::SetTheStartAndEndDates(p_);
            const long count = countpass();
            chart_.settoolboxsymbolproperty(5, "Type", Variant(3));
            chart_.settoolboxsymbolproperty(5, "FillColor", Variant(navy));
            outputpass(count);
        });
        // Fitted on every way out, so that a chart kept after Esc or a failure has sized symbols
        // and its links back on.
        reportingErrors(p_, [&] {
            double height = lineHeight;
            dosymbolsizeslppanddates(p_, height);
        });
        reportingErrors(p_, [&] { labelacrosspages(); });
        status("finish");
    }

  private:
    void status(const std::string& text) { p_.startup.statustext = text; }

    // A task named only on its summary's line, where that line stands on another page, is named on
    // its own line too: every page of the timeline names the tasks it draws. Done once the pages
    // are fitted, so that a task whose summary shares its page is named once.
    void labelacrosspages()
    {
        for (const OwnLine& own : ownlines_) {
            const auto summary = summarylineof_.find(own.uniqueid);
            if (summary == summarylineof_.end()) continue;
            if (chart_.getpageoftaskline(own.line).toLong() ==
                chart_.getpageoftaskline(summary->second).toLong())
                continue;
            const std::string tag = uniqueidtag(own.uniqueid, ",Finish");
            const long symbols = chart_.getnumberofsymbolsinline(own.line).toLong();
            for (int symbol = 1; symbol <= symbols; ++symbol)
                if (chart_.getsymbolproperty(own.line, symbol, "SymbolTag").toText() == tag) {
                    chart_.setsymbolproperty(own.line, symbol, "SymbolText", Variant(own.text));
                    break;
                }
        }
    }

    // Every entry counts, blank rows too; the tasks the output leaves out are taken off again.
    long countpass()
    {
        long count = 0;
        for (const std::shared_ptr<platform::Task>& task : selectedTasks(p_)) {
            count += 1;
            if (!task) continue;
            if (leftOut(p_, *task)) count -= 1;
            startup::showstatus(p_, "Scanning Task:" + blanksigned(count));
        }
        return count;
    }

    void outputpass(long count)
    {
        bool escaped = false;
        const std::shared_ptr<platform::TaskList> tasks = b_.objtasks;
        walk_.eachentry(*tasks, [&](const std::shared_ptr<platform::Task>& task) {
            b_.currentrow += 1;
            b_.currentline = b_.currentrow;
            if (!task) return true;
            if (escaped) return false;
            if (leftOut(p_, *task)) {
                b_.currentrow -= 1;
                return true;
            }
            long line = b_.currentrow;
            builder::PutOutColumnValues(p_, *task, line);
            const std::string hyperlink = task->get("hyperlinkaddress").toText();
            if (!hyperlink.empty()) chart_.SetTasklineHyperlink(line, hyperlink);
            escaped = walk_.poll();
            putouttask(*task, count);
            return true;
        });
    }

    std::string childtext(platform::Task& child, std::string& labelfield)
    {
        auto& w = p_.wizard;
        if (w.finishtextfield == "none") {
            w.finishtextfield = "name";
            labelfield = "Name";
            return child.get("Name").toText();
        }
        labelfield = fieldvalues::normalizefieldname(builder::nonetoblank(w.finishtextfield));
        return fieldsymboltext(p_, child, w.finishtextfield);
    }

    void putouttask(platform::Task& task, long count)
    {
        long line = b_.currentrow;
        builder::putouttaskcelltags(p_, line, task);
        chart_.putcell(line, 1, task.get("Name"));

        const long uniqueid = task.get("UniqueID").toLong();
        const DateTime start = taskdatetime(task, "start");
        const DateTime finish = taskdatetime(task, "Finish");
        // The chart names a task by the symbol its summary's line holds for it. A task whose
        // summary is not on the chart (a plan of one level, a top-level task) would be named
        // nowhere, the template showing no column: its own finish carries its label.
        std::string ownlabel;
        if (const auto named = childtexts_.find(uniqueid); named != childtexts_.end())
            ownlines_.push_back(OwnLine{line, uniqueid, named->second});
        if (!labelled_.count(uniqueid)) {
            const std::string& field = p_.wizard.finishtextfield;
            ownlabel = field == "none" ? task.get("Name").toText() : fieldsymboltext(p_, task, field);
        }
        int symbols = 0;
        if (builder::datetext(p_, start) != builder::datetext(p_, finish)) {
            addDatedSymbol(p_, line, start, 4, 1, 2, "", uniqueidtag(uniqueid, ",Start"));
            addDatedSymbol(p_, line, finish, 4, 0, 0, ownlabel, uniqueidtag(uniqueid, ",Finish"));
            symbols = 2;
        } else {
            // A task of one day shows one symbol, which stands for its finish (its tag says so, and
            // the refresh and the export read it so): it carries the finish's time of day, not
            // the start's, or a 17:00 finish would read as 08:00.
            addDatedSymbol(p_, line, finish, 5, 0, 0, ownlabel, uniqueidtag(uniqueid, ",Finish"));
            symbols = 1;
        }

        std::shared_ptr<platform::TaskList> children = task.outlinechildren();
        const long nchild = std::min(children->count(), maximumChildren);
        if (nchild > 0) {
            std::vector<Child> kept;
            for (long index = 1; index <= nchild; ++index) {
                std::shared_ptr<platform::Task> child = children->Item(index);
                if (!child || filteredout(p_, *child)) continue;
                Child entry;
                entry.text = childtext(*child, entry.labelfield);
                entry.uniqueid = child->get("UniqueID").toLong();
                entry.finish = taskdatetime(*child, "Finish");
                kept.push_back(std::move(entry));
            }
            if (!kept.empty()) {
                exchangesortbyday(kept, [](const Child& child) { return child.finish; });
                int toolbox = 1;
                int code = 0;
                for (const Child& child : kept) {
                    labelled_.insert(child.uniqueid);
                    summarylineof_[child.uniqueid] = line;
                    childtexts_[child.uniqueid] = child.text;
                    addDatedSymbol(p_, line, child.finish, toolbox, 1, 0, child.text,
                                   uniqueidtag(child.uniqueid, ",Finish," + child.labelfield));
                    symbols += 1;
                    code = code >= 6 ? 1 : code + 1;
                    toolbox = toolbox == 1 ? 2 : 1;
                    putoutsymboltext(p_, line, symbols, child.text, code);
                }
                chart_.sortsymbols(line);
            }
        }

        int level = static_cast<int>(task.get("OutlineLevel").toDouble());
        builder::setfixoutlinelevel(p_, line, level);
        startup::showstatus(p_, "(ESC to Cancel) Task:" + blanksigned(b_.currentrow) +
                                    " of: " + blanksigned(count));
        followPage(p_);
    }

    Program& p_;
    builder::State& b_;
    platform::DraylineObject& chart_;
    FamilyWalk walk_;
    std::set<long> labelled_; // the tasks a summary's line labels
    // Of each task a summary's line labels: that line and the label; and the task's own line.
    struct OwnLine {
        long line;
        long uniqueid;
        std::string text;
    };
    std::map<long, long> summarylineof_;
    std::map<long, std::string> childtexts_;
    std::vector<OwnLine> ownlines_;
};

} // namespace

void PutOutTaskssummaryUpperLower(Program& p)
{
    PresentationTimeline(p).run();
}

} // namespace chartfamilies
