// Forms shown as Qt windows (QT_QPA_PLATFORM=offscreen): what the model holds is what the window
// shows, and what the user does in the window reaches the model's handlers in the focus order.
#include "qttestdesktop.h"

#include "common/errors.h"
#include "platform/forms.h"

#include <QBuffer>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::forms;
using platform::qt::QtDesktop;

namespace {

using Log = std::vector<std::string>;

class SmallPage : public Form {
  public:
    // Members are built before this body runs, so the controls exist by the time their handlers
    // are attached. The handlers capture `this` and write to the page's own log, which the tests
    // then compare whole, in order.
    explicit SmallPage(FormHost* host) : Form("SmallPage", host)
    {
        {
            // The object returned by designing() lives until the inner block closes, so the
            // caption and the position are set while it exists and the handlers are attached after
            // it is gone.
            auto design = designing();
            setCaption("Project to Drayline Wizard");
            move(1500, 1500, 4500, 3000);
        }
        Next.onClick = [this] { log.push_back("Next_Click"); };
        Fields.onLostFocus = [this] { log.push_back("Fields_LostFocus"); };
        Fields.onChange = [this] { log.push_back("Fields_Change " + Fields.text()); };
        Fields.onClick = [this] { log.push_back("Fields_Click " + Fields.text()); };
        Fields.onKeyDown = [this](int keyCode, int) {
            log.push_back("Fields_KeyDown " + std::to_string(keyCode));
        };
        // The list is filled only while it is empty, so a second drop-down adds no duplicates.
        // "Baseline  Cost" has two spaces on purpose: a text that is trimmed or collapsed on its
        // way through the window would fail the comparison later.
        Fields.onDropDown = [this] {
            log.push_back("Fields_DropDown");
            if (Fields.listCount() == 0)
                for (auto field : {"Name", "Baseline  Cost"})
                    Fields.addItem(field);
        };
        // The handler is in place before the range is set, so a change event raised by setMin or
        // setMax would land in the log. The tests that compare the whole log from the start expect
        // none.
        Lines.onChange = [this] { log.push_back("Lines_Change " + std::to_string(Lines.value())); };
        Lines.setMin(2);
        Lines.setMax(55);
    }
    // Declared before the controls and therefore destroyed after them: a handler that still ran
    // while a control is torn down would find the log alive.
    Log log;
    ComboBox Fields{*this, "Fields", {150, 150, 2400, 315}};
    CheckBox Legend{*this, "Legend", {150, 600, 2400, 255}, "Show Legend"};
    // The frame has to be declared before its option buttons, because they take it as their parent
    // when they are constructed. Their positions count from the frame's corner, not the form's.
    Frame Status{*this, "Status", {150, 900, 2400, 900}, "Status"};
    OptionButton Option1{Status, "Option1", {150, 240, 2000, 255}, "Date"};
    OptionButton Option2{Status, "Option2", {150, 540, 2000, 255}, "Number"};
    VScrollBar Lines{*this, "Lines", {2700, 150, 255, 1200}};
    Line Rule{*this, "Rule", 150, 2250, 4350, 2250};
    CommandButton Next{*this, "Next", {3300, 2400, 1050, 375}, "Next >"};
};

// Finds the widget that stands for a control and casts it to the class the test expects. A control
// without a widget, or with one of another class, gives null and a failure naming the control.
// EXPECT is used because ASSERT can only stand in a function that returns void.
template <typename W> W* widget(const Control& control)
{
    auto* found = qobject_cast<W*>(testDesktop().widgetOf(control));
    EXPECT_NE(found, nullptr) << control.name();
    return found;
}

} // namespace

