/*
 * Carries column fields between the working chart's column tags, the column page's ten boxes and
 * the column settings in the wizard state. A tag is read from the chart, cleaned to a key and
 * turned into a project field, which then goes to a box or straight to a setting. The functions
 * differ in which way they copy and in whether they lock the boxes the template fills.
 */
#include "wizard/columntemplates.h"

#include "common/text.h"
#include "platform/drayline.h"
#include "program/program.h"
#include "startup/currentfunction.h"
#include "startup/objects.h"
#include "wizard/choosecolumnspage.h"
#include "wizard/pages.h"
#include "wizard/wizardservices.h"

namespace wizard {

namespace {

// The box of a template column: columns 1 to 5 are the left boxes, 11 to 15 the right ones.
platform::forms::ComboBox* boxOfColumn(Program& p, short column)
{
    if (column >= 1 && column <= 5) return &choosecolumns(p).box(column);
    // Column 13, for example, belongs to box 8, the third right one.
    if (column >= 11 && column <= 15) return &choosecolumns(p).box(column - 5);
    // Columns without a box must end here, because box() would clamp their number to a box of
    // another column.
    return nullptr;
}

std::string columnTag(Program& p, short column)
{
    std::string tag = startup::wizardChart(p).getcolumnproperty(column, "columntag").toText();
    return common::keyOf(common::replaceAll(tag, ",", ""));
}

// The field a column of the template stands for ("leave" shows "special").
std::string templatefield(Program& p, short column)
{
    std::string tag = columnTag(p, column);
    if (tag == "leave") tag = "special";
    return getprojectfield(p, tag);
}

void enableAll(Program& p)
{
    for (int k = 1; k <= 10; ++k)
        choosecolumns(p).box(k).setEnabled(true);
}

} // namespace

void setcolumnsfromtemplate(Program& p)
{
    startup::setcurrentfunction(p, "setcolumnsfromtemplate");
    // Frees boxes an earlier template locked, even when no chart is ready to read.
    enableAll(p);
    if (!p.startup.wizardchartready) return;
    for (short column = 1; column <= 15; ++column) {
        const std::string field = templatefield(p, column);
        if (auto* box = boxOfColumn(p, column)) {
            box->setText(field);
            // A disabled box is passed over by the column page's checks and by its preview set-up,
            // so the template's column keeps its own look.
            if (field != "none") box->setEnabled(false);
        }
    }
}

void setcolumnfields(Program& p)
{
    startup::setcurrentfunction(p, "setcolumnfields");
    enableAll(p);
    const auto& w = p.wizard;
    // Tags are taken only while the chosen type is still the saved one; otherwise the boxes keep
    // their texts but are all enabled.
    if (w.majortypestring != p.startup.savedmajortypestring ||
        w.minortypestring != p.startup.savedminortypestring)
        return;
    if (!p.startup.wizardchartready) return;
    for (short column = 1; column <= 20; ++column) {
        startup::wizardChart(p).use20columns();
        // Reads the tag directly, so "leave" is not turned into "special" here.
        const std::string field = getprojectfield(p, columnTag(p, column));
        if (auto* box = boxOfColumn(p, column)) box->setText(field);
    }
}

void takecolumnsfromtemplate(Program& p)
{
    for (int k = 1; k <= 10; ++k)
        columnsetting(p.wizard, k) =
            common::keyOf(common::trim(templatefield(p, static_cast<short>(k <= 5 ? k : k + 5))));
}

void getsettemplatesettings(Program& p, std::int16_t)
{
    startup::setcurrentfunction(p, "getsettemplatesettings");
    auto& page = choosecolumns(p);
    // Must come first, as the next call overwrites the box texts; the loop below puts them back
    // while the template's locks stay.
    page.getcolumnfields();
    setcolumnsfromtemplate(p);
    auto& w = p.wizard;
    const std::string* settings[] = {&w.columnleft1,  &w.columnleft2,  &w.columnleft3,  &w.columnleft4,
                                     &w.columnleft5,  &w.columnright1, &w.columnright2, &w.columnright3,
                                     &w.columnright4, &w.columnright5};
    for (int k = 1; k <= 10; ++k)
        page.box(k).setText(*settings[k - 1]);
}

// Changes the settings alone; the boxes show them once the column page loads.
void resetcolumns(Program& p)
{
    startup::setcurrentfunction(p, "resetcolumns");
    auto& w = p.wizard;
    p.startup.statustext = "start";
    w.columnleft1 = "name";
    for (auto* column : {&w.columnleft2, &w.columnleft3, &w.columnleft4, &w.columnleft5, &w.columnright1,
                         &w.columnright2, &w.columnright3, &w.columnright4, &w.columnright5, &w.columnright6,
                         &w.columnright7, &w.columnright8, &w.columnright9, &w.columnright10})
        *column = "none";
    p.startup.statustext = "finish";
}

} // namespace wizard
