#pragma once
// The column templates: the loaded template's column tags become the column page's choices.
#include <cstdint>

struct Program;

namespace wizard {

// The template's fields into the ten boxes; the boxes of the columns it defines are disabled
// ("leave" shows "special").
void setcolumnsfromtemplate(Program& p);
// The column settings as the column page's boxes take them from the template, for a build
// that shows no page.
void takecolumnsfromtemplate(Program& p);
// For the chart type the start-up loaded: the template's fields into the boxes, none disabled.
void setcolumnfields(Program& p);
// Boxes into the column settings, the template into the boxes, the settings back into the boxes.
void getsettemplatesettings(Program& p, std::int16_t flag);
// The column settings of a newly chosen chart type: "name", then "none".
void resetcolumns(Program& p);

} // namespace wizard
