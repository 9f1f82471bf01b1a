// The first page worked as a user works it: a category and a type chosen load the type's template
// into the wizard's chart, show its preview on every page and set the column choices.
#include "../../common/testfiles.h"
#include "common/text.h"
#include "platform/drayline/docfile.h"
#include "platform/drayline/engine.h"
#include "platform/drayline/templates.h"
#include "startup/startup.h"
#include "wizard/catalogue.h"
#include "wizard/charttypespage.h"
#include "wizard/preview.h"
#include "wizardfixture.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

using wizardtest::WizardTest;
using Entries = std::vector<std::string>;

namespace {

// Reads the width and height out of the PNG header, where they stand as two four-byte numbers at
// offsets 16 and 20. Anything that is not a PNG gives {0, 0}, so callers check for a size above
// zero before they divide by it or rely on an upper limit.
std::pair<long, long> pngSize(const std::string& png)
{
    // The height ends at byte 24, so a shorter string cannot be read. The letters of the signature
    // start at index 1, after its first, non-text byte.
    if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
    // The bytes come highest first, so each step shifts the value by eight bits and adds the next
    // byte: 0, 0, 3, 32 gives 3 * 256 + 32 = 800. The cast to unsigned char keeps a byte of 128 or
    // more from turning negative where char is signed.
    auto at = [&](size_t offset) {
        long value = 0;
        for (size_t i = 0; i < 4; ++i)
            value = (value << 8) | static_cast<unsigned char>(png[offset + i]);
        return value;
    };
    return {at(16), at(20)};
}

// The helpers choose entries by their displayed text and read the results back from the pages and
// the working chart. Choose a category before a type, because the category decides what the type
// list holds.
struct ChartTypesTest : WizardTest {
    wizard::ChartTypesPage& page()
    {
        auto& first = firstPage();
        first.show();
        return first;
    }
    // The text is looked up and then chosen by its index through the scripted user, so the page's
    // own handlers run. An ASSERT in a helper leaves only the helper: after an unknown text the
    // test carries on with the old choice.
    void chooseCategory(const std::string& text)
    {
        auto& list = wizard::ChartTypes(p).MajorType;
        const auto& entries = list.entries();
        const auto at = std::find(entries.begin(), entries.end(), text);
        ASSERT_NE(at, entries.end()) << text;
        user.choose(list, static_cast<int>(at - entries.begin()));
    }
    void chooseType(const std::string& text)
    {
        auto& list = wizard::ChartTypes(p).MinorType;
        const auto& entries = list.entries();
        const auto at = std::find(entries.begin(), entries.end(), text);
        ASSERT_NE(at, entries.end()) << text;
        user.choose(list, static_cast<int>(at - entries.begin()));
    }
    // The wizard holds its chart through a general interface. The cast opens up the engine's
    // document and session for the checks, and throws if another kind of chart is behind it.
    platform::drayline::ChartEngine& chart()
    {
        return dynamic_cast<platform::drayline::ChartEngine&>(*p.startup.objdraywizard);
    }
    Entries boxTexts()
    {
        Entries texts;
        for (int k = 1; k <= 10; ++k)
            texts.push_back(wizard::choosecolumns(p).box(k).text());
        return texts;
    }
    // Has the same order as boxTexts, box 1 at index 0, so that the two results can be read side
    // by side.
    std::vector<bool> boxesEnabled()
    {
        std::vector<bool> enabled;
        for (int k = 1; k <= 10; ++k)
            enabled.push_back(wizard::choosecolumns(p).box(k).enabled());
        return enabled;
    }
    // The pictures of the eleven preview boxes (their bytes; empty for none).
    Entries previews()
    {
        // The order of this list is relied on: index 0 is the first page's preview and index 10
        // that of the last data graph page. The bytes are copied, so a set taken earlier stays as
        // it was when a later choice redraws the boxes.
        Entries pictures;
        for (auto* box :
             {&wizard::ChartTypes(p).picture1, &wizard::choosecolumns(p).picture1,
              &wizard::charttext(p).Picture3, &wizard::ChooseSymbology(p).Schedulepic,
              &wizard::CodedPresentationTimeline(p).picture1, &wizard::FinalOptions(p).picture2,
              &wizard::FinalOptions2(p).picture2, &wizard::DynamicRollup(p).picture1,
              &wizard::stops(p).picture6, &wizard::Datagraphs(p).Picture3, &wizard::DataGraph2(p).Picture3})
            pictures.push_back(box->picture() ? box->picture()->bytes : std::string());
        return pictures;
    }
};

const Entries noColumns(10, "none");

} // namespace

