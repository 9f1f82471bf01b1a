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
// The data graphs the first page's preview folds away, on opening: the third, and for the
// step-by-step Gantt the other two.
void foldpreviewgraphs(Program& p);
// Empties the chart before a template is loaded: its pages, else its lines.
void clearoutschedule(Program& p, platform::DraylineObject& chart);
// The working chart's current page, drawn at the preview's size, into the box and the eleven
// preview boxes (the clipboard is left alone); where windows show the pages, once the input that
// waits is handled, a later call's picture replacing one not yet drawn.
void showpreviewpicture(Program& p, platform::forms::PictureBox& box);

} // namespace wizard
