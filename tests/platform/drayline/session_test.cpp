// The application side: factory, status line, message boxes, Esc, clipboard, bitmaps, dates.
#include "fixture.h"

#include "common/errors.h"
#include "common/text.h"

#include "platform/drayline/pictures.h"

#include <fstream>
#include <functional>
#include <utility>

namespace drayline_test {
namespace {

using common::Variant;

// Adds nothing to the fixture, but gives these tests a suite name of their own, which also becomes
// part of their temporary folder's name.
class DraylineSessionTest : public DraylineEngineTest {};

TEST_F(DraylineSessionTest, TheFactoryKnowsOnlyItsOwnName)
{
    // The case of the letters does not matter, but the whole name must match: "draylinex" below
    // begins with it and is still refused.
    for (const char* id : {"drayline", "Drayline", "DRAYLINE"})
        EXPECT_NE(factory->create(id), nullptr) << id;
    for (const char* id : {"", "MSProject.Application", "draylinex"}) {
        try {
            factory->create(id);
            // Unlike FAIL, this does not leave the test, so the remaining names are still tried.
            ADD_FAILURE() << "created " << id;
        } catch (const common::AppError& e) {
            EXPECT_EQ(e.number, common::err::cannotCreateObject);
        }
    }
}

TEST_F(DraylineSessionTest, StatusLineAndMessageBoxesGoToTheDesktop)
{
    chart->setstatusmessage("Task:  3 of:  10");
    chart->DisplayMessageBox("Nothing to show in this Project");
    // Answers are used up in order, one for each question: the first box gets No, the second Yes.
    // The plain message box above came before they were set and takes none.
    desktop.answers = {platform::MessageAnswer::No, platform::MessageAnswer::Yes};
    EXPECT_EQ(chart->DisplayMessageBoxYesNo("Copy to PowerPoint?", "Drayline Studio").toText(), "no");
    EXPECT_EQ(chart->DisplayMessageBoxYesNo("Copy to PowerPoint?", "Drayline Studio").toText(), "yes");
    ASSERT_EQ(desktop.statusTexts.size(), 1u);
    EXPECT_EQ(desktop.statusTexts[0], "Task:  3 of:  10");
    ASSERT_EQ(desktop.messages.size(), 3u);
    EXPECT_EQ(desktop.messages[0].text, "Nothing to show in this Project");
    EXPECT_EQ(desktop.messages[0].buttons, platform::MessageButtons::OK);
    EXPECT_EQ(desktop.messages[1].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(desktop.messages[1].title, "Drayline Studio");

    // The retry notice does not wait for an answer; removing it puts the status back.
    chart->ZozuVEErrorMessage("Check to see if MS Project is waiting for user input.  Press OK to try again");
    chart->DestroyModelessMessage();
    // Still the three boxes from before, so the notice was not recorded as a message box.
    EXPECT_EQ(desktop.messages.size(), 3u);
    EXPECT_EQ(desktop.statusTexts.back(), "Task:  3 of:  10");
}

TEST_F(DraylineSessionTest, EscIsLatchedUntilReset)
{
    // The key counts as pressed at the third poll. The two polls after it must still say TRUE,
    // since a caller that looks late would otherwise miss the key.
    desktop.escapeAfterPolls = 3;
    chart->ResetEscapeKey();
    std::vector<std::string> answers;
    for (int i = 0; i < 5; ++i)
        answers.push_back(chart->CheckForEscapeKey().toText());
    EXPECT_EQ(answers, (std::vector<std::string>{"FALSE", "FALSE", "TRUE", "TRUE", "TRUE"}));
    chart->ResetEscapeKey();
    EXPECT_EQ(chart->CheckForEscapeKey().toText(), "FALSE");
}

TEST_F(DraylineSessionTest, ClipboardBusyFailsWith521AndAPictureArrivesOtherwise)
{
    chart->putcell(1, 1, Variant("task"));
    desktop.clipboardBusy = true;
    try {
        chart->copymetafiletoclipboard();
        // Leaves the test at once, as the rest assumes that the failed copy put nothing on the
        // clipboard.
        FAIL() << "a busy clipboard was written";
    } catch (const common::AppError& e) {
        EXPECT_EQ(e.number, common::err::clipboardBusy);
    }
    desktop.clipboardBusy = false;
    // The same chart is copied again with no other preparation, so a refused copy must not spoil
    // the next one.
    chart->copymetafiletoclipboard();
    auto picture = desktop.clipboardPicture();
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->format, "svg");
    EXPECT_NE(platform::drawnPicture(*picture).bytes.find("<svg"), std::string::npos);
}

// Slides copy the pages one after another from one layout of the chart: each must be the page
// laid out afresh from the chart as it is then, whatever changed it between two copies.
TEST_F(DraylineSessionTest, PagesCopiedOneAfterAnotherAreThePagesOfTheChartAsItIsThen)
{
    // Twelve lines, four to a page, no window of its own: the symbols set the time scale.
    chart->setlinesperpage(4);
    for (int line = 1; line <= 12; ++line) {
        chart->putcell(line, 1, Variant("Task " + std::to_string(line)));
        chart->AddSymbol(line, Variant("03/" + std::to_string(line + 2) + "/2025"), 3, 0, 0, 0, 0, 0, 0, 0,
                         "", "", "", "");
    }
    // Goes the way a caller does, so it shows whatever layout the engine has kept from the copy
    // before.
    const auto copied = [&](int page) {
        chart->setcurrentpage(page);
        chart->copymetafiletoclipboard();
        return platform::drawnPicture(*desktop.clipboardPicture()).bytes;
    };
    const auto laidOutNow = [&](int page) {
        // Going through a const engine keeps this a pure read, apart from the writable access that
        // the last change below uses.
        const auto& now = std::as_const(engine()).document();
        return platform::drawnPicture(platform::drayline::clipboardPagePicture(now, page)).bytes;
    };
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(copied(page), laidOutNow(page)) << "page " << page;

    // The changes add up: each is made to the chart as the ones before it left it. With three
    // lines to a page there are at least four pages, of which the first three are compared.
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a symbol on the last page that widens the time scale",
         [&] { chart->AddSymbol(12, Variant("05/30/2025"), 3, 0, 0, 0, 0, 0, 0, 0, "", "", "", ""); }},
        {"a title", [&] { chart->settitle1("Office move"); }},
        {"the lines per page", [&] { chart->setlinesperpage(3); }},
        {"a line's own height", [&] { chart->settasklineheight(2, 2.5); }},
        {"the page size", [&] { chart->setpagesize(Variant(14), Variant(8.5)); }},
        {"the document changed directly", [&] { engine().document().lines[0].symbols.clear(); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        // The copy made before the change matters: it gives the engine a layout that the change
        // must then put out of use.
        const std::string before = copied(1);
        c.change();
        EXPECT_NE(copied(1), before);
        for (int page = 1; page <= 3; ++page)
            EXPECT_EQ(copied(page), laidOutNow(page)) << "page " << page;
    }
}

TEST_F(DraylineSessionTest, BitmapsAreNewPngFilesInTheTemporaryFolder)
{
    const std::string first = chart->getsymbolbitmap(3, 16).toText();
    // The same arguments on purpose: a second request must not reuse the path of the first, whose
    // file may still be in use.
    const std::string second = chart->getsymbolbitmap(3, 16).toText();
    const std::string bar = chart->Getconnectorbitmap(16).toText();
    EXPECT_NE(first, second);
    for (const auto& path : {first, second, bar}) {
        EXPECT_EQ(fs::path(path).parent_path(), temp) << path;
        std::ifstream in(path, std::ios::binary);
        // Filled with zeros first, so a missing or short file fails the comparison with the
        // eight-byte PNG signature.
        std::string head(8, '\0');
        in.read(head.data(), 8);
        EXPECT_EQ(head, "\x89PNG\r\n\x1a\n") << path;
    }
}

TEST_F(DraylineSessionTest, WindowStateAndFolders)
{
    EXPECT_EQ(chart->IsdraylineMinimized().toLong(), 0);
    chart->minimizewindow();
    // Any value but zero means minimized, so no particular one is expected.
    EXPECT_NE(chart->IsdraylineMinimized().toLong(), 0);
    chart->maximizewindow();
    EXPECT_EQ(chart->IsdraylineMinimized().toLong(), 0);
    EXPECT_EQ(chart->GetMyDocumentsFolder().toText(), desktop.documents);
    EXPECT_EQ(common::split(chart->getmasterschedulelist().toText(), "||||").size(), 2u);
}

TEST_F(DraylineSessionTest, ChartDatesReadBackInTheChartsFormat)
{
    EXPECT_EQ(chart->GetdraylineDateFormat().toLong(), 0);
    chart->setstartandenddates(Variant("01/06/2025"), Variant("12/19/2025"));
    EXPECT_EQ(chart->getstartdate().toText(), "01/06/2025");
    EXPECT_EQ(chart->getenddate().toText(), "12/19/2025");
    // A window the chart cannot take fails and leaves the old one, so the caller can fall back.
    EXPECT_THROW(chart->setstartandenddates(Variant("NA"), Variant("12/19/2025")), common::AppError);
    // Both dates are readable here, but the end comes before the start. The check below covers
    // this refusal and the one above.
    EXPECT_THROW(chart->setstartandenddates(Variant("12/19/2025"), Variant("01/06/2025")), common::AppError);
    EXPECT_EQ(chart->getstartdate().toText(), "01/06/2025");
    // Single digits are accepted and come back padded, as 01/01/1980.
    chart->setstartdate(Variant("1/1/1980"));
    chart->SetEndDate(Variant("02/28/2026"));
    EXPECT_EQ(chart->getstartdate().toText(), "01/01/1980");
    chart->SetCurrentDate(Variant("03/15/2025"));
    EXPECT_EQ(chart->getcurrentdate().toText(), "03/15/2025");
    EXPECT_THROW(chart->SetCurrentDate(Variant("NA")), common::AppError);
    EXPECT_EQ(chart->getcurrentdate().toText(), "03/15/2025");

    // The current date is not set again, yet it reads back in the new order: the format is applied
    // when the date is asked for.
    engine().document().dateFormat = 2;
    EXPECT_EQ(chart->getcurrentdate().toText(), "2025/03/15");
    // The format governs dates coming in as well, so this text is given year first.
    chart->SetHolidayCalendar("Add", Variant("2025/12/25"));
    EXPECT_EQ(doc().holidays.count(common::makeDate(2025, 12, 25)), 1u);
}

} // namespace
} // namespace drayline_test
