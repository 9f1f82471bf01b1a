#pragma once
// The desktop for a person, with Qt Widgets: message boxes, the clipboard, help, the file dialog,
// the screen, the Esc key, the status line, and the windows of the forms. It also runs headless
// (QT_QPA_PLATFORM=offscreen).
#include "platform/desktop.h"
#include "platform/forms.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QApplication;
class QLabel;
class QMimeData;
class QPushButton;
class QTextBrowser;
class QWidget;

namespace platform::qt {

class FormViews;
class EscapeWatch;

// Qt's own notices go to standard error as "<program>: Qt: <notice>", apart from the program's
// messages, so that whoever starts the program can tell them from its own; debugging notices are
// left out. A fatal one (windows that cannot be opened on the display named) ends the run at once
// with `failedExitCode` and one line of the program's, where Qt would abort.
void routeQtNotices(const std::string& program, int failedExitCode);

class QtDesktop : public Desktop {
  public:
    // Uses the running QApplication, or makes one.
    QtDesktop();
    ~QtDesktop() override;
    QtDesktop(const QtDesktop&) = delete;
    QtDesktop& operator=(const QtDesktop&) = delete;

    MessageAnswer messageBox(const std::string& text, MessageButtons buttons = MessageButtons::OK,
                             const std::string& title = {}) override;
    void setClipboardText(const std::string& text) override;
    std::string clipboardText() override;
    void setClipboardPicture(const Picture& picture) override;
    std::optional<Picture> clipboardPicture() override;
    void showDocument(const std::string& path, bool written, long slide) override;
    // Shows our HTML page of the topic ("<help file without extension>/<context id>.html", else
    // that folder's index.html) in a help window; never fails the caller.
    void showHelp(const std::string& helpFile, long contextId) override;
    // The filter in the program's form: "Plans (*.xml)|*.xml|All files (*.*)|*.*".
    std::optional<std::string> fileOpenDialog(const std::string& title, const std::string& filter) override;
    int twipsPerPixelX() const override { return twipsPerPixelX_; }
    int twipsPerPixelY() const override { return twipsPerPixelY_; }
    // Looks at the input that waited since the last call, without handing any of it to the forms;
    // Esc and the status window's Cancel count.
    bool escapePressed() override;
    // Shows the text in the status window, which stands while no form is shown (a build runs with
    // every page hidden) and goes when a form is shown again.
    void setStatusText(const std::string& text) override;
    std::string documentsFolder() const override;
    std::string tempFolder() const override;
    forms::FormHost* formHost() override;

    // Runs the windows until no form is shown any more, or until a handler ends the program
    // (common::ProgramEnd) or fails; what the handler threw is thrown again here.
    void runEventLoop();

    // Told the title of a window the run now waits on for an answer while none of its forms is
    // shown (a form at the start of the run's windows, a message box or a file dialog after them):
    // whoever started the run may not be looking at the display.
    std::function<void(const std::string& title)> onWaiting;

    // What a handler threw while no loop was running (a test's direct click), if anything.
    std::exception_ptr takeFailure();
    QWidget* windowOf(const forms::Form& form) const;
    QWidget* widgetOf(const forms::Control& control) const;
    const std::string& statusText() const { return statusText_; }
    // The help window, once help was asked for.
    QTextBrowser* helpWindow() const { return helpWindow_.get(); }
    // The status window: the status text and a Cancel button that counts as Esc.
    QWidget* statusWindow() const { return statusWindow_.get(); }
    QLabel* statusLabel() const { return statusLabel_; }
    QPushButton* statusCancel() const { return statusCancel_; }
    // The work that showed the status window is over: the window goes, and its Cancel with it.
    void endStatus() { hideStatusWindow(); }

  private:
    void waitingOn(const std::string& title);

    std::unique_ptr<QApplication> ownApplication_;
    int twipsPerPixelX_ = 15;
    int twipsPerPixelY_ = 15;
    std::unique_ptr<FormViews> views_;
    std::unique_ptr<EscapeWatch> escapeWatch_;
    std::unique_ptr<QTextBrowser> helpWindow_;
    std::unique_ptr<QWidget> statusWindow_;
    QLabel* statusLabel_ = nullptr;
    QPushButton* statusCancel_ = nullptr;
    std::string statusText_;
    // The last picture put on the clipboard, while its data is still what the clipboard holds.
    std::optional<Picture> ownPicture_;
    const QMimeData* ownMimeData_ = nullptr;
    void makeStatusWindow();
    void hideStatusWindow();
};

// The filter of the program's file dialogs ("Plans (*.xml)|*.xml") in Qt's form ("Plans (*.xml)").
std::string qtFileFilter(const std::string& filter);

} // namespace platform::qt
