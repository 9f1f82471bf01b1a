// What a planner types, keys and leaves on the wizard's windows (QT_QPA_PLATFORM=offscreen) is
// what the preview shows and what the kept chart gets: a box the chart cannot take says so, and
// the page stays.
#include "common/text.h"
#include "wizard/charttextpage.h"
#include "wizard/codedsymbolspages.h"
#include "wizard/datagraphpages.h"
#include "wizard/dynamicrolluppages.h"
#include "wizard/finaloptionspage.h"
#include "wizard/stopspage.h"
#include "wizard/timelinepages.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "qtwizard.h"

using namespace qtwizardtest;

namespace {

const std::string officeMove = std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml";

// Typed into the box of a page that shows, Enter is refused with the words given, and the page
// stays (call it in ASSERT_NO_FATAL_FAILURE).
void refusedOnEnter(QtWizard& run, MessageAnswers& answers, platform::forms::Control& box,
                    const std::string& typed, const std::string& said)
{
    const size_t before = answers.said.size();
    typeInto(run.desktop, box, typed);
    pressKey(Qt::Key_Return);
    EXPECT_FALSE(endedTheProgram(run.desktop));
    ASSERT_EQ(answers.said.size(), before + 1);
    EXPECT_EQ(answers.said.back(), said);
    EXPECT_TRUE(box.form().visible());
}

} // namespace

