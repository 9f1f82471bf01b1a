// The application side: factory, status line, message boxes, Esc, clipboard, bitmaps, dates.
#include "fixture.h"

#include "common/errors.h"
#include "common/text.h"

#include <fstream>

namespace drayline_test {
namespace {

using common::Variant;

class DraylineSessionTest : public DraylineEngineTest {};

TEST_F(DraylineSessionTest, TheFactoryKnowsOnlyItsOwnName)
{
    for (const char* id : {"drayline", "Drayline", "DRAYLINE"})
        EXPECT_NE(factory->create(id), nullptr) << id;
    for (const char* id : {"", "MSProject.Application", "draylinex"}) {
        try {
            factory->create(id);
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
    EXPECT_EQ(desktop.messages.size(), 3u);
    EXPECT_EQ(desktop.statusTexts.back(), "Task:  3 of:  10");
}

TEST_F(DraylineSessionTest, EscIsLatchedUntilReset)
{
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
        FAIL() << "a busy clipboard was written";
    } catch (const common::AppError& e) {
        EXPECT_EQ(e.number, common::err::clipboardBusy);
    }
    desktop.clipboardBusy = false;
    chart->copymetafiletoclipboard();
    auto picture = desktop.clipboardPicture();
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->format, "svg");
    EXPECT_NE(platform::drawnPicture(*picture).bytes.find("<svg"), std::string::npos);
}

TEST_F(DraylineSessionTest, BitmapsAreNewPngFilesInTheTemporaryFolder)
{
    const std::string first = chart->getsymbolbitmap(3, 16).toText();
    const std::string second = chart->getsymbolbitmap(3, 16).toText();
    const std::string bar = chart->Getconnectorbitmap(16).toText();
    EXPECT_NE(first, second);
    for (const auto& path : {first, second, bar}) {
        EXPECT_EQ(fs::path(path).parent_path(), temp) << path;
        std::ifstream in(path, std::ios::binary);
        std::string head(8, '\0');
        in.read(head.data(), 8);
        EXPECT_EQ(head, "\x89PNG\r\n\x1a\n") << path;
    }
}

TEST_F(DraylineSessionTest, WindowStateAndFolders)
{
    EXPECT_EQ(chart->IsdraylineMinimized().toLong(), 0);
    chart->minimizewindow();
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
    EXPECT_THROW(chart->setstartandenddates(Variant("12/19/2025"), Variant("01/06/2025")), common::AppError);
    EXPECT_EQ(chart->getstartdate().toText(), "01/06/2025");
    chart->setstartdate(Variant("1/1/1980"));
    chart->SetEndDate(Variant("02/28/2026"));
    EXPECT_EQ(chart->getstartdate().toText(), "01/01/1980");
    chart->SetCurrentDate(Variant("03/15/2025"));
    EXPECT_EQ(chart->getcurrentdate().toText(), "03/15/2025");
    EXPECT_THROW(chart->SetCurrentDate(Variant("NA")), common::AppError);
    EXPECT_EQ(chart->getcurrentdate().toText(), "03/15/2025");

    engine().document().dateFormat = 2;
    EXPECT_EQ(chart->getcurrentdate().toText(), "2025/03/15");
    chart->SetHolidayCalendar("Add", Variant("2025/12/25"));
    EXPECT_EQ(doc().holidays.count(common::makeDate(2025, 12, 25)), 1u);
}

} // namespace
} // namespace drayline_test