TEST_F(ChartTypesTest, ATypeChosenLoadsItsTemplateSetsItsColumnsAndLeadsOnByItsPath)
{
    // One row covers a choice from the lists to the page behind Next. The boxes and their enabled
    // flags each have ten entries, in the order of the column boxes.
    struct Case {
        const char* category;
        const char* type;
        const char* loaded;    // the template file the working chart came from
        const char* shownType; // the type list's text after the preview
        Entries boxes;
        std::vector<bool> enabled;
        double width, height;
        const char* next; // the page Next opens
    };
    const Entries task{"name", "start", "finish", "none", "none", "percentcomplete",
                       "none", "none",  "none",   "none"};
    // A box the template fills is locked, and one that holds "none" is open to the user. For the
    // task columns that locks boxes 1, 2, 3 and 6; the other rows of the table keep to the same
    // rule.
    const std::vector<bool> taskEnabled{false, false, false, true, true, false, true, true, true, true};
    const std::vector<bool> allEnabled(10, true);
    const std::vector<Case> cases{
        {"Gantt", "Gantt Step By Step", "ganttstepbystep", "Gantt Step By Step", task, taskEnabled, 11, 8.5,
         "choosecolumns"},
        {"Gantt", "Wall Sized Gantt", "wallsizedgantt", "Wall Sized Gantt", task, taskEnabled, 44, 22,
         "choosecolumns"},
        {"Gantt", "No Columns", "nocolumns", "No Columns", noColumns, allEnabled, 11, 8.5, "charttext"},
        {"Milestone",
         "Finish Dates Plus Status",
         "finishdatesplusstatus",
         "Finish Dates Plus Status",
         {"name", "special", "finish", "none", "none", "none", "none", "none", "none", "none"},
         {false, false, false, true, true, true, true, true, true, true},
         11,
         8.5,
         "choosecolumns"},
        {"Status",
         "Cost Account Plan",
         "costaccountplan",
         "",
         {"name", "none", "none", "none", "none", "cv", "sv", "none", "none", "none"},
         {false, true, true, true, true, false, false, true, true, true},
         11,
         8.5,
         "choosecolumns"},
        // The bar graph writes its own cells: the template leaves its columns to the chart.
        {"Special",
         "Percent Complete Bar Graph",
         "percentcompletebargraph",
         "Percent Complete Bar Graph",
         {"special", "special", "special", "none", "none", "none", "none", "none", "none", "none"},
         {false, false, false, true, true, true, true, true, true, true},
         11,
         8.5,
         "FinalOptions"},
        // The rollup writes its titles and percents itself; its lines have no dates of their own.
        {"Coded Summary",
         "Dynamic Rollup",
         "dynamicrollup",
         "Dynamic Rollup",
         {"special", "none", "none", "none", "none", "special", "none", "none", "none", "none"},
         {false, true, true, true, true, false, true, true, true, true},
         11,
         8.5,
         "DynamicRollup"},
    };
    // One program serves all rows, so nothing may linger from the type before. After the wall
    // sized chart with its 44 by 22 page, "No Columns" has to bring back 11 by 8.5 and open all
    // ten boxes again.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.category) + " / " + c.type);
        auto& first = page();
        chooseCategory(c.category);
        chooseType(c.type);
        // Either path separator is accepted before the file name. The folder is part of the
        // comparison, so a longer file name that merely ends in the same letters does not pass.
        EXPECT_TRUE(chart().session().loadedPath.ends_with(std::string("msp/") + c.loaded + ".dya") ||
                    chart().session().loadedPath.ends_with(std::string("msp\\") + c.loaded + ".dya"))
            << chart().session().loadedPath;
        EXPECT_EQ(first.MinorType.text(), c.shownType);
        EXPECT_EQ(boxTexts(), c.boxes);
        EXPECT_EQ(boxesEnabled(), c.enabled);
        EXPECT_DOUBLE_EQ(p.builder.pagesizex, c.width);
        EXPECT_DOUBLE_EQ(p.builder.pagesizey, c.height);
        // The optional symbols belong to the step by step chart alone. It is the first row, so
        // each later row also checks that they were hidden again.
        EXPECT_EQ(wizard::ChooseSymbology(p).OptionalSymbols.visible(),
                  std::string(c.loaded) == "ganttstepbystep");
        EXPECT_EQ(settings.get("ProjectInterfaceType"), "build");
        // The text after << is evaluated only when the check fails, so front() is never called on
        // an empty message list.
        EXPECT_TRUE(desktop.messages.empty()) << desktop.messages.front().text;
        user.click(first.Next);
        // Exactly one page may be showing: Next has to hide the first page as well as open the one
        // named in the row.
        EXPECT_EQ(shownPages(), Entries{c.next});
        if (std::string(c.next) == "FinalOptions") {
            EXPECT_FALSE(wizard::FinalOptions(p).Next.enabled());
        }
        // The page that Next opened is closed before the next row. Left open, it would turn up in
        // that row's list of shown pages beside the expected one.
        wizard::pageNamed(p, c.next)->hide();
    }
}

