// The application of the plan server: creation, the File Open dialog, views and selection, find,
// the texts it reports, the journal of members without effect, and plans made in memory.
#include "planfiles.h"
#include "platform/planfile/application.h"
#include "platform/planfile/factory.h"
#include "platform/scripted/desktop.h"

#include "common/errors.h"

#include <gtest/gtest.h>

using namespace platform::planfile;
using common::Variant;
using planfiletest::fixture;

namespace {

// Flattens a task list so that a test can compare order and content at once. A blank row comes
// through the loop as a null task, so it is tested before its name is read and shows as "(blank)".
std::vector<std::string> names(platform::TaskList& tasks)
{
    std::vector<std::string> result;
    for (auto task : tasks)
        result.push_back(task ? task->get("Name").text() : "(blank)");
    return result;
}

} // namespace

// Identifiers match whatever their case, and the suffixes .8 and .9 lead to the same application
// as no suffix. The suffix .10 and an empty identifier are refused.
TEST(PlanApplication, CreatedByItsProgrammaticIdentifiersOnly)
{
    PlanFileFactory factory;
    auto app = factory.create("MSProject.Application");
    for (const char* id : {"msproject.application", "MSPROJECT.APPLICATION.9", "MSProject.Application.8"})
        EXPECT_EQ(factory.create(id), app) << id; // one application per factory
    for (const char* id : {"Excel.Application", "MSProject.Application.10", ""}) {
        // The error's number is checked as well as its type, so the call is caught by hand.
        // ADD_FAILURE reports an identifier wrongly accepted and lets the loop go on to the next
        // one.
        try {
            factory.create(id);
            ADD_FAILURE() << id;
        } catch (const common::AppError& error) {
            EXPECT_EQ(error.number, common::err::cannotCreateObject) << id;
        }
    }
    EXPECT_EQ(app->application(), app);
}

TEST(PlanApplication, FileOpenDialogAnswers)
{
    // Declared before the factory that is given its address, so it is destroyed after it.
    platform::scripted::ScriptedDesktop desktop;
    // The answers are used up in order, one for each dialog: no value stands for Cancel, then
    // comes the path of a plan.
    desktop.fileDialogAnswers = {std::nullopt, fixture("office-move.xml")};
    PlanFileFactory factory(&desktop);
    auto app = factory.create("MSProject.Application");
    EXPECT_FALSE(app->fileopen()); // Cancel
    EXPECT_EQ(app->activeproject(), nullptr);
    EXPECT_TRUE(app->fileopen());
    // An ASSERT, because the next line reads through this pointer.
    ASSERT_NE(app->activeproject(), nullptr);
    EXPECT_EQ(app->activeproject()->Title(), "Office move");

    // The second way to answer the dialog needs no desktop: the factory holds the answer. It is
    // replaced further down, after the application was created, so the application must look it up
    // at each fileopen.
    PlanFileFactory scripted;
    scripted.setFileDialogAnswer(fixture("no-ids.xml"));
    auto other = scripted.create("MSProject.Application");
    EXPECT_TRUE(other->fileopen());
    EXPECT_EQ(other->activeproject()->Title(), "Bare");
    scripted.setFileDialogAnswer(std::nullopt);
    EXPECT_FALSE(other->fileopen());
}

TEST(PlanApplication, SelectionFollowsTheView)
{
    PlanFileFactory factory;
    auto app = factory.create("MSProject.Application");
    app->fileopen(fixture("office-move.xml"), true);
    auto plan = app->activeproject();
    EXPECT_EQ(plan->currentview(), "Gantt Chart");
    EXPECT_EQ(plan->TaskViewList().front(), "Gantt Chart");
    EXPECT_EQ(plan->resourceViewList().front(), "Resource Sheet");
    // The first row is selected after opening; selectall takes every row, the blank one included.
    EXPECT_EQ(app->activeselection()->tasks()->count(), 1);
    app->selectall();
    auto selected = app->activeselection()->tasks();
    // Five rows, with the blank one kept in its place as the fourth.
    EXPECT_EQ(names(*selected),
              (std::vector<std::string>{"Planning", "Survey", "Sign-off", "(blank)", "Move"}));
    // A task view answers the resources of its selected tasks.
    EXPECT_EQ(app->activeselection()->resources()->count(), 2);

    app->viewapply("Resource Sheet");
    EXPECT_EQ(plan->currentview(), "Resource Sheet");
    EXPECT_EQ(app->activeselection()->resources()->count(), 1); // each view keeps its own selection
    app->selectall();
    EXPECT_EQ(app->activeselection()->resources()->count(), 2);
    // The view is found whatever the case of its name, but currentview gives the name's own
    // spelling. The five rows selected before the switch to resources are still selected.
    app->viewapply("gantt chart");
    EXPECT_EQ(plan->currentview(), "Gantt Chart");
    EXPECT_EQ(app->activeselection()->tasks()->count(), 5);
    // A view that does not exist raises an error and leaves the current view in place.
    EXPECT_THROW(app->viewapply("No Such View"), common::AppError);
    EXPECT_EQ(plan->currentview(), "Gantt Chart");
}

