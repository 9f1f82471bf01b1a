// The wizard's pages as Qt windows (QT_QPA_PLATFORM=offscreen): each stands as one window with its
// controls and the button row, a click routes as the page flow says, and a build started with
// Finish shows its progress in the status window and stops on Esc.
#include "../../common/testfiles.h"
#include "bench/plangen.h"
#include "common/text.h"
#include "platform/drayline/engine.h"
#include "platform/drayline/factory.h"
#include "platform/planfile/factory.h"
#include "platform/qt/qtdesktop.h"
#include "platform/scripted/memorysettings.h"
#include "program/program.h"
#include "startup/fieldlists.h"
#include "startup/startup.h"
#include "wizard/charttextpage.h"
#include "wizard/charttypespage.h"
#include "wizard/datagraphpages.h"
#include "wizard/dynamicrolluppages.h"
#include "wizard/fieldfillers.h"
#include "wizard/finaloptionspage.h"
#include "wizard/pages.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include "qtwizard.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <optional>
#include <set>

using namespace qtwizardtest;

TEST(WizardWindows, EveryFormStandsAsOneWindowWithItsCaptionControlsAndButtonRow)
{
    QtWizard run;
    run.chartReady();
    std::optional<QSize> pageSize;
    for (auto name : wizard::pageNames()) {
        auto* form = wizard::pageNamed(run.p, name);
        form->show();
        QWidget* window = run.desktop.windowOf(*form);
        ASSERT_NE(window, nullptr) << name;
        EXPECT_TRUE(window->isVisible()) << name;
        EXPECT_EQ(window->windowTitle().toStdString(), form->caption()) << name;
        const QRect inside = window->rect();
        for (auto* control : form->controls()) {
            QWidget* widget = run.desktop.widgetOf(*control);
            ASSERT_NE(widget, nullptr) << name << "." << control->name();
            if (!control->visible()) continue;
            const QRect at(widget->mapTo(window, QPoint(0, 0)), widget->size());
            EXPECT_TRUE(inside.contains(at)) << name << "." << control->name();
        }
        if (auto* page = dynamic_cast<wizard::WizardPage*>(form)) {
            if (!pageSize) pageSize = window->size();
            EXPECT_EQ(window->size(), *pageSize) << name; // the pages look like one window
            for (auto* button :
                 {&page->Main, &page->Cancel, &page->Back, &page->Next, &page->Finish, &page->Helpbutton}) {
                auto* widget = qobject_cast<QPushButton*>(run.desktop.widgetOf(*button));
                ASSERT_NE(widget, nullptr) << name;
                EXPECT_EQ(widget->text().toStdString(), button->caption()) << name;
            }
        }
        form->hide();
    }
}

TEST(WizardWindows, AClickOnNextOpensThePageTheFlowGives)
{
    QtWizard run;
    run.chartReady();
    auto& first = wizard::ChartTypes(run.p);
    first.show();
    run.p.wizard.majortypestring = "gantt";
    run.p.wizard.minortypestring = "nocolumns";
    QTest::mouseClick(run.desktop.widgetOf(first.Next), Qt::LeftButton);
    EXPECT_FALSE(endedTheProgram(run.desktop));
    EXPECT_FALSE(run.desktop.windowOf(first)->isVisible());
    ASSERT_NE(run.desktop.windowOf(wizard::charttext(run.p)), nullptr);
    EXPECT_TRUE(run.desktop.windowOf(wizard::charttext(run.p))->isVisible());
}

TEST(WizardWindows, AChosenTypeShowsItsPreviewAndItsCategorysRows)
{
    QtWizard run;
    run.chartReady();
    auto& first = wizard::ChartTypes(run.p);
    first.show();
    auto* categories = qobject_cast<QComboBox*>(run.desktop.widgetOf(first.MajorType));
    auto* types = qobject_cast<QComboBox*>(run.desktop.widgetOf(first.MinorType));
    ASSERT_NE(categories, nullptr);
    ASSERT_NE(types, nullptr);
    // As a user picks an entry: the list's activation.
    auto pick = [](QComboBox* combo, const char* text) {
        const int index = combo->findText(text);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        QApplication::processEvents();
    };
    pick(categories, "Earned Value");
    EXPECT_EQ(types->maxVisibleItems(), first.typelistrows + 2);
    EXPECT_EQ(types->maxVisibleItems(), 14);
    pick(types, "Graph On Schedule");
    EXPECT_FALSE(endedTheProgram(run.desktop));
    // The preview shows the chart: more than the box's background colour.
    const QImage grab = run.desktop.widgetOf(first.picture1)->grab().toImage();
    ASSERT_FALSE(grab.isNull());
    std::set<QRgb> colours;
    for (int y = 0; y < grab.height(); y += 3)
        for (int x = 0; x < grab.width(); x += 3)
            colours.insert(grab.pixel(x, y));
    EXPECT_GT(colours.size(), 3u);
}