// One list control serves three purposes, so the test walks from one to the next and checks that
// its entries, its text and its visibility are replaced each time.
TEST_F(ChartTypesTest, TheExtraListServesTheCustomFilterTheScatterChartAndTheSingleResource)
{
    auto& first = page();
    // The plan's name has to be in the settings and its resources read before "Single Resource" is
    // chosen, as its list is expected to show the names from that plan.
    settings.set("msprojectfilename", wizardtest::examplePlan);
    startup::getresources(p);
    // Each path is closed by a bar, the last one too, and the count is kept beside the string, so
    // the two have to be set together.
    p.startup.customtemplates =
        wizardtest::systemFolder + "msp/roadmap.dya|" + wizardtest::systemFolder + "msp/spacesaver.dya|";
    p.startup.customtemplatecount = 2;

    chooseCategory("Custom");
    Entries flags{"All Tasks"};
    for (int n = 1; n <= 20; ++n)
        flags.push_back("Flag  " + std::to_string(n));
    EXPECT_EQ(first.ExtraList.entries(), flags);
    EXPECT_EQ(first.ExtraList.text(), "All Tasks");
    EXPECT_TRUE(first.ExtraList.visible());
    EXPECT_EQ(first.Evtext.caption(), "Flag");
    EXPECT_FALSE(first.Next.enabled());

    chooseCategory("Summary");
    chooseType("Scatter Chart");
    EXPECT_EQ(first.ExtraList.entries().size(), 31u);
    EXPECT_EQ(first.ExtraList.text(), "Name");
    EXPECT_EQ(first.SPIVariable.text(), "8");

    // Changing the category alone already hides the list left by the scatter chart. It returns
    // only with the type that needs it.
    chooseCategory("Resource");
    EXPECT_FALSE(first.ExtraList.visible());
    chooseType("Single Resource");
    EXPECT_TRUE(first.ExtraList.visible());
    EXPECT_EQ(first.ExtraList.entries(), (Entries{"Facilities team", "IT team", "Movers"}));
    // The first resource is taken over without any click, so a user who accepts the list as it
    // opens still gets a chart for a named resource.
    EXPECT_EQ(p.wizard.resourcename, "Facilities team");
    user.choose(first.ExtraList, 2);
    EXPECT_EQ(p.wizard.resourcename, "Movers");

    chooseCategory("Earned Value");
    EXPECT_TRUE(first.EV.visible());
    user.choose(first.EV, 2);
    EXPECT_EQ(p.wizard.evalignment, "Monthly");
    EXPECT_TRUE(desktop.messages.empty()) << desktop.messages.front().text;
}

TEST_F(ChartTypesTest, EveryTypeTheListsOfferHasATemplate)
{
    // Each entry is turned into its file name by the wizard's own key function, as "Wall Sized
    // Gantt" becomes wallsizedgantt.dya. A failed EXPECT lets the loops go on, so one run names
    // all the templates that are absent.
    for (const auto& category : wizard::categoryListTexts()) {
        for (const auto& entry : wizard::typeEntriesOf(common::keyOf(category))) {
            const std::string file = wizardtest::systemFolder + "msp/" + wizard::typeKeyOf(entry) + ".dya";
            EXPECT_TRUE(std::filesystem::exists(file)) << category << " / " << entry;
        }
    }
}