TEST(FormView, ASmallFormIsShownAtItsPlaceAndSizeAndAClickReachesTheHandler)
{
    QtDesktop& desktop = testDesktop();
    SmallPage page(desktop.formHost());
    page.show();
    QWidget* window = desktop.windowOf(page);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle().toStdString(), "Project to Drayline Wizard");

    // The form is laid out in twips and the window in pixels, so the expected sizes are divided by
    // the screen's own ratio. At 15 twips per pixel the 4500 by 3000 form is 300 by 200 pixels,
    // and Next stands at 220, 160 with a size of 70 by 25.
    const int x = desktop.twipsPerPixelX(), y = desktop.twipsPerPixelY();
    EXPECT_EQ(window->grab().size(), QSize(4500 / x, 3000 / y));
    auto* next = widget<QPushButton>(page.Next);
    EXPECT_EQ(next->geometry(), QRect(3300 / x, 2400 / y, 1050 / x, 375 / y));
    EXPECT_EQ(next->text().toStdString(), "Next >");
    // A control in a frame stands relative to the frame.
    EXPECT_EQ(widget<QRadioButton>(page.Option2)->parentWidget(), desktop.widgetOf(page.Status));

    QTest::mouseClick(next, Qt::LeftButton);
    // Comparing the whole log also proves that building and showing the form ran none of the
    // logging handlers.
    EXPECT_EQ(page.log, Log{"Next_Click"});
}

TEST(FormView, LostFocusOfTheControlLeftRunsBeforeTheButtonsClick)
{
    QtDesktop& desktop = testDesktop();
    SmallPage page(desktop.formHost());
    page.show();
    QWidget* window = desktop.windowOf(page);
    window->activateWindow();
    // Qt gives a widget the keyboard focus only in an active window. Without this wait no focus
    // would be lost, and Fields_LostFocus would be missing from the log.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    auto* fields = widget<QComboBox>(page.Fields);
    QTest::mouseClick(fields->lineEdit(), Qt::LeftButton);
    QTest::keyClicks(fields->lineEdit(), "Na");
    QTest::mouseClick(widget<QPushButton>(page.Next), Qt::LeftButton);
    // Each key reports KeyDown before the Change it causes. The codes name the key and not the
    // character: 78 is N and 65 is A, although a small "a" was typed. The press on Next takes the
    // focus from the combo box and the release completes the click, hence the order of the last
    // two entries.
    EXPECT_EQ(page.log, (Log{"Fields_KeyDown 78", "Fields_Change N", "Fields_KeyDown 65", "Fields_Change Na",
                             "Fields_LostFocus", "Next_Click"}));
}

TEST(FormView, ComboBoxesKeepTypedTextExactlyAndChoosingFiresClick)
{
    QtDesktop& desktop = testDesktop();
    SmallPage page(desktop.formHost());
    page.show();
    QWidget* window = desktop.windowOf(page);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* fields = widget<QComboBox>(page.Fields);

    // Dropping down runs the page's onDropDown, which finds no entries and adds two; the widget
    // has to show them although they were added while it was opening.
    fields->showPopup(); // the list fills itself as it drops down
    fields->hidePopup();
    EXPECT_EQ(fields->count(), 2);

    fields->lineEdit()->setFocus();
    fields->lineEdit()->clear();
    QTest::keyClicks(fields->lineEdit(), "name");
    QTest::keyClick(fields->lineEdit(), Qt::Key_Return);
    // Enter neither completes nor picks the entry that differs in case, nor adds the text.
    EXPECT_EQ(page.Fields.text(), "name");
    // Index -1 means that no entry is chosen: "name" differs from the entry "Name" in case, so it
    // stays free text.
    EXPECT_EQ(page.Fields.listIndex(), -1);
    EXPECT_EQ(fields->count(), 2);
    EXPECT_EQ(fields->currentText().toStdString(), "name");

    // The drop-down and the typing have filled the log, so it is emptied to leave only what
    // choosing an entry reports.
    page.log.clear();
    // Sends the signal Qt gives when the user picks an entry, here the second. Emitting it by hand
    // does not move the combo box's own index, so the index and text checked below must come from
    // what the desktop does on the signal. Choosing logs a Click and no Change.
    emit fields->activated(1);
    EXPECT_EQ(page.log, Log{"Fields_Click Baseline  Cost"});
    EXPECT_EQ(page.Fields.listIndex(), 1);
    EXPECT_EQ(fields->lineEdit()->text().toStdString(), "Baseline  Cost");
}