TEST(WizardWindows, TheCloseBoxOfAPageEndsTheProgram)
{
    QtWizard run;
    auto& page = wizard::stops(run.p);
    page.show();
    run.desktop.windowOf(page)->close();
    EXPECT_TRUE(endedTheProgram(run.desktop));
}

TEST(WizardWindows, HelpShowsThePageOfTheTopic)
{
    QtWizard run;
    run.p.startup.helpfile = systemFolder + "\\projecthelp.chm";
    auto& page = wizard::charttext(run.p);
    page.show();
    QTest::mouseClick(run.desktop.widgetOf(page.Helpbutton), Qt::LeftButton);
    ASSERT_NE(run.desktop.helpWindow(), nullptr);
    EXPECT_TRUE(run.desktop.helpWindow()->toPlainText().contains("Symbol text and title"));
    run.p.startup.helpfile = "/nowhere/projecthelp.chm";
    QTest::mouseClick(run.desktop.widgetOf(page.Helpbutton), Qt::LeftButton);
    EXPECT_TRUE(run.desktop.helpWindow()->toPlainText().contains("no help page"));
}

namespace {

// The wizard on a plan, built with Finish on its first page.
long buildFromTheFirstPage(QtWizard& run, const std::string& plan, bool escape,
                           std::vector<std::string>& seen)
{
    run.settings.set("ptemplatename", "basicgantt");
    run.start(plan, "basicgantt");
    auto& first = wizard::ChartTypes(run.p);
    EXPECT_TRUE(first.visible());
    return finishAndWatch(run, first.Finish, escape, seen);
}

} // namespace