TEST_F(ChartTypesTest, EveryPreviewBoxShowsThePageAsPngAndAnotherTypeChangesIt)
{
    page();
    chooseCategory("Gantt");
    chooseType("Basic Gantt");
    ASSERT_TRUE(wizard::ChartTypes(p).picture1.picture().has_value());
    EXPECT_EQ(wizard::ChartTypes(p).picture1.picture()->format, "png");
    const auto gantt = previews();
    const auto [w, h] = pngSize(gantt[0]);
    ASSERT_GT(h, 0);
    // The picture keeps the shape of the page: 11 / 8.5 is about 1.294. The tolerance is there
    // because the size is in whole pixels.
    EXPECT_NEAR(static_cast<double>(w) / h, 11 / 8.5, 0.01);
    // All eleven boxes have to hold the same bytes as the first, which the size check above has
    // already shown to be a picture with a height. Eleven empty boxes therefore cannot pass.
    EXPECT_EQ(gantt, Entries(11, gantt[0]));
    chooseType("Wall Sized Gantt");
    const auto wall = previews();
    EXPECT_EQ(wall, Entries(11, wall[0]));
    EXPECT_NE(wall[0], gantt[0]);
    // The last box is measured this time. A page of 44 by 22 gives a ratio of 2.0, so the new
    // shape has reached the final page as well.
    const auto [ww, wh] = pngSize(wall[10]);
    ASSERT_GT(wh, 0);
    EXPECT_NEAR(static_cast<double>(ww) / wh, 2.0, 0.01);
}

// The preview is drawn without the clipboard: one that another program holds neither holds the
// preview nor brings a message.
TEST_F(ChartTypesTest, ABusyClipboardDoesNotHoldThePreview)
{
    page();
    chooseCategory("Gantt");
    chooseType("Basic Gantt");
    // This set is taken while the clipboard is still free. The comparison after the second choice
    // then shows that the boxes were redrawn, not merely left with the old chart.
    const auto before = previews();
    desktop.clipboardBusy = true;
    EXPECT_FALSE(ends([&] { chooseType("Roadmap"); }));
    EXPECT_NE(previews(), before);
    EXPECT_TRUE(desktop.messages.empty());
    desktop.clipboardBusy = false;
}

TEST_F(ChartTypesTest, ThePreviewPutsBackWhatTheUserHadOnTheClipboard)
{
    page();
    desktop.setClipboardText("the planner's notes");
    chooseCategory("Gantt");
    chooseType("Roadmap");
    EXPECT_EQ(desktop.clipboardText(), "the planner's notes");
    // The unchanged clipboard proves something only if a preview was really drawn, hence this
    // check.
    EXPECT_TRUE(wizard::ChartTypes(p).picture1.picture().has_value());
}

namespace {

// A clipboard that another program takes over at once: what is put there is text.
struct TextOnlyDesktop : platform::scripted::ScriptedDesktop {
    // A preview that went by way of the clipboard would find text there in place of its picture
    // and leave that text behind, so both the picture check and the clipboard check would catch
    // it.
    void setClipboardPicture(const platform::Picture&) override { setClipboardText("someone else's text"); }
};

// A chart whose lines stand on no page, as the charting application has them before it paginates.
struct PagelessChart : platform::drayline::ChartEngine {
    using ChartEngine::ChartEngine;
    // The chart reports no pages although its lines are there, so code that clears page by page
    // finds nothing to go through.
    common::Variant getnumberofpages() override { return common::Variant(0); }
};

} // namespace

