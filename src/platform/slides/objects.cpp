// The automation objects: thin views on the running application's presentations.
#include "platform/slides/server.h"

#include "common/errors.h"
#include "common/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::slides {

namespace {

using Presentation = std::shared_ptr<OpenPresentation>;

// The index is the caller's, counted from 1; an empty collection gives the range "1 to 0" in the
// text.
[[noreturn]] void outOfRange(const std::string& member, long index, long count)
{
    throw common::AppError(common::err::subscriptOutOfRange,
                           member + " : Integer out of range. " + std::to_string(index) +
                               " is not in the valid range of 1 to " + std::to_string(count) + ".",
                           "PowerPoint");
}

// The pixel size of a PNG, from its header; 0 x 0 when it is no PNG.
std::pair<long, long> pngPixels(const std::string& png)
{
    // A PNG opens with an 8-byte signature whose bytes 1 to 3 spell "PNG", then the header chunk:
    // 4 bytes of length, 4 of type, the width at 16 and the height at 20. Both sizes therefore
    // need 24 bytes.
    if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
    // PNG numbers are big-endian: the bytes 0, 0, 1, 224 give 256 + 224 = 480. The cast to
    // unsigned char keeps bytes above 127 from turning negative where char is signed.
    auto number = [&](size_t at) {
        return (static_cast<long>(static_cast<unsigned char>(png[at])) << 24) |
               (static_cast<long>(static_cast<unsigned char>(png[at + 1])) << 16) |
               (static_cast<long>(static_cast<unsigned char>(png[at + 2])) << 8) |
               static_cast<long>(static_cast<unsigned char>(png[at + 3]));
    };
    return {number(16), number(20)};
}

// A shape is a handle on its XML node in one slide: getters read the node's attributes and setters
// write them at once, so no size or position is cached here. Each write ends in put, which also
// reports the slide as touched.
class Shape : public platform::PowerPointShape {
  public:
    Shape(Presentation presentation, std::string slide, pugi::xml_node node)
        : presentation_(std::move(presentation)), slide_(std::move(slide)), node_(node)
    {
    }

    double width() override { return emu(extent(), "cx"); }
    void setwidth(double points) override { resize(points, "cx", "cy"); }
    double Height() override { return emu(extent(), "cy"); }
    void setHeight(double points) override { resize(points, "cy", "cx"); }
    double Left() override { return emu(offset(), "x"); }
    void setLeft(double points) override { put(offset(), "x", points); }
    double Top() override { return emu(offset(), "y"); }
    void setTop(double points) override { put(offset(), "y", points); }

  private:
    // The transform sits in a different place for each kind of shape: directly under a
    // graphicFrame, in grpSpPr for a group, in spPr for the rest. The result is a null node when
    // that properties element is missing too, which part turns into an error.
    pugi::xml_node xfrm()
    {
        const std::string kind = localName(node_.name());
        if (kind == "graphicFrame") return child(node_, "xfrm");
        pugi::xml_node properties = child(node_, kind == "grpSp" ? "grpSpPr" : "spPr");
        pugi::xml_node found = child(properties, "xfrm");
        // The schema wants the transform ahead of the other properties such as geometry and fill,
        // hence prepend.
        if (!found && properties) found = properties.prepend_child("a:xfrm");
        return found;
    }
    pugi::xml_node part(const char* local)
    {
        pugi::xml_node transform = xfrm();
        if (!transform)
            throw common::AppError(common::err::unknownMember, "The shape has no position of its own.",
                                   "PowerPoint");
        pugi::xml_node found = child(transform, local);
        if (!found) {
            const std::string name = transform.name();
            const std::string prefix =
                name.find(':') == std::string::npos ? "" : name.substr(0, name.find(':') + 1);
            // Order matters in the transform: the offset has to stand before the extent, so one
            // goes to the front and the other to the end.
            found = std::strcmp(local, "off") == 0 ? transform.prepend_child((prefix + local).c_str())
                                                   : transform.append_child((prefix + local).c_str());
        }
        return found;
    }
    pugi::xml_node offset() { return part("off"); }
    pugi::xml_node extent() { return part("ext"); }

    static double emu(pugi::xml_node node, const char* attribute)
    {
        // Lengths are stored in EMU, of which Office Open XML has 12700 to the point, so 914400
        // reads as 72 points. A missing attribute counts as 0.
        return node.attribute(attribute).as_llong(0) / kEmuPerPoint;
    }
    void put(pugi::xml_node node, const char* attribute, double points)
    {
        pugi::xml_attribute value = node.attribute(attribute);
        if (!value) value = node.append_attribute(attribute);
        // The format holds whole EMU, so the product is rounded to the nearest one instead of
        // being cut off.
        value = static_cast<long long>(std::llround(points * kEmuPerPoint));
        presentation_->file->touch(slide_);
    }