TEST(WizardWindows, ABuildShowsItsProgressInTheStatusWindow)
{
    QtWizard run;
    std::vector<std::string> seen;
    const long lines =
        buildFromTheFirstPage(run, std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml", false, seen);
    EXPECT_GT(lines, 1);
    ASSERT_FALSE(seen.empty());
    bool tasks = false;
    for (const auto& text : seen)
        tasks = tasks || text.find("Task:") != std::string::npos;
    EXPECT_TRUE(tasks) << ::testing::PrintToString(seen);
}

TEST(WizardWindows, CancelInTheStatusWindowStopsTheBuildLikeEsc)
{
    const auto folder = testfiles::testFolder("prw-wizard");
    const auto plan = (folder / "large.xml").string();
    const int tasks = 1500;
    std::ofstream(plan) << bench::generatePlan(tasks);
    QtWizard run;
    std::vector<std::string> seen;
    const long lines = buildFromTheFirstPage(run, plan, true, seen);
    EXPECT_GT(lines, 0);
    EXPECT_LT(lines, tasks);
    std::filesystem::remove_all(folder);
}

TEST(WizardWindows, TheStandardRoadGoesThroughItsPagesToAKeptChartAndItsPages)
{
    const auto folder = testfiles::testFolder("prw-wizard");
    const std::string kept = (folder / "chart.dya").string();
    ::setenv("DRAYLINE_OUTPUT", kept.c_str(), 1);
    QtWizard run;
    run.start(std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml", "basicgantt");
    auto click = [&](platform::forms::Form& page, platform::forms::CommandButton& button) {
        QWidget* window = run.desktop.windowOf(page);
        ASSERT_NE(window, nullptr) << page.name();
        ASSERT_TRUE(window->isVisible()) << page.name();
        QTest::mouseClick(run.desktop.widgetOf(button), Qt::LeftButton);
        EXPECT_FALSE(endedTheProgram(run.desktop)) << page.name();
        EXPECT_FALSE(window->isVisible()) << page.name();
    };
    click(wizard::ChartTypes(run.p), wizard::ChartTypes(run.p).Next);
    click(wizard::choosecolumns(run.p), wizard::choosecolumns(run.p).Next);
    click(wizard::charttext(run.p), wizard::charttext(run.p).Next);
    auto& layout = wizard::FinalOptions(run.p);
    auto* papers = qobject_cast<QComboBox*>(run.desktop.widgetOf(layout.PaperSizes));
    ASSERT_NE(papers, nullptr);
    const int ansiB = papers->findText("Ansi B(17 by 11 in)");
    ASSERT_GE(ansiB, 0);
    papers->setCurrentIndex(ansiB);
    emit papers->activated(ansiB);
    QApplication::processEvents();
    EXPECT_EQ(layout.pagesizex.text(), "17.0");
    click(layout, layout.Next);
    auto& final2 = wizard::FinalOptions2(run.p);
    ASSERT_TRUE(run.desktop.windowOf(final2)->isVisible());
    std::vector<std::string> seen;
    const long lines = finishAndWatch(run, final2.Finish, false, seen);
    EXPECT_GT(lines, 5);
    bool tasks = false;
    for (const auto& text : seen)
        tasks = tasks || text.find("Task:") != std::string::npos;
    EXPECT_TRUE(tasks) << ::testing::PrintToString(seen);
    auto* engine = dynamic_cast<platform::drayline::ChartEngine*>(run.p.builder.objdrayline.get());
    ASSERT_NE(engine, nullptr);
    EXPECT_DOUBLE_EQ(engine->document().pageWidth, 17);
    EXPECT_DOUBLE_EQ(engine->document().pageHeight, 11);
    run.drayline.finish();
    ::unsetenv("DRAYLINE_OUTPUT");
    ASSERT_TRUE(std::filesystem::exists(kept));
    std::ifstream pages((folder / "chart.pdf").string(), std::ios::binary);
    std::string head(5, '\0');
    pages.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
    std::filesystem::remove_all(folder);
}

namespace {

// The widest of a combo box's entries, in the pixels of its list.
int widestEntry(QComboBox& combo)
{
    int widest = 0;
    for (int i = 0; i < combo.count(); ++i)
        widest = std::max(widest, combo.view()->fontMetrics().horizontalAdvance(combo.itemText(i)));
    return widest;
}

} // namespace

// Nothing on a page is cut off or hidden under another control, every button says what it does,
// and every page that shows the preview shows it in the same place and size (no strip of it at
// the top right).
TEST(WizardWindows, NothingOnAPageIsCutOff)
{
    QtWizard run;
    run.chartReady();
    wizard::ChartTypes(run.p).show();
    const QRect preview = run.desktop.widgetOf(wizard::ChartTypes(run.p).picture1)->geometry();
    wizard::ChartTypes(run.p).hide();
    // The longest field names the lists offer, and a category longer than its box.
    startup::setupenterprisefields(run.p);
    startup::setupnumberfields(run.p);
    wizard::Datagraphs(run.p).initnums();
    auto& first = wizard::ChartTypes(run.p);
    first.MajorType.setText("Coded Summary");
    // The final options page's text box of the coded symbols chart, filled with every field.
    wizard::FinalOptions2(run.p).OptionalField.setVisible(true);
    wizard::setallfieldsdropdown(run.p);
    for (auto name : wizard::pageNames()) {
        auto* form = wizard::pageNamed(run.p, name);
        form->show();
        QApplication::processEvents();
        for (auto* control : form->controls()) {
            QWidget* widget = run.desktop.widgetOf(*control);
            if (!control->visible() || !widget) continue;
            const std::string where = std::string(name) + "." + control->name();
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                const int needed = label->fontMetrics().horizontalAdvance(label->text());
                if (needed > label->width()) {
                    EXPECT_GE(label->height(), label->heightForWidth(label->width())) << where;
                } else {
                    EXPECT_LE(label->heightForWidth(label->width()), label->height() + 2) << where;
                }
            } else if (auto* button = qobject_cast<QAbstractButton*>(widget);
                       button && control->kind() != platform::forms::ControlKind::CommandButton) {
                EXPECT_GE(button->width(), button->sizeHint().width())
                    << where << " " << button->text().toStdString();
            } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
                EXPECT_FALSE(button->text().trimmed().isEmpty() && button->icon().isNull()) << where;
                EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text())) << where;
            } else if (control->kind() == platform::forms::ControlKind::PictureBox &&
                       dynamic_cast<wizard::WizardPage*>(form) &&
                       widget->geometry().top() < preview.bottom() &&
                       widget->geometry().left() >= preview.left()) {
                EXPECT_EQ(widget->geometry(), preview) << where;
            } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
                EXPECT_GE(combo->view()->minimumWidth(), widestEntry(*combo)) << where;
                if (!combo->lineEdit()->hasFocus()) {
                    EXPECT_EQ(combo->lineEdit()->cursorPosition(), 0) << where;
                }
            }
        }
        // A box widened to its entries stops short of the next control, the preview included.
        for (auto* control : form->controls()) {
            QWidget* widget = run.desktop.widgetOf(*control);
            if (control->kind() != platform::forms::ControlKind::ComboBox || !control->visible() || !widget)
                continue;
            for (auto* other : form->controls()) {
                QWidget* them = run.desktop.widgetOf(*other);
                if (other == control || !other->visible() || !them ||
                    them->parentWidget() != widget->parentWidget() ||
                    other->kind() == platform::forms::ControlKind::Frame ||
                    other->kind() == platform::forms::ControlKind::Line)
                    continue;
                const QRect both = widget->geometry().intersected(them->geometry());
                EXPECT_FALSE(both.width() > 2 && both.height() > 2)
                    << name << "." << control->name() << " over " << other->name() << " " << both.width()
                    << "x" << both.height();
            }
        }
        form->hide();
    }
}

