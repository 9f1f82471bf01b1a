// The Qt desktop's own members: message boxes, clipboard, help, file filters, Esc.
#include "qttestdesktop.h"

#include "platform/forms.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace platform;

// Runs each set of buttons once, pressing a button from inside the open box, and checks both what
// was shown and what was returned. For OKCancel the box must hold exactly Ok and Cancel, and
// pressing Cancel must return MessageAnswer::Cancel.
TEST(QtDesktop, MessageBoxesHaveExactlyTheButtonsAsked)
{
    struct Case {
        MessageButtons buttons;
        QMessageBox::StandardButtons shown;
        QMessageBox::StandardButton press;
        MessageAnswer answer;
    };
    const Case cases[] = {
        {MessageButtons::OK, QMessageBox::Ok, QMessageBox::Ok, MessageAnswer::OK},
        {MessageButtons::OKCancel, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel,
         MessageAnswer::Cancel},
        {MessageButtons::YesNo, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, MessageAnswer::No},
        {MessageButtons::YesNoCancel, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
         QMessageBox::Yes, MessageAnswer::Yes},
        {MessageButtons::RetryCancel, QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry,
         MessageAnswer::Retry},
    };
    for (const auto& c : cases) {
        // Filled by the timer while the box is open and compared after it has closed, when the box
        // can no longer be asked.
        QMessageBox::StandardButtons seen;
        QString text, title;
        // messageBox() blocks until it is answered, so the answer is queued beforehand. The timer
        // fires in the box's own event loop, where the box is the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = box->standardButtons();
            text = box->text();
            title = box->windowTitle();
            box->button(c.press)->click();
        });
        MessageAnswer answer =
            testDesktop().messageBox("Export Complete.", c.buttons, "Message from Drayline");
        // Equality on the whole set of flags fails for an extra button as well as for a missing
        // one.
        EXPECT_EQ(seen, c.shown);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(text.toStdString(), "Export Complete.");
        EXPECT_EQ(title.toStdString(), "Message from Drayline");
    }
}

TEST(QtDesktop, EscClosesOnlyABoxThatHasACancel)
{
    struct Case {
        MessageButtons buttons;
        MessageAnswer answer;
    };
    // A lone OK can be dismissed with Esc and counts as OK, and OKCancel gives Cancel. YesNo has
    // no button that Esc could mean, so the box stays open and the Yes comes from the click in the
    // timer below.
    const Case cases[] = {{MessageButtons::OK, MessageAnswer::OK},
                          {MessageButtons::OKCancel, MessageAnswer::Cancel},
                          {MessageButtons::YesNo, MessageAnswer::Yes}};
    for (const auto& c : cases) {
        QTimer::singleShot(0, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // sendEvent() delivers the key before it returns, so the next check already sees
            // whether the box has closed.
            QApplication::sendEvent(box, &escape);
            // A box that Esc cannot close is still there: answer it with its first button.
            if (QApplication::activeModalWidget() == box) box->button(QMessageBox::Yes)->click();
        });
        EXPECT_EQ(testDesktop().messageBox("Continue?", c.buttons), c.answer);
    }
}

TEST(QtDesktop, ClipboardKeepsTextAndPictures)
{
    auto& desktop = testDesktop();
    desktop.setClipboardText("Refresh report");
    EXPECT_EQ(desktop.clipboardText(), "Refresh report");
    // With plain text on the clipboard there is no picture, and asking for one gives an empty
    // optional instead of an error.
    EXPECT_FALSE(desktop.clipboardPicture().has_value());

    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>";
    // This first picture has no bitmap beside it; its format and bytes must come back unchanged.
    desktop.setClipboardPicture({"svg", svg});
    auto picture = desktop.clipboardPicture();
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->format, "svg");
    EXPECT_EQ(picture->bytes, svg);

    // A chart page goes as its drawing with a bitmap beside it, both offered to other programs.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    desktop.setClipboardPicture({"svg", svg, png.toStdString(), 792, 612});
    // Reads Qt's clipboard directly rather than through the desktop, to see the formats offered to
    // other programs. The clipboard owns this object, so the test does not delete it.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat("image/svg+xml"));
    EXPECT_TRUE(data->hasFormat("image/png"));
    EXPECT_TRUE(data->hasImage());
    picture = desktop.clipboardPicture();
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->png, png.toStdString());
    // The picture's size has to survive the trip along with its bytes, so that whoever pastes it
    // gets the width of 792 that was put in.
    EXPECT_DOUBLE_EQ(picture->widthPoints, 792);
}