TEST(FormView, WhatCodeSetsIsWhatTheWindowShows)
{
    QtDesktop& desktop = testDesktop();
    SmallPage page(desktop.formHost());
    page.show();
    // These values are set after show(), so they must reach widgets that already exist rather than
    // be read once when the window is made.
    page.Legend.setValue(1);
    page.Option1.setValue(true);
    // Both options share the frame Status, so turning on the second turns off the first, in the
    // window as well.
    page.Option2.setValue(true);
    page.Next.setEnabled(false);
    // 90 is above the maximum of 55 set in the constructor, so the bar is expected to stop at 55.
    page.Lines.setValue(90);
    for (int i = 0; i < 1300; ++i)
        page.Fields.addItem("Field " + std::to_string(i));
    // The entries run from "Field 0" to "Field 1299", so this text equals the entry at index 7.
    // Setting a text that is in the list selects that entry, which the currentIndex check below
    // relies on.
    page.Fields.setText("Field 7");

    EXPECT_TRUE(widget<QCheckBox>(page.Legend)->isChecked());
    EXPECT_FALSE(widget<QRadioButton>(page.Option1)->isChecked());
    EXPECT_TRUE(widget<QRadioButton>(page.Option2)->isChecked());
    EXPECT_FALSE(widget<QPushButton>(page.Next)->isEnabled());
    EXPECT_EQ(widget<QScrollBar>(page.Lines)->value(), 55);
    auto* fields = widget<QComboBox>(page.Fields);
    EXPECT_EQ(fields->count(), 1300);
    EXPECT_EQ(fields->currentIndex(), 7);
    EXPECT_EQ(fields->itemText(1299).toStdString(), "Field 1299");
    // Clearing empties the edit line as well as the list: the text "Field 7" must not stay behind.
    page.Fields.clear();
    EXPECT_EQ(fields->count(), 0);
    EXPECT_EQ(fields->lineEdit()->text().toStdString(), "");

    // A user's click on an option button that is on already leaves it on.
    QTest::mouseClick(widget<QRadioButton>(page.Option2), Qt::LeftButton);
    EXPECT_TRUE(widget<QRadioButton>(page.Option2)->isChecked());
    EXPECT_TRUE(page.Option2.value());
}

TEST(FormView, TheModalDateDialogReturnsWhenItHidesItself)
{
    QtDesktop& desktop = testDesktop();
    SmallPage page(desktop.formHost());
    Form picker("SelectDate", desktop.formHost());
    MonthView monthView1(picker, "MonthView1", {0, 0, 3600, 2700});
    common::DateTime picked{};
    monthView1.onDateClick = [&](common::DateTime date) {
        picked = date;
        // Hiding the form from inside its own handler is what ends showModal() further down.
        picker.hide();
    };
    page.show();
    // Queued before showModal(), because that call does not return until the dialog is hidden. The
    // timer fires inside the dialog's own event loop, when the calendar is on screen and can be
    // clicked.
    QTimer::singleShot(0, [&] {
        auto* calendar = qobject_cast<QCalendarWidget*>(desktop.widgetOf(monthView1));
        ASSERT_NE(calendar, nullptr);
        EXPECT_TRUE(calendar->window()->isModal());
        emit calendar->clicked(QDate(2025, 3, 14));
    });
    picker.showModal(&page);
    // The handler stores the date before it hides the form, so the value is ready as soon as
    // showModal() returns.
    EXPECT_EQ(picked, common::makeDate(2025, 3, 14));
    EXPECT_FALSE(desktop.windowOf(picker)->isVisible());
}

