#pragma once
// One presentation as its package holds it: the slide order, the slide size, the layouts, and
// the slides this program adds (one picture each). Parts it does not change keep their bytes.
#include "platform/desktop.h"
#include "platform/slides/package.h"
#include "platform/slides/slidepictures.h"

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform::slides {

// EMU (English metric units) per point.
inline constexpr double kEmuPerPoint = 12700;
inline constexpr double kPointsPerInch = 72;

class PresentationFile {
  public:
    // A presentation read from a .pptx; a file that is no zip or no presentation fails with an
    // AppError naming it.
    static std::unique_ptr<PresentationFile> open(const std::string& path);
    // A new presentation of its own master, blank layout and theme, 10 x 7.5 inches.
    static std::unique_ptr<PresentationFile> blank();

    double slideWidthPoints() const { return slideWidthEmu_ / kEmuPerPoint; }
    double slideHeightPoints() const { return slideHeightEmu_ / kEmuPerPoint; }

    long slideCount() const { return static_cast<long>(slides_.size()); }
    // The part of slide `index` (1-based).
    const std::string& slidePart(long index) const { return slides_.at(static_cast<size_t>(index - 1)).part; }
    // The position of the slide part, 0 when it is no slide of the presentation.
    long indexOf(const std::string& part) const;

    // A new slide at `index` (1..count + 1) on the layout asked for (12: blank; else the first
    // layout); answers its part.
    std::string addSlide(long index, long layout);
    void moveSlide(const std::string& part, long index);
    // Takes the slide out of the presentation, with its pictures still to draw.
    void deleteSlide(const std::string& part);

    // The shapes of a slide, in their order on the slide.
    std::vector<pugi::xml_node> shapes(const std::string& slidePart);
    // A picture on the slide at the top left corner in its natural size: the PNG, with the drawing
    // (SVG) beside it when there is one. Answers the picture's element.
    pugi::xml_node addPicture(const std::string& slidePart, const std::string& png, const std::string& svg,
                              double widthPoints, double heightPoints);
    // The same for a picture drawn when the file is written: its PNG at the size the slide then
    // shows it, at print quality, with its drawing beside it when `withDrawing`.
    pugi::xml_node addPicture(const std::string& slidePart,
                              std::shared_ptr<const platform::PictureDrawer> drawer, bool withDrawing,
                              double widthPoints, double heightPoints);
    // Marks a part whose XML was changed in place.
    void touch(const std::string& part) { dirty_.insert(part); }
    bool modified() const { return !dirty_.empty(); }

    // Draws the pictures still to draw and writes the package to `path` (temporary file, rename,
    // <path>.bak of a file replaced).
    void save(const std::string& path);

  private:
    struct SlideEntry {
        unsigned long id;
        std::string relationship;
        std::string part;
    };
    struct Layout {
        std::string part;
        std::string type; // "blank", "title" ...
    };

    PresentationFile() = default;
    void readStructure(const std::string& path);

    pugi::xml_document& xml(const std::string& part);
    pugi::xml_document& relationships(const std::string& part);
    // Adds a relationship from `part` to `target` (a part name); answers its id.
    std::string relate(const std::string& part, const std::string& type, const std::string& target);
    std::string contentTypeOf(const std::string& part);
    void declareType(const std::string& part, const std::string& contentType);
    void declareExtension(const std::string& extension, const std::string& contentType);
    std::string freePartName(const std::string& stem, const std::string& extension) const;
    void writeSlideOrder();
    pugi::xml_node placePicture(const std::string& slidePart, const std::string& image,
                                const std::string& drawing, double widthPoints, double heightPoints);
    // The pictures still to draw, drawn side by side and packed into drawn_.
    void drawPending();
    // Every changed part's XML put back into the package.
    void putBack();

    Package package_;
    std::string source_; // the file it was read from, for messages
    std::string main_;   // the presentation part
    long slideWidthEmu_ = 9144000;
    long slideHeightEmu_ = 6858000;
    std::vector<SlideEntry> slides_;
    std::vector<Layout> layouts_;
    std::map<std::string, std::unique_ptr<pugi::xml_document>> xml_;
    std::set<std::string> dirty_;
    std::set<std::string> newParts_; // parts this program adds (names not yet in the package)
    std::vector<PendingPicture> pending_;
    // The pictures drawn, as the zip holds them, by part (the package holds their names).
    std::map<std::string, PackedBytes> drawn_;
};

// The local name of an element or attribute ("sldId" of "p:sldId").
std::string localName(const char* name);
// The first child element with that local name.
pugi::xml_node child(pugi::xml_node node, const char* local);

} // namespace platform::slides
