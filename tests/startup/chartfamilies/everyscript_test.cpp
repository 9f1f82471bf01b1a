// Every chart type built from a plan in other scripts ends as it does from the same plan in plain
// letters, and no text of the chart or of its pages holds a broken character: a plan of our own
// (names and codes of 2 to 254 characters in German, Polish, Greek, Japanese and Hebrew, with
// emoji), and every real plan with its names rewritten in other scripts.
#include "../../common/scriptedplans.h"
#include "../../common/testfiles.h"
#include "everytype.h"
#include "familyroad.h"

#include "common/utf8.h"
#include "platform/drayline/docfile.h"
#include "platform/drayline/render/pagelayout.h"
#include "startup/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace render = platform::drayline::render;
using everytype::ChartType;

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD, what a broken character shows

std::string scriptsplan()
{
    return std::string(PRW_TEST_DATA) + "/chartfamilies/many-scripts.xml";
}

// The plan's text written where a build can read it.
std::string written(const std::string& name, const std::string& xml)
{
    const fs::path path =
        fs::temp_directory_path() / ("prw-scripts-" + std::to_string(::getpid()) + "-" + name);
    std::ofstream(path, std::ios::binary) << xml;
    return path.string();
}

// The first resource of a plan file, for the chart of one resource.
std::string firstresource(const std::string& xml)
{
    const size_t resource = xml.find("<Resource><UID>1</UID>");
    if (resource == std::string::npos) return {};
    const size_t name = xml.find("<Name>", resource);
    if (name == std::string::npos) return {};
    return xml.substr(name + 6, xml.find("</Name>", name) - name - 6);
}

struct Ending {
    std::optional<common::EndReason> reason;
    std::vector<std::string> messages;
};

// How a build of the type ended, on the road the unattended build takes or on the wizard's Finish;
// the chart's texts are checked on the way.
Ending build(const ChartType& type, const std::string& xml, const std::string& name, bool wizard, bool check)
{
    const std::string plan = written(name, xml);
    buildtest::Harness h;
    h.p.wizard.resourcename = firstresource(xml);
    Ending ending;
    if (wizard) {
        h.settings.set("MSProjectFileName", plan);
        h.p.wizard.majortypestring = type.category;
        h.p.wizard.minortypestring = type.key;
        try {
            startup::StartDRL(h.p);
        } catch (const common::ProgramEnd& end) {
            ending.reason = end.reason;
        }
    } else {
        ending.reason = familyroad::buildending(h, type.key, plan, type.category);
    }
    ending.messages = familyroad::messages(h);
    fs::remove(plan);
    if (!check) return ending;

    // The chart as its file holds it: every text of the model, whole.
    const std::string file = platform::drayline::documentText(h.document());
    EXPECT_TRUE(common::isUtf8(file));
    EXPECT_EQ(file.find(kReplacement), std::string::npos)
        << file.substr(file.find(kReplacement) > 80 ? file.find(kReplacement) - 80 : 0, 160);
    // Every text its pages draw, whole.
    const render::ChartLayout layout(h.document());
    for (int page = 1; page <= layout.pages(); ++page)
        for (const render::Item& item : layout.page(page).items)
            if (const auto* run = std::get_if<render::TextRun>(&item.shape)) {
                EXPECT_TRUE(common::isUtf8(run->text)) << "page " << page << ": " << run->text;
                EXPECT_EQ(run->text.find(kReplacement), std::string::npos)
                    << "page " << page << ": " << run->text;
            }
    for (const auto& message : ending.messages)
        EXPECT_TRUE(common::isUtf8(message)) << message;
    return ending;
}

void expectSameEnding(const Ending& scripted, const Ending& plain)
{
    EXPECT_EQ(scripted.reason, plain.reason) << ::testing::PrintToString(scripted.messages);
    EXPECT_EQ(scripted.messages.size(), plain.messages.size())
        << ::testing::PrintToString(scripted.messages) << " against "
        << ::testing::PrintToString(plain.messages);
}

class EveryScript : public ::testing::TestWithParam<ChartType> {};

// The plan of our own in several scripts, on the unattended road and on the wizard's Finish.
TEST_P(EveryScript, APlanInManyScriptsBuildsAsItsPlainTwin)
{
    const ChartType& type = GetParam();
    const std::string scripted = testfiles::readAll(scriptsplan());
    ASSERT_FALSE(scripted.empty());
    const std::string plain = scriptedplans::plainTwin(scripted);
    for (const bool wizard : {false, true}) {
        SCOPED_TRACE(wizard ? "the wizard's Finish" : "the unattended build");
        expectSameEnding(build(type, scripted, "scripted.xml", wizard, true),
                         build(type, plain, "plain.xml", wizard, false));
    }
}

// Every real plan, its names, resources and text fields rewritten letter for letter in other
// scripts, builds as the plan itself.
TEST_P(EveryScript, EveryRealPlanRewrittenInOtherScriptsBuildsAsThePlan)
{
    const ChartType& type = GetParam();
    std::vector<fs::path> plans;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(PRW_SHARED_PLANS, ec))
        if (entry.path().extension() == ".xml") plans.push_back(entry.path());
    if (plans.empty()) GTEST_SKIP() << "no shared plans beside the repository";
    std::sort(plans.begin(), plans.end());
    for (const fs::path& path : plans) {
        SCOPED_TRACE(path.filename().string());
        const std::string plan = testfiles::readAll(path);
        const std::string rewritten = scriptedplans::inScripts(plan);
        ASSERT_NE(rewritten, plan);
        expectSameEnding(build(type, rewritten, "rewritten-" + path.filename().string(), false, true),
                         build(type, plan, path.filename().string(), false, false));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryChartType, EveryScript, ::testing::ValuesIn(everytype::all()),
                         [](const ::testing::TestParamInfo<ChartType>& info) {
                             return everytype::nameOf(info);
                         });

} // namespace