// The layout page offers the rows a page the chart keeps: 3 typed is refused with the range
// (before, the preview showed 3 rows and the chart got 12), 5 typed is the preview's and the
// chart's, and the scroll bar's Up stops at 4.
TEST(WizardChoicesInWindows, TheRowsPerPageOfThePreviewAreTheRowsOfTheChart)
{
    QtWizard run;
    run.settings.set("ptemplatename", "basicgantt");
    run.start(officeMove, "basicgantt");
    run.click(wizard::ChartTypes(run.p).Next);
    run.click(wizard::choosecolumns(run.p).Next);
    run.click(wizard::charttext(run.p).Next);
    auto& layout = wizard::FinalOptions(run.p);
    ASSERT_TRUE(layout.visible());
    run.click(layout.SetBestFit);
    ASSERT_TRUE(layout.LinesPerPage.enabled());
    const auto& preview = chartOf(run.p.startup.objdraywizard);
    MessageAnswers answers;

    ASSERT_NO_FATAL_FAILURE(refusedOnEnter(run, answers, layout.LinesPerPage, "3",
                                           "Rows per page: \"3\" is not a number from 4 to 55."));
    EXPECT_NE(preview.linesPerPage, 3);

    // The scroll bar's Up goes down to its least rows and no further; the preview follows.
    auto* bar = qobject_cast<QScrollBar*>(run.desktop.widgetOf(layout.VScroll1));
    ASSERT_NE(bar, nullptr);
    bar->setFocus();
    QApplication::processEvents();
    for (int i = 0; i < 60; ++i)
        QTest::keyClick(bar, Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(layout.LinesPerPage.text(), "4");
    EXPECT_EQ(preview.linesPerPage, 4);

    // Typed rows the page offers go to the preview as the box is left, and on to the chart.
    typeInto(run.desktop, layout.LinesPerPage, "5");
    run.desktop.widgetOf(layout.PaperSizes)->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(preview.linesPerPage, 5);
    pressKey(Qt::Key_Return);
    auto& final2 = wizard::FinalOptions2(run.p);
    ASSERT_TRUE(final2.visible());
    std::vector<std::string> seen;
    answers.timer.stop();
    EXPECT_GT(finishAndWatch(run, final2.Finish, false, seen), 0);
    EXPECT_EQ(answers.said.size(), 1u);
    EXPECT_EQ(chartOf(run.p.builder.objdrayline).linesPerPage, 5);
}

namespace {

// The texts of column 1 of a chart's lines.
std::vector<std::string> firstCells(const platform::drayline::ChartDocument& doc)
{
    std::vector<std::string> cells;
    for (const auto& line : doc.lines)
        if (!line.cells.empty()) cells.push_back(line.cells[0].text);
    return cells;
}

} // namespace

// The code-name dialog lists a code that holds a blank, and the title typed after it is the
// line's title on the chart (before, "Phase 1 Kickoff" read back as the code "Phase" titled
// "1 Kickoff"); a title typed after such a code written bare is kept whole as well, and Esc
// closes the dialog, storing nothing.
TEST(WizardChoicesInWindows, ACodeNameWithABlankKeepsTheTitleTypedAfterIt)
{
    QtWizard run;
    run.settings.set("ptemplatename", "dynamicrollup");
    run.start(std::string(PRW_SOURCE_DIR) + "/tests/data/wizard/phase-codes.xml", "dynamicrollup",
              "codedsummary");
    run.click(wizard::ChartTypes(run.p).Next);
    auto& rollup = wizard::DynamicRollup(run.p);
    ASSERT_TRUE(rollup.visible());
    typeInto(run.desktop, rollup.Length, "7");
    run.click(rollup.Command4);
    auto& names = wizard::SetCodeNames(run.p);
    ASSERT_TRUE(names.visible());
    auto* box = qobject_cast<QPlainTextEdit*>(run.desktop.widgetOf(names.Codenames));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->toPlainText().toStdString(), "\"Phase 1\" \n\"Phase 2\" \nLaunch ");
    // Titles typed at the ends of the first and the last line; the second line written bare.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, "Kickoff");
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(box, "phase 2 Build out");
    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(box, "Go live");
    QApplication::processEvents();
    run.click(names.Done);
    EXPECT_FALSE(names.visible());
    const std::string stored = "\"Phase 1\" Kickoff\r\n\"phase 2\" Build out\r\nLaunch Go live";
    EXPECT_EQ(run.settings.get("dynamiccodenames").value_or(""), stored);

    // Esc closes the dialog as its close box does: what was typed is not stored.
    run.click(rollup.Command4);
    ASSERT_TRUE(names.visible());
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(box, " soon");
    pressKey(Qt::Key_Escape);
    EXPECT_FALSE(endedTheProgram(run.desktop));
    EXPECT_FALSE(names.visible());
    EXPECT_TRUE(rollup.visible());
    EXPECT_EQ(run.settings.get("dynamiccodenames").value_or(""), stored);

    run.click(rollup.Next);
    auto& layout = wizard::FinalOptions(run.p);
    ASSERT_TRUE(layout.visible());
    run.click(layout.Next);
    std::vector<std::string> seen;
    EXPECT_GT(finishAndWatch(run, wizard::FinalOptions2(run.p).Finish, false, seen), 0);
    const auto cells = firstCells(chartOf(run.p.builder.objdrayline));
    for (const char* title : {"Kickoff", "Build out", "Go live"})
        EXPECT_NE(std::find(cells.begin(), cells.end(), title), cells.end())
            << title << " in " << ::testing::PrintToString(cells);
}

// The Column Heading typed on either coded symbols page heads the chart's column of rows (before,
// the chart always said "Projects"); the page with slips opens at that heading.
TEST(WizardChoicesInWindows, TheColumnHeadingTypedOnTheCodedPagesHeadsTheRows)
{
    struct Case {
        const char* type;
        const char* heading;
    };
    for (const Case c : {Case{"codedsymbolswithslips", "Programmes"}, Case{"codedsymbols", "Work streams"}}) {
        SCOPED_TRACE(c.type);
        QtWizard run;
        run.settings.set("ptemplatename", c.type);
        run.start(std::string(PRW_SOURCE_DIR) + "/tests/data/chartfamilies/coded-rollup.xml", c.type,
                  "codedsummary");
        run.click(wizard::ChartTypes(run.p).Next);
        wizard::WizardPage* page = nullptr;
        platform::forms::TextBox* heading = nullptr;
        if (std::string(c.type) == "codedsymbolswithslips") {
            auto& slips = wizard::CodedSymbolsWithSlips(run.p);
            EXPECT_EQ(slips.codedsymbolscolumnheading.text(), "Projects");
            page = &slips;
            heading = &slips.codedsymbolscolumnheading;
        } else {
            auto& coded = wizard::CodedSymbols(run.p);
            page = &coded;
            heading = &coded.codedsymbolscolumnheading;
        }
        ASSERT_TRUE(page->visible());
        typeInto(run.desktop, *heading, c.heading);
        pressKey(Qt::Key_Return);
        ASSERT_FALSE(endedTheProgram(run.desktop));
        auto& layout = wizard::FinalOptions(run.p);
        ASSERT_TRUE(layout.visible());
        run.click(layout.Next);
        std::vector<std::string> seen;
        EXPECT_GT(finishAndWatch(run, wizard::FinalOptions2(run.p).Finish, false, seen), 0);
        const auto& doc = chartOf(run.p.builder.objdrayline);
        ASSERT_FALSE(doc.columns.empty());
        EXPECT_EQ(doc.columns[0].heading1, c.heading);
    }
}