// The program is put together by hand because it needs a desktop of its own. The desktop, settings
// and chart factory are declared before it and so outlive it; the services hold only their
// addresses.
TEST(ChartPreview, IsDrawnAtTheSizeItIsShownWithoutTheClipboard)
{
    TextOnlyDesktop desktop;
    platform::scripted::MemorySettings settings;
    platform::drayline::EngineFactory charts{desktop, PRW_SYSTEM_FOLDER};
    platform::Services services{&settings, &desktop, &charts, nullptr, nullptr};
    Program p{services};
    p.startup.sysfolder = wizardtest::systemFolder;
    p.startup.objdraywizard = charts.create("drayline");
    desktop.setClipboardText("someone's notes");
    auto& box = wizard::ChartTypes(p).picture1;
    // The old picture begins like a PNG but is only eight bytes long. If it were still in the box,
    // pngSize would give {0, 0} for it.
    const platform::Picture old{"png", "\x89PNG old"};
    box.setPicture(old);
    wizard::showpreviewpicture(p, box);
    ASSERT_TRUE(box.picture().has_value());
    EXPECT_NE(box.picture()->bytes, old.bytes);
    EXPECT_EQ(desktop.clipboardText(), "someone's notes");
    // No wider and no higher than the box in the screen's pixels.
    const auto [width, height] = pngSize(box.picture()->bytes);
    // The bounds are in twips, and dividing by the twips per pixel turns them into screen pixels:
    // at 15 twips a pixel, 3000 twips would allow 200. The check for a width above zero is needed
    // because {0, 0} would also pass both limits.
    EXPECT_LE(width, wizard::previewBounds.width / desktop.twipsPerPixelX());
    EXPECT_LE(height, wizard::previewBounds.height / desktop.twipsPerPixelY());
    EXPECT_GT(width, 0);
}

// clearoutschedule is given its chart directly, so the program here gets by with a desktop and no
// settings or chart factory.
TEST(ChartPreview, ClearingTheScheduleLeavesNoPageAndNoLine)
{
    platform::scripted::ScriptedDesktop desktop;
    platform::Services services{nullptr, &desktop, nullptr, nullptr, nullptr};
    struct Case {
        // At 12 lines a page, 36 lines fill three pages, and all must go. Without pages, ten lines
        // must go too, but a single line stays: the last row expects 1 to be left.
        bool pageless;
        long lines;
        long left;
    } cases[] = {{false, 36, 0}, {true, 10, 0}, {true, 1, 1}};
    for (const auto& c : cases) {
        Program p{services};
        std::shared_ptr<platform::drayline::ChartEngine> chart =
            c.pageless ? std::make_shared<PagelessChart>(desktop, PRW_SYSTEM_FOLDER)
                       : std::make_shared<platform::drayline::ChartEngine>(desktop, PRW_SYSTEM_FOLDER);
        chart->setlinesperpage(common::Variant(12));
        for (long line = 1; line <= c.lines; ++line)
            chart->putcell(line, 1, common::Variant("task " + std::to_string(line)));
        wizard::clearoutschedule(p, *chart);
        EXPECT_EQ(chart->getnumberoflines().toLong(), c.left) << c.lines;
    }
}

TEST_F(ChartTypesTest, CustomTemplatesAreListedByFileNameAndAMissingOneIsReported)
{
    const auto folder = testfiles::testFolder("prw-custom-templates");
    const std::string review = (folder / "Board Review.dya").string();
    const std::string weekly = (folder / "Weekly Look.dya").string();
    // Each saved template gets a title of its own. The title of the working chart then tells which
    // file was loaded.
    auto board = platform::drayline::makeTemplate("roadmap");
    board.titles[0] = "Board review";
    platform::drayline::saveDocument(board, review, false);
    auto look = platform::drayline::makeTemplate("spacesaver");
    look.titles[0] = "Weekly look";
    platform::drayline::saveDocument(look, weekly, false);
    // This path is listed but never written to disk. The type list still shows its name, because
    // the file is looked for only when the entry is chosen.
    const std::string missing = (folder / "Gone.dya").string();
    p.startup.customtemplates = review + "|" + weekly + "|" + missing + "|";
    p.startup.customtemplatecount = 3;
    auto& first = page();
    chooseCategory("Custom");
    EXPECT_EQ(first.MinorType.entries(), (Entries{"Board Review.dya", "Weekly Look.dya", "Gone.dya"}));

    chooseType("Weekly Look.dya");
    // The list shows the bare file name, yet the whole path has to be kept, both in the wizard and
    // in the settings, since the name alone does not say in which folder the template lies.
    EXPECT_EQ(p.wizard.customptemplatename, weekly);
    EXPECT_EQ(chart().document().titles[0], "Weekly look");
    EXPECT_EQ(settings.get("customtemplatename"), weekly);
    EXPECT_EQ(first.MinorType.text(), ""); // a file name is no chart type
    EXPECT_TRUE(desktop.messages.empty()) << desktop.messages.front().text;

    user.choose(first.MinorType, 2);
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text, "File: " + missing + " does not exist.");
    EXPECT_EQ(desktop.messages[0].title, "Message from Drayline");
    EXPECT_EQ(desktop.messages[0].buttons, platform::MessageButtons::OKCancel);
    EXPECT_EQ(chart().document().titles[0], "Weekly look"); // the working chart as it was
    std::filesystem::remove_all(folder);
}

