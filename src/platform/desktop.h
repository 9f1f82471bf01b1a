#pragma once
// What the program uses of the desktop: message boxes, clipboard, help, the file dialog,
// the screen, the Esc key, the status line and the user's folders.
#include <optional>
#include <string>

namespace platform {

namespace forms {
class FormHost;
}

enum class MessageButtons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageAnswer { OK, Cancel, Yes, No, Retry };

// A picture as the renderer makes it: "svg", "png" or "pdf" bytes.
struct Picture {
    std::string format;
    std::string bytes;
};

class Desktop {
public:
    virtual ~Desktop() = default;

    // A modal message box; the answer is one of the buttons asked for.
    virtual MessageAnswer messageBox(const std::string& text, MessageButtons buttons = MessageButtons::OK,
                                     const std::string& title = {}) = 0;

    // The clipboard; each member fails with error 521 while the clipboard cannot be opened.
    virtual void setClipboardText(const std::string& text) = 0;
    virtual std::string clipboardText() = 0;
    virtual void setClipboardPicture(const Picture& picture) = 0;
    virtual std::optional<Picture> clipboardPicture() = 0;

    // Opens the help file at a context id; never fails the caller.
    virtual void showHelp(const std::string& helpFile, long contextId) = 0;
    // The File Open dialog; nullopt when the user cancels.
    virtual std::optional<std::string> fileOpenDialog(const std::string& title, const std::string& filter) = 0;

    virtual int twipsPerPixelX() const = 0;
    virtual int twipsPerPixelY() const = 0;

    // Whether Esc is down or was pressed since the last call; polled while long work runs.
    virtual bool escapePressed() = 0;
    // The status line of the charting application's window.
    virtual void setStatusText(const std::string& text) = 0;

    virtual std::string documentsFolder() const = 0;
    virtual std::string tempFolder() const = 0;

    // Where forms show themselves as windows; none on a desktop without windows, where forms
    // only keep their state.
    virtual forms::FormHost* formHost() { return nullptr; }
};

} // namespace platform