// The first page's boxes take entries of their lists only: a category typed that is none is
// refused with a word and the page stays (before, Finish built the type picked last); one typed in
// another case is picked as the list spells it; a type typed is refused at Finish as well.
TEST(WizardChoicesInWindows, TheFirstPagesBoxesTakeTheirListsEntriesOnly)
{
    QtWizard run;
    run.settings.set("ptemplatename", "basicgantt");
    run.start(officeMove, "basicgantt");
    auto& first = wizard::ChartTypes(run.p);
    ASSERT_TRUE(first.visible());
    MessageAnswers answers;
    ASSERT_NO_FATAL_FAILURE(
        refusedOnEnter(run, answers, first.MajorType, "Milestones",
                       "Category: \"Milestones\" is not in the list. Pick a category from the list."));

    typeInto(run.desktop, first.MajorType, "milestone");
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(first.MajorType.text(), "Milestone");
    EXPECT_EQ(first.MinorType.text(), "Finish Dates");
    EXPECT_EQ(run.p.wizard.minortypestring, "finishdates");

    typeInto(run.desktop, first.MinorType, "Zero Duration Tasks");
    run.click(first.Finish);
    ASSERT_EQ(answers.said.size(), 2u);
    EXPECT_NE(answers.said[1].find("Chart type: \""), std::string::npos) << answers.said[1];
    EXPECT_TRUE(first.visible());

    auto* types = qobject_cast<QComboBox*>(run.desktop.widgetOf(first.MinorType));
    const int zero = types->findText("Zero Duration Tasks");
    ASSERT_GE(zero, 0);
    types->setCurrentIndex(zero);
    emit types->activated(zero);
    QApplication::processEvents();
    answers.timer.stop();
    std::vector<std::string> seen;
    EXPECT_GT(finishAndWatch(run, first.Finish, false, seen), 0);
    EXPECT_EQ(answers.said.size(), 2u);
    const std::string& tag = chartOf(run.p.builder.objdrayline).scheduleTag;
    EXPECT_NE(tag.find("zerodurationtasks"), std::string::npos) << tag;
}

