// The wizard, walked from its first page to Finish with nothing changed but the type picked,
// builds the chart that a build without the wizard (`drayline new`) of the same type and plan
// builds: the same page, titles, columns, lines, cells and symbols, each bar labelled once, and the
// same schedule tag (the fields a refresh reads back). Every type is built on the example, on a
// plan whose codes fill several rows and, where the shared plans are there, on real plans with
// codes in Text1 (in dollars, of six outline levels, and in pounds), with baselines, and with
// costs in pounds: a page default one road takes and the other does not shows on data that uses it
// (a scatter band of more children than a group, a code longer than its cut).
#include "common/dates.h"
#include "common/text.h"
#include "front/catalogue.h"
#include "platform/drayline/engine.h"
#include "startup/startup.h"
#include "wizardfixture.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using wizardtest::WizardTest;
using Doc = platform::drayline::ChartDocument;

namespace {

const std::string codedPlan = std::string(PRW_SOURCE_DIR) + "/tests/data/chartfamilies/coded-tasks.xml";

const Doc* keptChart(Program& p)
{
    auto* engine = dynamic_cast<platform::drayline::ChartEngine*>(p.builder.objdrayline.get());
    return engine ? &engine->document() : nullptr;
}

// What a planner reads off the chart: the page and its rows, the titles, the shown columns'
// headings and widths and their cells, each symbol's date, shape and texts.
std::string readOff(const Doc& doc)
{
    std::ostringstream out;
    out << "page " << doc.pageWidth << " x " << doc.pageHeight << ", " << doc.linesPerPage
        << " lines a page, legend " << doc.legendHeight << ", rows fitted " << doc.autosizeRows.value_or(-1)
        << "\n";
    for (const auto& title : doc.titles)
        out << "title " << title << "\n";
    out << "tag " << doc.scheduleTag << "\n";
    out << "lines " << doc.lines.size() << "\n";
    for (size_t column = 0; column < doc.columns.size(); ++column)
        if (!doc.columns[column].hidden && doc.columns[column].width > 0)
            out << "column " << column << " " << doc.columns[column].heading1 << " w"
                << doc.columns[column].width << "\n";
    for (size_t line = 0; line < doc.lines.size(); ++line) {
        const auto& cells = doc.lines[line].cells;
        for (size_t column = 0; column < cells.size() && column < doc.columns.size(); ++column)
            if (!doc.columns[column].hidden && doc.columns[column].width > 0 && !cells[column].text.empty())
                out << "cell " << line << "." << column << " " << cells[column].text << "\n";
        for (const auto& symbol : doc.lines[line].symbols) {
            out << "symbol " << line << " " << symbol.toolbox << " "
                << common::formatDate(symbol.when, "yyyy/mm/dd");
            for (const auto& text : symbol.text)
                if (!text.empty()) out << " [" << text << "]";
            out << "\n";
        }
    }
    return out.str();
}

// The most symbols of one line that carry one text: 2 where a bar is labelled at both ends.
int mostLabelsOfOneText(const Doc& doc)
{
    int most = 0;
    for (const auto& line : doc.lines) {
        std::map<std::string, int> labels;
        for (const auto& symbol : line.symbols)
            for (const auto& text : symbol.text)
                if (!text.empty()) most = std::max(most, ++labels[text]);
    }
    return most;
}

struct Built {
    std::string chart;
    int labels = 0;
    std::vector<std::string> messages;
    std::vector<std::string> pagesMade; // the wizard's pages and dialogs the run made
};

Built buildWithoutTheWizard(const std::string& plan, const std::string& category, const std::string& type)
{
    struct Direct : programtest::ProgramTest {
        void TestBody() override {}
    } direct;
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"ProjectInterfaceType", "msprojectcustom"},
             {"invokedfrom", "msprojectcustom"},
             {"automationname", "drayline"},
             {"MSProjectFileName2", plan},
             {"customprojecttemplate", front::templateOf(wizardtest::systemFolder, type)},
             {"majortypestring", category},
             {"minortypestring", type},
             {"ptemplatename", type}})
        direct.settings.set(key, value);
    Built built;
    direct.ends([&] { startup::main(direct.p); });
    for (const auto& message : direct.desktop.messages)
        built.messages.push_back(message.text);
    for (auto* page : wizard::madePages(direct.p))
        built.pagesMade.push_back(page->name());
    if (const Doc* doc = keptChart(direct.p)) {
        built.chart = readOff(*doc);
        built.labels = mostLabelsOfOneText(*doc);
    }
    return built;
}

} // namespace

struct SameChartTest : WizardTest {
    // Start-up with the type stored as the last run's choice, then Next on every page the road
    // shows and Finish on its last.
    template <typename Is> bool pick(platform::forms::ComboBox& list, Is is)
    {
        const auto& entries = list.entries();
        const auto at = std::find_if(entries.begin(), entries.end(), is);
        return at != entries.end() && user.choose(list, static_cast<int>(at - entries.begin()));
    }

