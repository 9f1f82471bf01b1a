// The plan's weekly values over its whole span, as the wizard's data graph preview and the built
// graphs ask for them, on real plans with non-zero costs, work, baselines and progress. Each
// figure is what the plan server gave before its task fields were read through an index and its
// earned values kept per task: the index must change no value, and the order in which fields and
// tasks are first read must not either.
#include "planfiles.h"
#include "platform/planfile/factory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iomanip>
#include <string>

using namespace platform::planfile;
using planfiletest::fixture;
using planfiletest::sharedPlan;

namespace {

// A series told apart by its length, its sum and its sum weighted by period number: two series
// with the same totals put in other weeks differ in the last.
struct Shape {
    long periods;
    double sum, weighted;
};

Shape shapeOf(const platform::TimeScaleValues& values)
{
    Shape shape{values.count(), 0, 0};
    for (long i = 1; i <= values.count(); ++i) {
        const common::Variant& value = values.Item(i).value;
        if (!value.isNumber()) continue;
        shape.sum += value.toDouble();
        shape.weighted += static_cast<double>(i) * value.toDouble();
    }
    return shape;
}

const long types[] = {0, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 16, 17, 21, 49, 120, 537};

// Every series of these plans that holds a value (the others hold none).
const struct Expected {
    const char* plan;
    long type;
    Shape shape;
} expected[] = {
#include "plancurves_expected.inc"
};

void compareSeries(const std::string& path, const std::string& name)
{
    SCOPED_TRACE(name);
    PlanFileFactory factory;
    auto project = factory.bindDocument(path);
    auto summary = project->projectsummarytask();
    const std::string from = summary->get("Start").toText(), to = summary->get("Finish").toText();
    // Twice: the second walk reads every field from the index the first filled.
    for (int walk = 1; walk <= 2; ++walk)
        for (long type : types) {
            SCOPED_TRACE("type " + std::to_string(type) + ", walk " + std::to_string(walk));
            const Shape got = shapeOf(summary->TimeScaleData(from, to, type, 3, 1));
            const Expected* want = nullptr;
            for (const auto& e : expected)
                if (e.plan == name && e.type == type) want = &e;
            if (!want) {
                EXPECT_TRUE(got.sum == 0 && got.weighted == 0)
                    << "{\"" << name << "\", " << type << ", {" << got.periods << ", "
                    << std::setprecision(17) << got.sum << ", " << got.weighted << "}},";
                continue;
            }
            EXPECT_EQ(got.periods, want->shape.periods);
            EXPECT_NEAR(got.sum, want->shape.sum, std::abs(want->shape.sum) * 1e-9);
            EXPECT_NEAR(got.weighted, want->shape.weighted, std::abs(want->shape.weighted) * 1e-9);
        }
}

} // namespace

TEST(PlanCurves, WeeklyValuesOfHandMadePlansAreThoseOfTheWalkByName)
{
    for (const char* name :
         {"earnedvalue-accruals.xml", "timephased.xml", "baseline-rest.xml", "office-move.xml"})
        compareSeries(fixture(name), name);
}

TEST(PlanCurves, WeeklyValuesOfSharedPlansAreThoseOfTheWalkByName)
{
    if (!std::filesystem::is_directory(PRW_SHARED_PLANS)) GTEST_SKIP() << "no shared sample plans";
    for (const char* name :
         {"mspditimephased.xml", "mspdiassignmentfields.xml", "legacy-sample.xml", "task-baselines-2019.xml",
          "assignment-assignments-2019.xml", "task-durations-2019.xml"})
        compareSeries(sharedPlan(name), name);
}
