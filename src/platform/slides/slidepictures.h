#pragma once
// The pictures pasted on slides, drawn when the presentation is written: each at the size its
// slide shows it, all of them side by side.
#include "platform/desktop.h"
#include "platform/slides/zipwriter.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace platform::slides {

// Pixels per inch of a picture as its slide shows it: the print quality presentation programs
// give pictures (the page's own print resolution would draw half as many pixels again, unseen).
inline constexpr double kSlidePrintDpi = 220;

struct PendingPicture {
    std::shared_ptr<const platform::PictureDrawer> drawer;
    std::string pngPart;
    std::string svgPart; // empty: the bitmap alone
    double naturalWidthInches = 0;
    std::string slidePart;
    pugi::xml_node shape;        // the picture on its slide
    double shownWidthInches = 0; // as the slide shows it when the file is written
};

// A picture as the zip holds it, packed on the thread that drew it: only the packed bytes of
// the pictures drawn so far are held.
struct DrawnPicture {
    PackedBytes png;
    PackedBytes svg; // empty: the bitmap alone
};

// The pixels per inch of the picture's own size that give kSlidePrintDpi at the size shown, no
// more than its print resolution; its print resolution when either size is unknown.
double shownPixelsPerInch(double naturalInches, double shownInches, double printPixelsPerInch);

// Draws and packs every picture, two at a time where the machine has the cores; answers them in
// the order given. The first failure, in that order, is thrown once all have stopped.
std::vector<DrawnPicture> drawPictures(const std::vector<PendingPicture>& pictures);

} // namespace platform::slides