TEST(WizardWindows, EnterGoesOnEscCancelsAndTabFollowsThePage)
{
    QtWizard run;
    run.chartReady();
    auto& first = wizard::ChartTypes(run.p);
    first.show();
    run.p.wizard.majortypestring = "gantt";
    run.p.wizard.minortypestring = "nocolumns";
    QWidget* window = run.desktop.windowOf(first);
    // The Tab chain: the page's own controls top to bottom, then the buttons that go on.
    std::vector<std::string> chain;
    QWidget* at = run.desktop.widgetOf(first.MajorType);
    for (int i = 0; i < 12 && at; ++i, at = at->nextInFocusChain()) {
        while (at && !at->isVisible())
            at = at->nextInFocusChain();
        if (!at || !(at->focusPolicy() & Qt::TabFocus)) continue;
        if (!at->objectName().isEmpty()) chain.push_back(at->objectName().toStdString());
    }
    const auto position = [&](const char* name) {
        return std::find(chain.begin(), chain.end(), name) - chain.begin();
    };
    // The button row left to right, as its buttons stand.
    std::vector<std::string> row;
    for (const auto& name : chain)
        if (name == "Main" || name == "Cancel" || name == "Back" || name == "Next" || name == "Finish" ||
            name == "Helpbutton")
            row.push_back(name);
    EXPECT_EQ(row, (std::vector<std::string>{"Main", "Cancel", "Back", "Next", "Finish", "Helpbutton"}))
        << ::testing::PrintToString(chain);
    EXPECT_LT(position("MajorType"), position("MinorType")) << ::testing::PrintToString(chain);
    EXPECT_LT(position("MinorType"), position("Main")) << ::testing::PrintToString(chain);
    const std::vector<QWidget*> rowWidgets{
        run.desktop.widgetOf(first.Main),   run.desktop.widgetOf(first.Cancel),
        run.desktop.widgetOf(first.Back),   run.desktop.widgetOf(first.Next),
        run.desktop.widgetOf(first.Finish), run.desktop.widgetOf(first.Helpbutton)};
    for (size_t i = 1; i < rowWidgets.size(); ++i)
        EXPECT_LT(rowWidgets[i - 1]->x(), rowWidgets[i]->x()) << i;

    // The page opens with the focus on its first control, not on a button: Enter presses Next.
    QWidget* focused = window->focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(qobject_cast<QPushButton*>(focused), nullptr) << focused->objectName().toStdString();
    QApplication::processEvents(); // the windows' own events first, as before any key of a user
    QTest::keyClick(focused, Qt::Key_Return);
    EXPECT_FALSE(endedTheProgram(run.desktop));
    auto& text = wizard::charttext(run.p);
    ASSERT_NE(run.desktop.windowOf(text), nullptr);
    EXPECT_TRUE(run.desktop.windowOf(text)->isVisible());
    EXPECT_FALSE(window->isVisible());
    // The last title box hands Tab to the row's first button.
    QWidget* last = run.desktop.widgetOf(text.title2override);
    QWidget* after = last->nextInFocusChain();
    while (after && (!after->isVisible() || !(after->focusPolicy() & Qt::TabFocus)))
        after = after->nextInFocusChain();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->objectName().toStdString(), "Main");
    // Esc presses Cancel: the program ends.
    run.desktop.widgetOf(text.title1override)->setFocus();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : run.desktop.windowOf(text),
                    Qt::Key_Escape);
    EXPECT_TRUE(endedTheProgram(run.desktop));
}