    // A picture keeps its proportions: the other side follows.
    void resize(double points, const char* side, const char* other)
    {
        // Checked before anything is written, so a refused size leaves both sides as they were.
        // Zero is accepted.
        if (points < 0)
            throw common::AppError(common::err::typeMismatch, "The size of a shape cannot be negative.",
                                   "PowerPoint");
        pugi::xml_node ext = extent();
        const double before = emu(ext, side);
        // The other side is scaled before this side is overwritten, because the ratio needs the
        // old length. Setting the width of a 200 x 100 picture to 300 first makes the height 100 *
        // 300 / 200 = 150, then the width 300. With an old length of 0 there is no ratio, and only
        // the side asked for changes.
        if (locked() && before > 0) put(ext, other, emu(ext, other) * points / before);
        put(ext, side, points);
    }
    // Only pictures can be locked. A picture without picLocks, or without noChangeAspect on it,
    // counts as locked; an explicit false value frees its sides from each other.
    bool locked()
    {
        pugi::xml_node locks = child(child(child(node_, "nvPicPr"), "cNvPicPr"), "picLocks");
        return localName(node_.name()) == "pic" &&
               (!locks || !locks.attribute("noChangeAspect") || locks.attribute("noChangeAspect").as_bool());
    }

    Presentation presentation_;
    std::string slide_;
    // A pugixml node is a bare handle that owns nothing; the tree behind it must outlive this
    // object.
    pugi::xml_node node_;
};

// The shapes of one slide, listed afresh from the file on every call, so a shape pasted a moment
// ago is already counted. The slide is known by its part name.
class Shapes : public platform::PowerPointShapes {
  public:
    Shapes(std::shared_ptr<Server> server, Presentation presentation, std::string slide)
        : server_(std::move(server)), presentation_(std::move(presentation)), slide_(std::move(slide))
    {
    }

    long count() override { return static_cast<long>(presentation_->file->shapes(slide_).size()); }
    std::shared_ptr<platform::PowerPointShape> Item(long index) override
    {
        const auto shapes = presentation_->file->shapes(slide_);
        if (index < 1 || index > static_cast<long>(shapes.size()))
            outOfRange("Shapes.Item", index, static_cast<long>(shapes.size()));
        // The caller counts from 1, the vector from 0.
        return std::make_shared<Shape>(presentation_, slide_, shapes[static_cast<size_t>(index - 1)]);
    }
    std::shared_ptr<platform::PowerPointShape> Paste() override { return paste(false); }
    std::shared_ptr<platform::PowerPointShape> PasteSpecial(long dataType) override
    {
        // 2 is the drawing: the picture goes in as its bitmap with the drawing beside it.
        return paste(dataType == 2);
    }

  private:
    // A picture that comes with a drawer and a known size is handed to the file as that drawer,
    // with no drawing done here. Otherwise it is drawn now and its finished PNG bytes go in. Both
    // ways return a view on the node that was just added.
    std::shared_ptr<platform::PowerPointShape> paste(bool withDrawing)
    {
        const auto picture = server_->desktop().clipboardPicture();
        // Only a drawing in SVG goes beside the bitmap.
        const bool drawing = withDrawing && picture && picture->format == "svg";
        // Both sides must be known for this route, as there are no pixels yet from which a size
        // could be worked out.
        if (picture && picture->drawer && picture->widthPoints > 0 && picture->heightPoints > 0) {
            pugi::xml_node node = presentation_->file->addPicture(
                slide_, picture->drawer, drawing, picture->widthPoints, picture->heightPoints);
            return std::make_shared<Shape>(presentation_, slide_, node);
        }
        const platform::Picture drawn = picture ? platform::drawnPicture(*picture) : platform::Picture{};
        // The bitmap is the picture's own bytes when it is a PNG, else the PNG that accompanies
        // the drawing. An empty clipboard leaves this empty, so it ends in the same error as a
        // picture without any bitmap.
        const std::string png = !picture ? std::string() : drawn.format == "png" ? drawn.bytes : drawn.png;
        if (png.empty())
            throw common::AppError(
                common::err::unknownMember,
                "Shapes.Paste : Clipboard is empty or contains data which may not be pasted "
                "here.",
                "PowerPoint");
        double width = drawn.widthPoints, height = drawn.heightPoints;
        if (width <= 0 || height <= 0) {
            // A bitmap of unknown size is taken at the screen's 96 pixels per inch.
            const auto [pixelsWide, pixelsHigh] = pngPixels(png);
            // A point is 1/72 inch, so 480 x 240 pixels become 360 x 180 points. One missing side
            // is enough to have both taken from the pixels, which keeps the proportions of the
            // bitmap.
            width = pixelsWide * 72.0 / 96.0;
            height = pixelsHigh * 72.0 / 96.0;
        }
        // The drawing's own bytes go along only when PasteSpecial asked for them and the clipboard
        // held SVG; for a plain paste this stays empty.
        const std::string svg = drawing ? drawn.bytes : std::string();
        pugi::xml_node node = presentation_->file->addPicture(slide_, png, svg, width, height);
        return std::make_shared<Shape>(presentation_, slide_, node);
    }