TEST(FormView, TheLoopEndsWithTheLastFormOrWithTheProgram)
{
    QtDesktop& desktop = testDesktop();
    {
        // Each half has its own block, so the first page is destroyed before the second loop
        // starts and cannot keep that loop running.
        SmallPage page(desktop.formHost());
        // Replaces the logging handler from the constructor. Hiding the only visible form must
        // make runEventLoop() return; otherwise the test would hang here.
        page.Next.onClick = [&] { page.hide(); };
        page.show();
        QTimer::singleShot(0, [&] { widget<QPushButton>(page.Next)->click(); });
        desktop.runEventLoop();
        EXPECT_FALSE(page.visible());
    }
    {
        SmallPage page(desktop.formHost());
        // The handler runs deep inside the event loop, and its exception has to come out of
        // runEventLoop() to the caller.
        page.Next.onClick = [] { throw common::ProgramEnd{}; };
        page.show();
        QTimer::singleShot(0, [&] { widget<QPushButton>(page.Next)->click(); });
        EXPECT_THROW(desktop.runEventLoop(), common::ProgramEnd);
    }
}

TEST(FormView, TheCloseBoxAsksTheFormAndTheWindowFollowsTheUsersMove)
{
    QtDesktop& desktop = testDesktop();
    SmallPage page(desktop.formHost());
    int cancel = 1;
    // The handler reads `cancel` at each call, so the test changes the answer between two closes:
    // 1 refuses and leaves form and window visible, 0 lets both go.
    page.onQueryUnload = [&](int& answer, int mode) {
        EXPECT_EQ(mode, FormControlMenu);
        answer = cancel;
    };
    page.show();
    QWidget* window = desktop.windowOf(page);
    window->close();
    EXPECT_TRUE(page.visible());
    EXPECT_TRUE(window->isVisible());
    cancel = 0;
    window->close();
    EXPECT_FALSE(page.visible());
    EXPECT_FALSE(window->isVisible());

    page.show();
    window->move(200, 120);
    // The move may reach the form through a queued event, so the queue is run before its position
    // is read. The form then reports twips: at 15 per pixel, 200 pixels are 3000.
    QCoreApplication::processEvents();
    EXPECT_EQ(page.left(), 200L * desktop.twipsPerPixelX());
    EXPECT_EQ(page.top(), 120L * desktop.twipsPerPixelY());
}

TEST(FormView, PicturesAreShownScaledToTheirBox)
{
    QtDesktop& desktop = testDesktop();
    Form page("ChartTypes", desktop.formHost());
    PictureBox picture1(page, "picture1", {0, 0, 3000, 1500});
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // A picture travels as encoded bytes with the name of their format, so the image is first
    // written as a PNG into memory.
    picture1.setPicture({"png", png.toStdString()});
    page.show();

    QImage shown = desktop.widgetOf(picture1)->grab().toImage();
    const int x = desktop.twipsPerPixelX(), y = desktop.twipsPerPixelY();
    // ASSERT rather than EXPECT, since the points below are read from this image. At 15 twips per
    // pixel the box is 200 by 100, so the picture of 8 by 4 must grow 25 times; drawn at its own
    // size it would leave the centre and the far corner without red.
    ASSERT_EQ(shown.size(), QSize(3000 / x, 1500 / y));
    // The 2:1 picture fills the 2:1 box, corner to corner.
    for (QPoint at : {QPoint(1, 1), shown.rect().center(), QPoint(shown.width() - 2, shown.height() - 2)})
        EXPECT_EQ(QColor(shown.pixel(at)), QColor(Qt::red)) << at.x() << "," << at.y();
}

TEST(FormView, F1OnAControlOpensItsHelpTopic)
{
    QtDesktop& desktop = testDesktop();
    SmallPage page(desktop.formHost());
    long asked = 0;
    page.onHelpKey = [&](long contextId) { asked = contextId; };
    page.Next.setHelpContextId(13);
    page.show();
    // The key goes to the button, while the handler belongs to the form: the button's context
    // number 13 has to be passed up with it.
    QTest::keyClick(desktop.widgetOf(page.Next), Qt::Key_F1);
    EXPECT_EQ(asked, 13);
}