// An open drop-down list takes its own Esc and Enter: Esc closes the list, Enter picks the entry;
// neither cancels the wizard nor goes on to the next page.
TEST(WizardWindows, AnOpenListTakesItsOwnEscAndEnter)
{
    QtWizard run;
    run.chartReady();
    auto& first = wizard::ChartTypes(run.p);
    first.show();
    auto& layout = wizard::FinalOptions(run.p);
    struct Case {
        platform::forms::Form* page;
        platform::forms::ComboBox* list;
    };
    for (const Case& c : {Case{&first, &first.MinorType}, Case{&first, &first.MajorType},
                          Case{&layout, &layout.PaperSizes}}) {
        SCOPED_TRACE(c.page->name() + "." + c.list->name());
        c.page->show();
        QApplication::processEvents();
        QWidget* window = run.desktop.windowOf(*c.page);
        QComboBox* combo = openList(run.desktop, *c.list);
        ASSERT_NE(combo, nullptr);
        pressKey(Qt::Key_Escape);
        EXPECT_FALSE(endedTheProgram(run.desktop));
        EXPECT_FALSE(combo->view()->isVisible());
        EXPECT_TRUE(window->isVisible());

        const std::string before = c.list->text();
        combo = openList(run.desktop, *c.list);
        const int at = std::max(0, combo->view()->currentIndex().row());
        pressKey(Qt::Key_Down);
        pressKey(Qt::Key_Return);
        EXPECT_FALSE(endedTheProgram(run.desktop));
        EXPECT_FALSE(combo->view()->isVisible());
        EXPECT_TRUE(window->isVisible());
        // Only the page itself is shown: Enter went to the list, not to Next.
        for (auto* page : wizard::madePages(run.p))
            if (page != c.page && page->loaded()) {
                EXPECT_FALSE(page->visible()) << page->name();
            }
        if (at + 1 < combo->count()) {
            EXPECT_EQ(c.list->text(), combo->itemText(at + 1).toStdString()) << "was " << before;
        }
        c.page->hide();
    }
    // With no list open, Enter still goes on and Esc still cancels.
    first.show();
    QApplication::processEvents();
    run.desktop.widgetOf(first.MinorType)->setFocus();
    pressKey(Qt::Key_Escape);
    EXPECT_TRUE(endedTheProgram(run.desktop));
}

// Down steps through the type list entry by entry to its last, the box's text always one of its
// entries, and the category box is wide enough for its longest entry.
TEST(WizardWindows, DownStepsTheTypeListAndTheBoxesShowTheirWholeEntries)
{
    QtWizard run;
    run.chartReady();
    auto& first = wizard::ChartTypes(run.p);
    first.show();
    auto* categories = qobject_cast<QComboBox*>(run.desktop.widgetOf(first.MajorType));
    ASSERT_NE(categories, nullptr);
    const int index = categories->findText("Coded Summary");
    categories->setCurrentIndex(index);
    emit categories->activated(index);
    QApplication::processEvents();
    EXPECT_FALSE(endedTheProgram(run.desktop));
    ASSERT_EQ(first.MinorType.text(), "Dynamic Rollup");
    run.desktop.widgetOf(first.MinorType)->setFocus();
    std::vector<std::string> stepped{first.MinorType.text()};
    for (int i = 0; i < 4; ++i) {
        pressKey(Qt::Key_Down);
        EXPECT_FALSE(endedTheProgram(run.desktop));
        stepped.push_back(first.MinorType.text());
    }
    EXPECT_EQ(stepped,
              (std::vector<std::string>{"Dynamic Rollup", "Coded Symbols", "Coded Symbols with Slips",
                                        "Coded Presentation Timeline", "Coded Presentation Timeline"}));
    EXPECT_EQ(run.p.wizard.minortypestring, "codedpresentationtimeline");
    // Every box of the page is as wide as its longest entry (its text field, less the arrow).
    for (auto* list : {&first.MajorType, &first.MinorType}) {
        auto* combo = qobject_cast<QComboBox*>(run.desktop.widgetOf(*list));
        const QLineEdit* edit = combo->lineEdit();
        int widest = 0;
        for (int i = 0; i < combo->count(); ++i)
            widest = std::max(widest, edit->fontMetrics().horizontalAdvance(combo->itemText(i)));
        EXPECT_GE(edit->width(), widest) << list->name();
    }
}