    std::shared_ptr<Server> server_;
    Presentation presentation_;
    std::string slide_;
};

// A slide is held by its part name and not by its number, so the object still means the same slide
// after it, or another one, has been moved, added or deleted. The number is looked up whenever it
// is asked for.
class Slide : public platform::PowerPointSlide {
  public:
    Slide(std::shared_ptr<Server> server, Presentation presentation, std::string part)
        : server_(std::move(server)), presentation_(std::move(presentation)), part_(std::move(part))
    {
    }

    long SlideIndex() override { return presentation_->file->indexOf(part_); }
    std::shared_ptr<platform::PowerPointShapes> Shapes() override
    {
        // The namespace is spelled out because inside this class the plain name Shapes means the
        // method.
        return std::make_shared<slides::Shapes>(server_, presentation_, part_);
    }
    void moveto(long index) override { presentation_->file->moveSlide(part_, index); }
    void Select() override
    {
        // The selection belongs to the shared presentation, so a View obtained earlier returns
        // this slide as well.
        presentation_->selectedPart = part_;
        server_->activate(presentation_);
    }
    void Delete() override
    {
        // Read before the deletion, since afterwards the part has no position to ask for.
        const long index = presentation_->file->indexOf(part_);
        presentation_->file->deleteSlide(part_);
        // The window shows the slide before it, or the one that took its place.
        if (presentation_->selectedPart == part_) {
            const long count = presentation_->file->slideCount();
            // Deleting slide 3 of 4 selects slide 2; deleting slide 1 of 4 gives clamp(0, 1, 3) =
            // 1, the former second slide. The case of no slides left is split off because clamp
            // needs an upper bound that is not below the lower one.
            presentation_->selectedPart =
                count == 0 ? std::string() : presentation_->file->slidePart(std::clamp(index - 1, 1L, count));
        }
    }

  private:
    std::shared_ptr<Server> server_;
    Presentation presentation_;
    std::string part_;
};

// Slides by position, counted from 1. Nothing is cached: each call asks the file, and each Slide
// handed out carries the part name found at that moment.
class Slides : public platform::PowerPointSlides {
  public:
    Slides(std::shared_ptr<Server> server, Presentation presentation)
        : server_(std::move(server)), presentation_(std::move(presentation))
    {
    }

    long count() override { return presentation_->file->slideCount(); }
    std::shared_ptr<platform::PowerPointSlide> Item(long index) override
    {
        const long slides = count();
        if (index < 1 || index > slides) {
            // A new presentation has no path to name in the message.
            const std::string where =
                presentation_->path.empty() ? "the new presentation" : presentation_->path;
            throw common::AppError(common::err::subscriptOutOfRange,
                                   "Slides.Item : " + where + " has " + std::to_string(slides) +
                                       (slides == 1 ? " slide" : " slides") + "; there is no slide " +
                                       std::to_string(index) + ".",
                                   "PowerPoint");
        }
        return std::make_shared<Slide>(server_, presentation_, presentation_->file->slidePart(index));
    }
    std::shared_ptr<platform::PowerPointSlide> Add(long index, long layout) override
    {
        // The selection is set only after addSlide has returned, so a failure there leaves the old
        // one in place. Unlike Select, this does not make the presentation the active one.
        const std::string part = presentation_->file->addSlide(index, layout);
        // The window goes to the slide just made.
        presentation_->selectedPart = part;
        return std::make_shared<Slide>(server_, presentation_, part);
    }

  private:
    std::shared_ptr<Server> server_;
    Presentation presentation_;
};

// The slide size in points, read from the file at each call; there is no way to change it through
// this object.
class PageSetup : public platform::PowerPointPageSetup {
  public:
    explicit PageSetup(Presentation presentation) : presentation_(std::move(presentation)) {}
    double SlideWidth() override { return presentation_->file->slideWidthPoints(); }
    double SlideHeight() override { return presentation_->file->slideHeightPoints(); }

