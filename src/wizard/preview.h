#pragma once
// The live preview: the working chart's current page as a picture in the preview box of every page.
#include <string>

struct Program;

namespace platform {
class DraylineObject;
}
namespace platform::forms {
class PictureBox;
}

namespace wizard {

// Loads the chosen type's template into the working chart and shows its preview.
void ShowPreview3(Program& p);
// Empties the chart before a template is loaded: its pages, else its lines.
void clearoutschedule(Program& p, platform::DraylineObject& chart);
// The current page onto the clipboard; false when the clipboard stayed busy.
bool WriteToClipBoard(Program& p);
// The clipboard's picture into the box and the eleven preview boxes; nothing changes when the
// clipboard holds none.
void showpreviewpicture(Program& p, platform::forms::PictureBox& box);

} // namespace wizard