TEST(PlanApplication, SummaryTaskRowWhenShown)
{
    PlanFileFactory factory;
    factory.setShowProjectSummaryTask(true);
    auto app = factory.create("MSProject.Application");
    app->fileopen(fixture("office-move.xml"), true);
    app->selectall();
    auto selected = app->activeselection()->tasks();
    // The plan's five rows and the project summary row, which comes first and is told by its
    // outline level 0.
    ASSERT_EQ(selected->count(), 6);
    EXPECT_EQ(selected->Item(1)->get("OutlineLevel").integer(), 0);
    EXPECT_EQ(app->activeproject()->tasks()->count(), 5); // the plan's own rows do not change
}

TEST(PlanApplication, FindSelectsTheFirstMatch)
{
    PlanFileFactory factory;
    auto app = factory.create("MSProject.Application");
    app->fileopen(fixture("office-move.xml"), true);
    // A find that succeeds moves the selection to the row it found, so each check reads the result
    // from the active selection. The field may be written "Unique ID" or "uniqueid".
    EXPECT_TRUE(app->find("Unique ID", "equals", Variant(5)));
    EXPECT_EQ(app->activeselection()->tasks()->Item(1)->get("Name").text(), "Move");
    // Text is compared without regard to case: SURVEY finds Survey.
    EXPECT_TRUE(app->find("Name", "equals", Variant("SURVEY")));
    EXPECT_EQ(app->activeselection()->tasks()->Item(1)->get("UniqueID").integer(), 2);
    // A number given as text still matches a numeric field.
    EXPECT_TRUE(app->find("uniqueid", "equals", Variant("3")));
    EXPECT_EQ(app->activeselection()->tasks()->Item(1)->get("Name").text(), "Sign-off");
    EXPECT_FALSE(app->find("Unique ID", "equals", Variant(42)));
    EXPECT_EQ(app->activeselection()->tasks()->Item(1)->get("Name").text(), "Sign-off"); // unchanged
}

TEST(PlanApplication, TextsItReports)
{
    PlanFileFactory factory;
    auto app = factory.create("MSProject.Application");
    EXPECT_EQ(app->version(), "11.0"); // no plan open
    app->fileopen(fixture("office-move.xml"), true);
    EXPECT_EQ(app->version(), "14.0"); // the version that saved the plan
    // A version set on the factory wins over the one from the open plan, and an application that
    // already exists follows it.
    factory.setVersion("9.0");
    EXPECT_EQ(app->version(), "9.0");
    EXPECT_EQ(app->startweekon(), 2); // the plan's week starts on Monday
    EXPECT_EQ(app->listseparator(), ",");
    EXPECT_EQ(app->decimalseparator(), ".");
    // Durations come in minutes: 960 / 60 is 16 hours, two days of eight hours. Below, 90 / 60
    // gives 1.5 hours.
    EXPECT_EQ(app->durationformat(960, 7), "2 days");
    EXPECT_EQ(app->durationformat(90, 5), "1.5 hrs");
}