// Done on the code-name dialog brings the page back with Enter going on, and the dialog says what
// to type.
TEST(WizardWindows, AfterTheCodeNamesEnterGoesOnAndTheDialogSaysWhatToType)
{
    QtWizard run;
    run.chartReady();
    auto& rollup = wizard::DynamicRollup(run.p);
    rollup.show();
    QApplication::processEvents();
    QTest::mouseClick(run.desktop.widgetOf(rollup.Command4), Qt::LeftButton);
    QApplication::processEvents();
    auto& names = wizard::SetCodeNames(run.p);
    ASSERT_TRUE(names.visible());
    auto* instructions = qobject_cast<QLabel*>(run.desktop.widgetOf(names.Instructions));
    ASSERT_NE(instructions, nullptr);
    EXPECT_TRUE(instructions->isVisible());
    EXPECT_NE(instructions->text().indexOf("code"), -1);
    QTest::mouseClick(run.desktop.widgetOf(names.Done), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(names.visible());
    pressKey(Qt::Key_Return);
    EXPECT_FALSE(endedTheProgram(run.desktop));
    EXPECT_FALSE(names.visible());
    EXPECT_FALSE(rollup.visible());
    EXPECT_TRUE(wizard::FinalOptions(run.p).visible());
}

// The code-name dialog as a window on a plan with codes: its box lists the keys of the plan's lines
// after the stored table, and a title typed after one is what Done stores.
TEST(WizardWindows, TheCodeNameDialogListsTheKeysOfThePlansLinesToTitle)
{
    QtWizard run;
    run.settings.set("DynamicCodeNames", "ABCDEFG Design phase");
    run.start(std::string(PRW_SOURCE_DIR) + "/tests/data/chartfamilies/coded-rollup.xml", "dynamicrollup");
    auto& rollup = wizard::DynamicRollup(run.p);
    rollup.show();
    QApplication::processEvents();
    ASSERT_EQ(rollup.Length.text(), "4");
    QTest::mouseClick(run.desktop.widgetOf(rollup.Command4), Qt::LeftButton);
    QApplication::processEvents();
    auto& names = wizard::SetCodeNames(run.p);
    ASSERT_TRUE(names.visible());
    auto* box = qobject_cast<QPlainTextEdit*>(run.desktop.widgetOf(names.Codenames));
    ASSERT_NE(box, nullptr);
    const auto lines = [](const std::string& text) {
        auto all = common::split(text, "\n");
        for (auto& line : all)
            if (!line.empty() && line.back() == '\r') line.pop_back();
        return all;
    };
    // ABCDE1 and abcde2 make the line ABCD, which the stored code titles.
    EXPECT_EQ(lines(box->toPlainText().toStdString()),
              (std::vector<std::string>{"ABCDEFG Design phase", "AB ", "W ", "MANY "}));
    // The last key's title, typed at the end of the box.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(box, "Many tasks");
    QApplication::processEvents();
    QTest::mouseClick(run.desktop.widgetOf(names.Done), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(names.visible());
    EXPECT_EQ(lines(run.settings.get("dynamiccodenames").value_or("")),
              (std::vector<std::string>{"ABCDEFG Design phase", "MANY Many tasks"}));
}

// A column box's first drop-down fills the ten column lists with every field (some 650 each):
// the list opens at once, not after the quarter of a minute that measuring every entry again at
// each one added took, and the box and its list are as wide as their widest entry.
TEST(WizardWindows, AColumnListOpensAtOnceWithAllItsFields)
{
    QtWizard run;
    run.chartReady();
    startup::setupenterprisefields(run.p);
    auto& page = wizard::choosecolumns(run.p);
    page.show();
    auto* combo = qobject_cast<QComboBox*>(run.desktop.widgetOf(page.columnright2));
    ASSERT_NE(combo, nullptr);
    QElapsedTimer clock;
    clock.start();
    combo->showPopup();
    QApplication::processEvents();
    const qint64 took = clock.elapsed();
    EXPECT_TRUE(combo->view()->isVisible());
    EXPECT_GT(combo->count(), 600);
    EXPECT_EQ(combo->count(), page.columnright2.listCount());
    EXPECT_LT(took, 3000) << "ms to open the list";
    const QFontMetrics metrics(combo->view()->font());
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)));
    EXPECT_GE(combo->view()->width(), widest);
    combo->hidePopup();
}

