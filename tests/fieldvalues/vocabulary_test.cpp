// Every field name the wizard offers and every property the program's field tables read is
// answered by the plan reader's tasks and assignments: a failure there would end the program. The
// names come from the program's own lists and tables, so a field added there is checked here.
#include "testprogram.h"

#include "common/errors.h"
#include "fieldvalues/assignmentvalues.h"
#include "fieldvalues/columnvalue.h"
#include "fieldvalues/fieldtable.h"
#include "platform/planfile/factory.h"
#include "startup/fieldlists.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using fieldvalues::Conversion;

const std::string plan = std::string(PRW_TEST_DATA) + "/planfile/office-move.xml";

bool readsNothing(Conversion conversion)
{
    return conversion == Conversion::FixedEmpty || conversion == Conversion::FixedBlank ||
           conversion == Conversion::FixedNA;
}

void expectAnswered(platform::Task& task, const std::string& property, const std::string& key)
{
    try {
        task.get(property);
    } catch (const common::AppError& error) {
        ADD_FAILURE() << key << " reads " << property << ": " << error.number << " " << error.description;
    }
}

} // namespace

// The wizard's lists: each name offered is a field the build knows (else its column would only
// ever show "NA").
TEST(PlanVocabulary, EveryFieldTheWizardOffersIsOneTheBuildReads)
{
    fakeplan::TestProgram t;
    startup::setupenterprisefields(t.p());
    startup::setupnumberfields(t.p());
    startup::setupdatefields(t.p());
    std::set<std::string> offered;
    for (const auto* list :
         {&t.p().startup.enterprisefields, &t.p().startup.numberfields, &t.p().startup.datefields})
        for (const std::string& name : *list)
            if (!name.empty()) offered.insert(name);
    ASSERT_GT(offered.size(), 500u);
    for (const std::string& name : offered) {
        const std::string key = fieldvalues::normalizefieldname(name);
        if (key == "none" || key == "special") continue;
        EXPECT_NE(fieldvalues::findTaskField(key), nullptr) << name;
    }
}

// Every row of the build's task table is answered by a task with data, a bare task and the plan's
// summary task.
TEST(PlanVocabulary, EveryPropertyTheTaskTableReadsIsAnswered)
{
    platform::planfile::PlanFileFactory factory;
    auto opened = factory.bindDocument(plan);
    size_t rows = 0;
    for (auto task :
         {opened->tasks()->UniqueID(2), opened->tasks()->UniqueID(5), opened->projectsummarytask()}) {
        ASSERT_TRUE(task);
        for (const auto& [key, row] : fieldvalues::taskFieldTable()) {
            if (readsNothing(row.conversion)) continue;
            ++rows;
            expectAnswered(*task, row.property, key);
        }
    }
    EXPECT_GT(rows, 3 * 400u);
}

// Every property the assignment lines read is answered by an assignment or its task, as the
// table says; the lines also find their resource and their task by these two.
TEST(PlanVocabulary, EveryPropertyTheAssignmentLinesReadIsAnswered)
{
    platform::planfile::PlanFileFactory factory;
    auto opened = factory.bindDocument(plan);
    auto task = opened->tasks()->UniqueID(2);
    ASSERT_TRUE(task);
    auto assignment = task->assignments()->Item(1);
    ASSERT_TRUE(assignment);
    const auto reads = fieldvalues::assignmentreads();
    EXPECT_GT(reads.size(), 150u);
    for (const auto& [key, read] : reads) {
        try {
            if (read.fromAssignment)
                assignment->get(read.property);
            else
                task->get(read.property);
        } catch (const common::AppError& error) {
            ADD_FAILURE() << key << " reads " << read.property << ": " << error.number << " "
                          << error.description;
        }
    }
    for (const char* property : {"resourceID", "taskuniqueid"})
        EXPECT_NO_THROW(assignment->get(property)) << property;
}