TEST(PlanApplication, JournalOfMembersWithoutEffect)
{
    PlanFileFactory factory;
    auto app = factory.create("MSProject.Application");
    app->fileopen(fixture("office-move.xml"), true);
    app->appminimize();
    // The empty argument must keep its place in the journal, where it shows as nothing between two
    // commas.
    app->TableEdit({Variant("AFEntry1"), Variant(true), Variant(), Variant(true)});
    app->TableApply("afentry1");
    app->setrowheight(3, 12, true);
    app->ActiveWindow()->appmaximize();
    auto& journal = factory.application()->journal();
    // Stops the test here if there are fewer entries, since end() - 5 would then point before the
    // start of the journal.
    ASSERT_GE(journal.size(), 5u);
    // The last five entries alone are compared, so whatever was recorded before these calls does
    // not matter.
    std::vector<std::string> last(journal.end() - 5, journal.end());
    EXPECT_EQ(last, (std::vector<std::string>{"appminimize()", "TableEdit(AFEntry1, True, , True)",
                                              "TableApply(afentry1)", "setrowheight(3, 12, True)",
                                              "ActiveWindow.appmaximize()"}));
    // The minimized state outlasts the appmaximize called on the active window, which is
    // journalled under its own prefix.
    EXPECT_TRUE(factory.application()->minimized());
}

TEST(PlanApplication, NewPlansInMemory)
{
    PlanFileFactory factory;
    // A fixed clock makes the dates below predictable. It reads 10:30, yet the new plan starts at
    // 8:00 that day.
    factory.setClock([] { return common::makeDate(2025, 6, 2, 10, 30); });
    auto app = factory.create("MSProject.Application");
    auto plan = app->addProject();
    EXPECT_EQ(app->activeproject(), plan);
    EXPECT_EQ(plan->projectstart(), Variant(common::makeDate(2025, 6, 2, 8, 0)));
    plan->Title("Exported chart");
    plan->Comments("C:\\charts\\move.dya");
    EXPECT_EQ(plan->Title(), "Exported chart");
    EXPECT_EQ(plan->Comments(), "C:\\charts\\move.dya");
    // Days count from Sunday as 1, so 7 is Saturday. Making it a working day must not make Sunday
    // one.
    plan->Calendar()->weekdays()(7).working(true);
    EXPECT_TRUE(plan->Calendar()->weekdays()(7).working());
    EXPECT_FALSE(plan->Calendar()->weekdays()(1).working());

    auto first = plan->tasks()->Add("Phase");
    auto second = plan->tasks()->Add("Step");
    EXPECT_EQ(first->get("UniqueID").integer(), 1);
    EXPECT_EQ(second->get("ID").integer(), 2);
    EXPECT_EQ(first->get("Estimated"), Variant(true));
    EXPECT_EQ(first->get("Start").date(), common::makeDate(2025, 6, 2, 8, 0));
    // Phase stands at level 1, so the 3 asked for becomes 2. That makes Step a subtask, which
    // turns Phase into a summary and numbers Step 1.1.
    second->set("OutlineLevel", 3); // deeper than one below its predecessor: clamped
    EXPECT_EQ(second->get("OutlineLevel").integer(), 2);
    EXPECT_EQ(first->get("Summary"), Variant(true));
    EXPECT_EQ(second->get("OutlineNumber").text(), "1.1");
    // Completing a task also fills in its actual finish, taken from its finish.
    second->set("percentcomplete", 100);
    EXPECT_EQ(second->get("ActualFinish"), second->get("Finish"));

    // The baseline copies the dates a task was given; a task whose dates nobody set (the summary
    // here, which takes its subtasks' span when written) gets none.
    second->set("start", "6/3/2025 8:00");
    app->baselinesave(true);
    EXPECT_EQ(second->get("BaselineStart"), second->get("Start"));
    EXPECT_FALSE(first->get("BaselineStart").isDate());
    EXPECT_EQ(factory.application()->newPlans().size(), 1u);
}

TEST(PlanApplication, ThePlanAnswersTheSelectionToo)
{
    PlanFileFactory factory;
    auto plan = factory.bindDocument(fixture("office-move.xml"));
    auto app = plan->application();
    app->viewapply("Resource Sheet");
    // Selects in the current view, so the resource view has to be applied first.
    app->selectall();
    // The selection was made through the application and is read here through the plan: both must
    // answer the same one.
    EXPECT_EQ(plan->activeselection()->resources()->count(), 2);
    EXPECT_EQ(app->activeselection()->resources()->count(), 2);
    // The resources' tasks stand for the task selection in a resource view.
    EXPECT_EQ(plan->activeselection()->tasks()->count(), 2);
}
