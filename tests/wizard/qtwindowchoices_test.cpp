// What a planner types, keys and leaves on the wizard's windows (QT_QPA_PLATFORM=offscreen) is
// what the preview shows and what the kept chart gets: a box the chart cannot take says so, and
// the page stays.
#include "common/text.h"
#include "wizard/charttextpage.h"
#include "wizard/finaloptionspage.h"

#include <QLineEdit>
#include <QScrollBar>

#include "qtwizard.h"

using namespace qtwizardtest;

namespace {

const std::string officeMove = std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml";

} // namespace

// The layout page offers the rows a page the chart keeps: 3 typed is refused with the range
// (before, the preview showed 3 rows and the chart got 12), 5 typed is the preview's and the
// chart's, and the scroll bar's Up stops at 4.
TEST(WizardChoicesInWindows, TheRowsPerPageOfThePreviewAreTheRowsOfTheChart)
{
    QtWizard run;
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

    typeInto(run.desktop, layout.LinesPerPage, "3");
    pressKey(Qt::Key_Return);
    EXPECT_FALSE(endedTheProgram(run.desktop));
    ASSERT_EQ(answers.said.size(), 1u);
    EXPECT_NE(answers.said[0].find("\"3\""), std::string::npos) << answers.said[0];
    EXPECT_NE(answers.said[0].find("4 to 55"), std::string::npos) << answers.said[0];
    EXPECT_TRUE(layout.visible());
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
