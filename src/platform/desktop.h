#pragma once
// What the program uses of the desktop: message boxes, clipboard, help, the file dialog,
// the screen, the Esc key, the status line and the user's folders.
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace platform {

namespace forms {
class FormHost;
}

enum class MessageButtons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageAnswer { OK, Cancel, Yes, No, Retry };

// What draws a picture that was put on the clipboard to be drawn only when a program takes it, as
// a clipboard renders a format only when it is pasted: a program that takes one of its formats
// pays for that one alone, at the size it shows it.
class PictureDrawer {
  public:
    virtual ~PictureDrawer() = default;
    // The drawing in the picture's format.
    virtual std::string drawing() const = 0;
    // The picture as PNG at `pixelsPerInch`; 0 gives its print resolution.
    virtual std::string bitmap(double pixelsPerInch = 0) const = 0;
    // The print resolution: the most pixels per inch worth making of it.
    virtual double printPixelsPerInch() const = 0;
};

// A picture as the renderer makes it: "svg", "png" or "pdf" bytes.
struct Picture {
    Picture() = default;
    Picture(std::string format, std::string bytes, std::string png = {}, double widthPoints = 0,
            double heightPoints = 0)
        : format(std::move(format)), bytes(std::move(bytes)), png(std::move(png)), widthPoints(widthPoints),
          heightPoints(heightPoints)
    {
    }

    std::string format;
    std::string bytes;
    // The same picture as PNG at print resolution beside a drawing, for the programs that take
    // only bitmaps (slides, previews); empty when there is none or `format` is "png" already.
    std::string png;
    // Its natural size in points (1/72 inch); 0 when unknown.
    double widthPoints = 0;
    double heightPoints = 0;
    // Set for a picture drawn when it is taken: `bytes` and `png` stay empty until then.
    std::shared_ptr<const PictureDrawer> drawer;
};

// The picture with its bytes and its PNG drawn: as it was when it holds them already.
inline Picture drawnPicture(Picture picture)
{
    if (!picture.drawer) return picture;
    picture.bytes = picture.drawer->drawing();
    if (picture.format != "png") picture.png = picture.drawer->bitmap();
    picture.drawer.reset();
    return picture;
}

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
    virtual std::optional<std::string> fileOpenDialog(const std::string& title,
                                                      const std::string& filter) = 0;

    virtual int twipsPerPixelX() const = 0;
    virtual int twipsPerPixelY() const = 0;

    // Whether Esc is down or was pressed since the last call; polled while long work runs.
    virtual bool escapePressed() = 0;
    // The status line of the charting application's window.
    virtual void setStatusText(const std::string& text) = 0;

    virtual std::string documentsFolder() const = 0;
    virtual std::string tempFolder() const = 0;

    // Hands a presentation to the desktop's program for it, once the run is over, at the slide
    // `slide` (0: none chosen): one the run wrote (`written`), or one it only opened, which is
    // unchanged. Never fails the caller.
    virtual void showDocument(const std::string& path, bool written, long slide)
    {
        (void)path, (void)written, (void)slide;
    }

    // Where forms show themselves as windows; none on a desktop without windows, where forms
    // only keep their state.
    virtual forms::FormHost* formHost() { return nullptr; }
};

} // namespace platform