  private:
    Presentation presentation_;
};

// Several of these objects may stand for one presentation; they share its state, so a change made
// through one shows in the others.
class PresentationObject : public platform::PowerPointPresentation {
  public:
    PresentationObject(std::shared_ptr<Server> server, Presentation presentation)
        : server_(std::move(server)), presentation_(std::move(presentation))
    {
    }
    // Empty for a presentation that has no file yet.
    std::string fullname() override { return presentation_->path; }
    std::shared_ptr<platform::PowerPointSlides> Slides() override
    {
        return std::make_shared<slides::Slides>(server_, presentation_);
    }
    std::shared_ptr<platform::PowerPointPageSetup> PageSetup() override
    {
        return std::make_shared<slides::PageSetup>(presentation_);
    }

  private:
    std::shared_ptr<Server> server_;
    Presentation presentation_;
};

class Presentations : public platform::PowerPointPresentations {
  public:
    explicit Presentations(std::shared_ptr<Server> server) : server_(std::move(server)) {}
    long count() override { return static_cast<long>(server_->presentations().size()); }
    std::shared_ptr<platform::PowerPointPresentation> Item(long index) override
    {
        const auto& open = server_->presentations();
        if (index < 1 || index > static_cast<long>(open.size()))
            outOfRange("Presentations.Item", index, static_cast<long>(open.size()));
        // The object takes its own shared pointer out of the list, so it does not depend on the
        // list keeping its order or length.
        return std::make_shared<PresentationObject>(server_, open[static_cast<size_t>(index - 1)]);
    }
    std::shared_ptr<platform::PowerPointPresentation> Add() override
    {
        return std::make_shared<PresentationObject>(server_, server_->add());
    }
    std::shared_ptr<platform::PowerPointPresentation> Open(const std::string& path) override
    {
        return std::make_shared<PresentationObject>(server_, server_->open(path));
    }

  private:
    std::shared_ptr<Server> server_;
};

// Shows whatever slide is selected in its presentation at the time of the call, not the one
// selected when the view was made.
class View : public platform::PowerPointView {
  public:
    View(std::shared_ptr<Server> server, Presentation presentation)
        : server_(std::move(server)), presentation_(std::move(presentation))
    {
    }
    std::shared_ptr<platform::PowerPointSlide> Slide() override
    {
        // Two cases end here: nothing was ever selected or the last slide was deleted, and a
        // selected part that the file no longer lists, for which indexOf gives 0.
        if (presentation_->selectedPart.empty() ||
            presentation_->file->indexOf(presentation_->selectedPart) == 0)
            throw common::AppError(common::err::objectRequired,
                                   "View.Slide : No slide is selected in " +
                                       (presentation_->path.empty() ? std::string("the new presentation")
                                                                    : presentation_->path) +
                                       ".",
                                   "PowerPoint");
        return std::make_shared<slides::Slide>(server_, presentation_, presentation_->selectedPart);
    }

  private:
    std::shared_ptr<Server> server_;
    Presentation presentation_;
};

// Bound to the presentation that was active when ActiveWindow was called; activating another one
// later does not redirect it.
class Window : public platform::PowerPointWindow {
  public:
    Window(std::shared_ptr<Server> server, Presentation presentation)
        : server_(std::move(server)), presentation_(std::move(presentation))
    {
    }
    std::shared_ptr<platform::PowerPointView> View() override
    {
        return std::make_shared<slides::View>(server_, presentation_);
    }

  private:
    std::shared_ptr<Server> server_;
    Presentation presentation_;
};

// The entry to all the other objects. It holds nothing but the shared server, so any number of
// application objects act as one running program.
class Application : public platform::PowerPointApplication {
  public:
    explicit Application(std::shared_ptr<Server> server) : server_(std::move(server)) {}
    void setVisible(bool visible) override
    {
        // Showing is one-way: a request to hide is accepted and does nothing.
        if (visible) server_->show();
    }
    void Activate() override { server_->show(); }
    std::string version() override { return server_->version; }
    std::shared_ptr<platform::PowerPointPresentations> presentations() override
    {
        return std::make_shared<Presentations>(server_);
    }
    std::shared_ptr<platform::PowerPointPresentation> activepresentation() override
    {
        return std::make_shared<PresentationObject>(server_, server_->active());
    }
    std::shared_ptr<platform::PowerPointWindow> ActiveWindow() override
    {
        return std::make_shared<Window>(server_, server_->active());
    }

  private:
    std::shared_ptr<Server> server_;
};

} // namespace

// The only way into the classes above, which are local to this unit. Each call makes a new object
// over the server it is given.
std::shared_ptr<platform::PowerPointApplication> makeApplication(const std::shared_ptr<Server>& server)
{
    return std::make_shared<Application>(server);
}

} // namespace platform::slides
