/*
 * Gives the chart builders their common steps: choosing the tasks to show, reading dates and label
 * texts, adding dated symbols, following pages and walking the task list. The walk hands each
 * entry to a builder's callback, which polls for Esc; whether a poll has been made decides how the
 * walk treats an AppError. State is shared through the program's builder, wizard and startup
 * parts: openWalk sets currentpage to 1, and followPage compares with it and moves it on.
 */
#include "chartfamilies/familysteps.h"

#include "builder/datetext.h"
#include "builder/taskloop.h"
#include "common/graphemes.h"
#include "common/text.h"
#include "fieldvalues/columnvalue.h"
#include "fieldvalues/formatting.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/errorroutine.h"

#include <cctype>
#include <cmath>

namespace chartfamilies {

namespace {

// How the builders read the select flag: a set flag, or a true value; empty is False.
bool flagset(const common::Variant& flag)
{
    switch (flag.kind()) {
    case common::Variant::Kind::Empty:
        return false;
    case common::Variant::Kind::Bool:
        return flag.boolean();
    case common::Variant::Kind::Text:
        return common::iequals(common::trim(flag.text()), "true") || common::val(flag.text()) != 0;
    default:
        return flag.toDouble() != 0;
    }
}

} // namespace

// A field name of three characters or fewer, an empty one included, means no filter, so the flag
// is not read at all.
bool filteredout(Program& p, platform::Task& task)
{
    if (common::charCount(p.wizard.taskfilterfield) <= 3) return false;
    return !flagset(builder::GetSelectFlag(p, &task));
}

bool leftOut(Program& p, platform::Task& task)
{
    // A task exactly at the limit stays: with maxoutlinelevel 2, levels 1 and 2 pass and level 3
    // is left out.
    return filteredout(p, task) || task.get("OutlineLevel").toDouble() > p.wizard.maxoutlinelevel;
}

std::shared_ptr<platform::TaskList> selectedTasks(Program& p)
{
    auto& b = p.builder;
    // The selection is read once and kept in builder state, so later passes see the same list.
    if (!b.objtasks) b.objtasks = b.objproject->application()->activeselection()->tasks();
    return b.objtasks;
}

common::DateTime taskdatetime(platform::Task& task, const char* field)
{
    if (auto when = builder::taskdate(task, field)) return *when;
    throw common::AppError(common::err::typeMismatch,
                           std::string("Type mismatch: the task's ") + field + " \"" +
                               task.get(field).toText() + "\" is not a date",
                           "ProjectRelayWizard");
}

int hourof(common::DateTime when)
{
    return common::hourOf(when);
}

int minuteof(common::DateTime when)
{
    return common::minuteOf(when);
}

long daysbetween(common::DateTime from, common::DateTime to)
{
    return common::daysBetween(from, to);
}

common::DateTime projectstart(const Program& p)
{
    return builder::requireplandate(p.builder.projectstartdate, "start");
}

common::DateTime projectfinish(const Program& p)
{
    return builder::requireplandate(p.builder.projectfinishdate, "finish");
}

std::string fieldsymboltext(Program& p, platform::Task& task, const std::string& field)
{
    if (field == "none") return {};
    std::string name = field;
    const std::string value = fieldvalues::columnvalue(p, task, name).toText();
    name = field;
    return fieldvalues::formatcolumnvalue(p, value, name);
}

std::string starttextorname(Program& p, platform::Task& task)
{
    auto& w = p.wizard;
    // The first task to find none changes the setting itself to name, so later tasks take the
    // route through fieldsymboltext.
    if (w.starttextfield == "none") {
        w.starttextfield = "name";
        return task.get("Name").toText();
    }
    return fieldsymboltext(p, task, w.starttextfield);
}

void addDatedSymbol(Program& p, long line, common::DateTime when, int toolbox, int c1, int c2,
                    const std::string& text, const std::string& tag)
{
    p.builder.objdrayline->AddSymbol(line, common::Variant(builder::datetext(p, when)), toolbox, c1, c2, 0, 0,
                                     0, hourof(when), minuteof(when), text, "", "", tag);
}

std::string blanksigned(long number)
{
    return common::str(static_cast<double>(number));
}

std::string uniqueidtext(long uniqueid)
{
    return common::str(static_cast<double>(uniqueid));
}

std::string uniqueidtag(long uniqueid, const std::string& words)
{
    return common::trim(uniqueidtext(uniqueid) + words);
}

long pageofline(long line, long linesperpage)
{
    if (linesperpage == 0) throw common::AppError(11, "Division by zero", "ProjectRelayWizard");
    return line / linesperpage + 1;
}

void openWalk(Program& p, const char* procedure)
{
    auto& b = p.builder;
    b.currentpage = 1;
    b.objdrayline->SetShowLinks("Off");
    p.startup.statustext = procedure;
    b.objdrayline->setlinesperpage(common::Variant(b.linesperpage));
    b.objdrayline->ResetEscapeKey();
    builder::refreshchart(p);
}

void followPage(Program& p)
{
    auto& b = p.builder;
    p.startup.statustext = "newpage";
    // The chart's own figure replaces the builder's before the page is worked out; after that the
    // page is only turned forward.
    b.linesperpage = static_cast<long>(b.objdrayline->getlinesperpage().toDouble());
    b.pagenumber = pageofline(b.currentrow, b.linesperpage);
    if (b.pagenumber > b.currentpage) {
        b.objdrayline->setcurrentpage(static_cast<int>(b.pagenumber));
        b.currentpage = static_cast<int>(b.pagenumber);
    }
}

void reportingErrors(Program& p, const std::function<void()>& step)
{
    // Returning normally after a report lets the caller go on to its closing steps; exceptions of
    // other types pass through.
    try {
        step();
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
    }
}

void saynocodes(Program& p, const std::string& field, bool chosen)
{
    // Fields kept in key form ("text1") are named as the field lists show them ("Text1").
    std::string name = common::trim(field);
    const std::string first(common::headOfWholeLetters(name, 1));
    name = common::ucase(first) + name.substr(first.size());
    // A field the page left empty is not the user's: the message says that none was chosen.
    p.builder.objdrayline->DisplayMessageBox(chosen ? "No codes in " + name
                                                    : "No codes: no Row Name was chosen, and " + name +
                                                          ", read in its place, holds none");
}

bool askescape(Program& p)
{
    auto& b = p.builder;
    b.escapeanswer = b.objdrayline->CheckForEscapeKey().toText();
    b.escapepressed = b.escapeanswer == "TRUE";
    return b.escapepressed;
}

bool FamilyWalk::poll()
{
    const bool pressed = askescape(p_);
    // Set after the call, so a failure while asking for Esc still counts as one before the first
    // poll.
    polled_ = true;
    return pressed;
}

bool FamilyWalk::failed(const common::AppError& error)
{
    // Before the first poll a failure is reported and ends the walk; after it the walk goes on and
    // reportonce limits the messages.
    if (!polled_) {
        startup::handleerror(p_, error);
        return false;
    }
    reportonce(p_, error);
    return true;
}

// An error from Item is handled like one from entry. The recover step runs only after failures the
// walk survives, and an error thrown by recover itself leaves eachentry.
bool FamilyWalk::eachentry(platform::TaskList& tasks, const Entry& entry,
                           const std::function<void()>& recover)
{
    const long entries = tasks.count();
    for (long index = 1; index <= entries; ++index) {
        try {
            if (!entry(tasks.Item(index))) return false;
        } catch (const common::AppError& error) {
            if (!failed(error)) return false;
            if (recover) recover();
        }
    }
    return true;
}

void FamilyWalk::reportonce(Program& p, const common::AppError& error)
{
    // The flag lives in builder state, not in the walk, so a second walk stays silent too unless
    // the flag has been cleared.
    if (p.builder.linefailurereported) return;
    p.builder.linefailurereported = true;
    startup::handleerror(p, error);
}

} // namespace chartfamilies