// A column box takes a field of its list, as the list spells it, and refuses one it does not hold
// with a word (before, the setting came back without one); a value set typed in another case goes
// to the graph and its legend as the list spells it (before, "actual cost").
TEST(WizardChoicesInWindows, ColumnAndValueSetBoxesTakeTheirListsSpelling)
{
    QtWizard run;
    ASSERT_NO_FATAL_FAILURE(run.start(officeMove, "ganttstepbystep"));
    run.click(wizard::ChartTypes(run.p).Next);
    auto& columns = wizard::choosecolumns(run.p);
    ASSERT_TRUE(columns.visible());
    MessageAnswers answers;
    typeInto(run.desktop, columns.columnright2, "resource names");
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(columns.columnright2.text(), "Resource Names");
    ASSERT_NO_FATAL_FAILURE(
        refusedOnEnter(run, answers, columns.columnright3, "Costt",
                       "Right column 3: \"Costt\" is not in the list. Pick a field from the list."));
    typeInto(run.desktop, columns.columnright3, "");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(columns.columnright3.text(), "none");
    run.click(wizard::ChooseSymbology(run.p).Next);

    auto& graphs = wizard::Datagraphs(run.p);
    ASSERT_TRUE(graphs.visible());
    run.click(graphs.ShowGraph1);
    typeInto(run.desktop, graphs.first, "actual cost");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(graphs.first.text(), "Actual Cost");
    ASSERT_TRUE(wizard::DataGraph2(run.p).visible());
    answers.timer.stop();
    std::vector<std::string> seen;
    EXPECT_GT(finishAndWatch(run, wizard::DataGraph2(run.p).Finish, false, seen), 0);
    EXPECT_EQ(answers.said.size(), 1u);
    const auto& doc = chartOf(run.p.builder.objdrayline);
    EXPECT_EQ(doc.graphs.at(0).sets, std::vector<std::string>{"Actual Cost"});
    EXPECT_TRUE(std::any_of(doc.columns.begin(), doc.columns.end(),
                            [](const auto& column) { return column.tag == "resourcenames"; }));
}

// The coded presentation timeline's milestones per row below 5 are refused with the range the
// chart keeps (before, the page took 3 and the chart put 20 a row); 30 goes on to the chart.
TEST(WizardChoicesInWindows, TheTimelinesMilestonesPerRowAreTheChartsOrRefused)
{
    QtWizard run;
    run.settings.set("ptemplatename", "codedpresentationtimeline");
    run.start(std::string(PRW_SOURCE_DIR) + "/tests/data/chartfamilies/coded-rollup.xml",
              "codedpresentationtimeline", "codedsummary");
    run.click(wizard::ChartTypes(run.p).Next);
    auto& timeline = wizard::CodedPresentationTimeline(run.p);
    ASSERT_TRUE(timeline.visible());
    MessageAnswers answers;
    ASSERT_NO_FATAL_FAILURE(refusedOnEnter(run, answers, timeline.MilestonesPerRow, "3",
                                           "Milestones per row: \"3\" is not a number from 5 to 250."));
    typeInto(run.desktop, timeline.MilestonesPerRow, "30");
    pressKey(Qt::Key_Return);
    auto& layout = wizard::FinalOptions(run.p);
    ASSERT_TRUE(layout.visible());
    run.click(layout.Next);
    answers.timer.stop();
    std::vector<std::string> seen;
    EXPECT_GT(finishAndWatch(run, wizard::FinalOptions2(run.p).Finish, false, seen), 0);
    EXPECT_EQ(answers.said.size(), 1u);
    EXPECT_EQ(run.p.wizard.codedtimelinesymbolsperrow, 30);
}

// Back from the stoplight page comes through the second graph's page as Next went there, by
// graph 1 alone (before, Back skipped it while graph 2 was off); after a build the status window
// goes with its Cancel once the program says where the chart was kept.
TEST(WizardChoicesInWindows, BackFollowsTheGraphPagesAsNextAndTheStatusWindowGoesAfterTheBuild)
{
    QtWizard run;
    ASSERT_NO_FATAL_FAILURE(run.toTheDataGraphPage(officeMove));
    auto& graphs = wizard::Datagraphs(run.p);
    run.click(graphs.ShowGraph1);
    pressKey(Qt::Key_Return);
    auto& second = wizard::DataGraph2(run.p);
    ASSERT_TRUE(second.visible());
    ASSERT_EQ(second.ShowGraph2.value(), 0);
    pressKey(Qt::Key_Return);
    auto& lights = wizard::stops(run.p);
    ASSERT_TRUE(lights.visible());
    run.click(lights.Back);
    EXPECT_TRUE(second.visible());

    std::vector<std::string> seen;
    EXPECT_GT(finishAndWatch(run, second.Finish, false, seen), 0);
    QWidget* status = run.desktop.statusWindow();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->isVisible()) << "the build's status window, where the chart is kept";
    run.desktop.endStatus();
    EXPECT_FALSE(status->isVisible());
}
