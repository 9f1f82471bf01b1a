// A chart's key names what its page draws, in the colours the page draws them, whichever road built
// it: Finish on the wizard's windows (QT_QPA_PLATFORM=offscreen) keys and draws a summary chart's
// bars and symbols as a build without the wizard (`drayline new`) of the same type and plan does.
#include "../../common/wholeprogram.h"
#include "platform/drayline/render/pagelayout.h"
#include "wizard/catalogue.h"

#include <QLineEdit>

#include "qtwizard.h"

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace qtwizardtest;

namespace {

namespace render = platform::drayline::render;
using Doc = platform::drayline::ChartDocument;

std::string colourText(const render::Colour& c)
{
    std::ostringstream out;
    out << static_cast<int>(c.r) << "," << static_cast<int>(c.g) << "," << static_cast<int>(c.b);
    return out.str();
}

// What the key of page 1 shows, item by item as the legend draws them: each sample's bar and
// symbols with their fills, then its words.
std::vector<std::string> keyOf(const render::PageList& page)
{
    std::vector<std::string> items;
    std::string item;
    for (const render::Item& drawn : page.items) {
        if (drawn.role != render::Role::Legend) continue;
        if (const auto* bar = std::get_if<render::RectShape>(&drawn.shape); bar && bar->fill)
            item += "bar " + colourText(*bar->fill) + "; ";
        else if (const auto* glyph = std::get_if<render::GlyphShape>(&drawn.shape))
            item += "symbol " + colourText(glyph->fill) + "; ";
        else if (const auto* words = std::get_if<render::TextRun>(&drawn.shape)) {
            items.push_back(words->text + ": " + item);
            item.clear();
        }
    }
    return items;
}

// The fills of the bars page 1 draws on its task lines.
std::set<std::string> barFills(const render::PageList& page)
{
    std::set<std::string> fills;
    for (const render::Item& drawn : page.items)
        if (const auto* bar = std::get_if<render::RectShape>(&drawn.shape);
            bar && bar->fill && drawn.role == render::Role::Bar)
            fills.insert(colourText(*bar->fill));
    return fills;
}

// The bar fills the key shows.
std::set<std::string> keyedBars(const std::vector<std::string>& key)
{
    std::set<std::string> fills;
    for (const std::string& item : key)
        for (size_t at = item.find("bar "); at != std::string::npos; at = item.find("bar ", at + 1))
            fills.insert(item.substr(at + 4, item.find(';', at) - at - 4));
    return fills;
}

struct Drawn {
    std::vector<std::string> key;
    std::set<std::string> bars;
};

Drawn drawnOf(const Doc& doc)
{
    const render::ChartLayout layout(doc);
    const render::PageList page = layout.page(1);
    return {keyOf(page), barFills(page)};
}

// The type built without the wizard, as `drayline new` builds it, with its key shown.
Drawn builtWithoutTheWizard(const std::string& plan, const std::string& type)
{
    programtest::WholeProgramRig<> direct(systemFolder);
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"sysfolder", systemFolder},
             {"ProjectInterfaceType", "msprojectcustom"},
             {"invokedfrom", "msprojectcustom"},
             {"automationname", "drayline"},
             {"MSProjectFileName2", plan},
             {"customprojecttemplate", systemFolder + "msp/" + type + ".dya"},
             {"majortypestring", "summary"},
             {"minortypestring", type},
             {"ptemplatename", type},
             {"showlegend", "1"}})
        direct.settings.set(key, value);
    try {
        startup::main(direct.p);
    } catch (const common::ProgramEnd&) {
    }
    auto* engine = dynamic_cast<platform::drayline::ChartEngine*>(direct.p.builder.objdrayline.get());
    EXPECT_NE(engine, nullptr) << type << " was not built without the wizard";
    return engine ? drawnOf(engine->document()) : Drawn{};
}

// The type picked in the first page's list as a user picks it, then Finish there, with the key
// shown (the last run's choice).
Drawn builtThroughTheWizard(const std::string& plan, const std::string& type)
{
    QtWizard run;
    run.settings.set("showlegend", "1");
    run.start(plan, "presentationtimeline", "summary");
    auto& first = wizard::ChartTypes(run.p);
    EXPECT_TRUE(first.visible());
    auto* types = qobject_cast<QComboBox*>(run.desktop.widgetOf(first.MinorType));
    const int entry = types ? types->findText(QString::fromStdString(wizard::typeTextOf(type))) : -1;
    EXPECT_GE(entry, 0) << "the first page does not list " << type;
    if (entry < 0) return {};
    types->setCurrentIndex(entry);
    emit types->activated(entry);
    QApplication::processEvents();
    std::vector<std::string> seen;
    EXPECT_GT(finishAndWatch(run, first.Finish, false, seen), 0) << type << " through the wizard";
    EXPECT_EQ(run.p.wizard.minortypestring, type);
    auto* engine = dynamic_cast<platform::drayline::ChartEngine*>(run.p.builder.objdrayline.get());
    return engine ? drawnOf(engine->document()) : Drawn{};
}

} // namespace

// The wizard's chart type page gave the bars of three summary types a grey of its own: the
// wizard's Presentation Timeline keyed and drew its tasks grey, `new`'s light blue.
TEST(KeyColoursInWindows, TheWizardsSummaryChartsKeyAndDrawTheColoursOfABuildWithoutIt)
{
    std::vector<std::string> plans{std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml"};
    for (const char* name : {"legacy-sample.xml"})
        if (const auto path = std::string(PRW_SHARED_PLANS) + "/" + name; std::filesystem::exists(path))
            plans.push_back(path);
    struct Case {
        const char* type;
        // Its key's bar is the colour of every bar its page draws (the others colour bars by
        // level or by progress as well).
        bool oneBarColour;
    };
    const std::vector<Case> cases{
        {"presentationtimeline", true},
        {"spacesaver", true},
        {"compactsequentialtasks", false},
        {"condensedfinishdates", false},
        {"compactgantt", false},
        {"scatterchart", false},
        {"toplevelwithcostpluswork", false},
        {"costsummarywithgraph", false},
    };
    for (const std::string& plan : plans)
        for (const Case& c : cases) {
            const std::string type = c.type;
            SCOPED_TRACE(type + " on " + std::filesystem::path(plan).filename().string());
            const Drawn direct = builtWithoutTheWizard(plan, type);
            const Drawn wizard = builtThroughTheWizard(plan, type);
            EXPECT_EQ(wizard.key, direct.key);
            EXPECT_EQ(wizard.bars, direct.bars);
            if (!c.oneBarColour) continue;
            const std::set<std::string> keyed = keyedBars(wizard.key);
            EXPECT_FALSE(keyed.empty()) << "no bar in the key";
            for (const std::string& fill : wizard.bars)
                EXPECT_TRUE(keyed.count(fill))
                    << "a bar drawn " << fill << " is keyed in none of " << ::testing::PrintToString(keyed);
        }
}
