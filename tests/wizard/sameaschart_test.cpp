// The wizard, walked from its first page to Finish with nothing changed, labels the chart's
// symbols as a build without the wizard (`drayline new`) of the same type and plan does: no bar
// carries its task's name twice where the build without the wizard names it once.
#include "common/dates.h"
#include "front/catalogue.h"
#include "platform/drayline/engine.h"
#include "startup/startup.h"
#include "wizardfixture.h"

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using wizardtest::WizardTest;
using Doc = platform::drayline::ChartDocument;

namespace {

const Doc* keptChart(Program& p)
{
    auto* engine = dynamic_cast<platform::drayline::ChartEngine*>(p.builder.objdrayline.get());
    return engine ? &engine->document() : nullptr;
}

// What a planner reads off the chart's lines: the shown columns' headings and cells, each
// symbol's date, shape and texts.
std::string readOff(const Doc& doc)
{
    std::ostringstream out;
    out << "lines " << doc.lines.size() << "\n";
    for (size_t column = 0; column < doc.columns.size(); ++column)
        if (!doc.columns[column].hidden && doc.columns[column].width > 0)
            out << "column " << column << " " << doc.columns[column].heading1 << "\n";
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

// How many symbols carry each text.
std::map<std::string, int> labelsOf(const Doc& doc)
{
    std::map<std::string, int> labels;
    for (const auto& line : doc.lines)
        for (const auto& symbol : line.symbols)
            for (const auto& text : symbol.text)
                if (!text.empty()) ++labels[text];
    return labels;
}

struct Built {
    std::string chart;
    std::map<std::string, int> labels;
    std::vector<std::string> messages;
};

Built buildWithoutTheWizard(const std::string& category, const std::string& type)
{
    struct Direct : programtest::ProgramTest {
        void TestBody() override {}
    } direct;
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"ProjectInterfaceType", "msprojectcustom"},
             {"invokedfrom", "msprojectcustom"},
             {"automationname", "drayline"},
             {"MSProjectFileName2", wizardtest::examplePlan},
             {"customprojecttemplate", front::templateOf(wizardtest::systemFolder, type)},
             {"majortypestring", category},
             {"minortypestring", type},
             {"ptemplatename", type}})
        direct.settings.set(key, value);
    Built built;
    direct.ends([&] { startup::main(direct.p); });
    for (const auto& message : direct.desktop.messages)
        built.messages.push_back(message.text);
    if (const Doc* doc = keptChart(direct.p)) {
        built.chart = readOff(*doc);
        built.labels = labelsOf(*doc);
    }
    return built;
}

} // namespace

struct SameChartTest : WizardTest {
    // Start-up with the type stored as the last run's choice, then Next on every page the road
    // shows and Finish on its last.
    Built buildThroughTheWizard(const std::string& category, const std::string& type)
    {
        settings.set("msprojectfilename", wizardtest::examplePlan);
        settings.set("powerpoint", "no");
        settings.set("majortypestring", category);
        settings.set("minortypestring", type);
        settings.set("ptemplatename", type);
        Built built;
        if (ends([&] { startup::main(p); })) {
            built.messages.push_back("the start-up ended the program");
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
            built.labels = labelsOf(*doc);
        }
        return built;
    }
};

TEST(SameChart, EveryListedTypeIsBuiltAlikeThroughTheWizardAndWithoutIt)
{
    size_t compared = 0, same = 0;
    std::set<std::string> done;
    for (const auto& type : front::listedTypes(wizardtest::systemFolder, false)) {
        // The single resource chart needs a resource chosen (its own test); a type listed under
        // two categories is built once, under its first.
        if (type.key == "singleresource") continue;
        if (!done.insert(type.key).second) continue;
        SCOPED_TRACE(type.category + "/" + type.key);
        const Built direct = buildWithoutTheWizard(type.category, type.key);
        struct Run : SameChartTest {
            void TestBody() override {}
        } run;
        const Built wizard = run.buildThroughTheWizard(type.category, type.key);
        EXPECT_EQ(wizard.messages, direct.messages);
        ASSERT_FALSE(direct.chart.empty());
        ASSERT_FALSE(wizard.chart.empty());
        for (const auto& [text, times] : wizard.labels) {
            const auto found = direct.labels.find(text);
            EXPECT_LE(times, found == direct.labels.end() ? 0 : found->second) << text;
        }
        if (wizard.chart == direct.chart) ++same;
        ++compared;
    }
    EXPECT_GT(compared, 60u);
    // Most types come out whole alike; the others differ in what their own pages set.
    EXPECT_GT(same, 50u);
}
