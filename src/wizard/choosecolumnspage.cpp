#include "wizard/choosecolumnspage.h"

#include "builder/columns.h"
#include "common/text.h"
#include "fieldvalues/columnproperties.h"
#include "platform/drayline.h"
#include "program/program.h"
#include "startup/currentfunction.h"
#include "startup/objects.h"
#include "wizard/fieldfillers.h"
#include "wizard/listedentries.h"
#include "wizard/pages.h"
#include "wizard/preview.h"
#include "wizard/wizardservices.h"

#include <algorithm>
#include <array>
#include <map>

namespace wizard {

namespace {
const char* const columnToolTip = "Choose the Microsoft Office Project field to display.";
}

ChooseColumnsPage::ChooseColumnsPage(Program& p)
    : WizardPage(p, "choosecolumns", "Project to Drayline Wizard - Choose Additional Columns", 6)
{
    {
        auto design = designing();
        for (int k = 1; k <= 10; ++k)
            box(k).setToolTip(columnToolTip);
    }
    setSaveStep([this] { getcolumnfields(); }, {.main = SaveWhen::never});
    for (int k = 1; k <= 10; ++k) {
        platform::forms::ComboBox& list = box(k);
        list.onDropDown = [this, k] {
            setfields(this->p, static_cast<std::int16_t>(k));
            setallfields();
        };
        // A field typed into the box stands as the list spells it; one the list does not hold
        // stays to be mended, and the page does not go on with it.
        list.onLostFocus = [this, k] { fieldlisted(k); };
        list.onChange = [this, k] { typedinto.insert(k); };
        // A field picked stands in the preview as the build will set its column up.
        list.onClick = [this, k] {
            typedinto.erase(k);
            reportingErrors(this->p, [this] { showcolumns(); });
        };
    }
    Next.onClick = [this] {
        const bool stepByStep = this->p.wizard.minortypestring == "ganttstepbystep";
        ChooseSymbology(this->p).OptionalSymbols.setVisible(stepByStep);
        ChooseSymbology(this->p).OptionalSymbols.setEnabled(stepByStep);
        // The symbology page shows the chart in its preview layout from the moment it opens.
        if (this->p.wizard.wizardpath == "full") startsymbologypreview(this->p);
        press(Button::Next);
    };
    for (auto* button : {&Next, &Back, &Finish}) {
        auto pressed = std::move(button->onClick);
        button->onClick = [this, pressed] {
            if (fieldslisted() && pressed) pressed();
        };
    }
}

bool ChooseColumnsPage::fieldlisted(int k)
{
    auto& list = box(k);
    // What the page or the template put there, or the planner picked, stands; an emptied box
    // shows no column.
    if (!typedinto.count(k) || !list.enabled()) return true;
    if (common::trim(list.text()).empty()) list.setText("none");
    setallfields();
    if (!takelistedentry(list)) return false;
    typedinto.erase(k);
    reportingErrors(p, [this] { showcolumns(); });
    return true;
}

bool ChooseColumnsPage::fieldslisted()
{
    for (int k = 1; k <= 10; ++k) {
        if (fieldlisted(k)) continue;
        saynotlisted(p, (k <= 5 ? "Left column " : "Right column ") + std::to_string(k <= 5 ? k : k - 5),
                     box(k).text(), "a field");
        return false;
    }
    return true;
}

platform::forms::ComboBox& ChooseColumnsPage::box(int k)
{
    platform::forms::ComboBox* boxes[] = {&columnleft1,  &columnleft2,  &columnleft3,  &columnleft4,
                                          &columnleft5,  &columnright1, &columnright2, &columnright3,
                                          &columnright4, &columnright5};
    return *boxes[std::clamp(k, 1, 10) - 1];
}

std::string& ChooseColumnsPage::setting(int k)
{
    return columnsetting(p.wizard, k);
}

std::string& columnsetting(State& w, int k)
{
    std::string* settings[] = {&w.columnleft1,  &w.columnleft2,  &w.columnleft3,  &w.columnleft4,
                               &w.columnleft5,  &w.columnright1, &w.columnright2, &w.columnright3,
                               &w.columnright4, &w.columnright5};
    return *settings[std::clamp(k, 1, 10) - 1];
}

void ChooseColumnsPage::setallfields()
{
    for (std::int16_t code = 1; code <= 10; ++code)
        setfields(p, code);
}

void ChooseColumnsPage::showcolumns()
{
    auto& chart = startup::wizardChart(p);
    // The fields the planner picks go where the build puts them.
    std::array<std::string, 10> fields;
    for (int k = 1; k <= 10; ++k)
        fields[static_cast<size_t>(k - 1)] = common::keyOf(common::trim(box(k).text()));
    const std::array<short, 10> places = builder::columnplaces(fields);
    std::map<short, std::string> taken;
    for (int k = 1; k <= 10; ++k) {
        const std::string& field = fields[static_cast<size_t>(k - 1)];
        const short column = places[static_cast<size_t>(k - 1)];
        // A column the template sets up itself keeps its own look.
        if (column == 0 || !box(k).enabled()) continue;
        fieldvalues::setcolumnproperties(p, field);
        chart.setcolumnproperty(column, "columnheadingline1", p.fields.columnheading1);
        chart.setcolumnproperty(column, "columnheadingline2", p.fields.columnheading2);
        chart.setcolumnproperty(column, "ColumnTag", field);
        chart.setcolumnproperty(column, "Hidden", "no");
        chart.setcolumnwidth(column, field == "name" ? 40 * 0.5 / 6 : 1.0);
        taken[column] = field;
    }
    // A column that showed a field the planner has taken back is empty again, as the template's
    // (one that a template loaded since has set up holds a tag of its own).
    for (const auto& [column, field] : previewcolumns)
        if (!taken.count(column) &&
            common::keyOf(chart.getcolumnproperty(column, "ColumnTag").toText()) == field) {
            chart.setcolumnwidth(column, 0.0);
            chart.setcolumnproperty(column, "ColumnTag", "");
        }
    previewcolumns = taken;
    showpreviewpicture(p, picture1);
}

void ChooseColumnsPage::getcolumnfields()
{
    for (int k = 1; k <= 10; ++k)
        setting(k) = common::keyOf(common::trim(box(k).text()));
}

void ChooseColumnsPage::formLoad()
{
    WizardPage::formLoad();
    startup::setcurrentfunction(p, "load choosecolumns");
    for (int k = 1; k <= 10; ++k)
        box(k).setText(setting(k));
}

} // namespace wizard