TEST_F(ChartTypesTest, TheScatterChartsFinishWantsAWholeNumberOfSymbolsPerRow)
{
    auto& first = page();
    chooseCategory("Summary");
    chooseType("Scatter Chart");
    user.type(first.SPIVariable, "eight");
    // With a word in place of a number, Finish must not build and end the program. It reports the
    // box by its label and leaves the page open, so the user can correct the entry.
    EXPECT_FALSE(ends([&] { user.click(first.Finish); }));
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_NE(desktop.messages[0].text.find("Symbols per row"), std::string::npos);
    EXPECT_TRUE(first.visible());
}

TEST_F(ChartTypesTest, TheTypeListDropsDownItsCategorysRowsAndTypingEmptiesIt)
{
    auto& first = page();
    // The number of rows goes with the category. "Gantt" stands last because the key checks below
    // work on the type its list then shows.
    const std::vector<std::pair<const char*, int>> rows{{"Earned Value", 14}, {"Status", 8}, {"Gantt", 11}};
    for (const auto& [category, expected] : rows) {
        chooseCategory(category);
        EXPECT_EQ(first.MinorType.dropDownRows(), expected) << category;
        // The type list stands under the category list, not beside it, with the page's width.
        EXPECT_GT(first.MinorType.top(), first.MajorType.top() + first.MajorType.height());
        EXPECT_EQ(first.MinorType.width(), wizard::contentWidth);
    }
    EXPECT_EQ(first.MajorType.dropDownRows(), 14);
    // A key that steps through the list keeps its entry; one that types empties it.
    const std::string shown = first.MinorType.text();
    // The keys are pressed one after another on the same list and compared with the same text, so
    // a key that emptied it would fail at once.
    for (int key : {40, 38, 33, 34, 35, 36, 9}) {
        user.pressKey(first.MinorType, key);
        EXPECT_EQ(first.MinorType.text(), shown) << key;
    }
    user.pressKey(first.MinorType, 'A');
    EXPECT_EQ(first.MinorType.text(), "");
}

// A chosen type's bars keep the colour of its template, which the template's key shows and a build
// without the wizard draws: the page gave three summary types a light grey of its own.
TEST_F(ChartTypesTest, TheSummaryBarsKeepTheirTemplatesColour)
{
    page();
    const std::vector<std::pair<const char*, const char*>> cases{
        {"Presentation Timeline", "presentationtimeline"},
        {"Space Saver", "spacesaver"},
        {"Compact Sequential Tasks", "compactsequentialtasks"},
        {"Compact Gantt", "compactgantt"}};
    for (const auto& [type, key] : cases) {
        chooseCategory("Summary");
        chooseType(type);
        // A second chart loads the template file straight from disk, untouched by the wizard, and
        // serves as the measure for the working chart's colour.
        auto own = charts.create("drayline");
        own->loadfile(wizardtest::systemFolder + "msp/" + key + ".dya");
        const auto& templatechart = dynamic_cast<platform::drayline::ChartEngine&>(*own).document();
        EXPECT_EQ(chart().document().toolboxConnectors.at(1).fill, templatechart.toolboxConnectors.at(1).fill)
            << type;
        // The number is a light grey with 192 in each of its three colour bytes: 192 * 65536 + 192
        // * 256 + 192. This check is needed beside the comparison, which would also hold if the
        // template itself were grey.
        EXPECT_NE(chart().document().toolboxConnectors.at(1).fill, 12632256) << type;
    }
}

