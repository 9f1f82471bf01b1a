/*
 * Lets the user pick how the chart's stoplight column is judged, by one number, two numbers or two
 * dates, and which plan fields it reads. Choosing a mode keeps the fields of the mode being left,
 * refills the two field lists for the new one and puts its remembered fields back. The choices
 * live in the wizard's shared state, are read from the stored settings when the page loads and are
 * written back by the save step. Column changes go straight to the working chart, and the preview
 * is then asked for again.
 */
#include "wizard/stopspage.h"

#include "common/text.h"
#include "platform/drayline.h"
#include "program/program.h"
#include "startup/currentfunction.h"
#include "startup/registry.h"
#include "wizard/preview.h"

namespace wizard {

namespace {

// The stoplight column is the first right-hand column of the chart.
constexpr int stoplightColumn = 11;

} // namespace

StopsPage::StopsPage(Program& p)
    : WizardPage(p, "stops", "Project to Drayline Wizard - Add a Stoplight Column", 18)
{
    // The handlers outlive this constructor, but w names p.wizard itself, so they work on the live
    // settings.
    auto& w = p.wizard;
    SingleNumber.onClick = [this, &w] {
        // The fields picked under the mode being left (one chosen in this run) are kept before
        // the mode changes, so that coming back to that mode shows them again.
        if (SingleNumber.value() && modechosen &&
            common::lcase(w.stoplighttype) != common::lcase("SingleNumber"))
            keepfields();
        // Set only after the test above: on the first choice the boxes hold list entries but no
        // restored fields, and keeping them would overwrite the loaded ones.
        if (SingleNumber.value()) modechosen = true;
        picture1.setVisible(false);
        picture2.setVisible(true);
        if (SingleNumber.value()) {
            // Changed only after keepfields, which goes by the old mode to decide where the boxes'
            // texts belong.
            w.stoplighttype = "SingleNumber";
            CompareTwoNumberColumns.setValue(false);
            CompareTwoDateColumns.setValue(false);
            stoplightA.setEnabled(true);
            // This mode reads box A alone; B is still refilled below but cannot be used.
            stoplightB.setEnabled(false);
        }
        setstoplightnumberfields();
        showstoplightpreview(true);
        // Comes after the refill, which empties the box's list.
        stoplightA.setText(w.stoplightnumberfielda);
    };
    CompareTwoNumberColumns.onClick = [this, &w] {
        // The fields picked under the mode being left (one chosen in this run) are kept before
        // the mode changes, so that coming back to that mode shows them again.
        if (CompareTwoNumberColumns.value() && modechosen &&
            common::lcase(w.stoplighttype) != common::lcase("CompareTwoNumberColumns"))
            keepfields();
        if (CompareTwoNumberColumns.value()) modechosen = true;
        picture1.setVisible(true);
        picture2.setVisible(false);
        if (CompareTwoNumberColumns.value()) {
            w.stoplighttype = "CompareTwoNumberColumns";
            SingleNumber.setValue(false);
            CompareTwoDateColumns.setValue(false);
        }
        setstoplightnumberfields();
        stoplightA.setEnabled(true);
        stoplightB.setEnabled(true);
        showstoplightpreview(true);
        // Both number modes share this field: with "Number3" picked under SingleNumber, switching
        // here keeps it and shows it again in box A.
        stoplightA.setText(w.stoplightnumberfielda);
        stoplightB.setText(w.stoplightnumberfieldb);
    };
    CompareTwoDateColumns.onClick = [this, &w] {
        // The fields picked under the mode being left (one chosen in this run) are kept before
        // the mode changes, so that coming back to that mode shows them again.
        if (CompareTwoDateColumns.value() && modechosen &&
            common::lcase(w.stoplighttype) != common::lcase("CompareTwoDateColumns"))
            keepfields();
        if (CompareTwoDateColumns.value()) modechosen = true;
        picture1.setVisible(true);
        picture2.setVisible(false);
        if (CompareTwoDateColumns.value()) {
            w.stoplighttype = "CompareTwoDateColumns";
            SingleNumber.setValue(false);
            CompareTwoNumberColumns.setValue(false);
        }
        // The date modes' lists differ from the number ones, and so do the remembered fields, so a
        // number field never ends up as a date choice here.
        setstoplightdatefields();
        stoplightA.setEnabled(true);
        stoplightB.setEnabled(true);
        showstoplightpreview(true);
        stoplightA.setText(w.stoplightdatefielda);
        stoplightB.setText(w.stoplightdatefieldb);
    };
    Stoplight.onClick = [this, &w] {
        if (Stoplight.value() == 1) {
            w.stoplightcolumn = 1;
            // The column is unhidden before the preview is asked for, since the picture is drawn
            // from the working chart.
            this->p.startup.objdraywizard->setcolumnproperty(stoplightColumn, "hidden",
                                                             common::Variant("no"));
            ColumnHeading.setEnabled(true);
            showstoplightpreview(true);
        } else {
            this->p.startup.objdraywizard->setcolumnproperty(stoplightColumn, "hidden",
                                                             common::Variant("yes"));
            showstoplightpreview(false);
            w.stoplightcolumn = 0;
        }
    };
    ColumnHeading.onLostFocus = [this] {
        const std::string heading = ColumnHeading.text();
        // A heading of fewer than two characters leaves the chart's heading as it is: "S" stops
        // here, "St" is set and drawn.
        if (common::charCount(heading) < 2) return;
        this->p.startup.objdraywizard->setcolumnproperty(stoplightColumn, "ColumnHeadingLine1",
                                                         common::Variant(heading));
        showstoplightpreview(true);
    };
    // Back saves after the page change, Main before it.
    setSaveStep([this] { savestoplightsettings(); }, {.back = SaveWhen::after, .main = SaveWhen::before});
}

// Needs no page, only the program. A missing key gives "none" for a field and "Stoplight" for the
// title; the mode itself is not read here.
void loadstoplightsettings(Program& p)
{
    auto& w = p.wizard;
    auto setting = [&](const char* key, const char* byDefault) {
        return startup::getregistrysetting(p, key, byDefault).toText();
    };
    w.stoplightdatefielda = setting("stoplightdatefielda", "none");
    w.stoplightdatefieldb = setting("stoplightdatefieldB", "none");
    w.stoplightnumberfielda = setting("stoplightnumberfieldA", "none");
    w.stoplightnumberfieldb = setting("stoplightnumberfieldB", "none");
    w.ganttstoplighttitle = setting("ganttstoplighttitle", "Stoplight");
}

void StopsPage::formLoad()
{
    WizardPage::formLoad();
    auto& w = p.wizard;
    picture2.setVisible(false);
    picture1.setVisible(true);
    loadstoplightsettings(p);
    // Lower-cased because the click handlers store mixed case. With "none" neither branch runs,
    // and the lists wait for a mode to be clicked.
    const std::string type = common::lcase(w.stoplighttype);
    if (type == "singlenumber" || type == "comparetwonumbercolumns")
        setstoplightnumberfields();
    else if (type == "comparetwodatecolumns")
        setstoplightdatefields();
    ColumnHeading.setText(w.ganttstoplighttitle);
}

void StopsPage::setstoplightdatefields()
{
    startup::setcurrentfunction(p, "setdatefields");
    stoplightA.clear();
    stoplightB.clear();
    const auto& fields = p.startup.datefields;
    // Offers at most the first 89 entries, 0 to 88; a shorter list ends the loop early.
    for (size_t k = 0; k <= 88 && k < fields.size(); ++k) {
        stoplightA.addItem(fields[k]);
        stoplightB.addItem(fields[k]);
    }
}

void StopsPage::setstoplightnumberfields()
{
    stoplightA.clear();
    stoplightB.clear();
    const auto& fields = p.startup.numberfields;
    // Entry 0 is left out and blank entries are skipped, so a field's place in the box need not
    // match its index here; choices are therefore read as text.
    for (size_t k = 1; k <= 58 && k < fields.size(); ++k) {
        if (fields[k].empty()) continue;
        stoplightA.addItem(fields[k]);
        stoplightB.addItem(fields[k]);
    }
}

void StopsPage::showstoplightpreview(bool on)
{
    // Turning the column off locks the mode buttons but leaves the chosen mode as it was.
    for (auto* mode : {&SingleNumber, &CompareTwoNumberColumns, &CompareTwoDateColumns})
        mode->setEnabled(on);
    showpreviewpicture(p, picture6);
}

// Copies the boxes into the fields of the mode named by stoplighttype, so it must run before that
// changes or the lists are refilled. With no mode set it keeps nothing.
void StopsPage::keepfields()
{
    auto& w = p.wizard;
    const std::string type = common::lcase(w.stoplighttype);
    if (type == "singlenumber") {
        // Box B is passed over, so the second number field picked for the two-number mode
        // survives.
        w.stoplightnumberfielda = stoplightA.text();
    } else if (type == "comparetwonumbercolumns") {
        w.stoplightnumberfielda = stoplightA.text();
        w.stoplightnumberfieldb = stoplightB.text();
    } else if (type == "comparetwodatecolumns") {
        w.stoplightdatefielda = stoplightA.text();
        w.stoplightdatefieldb = stoplightB.text();
    }
}

void StopsPage::savestoplightsettings()
{
    auto& w = p.wizard;
    w.ganttstoplighttitle = ColumnHeading.text();
    // Box A goes to the odd places and B to the even ones: "Number1" and "Number2" give 1, 3 and 5
    // the first, 2 and 4 the second.
    w.stoplight1 = stoplightA.text();
    w.stoplight2 = stoplightB.text();
    w.stoplight3 = stoplightA.text();
    w.stoplight4 = stoplightB.text();
    w.stoplight5 = stoplightA.text();
    // The fields chosen for a mode are what that mode shows on the next visit.
    if (SingleNumber.value() || CompareTwoNumberColumns.value() || CompareTwoDateColumns.value())
        keepfields();
    // Both pairs are written whatever the mode; the pair not in use still holds its loaded or last
    // kept values, so nothing is lost.
    startup::saveregistrysetting(p, "stoplightdatefieldA", w.stoplightdatefielda);
    startup::saveregistrysetting(p, "stoplightdatefieldB", w.stoplightdatefieldb);
    startup::saveregistrysetting(p, "stoplightnumberfieldA", w.stoplightnumberfielda);
    startup::saveregistrysetting(p, "stoplightnumberfieldB", w.stoplightnumberfieldb);
    startup::saveregistrysetting(p, "ganttstoplighttitle", w.ganttstoplighttitle);
}

} // namespace wizard
