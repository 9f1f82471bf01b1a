#pragma once
// The copy of chart pages to PowerPoint: one picture per page on a blank slide, into a new
// presentation or after the slide selected in the active one.
#include <cstdint>

struct Program;

namespace platform {
class PowerPointSlide;
class PowerPointShape;
} // namespace platform

namespace existingchart {

// At most this many pages go onto slides.
inline constexpr int maximumSlidePages = 98;

inline constexpr const char* noChartFileMessage =
    "Problem reading Drayline Filename from Registry for PowerPoint copy";
inline constexpr const char* noPagesMessage = "no pages in schedule";
// The question a copy asks before it makes a new presentation or copies into the active one.
inline constexpr const char* newPresentationQuestion =
    "Create a new PowerPoint Presentation?\r\n"
    "Press YES if you would like a new presentation\r\n"
    "Press NO to paste after the selected slide in the active presentation.  \r\n";

// Copies into a new presentation; `pages` becomes the number of pages copied. Ends the program.
[[noreturn]] void formatslides(Program& p, std::int16_t& pages);
// Copies after the selected slide of the active presentation; `pages` as above. Ends the program.
[[noreturn]] void formatslidesafterselection(Program& p, std::int16_t& pages);
// Scales the pasted picture to fit the slide, keeping its proportions, and centres it.
void RescalePictures(Program& p, platform::PowerPointSlide& slide, platform::PowerPointShape& shape);

} // namespace existingchart