TEST(QtDesktop, HelpShowsOurPageOfTheTopicAndNeverFails)
{
    auto& desktop = testDesktop();
    auto folder = std::filesystem::path(testing::TempDir()) / "system";
    std::filesystem::create_directories(folder / "projecthelp");
    // The stream is a temporary and closes at the end of the statement, so the page is complete on
    // disk before showHelp() looks for it. The topic number is the page's file name, in a folder
    // named like the help file without its ending.
    std::ofstream(folder / "projecthelp" / "13.html") << "<html><body><h1>Refresh Options</h1></body></html>";

    // The program names the help file the Windows way.
    desktop.showHelp(folder.string() + "\\projecthelp.chm", 13);
    ASSERT_NE(desktop.helpWindow(), nullptr);
    EXPECT_TRUE(desktop.helpWindow()->isVisible());
    EXPECT_TRUE(desktop.helpWindow()->toPlainText().contains("Refresh Options"));

    // A help file that does not exist still leads to a window with a message in it; nothing is
    // thrown to the caller.
    desktop.showHelp("/no/such/folder/projecthelp.chm", 5);
    EXPECT_TRUE(desktop.helpWindow()->toPlainText().contains("no help page"));
}

TEST(QtDesktop, FileFiltersBecomeQtFilters)
{
    struct Case {
        const char* program;
        const char* qt;
    };
    // The program's filter alternates descriptions and patterns between bars. Each pair becomes
    // "description (patterns)", with semicolons between patterns turned into spaces and pairs
    // joined by ";;". In the first case the description already shows its pattern, and the pattern
    // is still appended, so it appears twice.
    const Case cases[] = {
        {"Project Files (*.xml)|*.xml", "Project Files (*.xml) (*.xml)"},
        {"Plans|*.xml;*.mspdi|All files|*.*", "Plans (*.xml *.mspdi);;All files (*.*)"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qt::qtFileFilter(c.program), c.qt) << c.program;
}

TEST(QtDesktop, EscIsSeenWhileWorkPollsAndOtherInputWaitsOut)
{
    auto& desktop = testDesktop();
    forms::Form page("ChartTypes", desktop.formHost());
    forms::CommandButton cancel(page, "Cancel", {0, 0, 1000, 375}, "Cancel");
    int clicks = 0;
    cancel.onClick = [&] { ++clicks; };
    page.show();
    QWidget* window = desktop.windowOf(page);

    EXPECT_FALSE(desktop.escapePressed());
    // postEvent() only queues, so the three events wait until escapePressed() looks for them. The
    // queue takes ownership, which is why they are made with new. Space pressed and released would
    // normally click the Cancel button.
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QCoreApplication::postEvent(desktop.widgetOf(cancel),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier));
    QCoreApplication::postEvent(desktop.widgetOf(cancel),
                                new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier));
    EXPECT_TRUE(desktop.escapePressed());
    // The first call uses up the key press, so one Esc is reported once and cannot stop a later
    // piece of work too.
    EXPECT_FALSE(desktop.escapePressed());
    // Neither poll may let the Space through to the button: a handler started in the middle of the
    // work would raise this count.
    EXPECT_EQ(clicks, 0);
}

TEST(QtDesktop, StatusTextAndScreen)
{
    auto& desktop = testDesktop();
    desktop.setStatusText("Task:  3 of:  12");
    // The doubled spaces must come back as they were set.
    EXPECT_EQ(desktop.statusText(), "Task:  3 of:  12");
    // Code that turns twips into pixels divides by these numbers, so zero would be fatal there.
    EXPECT_GT(desktop.twipsPerPixelX(), 0);
    EXPECT_GT(desktop.twipsPerPixelY(), 0);
}

// Qt's notices reach standard error one line each, whatever lines Qt wrote them in: the command
// tells a notice by its first words, and a second line read as a message of the program's.
TEST(QtDesktop, ANoticeOfSeveralLinesIsOneLine)
{
    // The message handler is one for the whole process, so it is set here and removed again below.
    platform::qt::routeQtNotices("prw", 4);
    testing::internal::CaptureStderr();
    // The text holds a bare line feed, a carriage return with line feed followed by an indent, and
    // a line feed at the end. The first two must each become one space, and the last must add no
    // empty line.
    qWarning("Detected locale \"C\" which is not UTF-8.\nQt depends on a UTF-8 locale,\r\n  and has "
             "switched.\n");
    qCritical("one line");
    const std::string said = testing::internal::GetCapturedStderr();
    // Null brings back Qt's default handler, so later tests do not write through this one.
    qInstallMessageHandler(nullptr);
    EXPECT_EQ(said, "prw: Qt: Detected locale \"C\" which is not UTF-8. Qt depends on a UTF-8 locale, "
                    "and has switched.\nprw: Qt: one line\n");
}