TEST_F(ChartTypesTest, TheColumnPageOffersEveryFieldOnceAndTakesOnlyAListedName)
{
    auto& first = page();
    chooseCategory("Gantt");
    chooseType("Basic Gantt");
    user.click(first.Next);
    ASSERT_EQ(shownPages(), Entries{"choosecolumns"});
    auto& columns = wizard::choosecolumns(p);
    // Counts the usable fields: the table ends at the first row with fewer than two entries, or at
    // its own end.
    size_t fields = 0;
    while (fields < p.startup.enterprisefields.size() && p.startup.enterprisefields[fields].size() >= 2)
        ++fields;
    // Only two boxes are dropped down, yet all ten lists are checked. Each must hold every field
    // exactly once, so a list filled a second time would show up as twice the count.
    user.dropDown(columns.columnleft4);
    user.dropDown(columns.columnright5);
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(columns.box(k).entries().size(), fields) << k;
        EXPECT_EQ(columns.box(k).entries().front(), "none");
        EXPECT_EQ(columns.box(k).entries().back(), "special");
    }
    // A field typed in another case or with other blanks stands as the list spells it; one the
    // list does not hold stays in the box, and Next says so and keeps the page.
    user.type(columns.columnleft4, "name");
    user.leave(columns.columnleft4);
    EXPECT_EQ(columns.columnleft4.text(), "Name");
    // The match ignores case and blanks, so "actualcost" finds "Actual Cost". The symbol text page
    // is stricter and takes only an exact entry.
    user.type(columns.columnleft4, "actualcost");
    user.leave(columns.columnleft4);
    EXPECT_EQ(columns.columnleft4.text(), "Actual Cost");
    user.type(columns.columnright5, "Costt");
    user.leave(columns.columnright5);
    EXPECT_EQ(columns.columnright5.text(), "Costt");
    user.click(columns.Next);
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text,
              "Right column 5: \"Costt\" is not in the list. Pick a field from the list.");
    EXPECT_EQ(shownPages(), Entries{"choosecolumns"});
    // An emptied box counts as no column: Next accepts it and writes "none" into it, with no
    // second message. Typing into the locked first column is refused, which is why that call
    // returns false.
    user.type(columns.columnright5, "");
    EXPECT_FALSE(user.type(columns.columnleft1, "Cost")); // the template's own column
    user.click(columns.Next);
    EXPECT_EQ(columns.columnright5.text(), "none");
    // The box shows "Actual Cost", but the wizard keeps the key form in lower case without blanks.
    EXPECT_EQ(p.wizard.columnleft4, "actualcost");
    EXPECT_EQ(shownPages(), Entries{"charttext"});
    EXPECT_EQ(desktop.messages.size(), 1u);
}

TEST_F(ChartTypesTest, MainKeepsTheColumnEditAndFinishOnTheFirstPageBuildsWithIt)
{
    // These settings have to stand before the start-up runs, which here takes the place of
    // choosing a category and type by hand. It must come back with the wizard open, or the clicks
    // below would have no page to work on.
    settings.set("ProjectInterfaceType", "build");
    settings.set("msprojectfilename", wizardtest::examplePlan);
    settings.set("majortypestring", "gantt");
    settings.set("ptemplatename", "basicgantt");
    settings.set("minortypestring", "basicgantt");
    ASSERT_FALSE(ends([&] { startup::main(p); }));
    auto& first = wizard::ChartTypes(p);
    user.click(first.Next);
    auto& columns = wizard::choosecolumns(p);
    user.dropDown(columns.columnleft4);
    user.type(columns.columnleft4, "Actual Cost");
    user.leave(columns.columnleft4);
    user.click(columns.Main);
    EXPECT_EQ(shownPages(), Entries{"ChartTypes"});
    EXPECT_EQ(p.wizard.columnleft4, "none"); // Main saved nothing
    // The edit was never saved, so it lives only in the column page's box. Finish on the first
    // page has to pick it up from there before it builds.
    EXPECT_TRUE(ends([&] { user.click(first.Finish); }));
    // The built chart is the builder's, not the wizard's preview chart. A cast on a pointer gives
    // null for a wrong type or an absent chart, which the ASSERT catches before anything is read
    // from it.
    auto* built = dynamic_cast<platform::drayline::ChartEngine*>(p.builder.objdrayline.get());
    ASSERT_NE(built, nullptr);
    // The document counts its columns from 0, so index 3 is the fourth left column, the one edited
    // above.
    EXPECT_EQ(built->document().columns[3].tag, "actualcost");
    // More than five lines show that the plan's tasks went into the chart and not just its
    // columns.
    EXPECT_GT(built->document().lines.size(), 5u);
}
