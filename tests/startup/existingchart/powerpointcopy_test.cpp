#include "copyfixture.h"

#include "common/text.h"
#include "existingchart/operations.h"
#include "existingchart/powerpointcopy.h"
#include "platform/powerpoint.h"
#include "platform/slides/package.h"
#include "startup/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using copytest::CopyTest;
using copytest::Rig;
using platform::MessageAnswer;
namespace fs = std::filesystem;

namespace {

const std::string question = "Create a new PowerPoint Presentation?\r\n"
                             "Press YES if you would like a new presentation\r\n"
                             "Press NO to paste after the selected slide in the active presentation.  \r\n";

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

long mediaCount(const std::string& path, const std::string& extension)
{
    long count = 0;
    const auto package = platform::slides::Package::read(path);
    for (const auto& part : package.parts())
        if (part.name.rfind("ppt/media/", 0) == 0 && part.name.ends_with(extension)) ++count;
    return count;
}

} // namespace

// The example built with "PowerPoint" on, Yes to the question: a new presentation of one slide
// per chart page, the chart kept all the same.
TEST_F(CopyTest, ABuildWithPowerPointOnCopiesTheChartJustBuiltIntoANewPresentation)
{
    exampleBuild();
    settings.set("PowerPoint", "yes");
    EXPECT_EQ(run([&] { startup::main(p); }), common::EndReason::done);
    ASSERT_FALSE(desktop.messages.empty());
    EXPECT_EQ(desktop.messages[0].text, question);
    EXPECT_EQ(desktop.messages[0].title, "Drayline Studio");
    EXPECT_EQ(desktop.messages[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(desktop.messages.size(), 1u) << messageTexts().back();
    const long pages = static_cast<long>(common::val(p.builder.objdrayline->getnumberofpages().toText()));
    ASSERT_GE(pages, 1);
    finish();
    EXPECT_EQ(static_cast<long>(slideOrder(newDeck).size()), pages);
    EXPECT_EQ(stored("ActivePresentation"), newDeck);
    EXPECT_EQ(stored("SelectedSlide"), std::to_string(pages));
    EXPECT_EQ(desktop.shownDocuments, std::vector<std::string>{newDeck});
    EXPECT_EQ(mediaCount(newDeck, ".svg"), pages); // pasted as drawings, bitmaps beside them
    EXPECT_EQ(dynamic_cast<platform::drayline::ChartEngine&>(*p.builder.objdrayline).session().keepOpen,
              true);
}

// From a chart file: the file is copied as it is and left as it was.
TEST_F(CopyTest, ACopyFromAChartFileLeavesTheFileAsItWas)
{
    const std::string chart = chartFile(3);
    const std::string before = readBytes(chart);
    settings.set("ProjectInterfaceType", "copytopowerpointfromdrayline");
    settings.set("draylinefilename", chart);
    EXPECT_EQ(run([&] { startup::main(p); }), common::EndReason::done);
    finish();
    charts.finish();
    EXPECT_EQ(slideOrder(newDeck).size(), 3u);
    EXPECT_EQ(readBytes(chart), before);
    EXPECT_FALSE(fs::exists(chart + ".bak"));
}

// No after slide 3 of five, a chart of two pages: the pages become slides 4 and 5. The
// presentation was made by another program; what the copy does not change keeps its bytes.
TEST_F(CopyTest, NoPastesThePagesAfterTheSelectedSlideInPageOrder)
{
    const std::string deck = scratch.path("Quarterly review.pptx");
    fs::copy_file(std::string(PRW_TEST_DATA) + "/slides/impress-five-slides.pptx", deck);
    const std::string before = readBytes(deck);
    const auto original = platform::slides::Package::read(deck);
    store("ActivePresentation", deck);
    store("SelectedSlide", "3");
    settings.set("ProjectInterfaceType", "copytopowerpointfromdrayline");
    settings.set("draylinefilename", chartFile(2));
    desktop.answers.push_back(MessageAnswer::No);
    EXPECT_EQ(run([&] { startup::main(p); }), common::EndReason::done);
    finish();
    EXPECT_EQ(slideOrder(deck), (std::vector<std::string>{"ppt/slides/slide1.xml", "ppt/slides/slide2.xml",
                                                          "ppt/slides/slide3.xml", "ppt/slides/slide6.xml",
                                                          "ppt/slides/slide7.xml", "ppt/slides/slide4.xml",
                                                          "ppt/slides/slide5.xml"}));
    EXPECT_EQ(readBytes(deck + ".bak"), before);
    const auto changed = platform::slides::Package::read(deck);
    for (const auto& part : original.parts()) {
        if (part.name != "[Content_Types].xml" && part.name != "ppt/presentation.xml" &&
            part.name != "ppt/_rels/presentation.xml.rels") {
            EXPECT_EQ(*changed.find(part.name), part.bytes) << part.name;
        }
    }
    EXPECT_EQ(stored("SelectedSlide"), "5");
    EXPECT_FALSE(fs::exists(newDeck));
}

// A chart whose pages cannot be drawn copies nothing, says so, and leaves no presentation and
// no slide behind, whichever presentation it was to go into.
TEST_F(CopyTest, PagesThatCannotBeDrawnCopyNothingAndWriteNothing)
{
    for (const double width : {1e6, 1e308})
        for (const bool newPresentation : {true, false}) {
            Rig t;
            const std::string deck = t.scratch.path("review.pptx");
            slidestest::writePresentation(deck, 2);
            if (!newPresentation) {
                t.store("ActivePresentation", deck);
                t.desktop.answers.push_back(MessageAnswer::No);
            }
            t.settings.set("ProjectInterfaceType", "copytopowerpointfromdrayline");
            t.settings.set("draylinefilename", t.chartFile(2, width, 8.5));
            const std::string name = std::to_string(width) + (newPresentation ? " new" : " after");
            EXPECT_EQ(t.run([&] { startup::main(t.p); }), common::EndReason::failed) << name;
            ASSERT_FALSE(t.desktop.messages.empty()) << name;
            EXPECT_NE(t.desktop.messages.back().text.find("Nothing was copied"), std::string::npos)
                << name << ": " << t.desktop.messages.back().text;
            t.finish();
            EXPECT_FALSE(fs::exists(t.newDeck)) << name;
            EXPECT_EQ(slideOrder(deck).size(), 2u) << name;
        }
}

// A new presentation needs nothing of the one a former run left open, however it is: that one
// is not read at all.
TEST_F(CopyTest, ANewPresentationReadsNothingOfTheOneLeftOpen)
{
    for (const std::string left : {"bomb.pptx", "broken.pptx"}) {
        Rig t;
        if (left == "bomb.pptx") {
            platform::slides::Package bomb;
            bomb.set("ppt/media/zeros.bin", std::string(size_t(4) << 20, '\0'));
            bomb.write(t.scratch.path(left));
        } else {
            std::ofstream(t.scratch.path(left)) << "no zip";
        }
        t.store("ActivePresentation", t.scratch.path(left));
        t.settings.set("ProjectInterfaceType", "copytopowerpointfromdrayline");
        t.settings.set("draylinefilename", t.chartFile(2));
        EXPECT_EQ(t.run([&] { startup::main(t.p); }), common::EndReason::done) << left;
        t.finish();
        EXPECT_EQ(slideOrder(t.newDeck).size(), 2u) << left;
        EXPECT_EQ(t.stored("ActivePresentation"), t.newDeck) << left;
    }
}

// Pages past the 98th are left out, and the user is told which.
TEST_F(CopyTest, AChartOfMoreThan98PagesGivesTheFirst98AndSaysWhichWereLeftOut)
{
    settings.set("ProjectInterfaceType", "copytopowerpointfromdrayline");
    settings.set("draylinefilename", chartFile(120, 1.5, 1));
    EXPECT_EQ(run([&] { startup::main(p); }), common::EndReason::done);
    EXPECT_EQ(messageTexts().back(),
              "The chart has 120 pages; slides take the first 98 of them, so pages 99 to 120 were left out.");
    finish();
    EXPECT_EQ(slideOrder(newDeck).size(), 98u);
}

// The roads that copy nothing say why, and write no presentation.
TEST_F(CopyTest, ACopyThatCannotBeMadeSaysWhyAndWritesNothing)
{
    struct Case {
        std::string name;
        std::function<void(Rig&)> setUp;
        std::string message; // the start of the last message
    };
    const std::vector<Case> cases{
        {"no chart named", [](Rig&) {}, existingchart::noChartFileMessage},
        {"chart file missing", [](Rig& t) { t.settings.set("draylinefilename", t.scratch.path("gone.dya")); },
         "File: "},
        {"chart of no pages", [](Rig& t) { t.settings.set("draylinefilename", t.chartFile(0)); },
         existingchart::noPagesMessage},
        {"clipboard held by another program",
         [](Rig& t) {
             t.settings.set("draylinefilename", t.chartFile(2));
             t.desktop.clipboardBusy = true;
         },
         "Copying the chart to PowerPoint failed: Can't open Clipboard  Nothing was copied."},
        {"no presentation open for No",
         [](Rig& t) {
             t.settings.set("draylinefilename", t.chartFile(2));
             t.desktop.answers.push_back(MessageAnswer::No);
         },
         "There is no presentation open in PowerPoint"},
        {"the open presentation is broken",
         [](Rig& t) {
             std::ofstream(t.scratch.path("broken.pptx")) << "no zip";
             t.store("ActivePresentation", t.scratch.path("broken.pptx"));
             t.settings.set("draylinefilename", t.chartFile(2));
             t.desktop.answers.push_back(MessageAnswer::No);
         },
         "Copying the chart to PowerPoint failed: The presentation "},
    };
    for (const auto& c : cases) {
        Rig t;
        t.settings.set("ProjectInterfaceType", "copytopowerpointfromdrayline");
        c.setUp(t);
        EXPECT_EQ(t.run([&] { startup::main(t.p); }), common::EndReason::failed) << c.name;
        ASSERT_FALSE(t.desktop.messages.empty()) << c.name;
        EXPECT_EQ(t.desktop.messages.back().text.rfind(c.message, 0), 0u)
            << c.name << ": " << t.desktop.messages.back().text;
        t.finish();
        EXPECT_FALSE(fs::exists(t.newDeck)) << c.name;
        EXPECT_TRUE(t.desktop.shownDocuments.empty()) << c.name;
    }
}

// A build stopped with Esc asks nothing and copies nothing.
TEST_F(CopyTest, ABuildStoppedWithEscCopiesNothing)
{
    exampleBuild();
    settings.set("PowerPoint", "yes");
    desktop.escapeAfterPolls = 1;
    run([&] { startup::main(p); });
    EXPECT_TRUE(p.builder.escapepressed);
    for (const auto& message : desktop.messages)
        EXPECT_NE(message.buttons, platform::MessageButtons::YesNo) << message.text;
    finish();
    EXPECT_FALSE(fs::exists(newDeck));
}

// An application older than version 10 pastes plain bitmaps; from 10 on, drawings with bitmaps.
TEST_F(CopyTest, OlderVersionsPasteBitmapsNewerOnesDrawings)
{
    slides.setVersion("9.0");
    settings.set("ProjectInterfaceType", "copytopowerpointfromdrayline");
    settings.set("draylinefilename", chartFile(2));
    EXPECT_EQ(run([&] { startup::main(p); }), common::EndReason::done);
    finish();
    EXPECT_EQ(mediaCount(newDeck, ".png"), 2);
    EXPECT_EQ(mediaCount(newDeck, ".svg"), 0);
}

// The picture fits the slide with its proportions kept and is centred; one side is set, the
// other follows.
TEST_F(CopyTest, RescalePicturesFitsAndCentresThePicture)
{
    struct Case {
        double width, height;                  // the picture's natural size, points
        double fitWidth, fitHeight, left, top; // on a slide of 720 x 540
    };
    const std::vector<Case> cases{
        {1440, 720, 720, 360, 0, 90}, // 20 x 10 on 10 x 7.5, in inches times 72
        {612, 792, 612 * 540.0 / 792, 540, (720 - 612 * 540.0 / 792) / 2, 0}, // a portrait page
        {1440, 1080, 720, 540, 0, 0},                                         // the same shape as the slide
        {360, 270, 720, 540, 0, 0}, // a small picture is made larger
        {792, 612, 792 * 540.0 / 612, 540, (720 - 792 * 540.0 / 612) / 2, 0}, // a letter page across
    };
    p.existing.objpowerpoint = slides.create("PowerPoint.application");
    auto presentation = p.existing.objpowerpoint->presentations()->Add();
    for (const auto& c : cases) {
        auto slide = presentation->Slides()->Add(1, 12);
        desktop.setClipboardPicture({"png", slidestest::png(4, 4), "", c.width, c.height});
        auto shape = slide->Shapes()->Paste();
        existingchart::RescalePictures(p, *slide, *shape);
        const std::string name = std::to_string(c.width) + " x " + std::to_string(c.height);
        EXPECT_NEAR(shape->width(), c.fitWidth, 0.01) << name;
        EXPECT_NEAR(shape->Height(), c.fitHeight, 0.01) << name;
        EXPECT_NEAR(shape->Left(), c.left, 0.01) << name;
        EXPECT_NEAR(shape->Top(), c.top, 0.01) << name;
    }
}

// "PowerPoint.application" is the only name the presentation program answers to.
TEST_F(CopyTest, OnlyThePresentationProgramsOwnNameCreatesIt)
{
    EXPECT_NO_THROW(slides.create("powerpoint.APPLICATION"));
    try {
        slides.create("Impress.application");
        ADD_FAILURE();
    } catch (const common::AppError& error) {
        EXPECT_EQ(error.number, common::err::cannotCreateObject);
    }
}