// The data graph page's preview shows the graph Finish builds: the chosen field's values (the
// plan's total, gathered into the preview's weeks) in the kind of graph chosen and in the plan's
// money, and no graph once the box is cleared. The example plan in dollars, a real one in pounds.
TEST(WizardWindows, TheDataGraphPreviewShowsTheChosenGraphAsFinishBuildsIt)
{
    struct Case {
        std::string plan;
        const char* currency;
    };
    const std::vector<Case> cases = {
        {std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml", "$"},
        {std::string(PRW_SHARED_PLANS) + "/mspdiassignmentfields.xml", "\xc2\xa3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plan);
        if (!std::filesystem::exists(c.plan)) continue; // the real plans are not everywhere
        QtWizard run;
        ASSERT_NO_FATAL_FAILURE(run.toTheDataGraphPage(c.plan));
        auto click = [&](platform::forms::Control& control) { run.click(control); };
        auto& page = wizard::Datagraphs(run.p);
        ASSERT_TRUE(run.desktop.windowOf(page)->isVisible());
        const auto& preview = chartOf(run.p.startup.objdraywizard);
        EXPECT_EQ(preview.graphs.at(0).height, 0.0);
        const std::string frameless = page.Picture3.picture()->bytes;

        click(page.ShowGraph1);
        auto* list = qobject_cast<QComboBox*>(run.desktop.widgetOf(page.first));
        ASSERT_NE(list, nullptr);
        const int actual = list->findText("Actual Cost");
        ASSERT_GE(actual, 0);
        auto choose = [&] {
            list->setCurrentIndex(actual);
            emit list->activated(actual);
            QApplication::processEvents();
        };
        choose();
        click(page.cum1);
        click(page.Graph1Type);

        const auto& graph = preview.graphs.at(0);
        EXPECT_TRUE(graph.show);
        EXPECT_GT(graph.height, 0.0);
        EXPECT_EQ(graph.sets, std::vector<std::string>{"Actual Cost"});
        EXPECT_EQ(graph.lineBar, "bar");
        const auto shown = valueSetTotal(preview, "Actual Cost");
        ASSERT_TRUE(shown.has_value());
        EXPECT_GT(*shown, 0.0) << "the preview's graph holds no values";
        for (const auto& set : preview.valueSets)
            if (set.name == "Actual Cost") {
                EXPECT_TRUE(set.show.at("graphcumulative"));
            }
        const std::string money = run.p.startup.objdraywizard->getmiscproperty("CurrencySymbol").toText();
        EXPECT_EQ(money, c.currency);
        EXPECT_NE(page.Picture3.picture()->bytes, frameless) << "the preview was not drawn again";

        // Cleared, the graph leaves the preview, as it would leave the chart.
        click(page.ShowGraph1);
        EXPECT_EQ(preview.graphs.at(0).height, 0.0);
        click(page.ShowGraph1);
        choose();

        std::vector<std::string> seen;
        EXPECT_GT(finishAndWatch(run, page.Finish, false, seen), 0);
        const auto& built = chartOf(run.p.builder.objdrayline);
        EXPECT_EQ(built.graphs.at(0).sets, std::vector<std::string>{"Actual Cost"});
        EXPECT_EQ(built.graphs.at(0).lineBar, "bar");
        EXPECT_EQ(run.p.builder.objdrayline->getmiscproperty("CurrencySymbol").toText(), money);
        const auto total = valueSetTotal(built, "Actual Cost");
        ASSERT_TRUE(total.has_value());
        EXPECT_NEAR(*total, *shown, 0.005 * *total) << "the preview's graph is not the plan's";
    }
}

// The column page's preview shows a column as it is picked, and the symbol text page's preview
// shows the titles its boxes hold from the moment it opens, before any box is left.
TEST(WizardWindows, ThePreviewShowsWhatThePagesBoxesHoldAsTheyOpenAndChange)
{
    QtWizard run;
    run.start(std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml", "basicgantt");
    QTest::mouseClick(run.desktop.widgetOf(wizard::ChartTypes(run.p).Next), Qt::LeftButton);
    QApplication::processEvents();
    auto& columns = wizard::choosecolumns(run.p);
    ASSERT_TRUE(run.desktop.windowOf(columns)->isVisible());
    const auto& preview = chartOf(run.p.startup.objdraywizard);

    // The Basic Gantt sets up columns 1 to 3 and 11 itself; the second right box is free.
    QComboBox* list = openList(run.desktop, columns.columnright2);
    ASSERT_NE(list, nullptr);
    const int cost = list->findText("Cost");
    ASSERT_GE(cost, 0);
    list->setCurrentIndex(cost);
    emit list->activated(cost);
    list->hidePopup();
    QApplication::processEvents();
    const auto& column = preview.columns.at(11);
    EXPECT_EQ(column.heading1, "Cost");
    EXPECT_GT(column.width, 0.0);
    EXPECT_FALSE(column.hidden);

    QTest::mouseClick(run.desktop.widgetOf(columns.Next), Qt::LeftButton);
    QApplication::processEvents();
    auto& text = wizard::charttext(run.p);
    ASSERT_TRUE(run.desktop.windowOf(text)->isVisible());
    EXPECT_EQ(text.title1override.text(), "Office move");
    EXPECT_EQ(preview.titles[0], text.title1override.text());
    EXPECT_EQ(preview.titles[1], text.title2override.text());
    EXPECT_FALSE(endedTheProgram(run.desktop));
}

// A value-set box takes a field of its list and nothing else. Typed into the box as it shows
// "none", "Actual Cost" reads "noneActual Cost": Enter and Finish say so and the page stays, with
// no graph of that name; the entry typed over the box's text goes on and Finish builds its graph.
TEST(WizardWindows, AValueSetBoxRefusesTypedTextThatIsNoEntryOfItsList)
{
    QtWizard run;
    ASSERT_NO_FATAL_FAILURE(
        run.toTheDataGraphPage(std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml"));
    auto click = [&](platform::forms::Control& control) { run.click(control); };
    auto& page = wizard::Datagraphs(run.p);
    QWidget* window = run.desktop.windowOf(page);
    ASSERT_TRUE(window->isVisible());
    click(page.ShowGraph1);
    ASSERT_EQ(common::keyOf(page.first.text()), "none");

    // Every message box the page shows, closed with its OK as a user closes it.
    std::vector<std::string> said;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            said.push_back(box->text().toStdString());
            box->accept();
        }
    });
    answer.start(0);

    auto* combo = qobject_cast<QComboBox*>(run.desktop.widgetOf(page.first));
    ASSERT_NE(combo, nullptr);
    QLineEdit* edit = combo->lineEdit();
    combo->setFocus();
    QApplication::processEvents();
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, "Actual Cost");
    EXPECT_EQ(page.first.text(), "noneActual Cost");
    pressKey(Qt::Key_Return);
    EXPECT_FALSE(endedTheProgram(run.desktop));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("\"noneActual Cost\""), std::string::npos) << said[0];
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(wizard::DataGraph2(run.p).visible());
    QTest::mouseClick(run.desktop.widgetOf(page.Finish), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(endedTheProgram(run.desktop)) << "Finish built the chart";
    EXPECT_EQ(said.size(), 2u);
    EXPECT_TRUE(window->isVisible());

    // The entry typed over the box's text is taken: Enter goes on to graph 2, Finish builds it.
    window->activateWindow();
    combo->setFocus();
    QApplication::processEvents();
    QTest::keyClick(edit, Qt::Key_End);
    for (size_t typed = page.first.text().size(); typed > 0; --typed)
        QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, "Actual Cost");
    EXPECT_EQ(page.first.text(), "Actual Cost");
    pressKey(Qt::Key_Return);
    EXPECT_FALSE(endedTheProgram(run.desktop));
    auto& second = wizard::DataGraph2(run.p);
    EXPECT_TRUE(second.visible());
    std::vector<std::string> seen;
    EXPECT_GT(finishAndWatch(run, second.Finish, false, seen), 0);
    answer.stop();
    EXPECT_EQ(said.size(), 2u);
    EXPECT_EQ(chartOf(run.p.builder.objdrayline).graphs.at(0).sets, std::vector<std::string>{"Actual Cost"});
    EXPECT_EQ(run.settings.get("costtype1").value_or(""), "actualcost");
}