    Built buildThroughTheWizard(const std::string& plan, const std::string& category, const std::string& type,
                                const std::string& name)
    {
        settings.set("msprojectfilename", plan);
        settings.set("powerpoint", "no");
        settings.set("majortypestring", category);
        settings.set("minortypestring", type);
        settings.set("ptemplatename", type);
        Built built;
        if (ends([&] { startup::main(p); })) {
            built.messages.push_back("the start-up ended the program");
            return built;
        }
        // The type picked on the first page as a user picks it: the Milestone list, for one,
        // opens at Finish Dates whatever was chosen last.
        auto& first = wizard::ChartTypes(p);
        if (!pick(first.MajorType,
                  [&](const std::string& entry) { return common::keyOf(entry) == category; }) ||
            !pick(first.MinorType, [&](const std::string& entry) { return entry == name; })) {
            built.messages.push_back("the first page does not list " + category + "/" + name);
            return built;
        }
        for (int step = 0; step < 12; ++step) {
            const auto shown = shownPages();
            if (shown.size() != 1) break;
            auto* page = dynamic_cast<wizard::WizardPage*>(wizard::pageNamed(p, shown.front()));
            if (!page) break;
            if (shown.front() == "FinalOptions2" || !page->Next.enabled()) {
                ends([&] { user.click(page->Finish); });
                break;
            }
            user.click(page->Next);
        }
        for (const auto& message : desktop.messages)
            built.messages.push_back(message.text);
        if (const Doc* doc = keptChart(p)) {
            built.chart = readOff(*doc);
            built.labels = mostLabelsOfOneText(*doc);
        }
        return built;
    }
};

namespace front {
// Named by its key in the test's messages.
void PrintTo(const ListedType& type, std::ostream* out)
{
    *out << type.key;
}
} // namespace front

namespace {

std::vector<std::string> plans()
{
    std::vector<std::string> out = {wizardtest::examplePlan, codedPlan};
    for (const char* name : {"workplan-01145024.xml", "task-text-2019.xml", "task-baselines-2019.xml",
                             "legacy-sample.xml", "mspdiassignmentfields.xml"}) {
        const std::string path = std::string(PRW_SHARED_PLANS) + "/" + name;
        if (std::filesystem::exists(path)) out.push_back(path);
    }
    return out;
}

// Every type the first page lists, once (a type listed under two categories under its first); the
// single resource chart needs a resource chosen and has its own test.
std::vector<front::ListedType> listedOnce()
{
    std::vector<front::ListedType> out;
    std::set<std::string> done;
    for (const auto& type : front::listedTypes(std::string(PRW_SYSTEM_FOLDER) + "/", false))
        if (type.key != "singleresource" && done.insert(type.key).second) out.push_back(type);
    return out;
}

} // namespace

class SameChart : public ::testing::TestWithParam<front::ListedType> {};

TEST_P(SameChart, EveryListedTypeIsBuiltAlikeThroughTheWizardAndWithoutIt)
{
    const auto& type = GetParam();
    for (const auto& plan : plans()) {
        SCOPED_TRACE(type.category + "/" + type.key + " on " + plan);
        const Built direct = buildWithoutTheWizard(plan, type.category, type.key);
        struct Run : SameChartTest {
            void TestBody() override {}
        } run;
        const Built wizard = run.buildThroughTheWizard(plan, type.category, type.key, type.name);
        for (const auto* messages : {&direct.messages, &wizard.messages})
            for (const auto& message : *messages)
                EXPECT_EQ(message.find("Error #"), std::string::npos) << message;
        ASSERT_FALSE(direct.chart.empty());
        ASSERT_FALSE(wizard.chart.empty());
        EXPECT_LE(wizard.labels, std::max(direct.labels, 1));
        EXPECT_EQ(wizard.chart, direct.chart);
        // The build without the wizard takes the untouched pages' choices with no page made.
        EXPECT_EQ(direct.pagesMade, std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(ListedTypes, SameChart, ::testing::ValuesIn(listedOnce()),
                         [](const ::testing::TestParamInfo<front::ListedType>& info) {
                             std::string name;
                             for (const char c : info.param.key)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(SameChartTypes, TheFirstPageListsTheTypesCompared)
{
    EXPECT_GT(listedOnce().size(), 60u);
}

// The keys no list offers make no page either, whether a key stands for a listed type or not.
TEST(UnattendedBuild, EveryTypeKeyIsBuiltWithoutTheWizardWithNoPageMade)
{
    std::set<std::string> listed;
    for (const auto& type : listedOnce())
        listed.insert(type.key);
    int built = 0;
    for (const auto& type : front::listedTypes(std::string(PRW_SYSTEM_FOLDER) + "/", true)) {
        if (listed.count(type.key) || type.key == "singleresource") continue;
        SCOPED_TRACE(type.key);
        const Built direct =
            buildWithoutTheWizard(wizardtest::examplePlan, front::categoryOf(type.key), type.key);
        EXPECT_FALSE(direct.chart.empty());
        EXPECT_EQ(direct.pagesMade, std::vector<std::string>{});
        ++built;
    }
    EXPECT_GT(built, 20);
}

// A chart type the dispatch knows under a second key, as `drayline new --type KEY` builds it: the
// chart of its listed key, with the untouched pages of that type (for the coded symbols with
// slips: the "Projects" heading and the legend, where the key alone gave "Task name" and none).
TEST(SecondKeys, EachBuildsTheChartOfItsListedKey)
{
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"cdsywslps", "codedsymbolswithslips"},        {"datecomparison1", "datecomparison"},
        {"ev+remainingfunds", "evplusremainingfunds"}, {"evcpispievfields", "cpispievfields"},
        {"spipercentagebar", "evspipercentagebar"},    {"stepbystep", "ganttstepbystep"},
    };
    for (const auto& plan : plans())
        for (const auto& [second, listed] : keys) {
            SCOPED_TRACE(second + " beside " + listed + " on " + plan);
            EXPECT_EQ(front::categoryOf(second), front::categoryOf(listed));
            const Built other = buildWithoutTheWizard(plan, front::categoryOf(second), second);
            const Built own = buildWithoutTheWizard(plan, front::categoryOf(listed), listed);
            for (const auto& message : other.messages)
                EXPECT_EQ(message.find("Error #"), std::string::npos) << message;
            ASSERT_FALSE(own.chart.empty());
            // The schedule tag keeps the key the chart was built under, which its refresh reads.
            EXPECT_EQ(common::replaceAll(other.chart, ", " + second + ",", ", " + listed + ","), own.chart);
        }
}
