// Plans made in memory are written as plan files that read back the same.
#include "planfiles.h"
#include "platform/planfile/application.h"
#include "platform/planfile/factory.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace platform::planfile;
using common::Variant;

TEST(PlanWriter, NewPlansRoundTrip)
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "prw-planfile-out";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    PlanFileFactory factory;
    factory.setOutputFolder(folder.string());
    factory.setClock([] { return common::makeDate(2025, 6, 2, 10, 0); });
    auto app = factory.create("MSProject.Application");
    auto plan = app->addProject();
    plan->Comments("C:\\charts\\..\\office move.dya");
    plan->Title("Office move");
    plan->Calendar()->weekdays()(7).working(true);
    auto phase = plan->tasks()->Add("Phase");
    auto step = plan->tasks()->Add("Step");
    step->set("OutlineLevel", 2);
    step->set("start", "6/3/2025 8:00");
    step->set("Finish", "6/5/2025 17:00");
    step->set("Text3", "from line 2");
    step->set("baselinestart", "6/2/2025 8:00");
    step->set("percentcomplete", 40);
    auto milestone = plan->tasks()->Add("Done");
    milestone->set("milestone", true);
    milestone->set("estimated", "No");

    auto written = factory.application()->flushNewPlans();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(std::filesystem::path(written[0]).filename().string(), "office move-export.xml");
    EXPECT_EQ(std::filesystem::path(written[0]).parent_path(), folder);
    EXPECT_TRUE(factory.application()->flushNewPlans().empty()); // written once

    PlanFileFactory reader;
    auto back = reader.bindDocument(written[0]);
    EXPECT_EQ(back->Title(), "Office move");
    EXPECT_EQ(back->Comments(), "C:\\charts\\..\\office move.dya");
    EXPECT_TRUE(back->Calendar()->weekdays()(7).working());
    EXPECT_FALSE(back->Calendar()->weekdays()(1).working());
    auto tasks = back->tasks();
    ASSERT_EQ(tasks->count(), 3);
    EXPECT_EQ(tasks->Item(1)->get("Name").text(), "Phase");
    EXPECT_EQ(tasks->Item(1)->get("Summary"), Variant(true));
    EXPECT_EQ(tasks->Item(2)->get("OutlineNumber").text(), "1.1");
    EXPECT_EQ(tasks->Item(2)->get("Start").date(), common::makeDate(2025, 6, 3, 8, 0));
    EXPECT_EQ(tasks->Item(2)->get("Finish").date(), common::makeDate(2025, 6, 5, 17, 0));
    EXPECT_EQ(tasks->Item(2)->get("Duration").toDouble(), 3 * 480);
    EXPECT_EQ(tasks->Item(2)->get("Text3").text(), "from line 2");
    EXPECT_EQ(tasks->Item(2)->get("BaselineStart").date(), common::makeDate(2025, 6, 2, 8, 0));
    EXPECT_EQ(tasks->Item(2)->get("PercentComplete").integer(), 40);
    EXPECT_EQ(tasks->Item(2)->get("ActualStart").date(), common::makeDate(2025, 6, 3, 8, 0));
    EXPECT_EQ(tasks->Item(3)->get("Milestone"), Variant(true));
    EXPECT_EQ(tasks->Item(3)->get("Estimated"), Variant(false));
    EXPECT_EQ(tasks->Item(3)->get("UniqueID").integer(), 3);
    // No temporary file is left beside the plan.
    long files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 1);
    std::filesystem::remove_all(folder);
}
