/*
 * Fills the refresh options dialog from the stored settings, copies the user's choices into
 * p.existing and p.builder, and starts the refresh. The constructor fills the lists and connects
 * the handlers, Form_Load brings in the stored values, and OKButton_Click reads the boxes, stores
 * the choices and calls RefreshTheUsersChart, which does not return. Cancel and the close box end
 * the program instead. One form is kept in p.existing.refreshscreen and shared by the functions at
 * the end.
 */
#include "existingchart/refreshscreen.h"

#include "common/text.h"
#include "existingchart/refreshdriver.h"
#include "platform/desktop.h"
#include "platform/drayline.h"
#include "program/program.h"
#include "startup/errorroutine.h"
#include "startup/registry.h"

namespace existingchart {

namespace {

constexpr long kHelpContext = 13;

// A stored box value: the number at the start of the text, rounded; a missing one its default.
int storedNumber(Program& p, const std::string& key, const std::string& byDefault)
{
    return common::valShort(startup::getregistrysetting(p, key, byDefault).toText());
}

// Settings of the boxes are stored blank-signed (" 1", " 0").
void storeNumber(Program& p, const std::string& key, int value)
{
    startup::saveregistrysetting(p, key, common::str(value));
}

} // namespace

Refreshscreen::Refreshscreen(Program& p) : Form("Refreshscreen"), p_(p)
{
    auto design = designing();
    setCaption("Drayline Refresh Options");
    move(0, 0, 7900, 5300);

    Combo1.addItem("UniqueID");
    for (int n = 1; n <= 30; ++n)
        Combo1.addItem("Text" + std::to_string(n));
    Combo1.addItem("WBS");
    for (int n = 1; n <= 20; ++n)
        refreshflagfield.addItem("Flag " + std::to_string(n));
    ConstraintField.addItem("(None)");
    for (int n = 1; n <= 10; ++n)
        ConstraintField.addItem("Date " + std::to_string(n));
    for (const char* field :
         {"All Date Fields", "Baseline Finish", "Baseline Start", "Created", "Deadline", "Early Finish",
          "Early Start", "Finish", "Late Finish", "Late Start", "Start", "Stop"})
        ConstraintDateFieldDateField.addItem(field);
    for (const char* kind : {"Finish", "Start"})
        for (int n = 1; n <= 10; ++n)
            ConstraintDateFieldDateField.addItem("Baseline " + std::to_string(n) + " " + kind);
    for (int n = 1; n <= 10; ++n)
        ConstraintDateFieldDateField.addItem("Finish " + std::to_string(n));
    for (int n = 1; n <= 10; ++n)
        ConstraintDateFieldDateField.addItem("Start " + std::to_string(n));
    // The order matters: OKButton_Click hands on the position of the chosen entry, not its text,
    // so an entry inserted in the middle would change the meaning of those after it.
    for (const char* type :
         {"(none)", "must be on this date", "no later than", "no earlier than", "lock to this date",
          "display notes on this date", "launch hyperlink on this date"})
        ConstraintType.addItem(type);
    // These start disabled to agree with the "(None)" that ConstraintField begins with;
    // setconstraintcontrols enables them once a field is chosen.
    for (platform::forms::Control* c : std::initializer_list<platform::forms::Control*>{
             &ConstraintDateFieldDateField, &ConstraintLabel2, &ConstraintLabel3, &ConstraintType})
        c->setEnabled(false);

    AppendTasks.setToolTip("Add the plan's tasks that the chart does not show yet as new lines.");
    RefreshAllColumns.setToolTip("Write every column's cells again from the plan.");
    RefreshPC.setToolTip("Set each line's percent complete from its task.");
    ResetDates.setToolTip(
        "Changes the date range for the schedule to the date range of the Microsoft Project plan.");
    highlightchangeddates.setToolTip(
        "Hilight all changed dates. (Deselect refresh highlighting on Connections tab "
        "to turn off after import).");
    HighlightObsoleteMilestones.setToolTip(
        "This is useful for identifying tasks which you have deleted on your MS Project schedule");
    MakeReport.setToolTip(
        "Select this option to create a report of all refresh activity.  Report is placed on the clipboard.");
    OKButton.setToolTip("Update your presentation schedule.");
    CancelButton.setToolTip("Cancel this update.");
    for (platform::forms::Control* c : std::initializer_list<platform::forms::Control*>{
             &AppendTasks, &RefreshAllColumns, &RefreshPC, &RefreshSymbolText, &HighlightObsoleteMilestones,
             &OKButton, &CancelButton})
        c->setHelpContextId(kHelpContext);

    // The handlers below hold this reference and use p_, so the Program has to outlive the form.
    auto& e = p.existing;
    onLoad = [this] { Form_Load(); };
    onHelpKey = [this](long) { Helpbutton_Click(); };
    // The close box is the Cancel button.
    onQueryUnload = [this](int&, int mode) {
        // The mode is tested so that an unload for another reason does not cancel the run.
        if (mode == platform::forms::FormControlMenu) CancelButton_Click();
    };
    // Both events lead to the same handler, so RefreshAllColumns follows the key field whichever
    // of them reports the change.
    Combo1.onChange = [this] { Combo1_Change(); };
    Combo1.onClick = [this] { Combo1_Change(); };
    ConstraintField.onChange = [this] { setconstraintcontrols(); };
    ConstraintField.onClick = [this] { setconstraintcontrols(); };
    ConstraintField.onLostFocus = [this] { setconstraintcontrols(); };
    // This choice is stored at the click itself, as are ResetDates and MakeReport below; the other
    // boxes change p.existing here and are stored by OKButton_Click.
    AppendTasks.onClick = [this, &e] {
        e.appendnewtasks = AppendTasks.value();
        storeNumber(p_, "appendnewtasks", e.appendnewtasks);
    };
    RefreshAllColumns.onClick = [this, &e] { e.refreshallcolumns = RefreshAllColumns.value(); };
    RefreshPC.onClick = [this, &e] { e.refreshpc = RefreshPC.value(); };
    RefreshSymbolText.onClick = [this, &e] {
        e.refreshsymboltext = RefreshSymbolText.value();
        IndividualControl.setEnabled(RefreshSymbolText.value() == 1);
    };
    IgnoreTimes.onClick = [this, &e] { e.ignoretimes = IgnoreTimes.value(); };
    ResetDates.onClick = [this, &e] {
        e.resetdates = ResetDates.value();
        storeNumber(p_, "resetdates", e.resetdates);
    };
    highlightchangeddates.onClick = [this, &e] { e.highlightchangeddates = highlightchangeddates.value(); };
    HighlightObsoleteMilestones.onClick = [this, &e] {
        e.refreshhighlight = HighlightObsoleteMilestones.value();
    };
    MakeReport.onClick = [this, &e] {
        e.makereport = MakeReport.value();
        storeNumber(p_, "MakeReport", e.makereport);
    };
    OKButton.onClick = [this] { OKButton_Click(); };
    CancelButton.onClick = [this] { CancelButton_Click(); };
    Helpbutton.onClick = [this] { Helpbutton_Click(); };
}

void Refreshscreen::Combo1_Change()
{
    // Compared in key form, so "UniqueID" and "unique id" both enable the box. Enabling governs
    // the user's access alone: OKButton_Click reads the box's value either way.
    RefreshAllColumns.setEnabled(common::keyOf(Combo1.text()) == "uniqueid");
}

void Refreshscreen::setconstraintcontrols()
{
    ConstraintLabel1.setEnabled(true);
    // Lower case makes the test independent of how "(None)" is typed. Any other text counts as a
    // chosen field.
    const bool chosen = common::lcase(ConstraintField.text()) != "(none)";
    for (platform::forms::Control* c : std::initializer_list<platform::forms::Control*>{
             &ConstraintDateFieldDateField, &ConstraintLabel2, &ConstraintLabel3, &ConstraintType})
        c->setEnabled(chosen);
}

void Refreshscreen::Form_Load()
{
    auto& e = p_.existing;
    // This box starts ticked at each load; no stored value is read for it.
    HighlightObsoleteMilestones.setValue(1);
    e.refreshhighlight = HighlightObsoleteMilestones.value();
    e.refreshflagfield = startup::getregistrysetting(p_, "refreshflagfield", "Flag 17").toText();
    // A chart tagged by another field than the unique ID is matched by that field until the user
    // chooses one: the build's tag field stands in for a refresh key never stored.
    std::string refreshwith = startup::getregistrysetting(p_, "refreshwith", "").toText();
    if (startup::readrawsetting(p_, "refreshwith").empty())
        refreshwith = startup::getregistrysetting(p_, "projectrefreshvariable", "UniqueID").toText();
    p_.builder.refreshwith = refreshwith;
    e.refreshallcolumns = storedNumber(p_, "RefreshAllColumns", "1");
    e.refreshpc = storedNumber(p_, "RefreshPC", "1");
    e.resetdates = storedNumber(p_, "resetdates", "0");
    e.makereport = storedNumber(p_, "makereport", "0");
    e.highlightchangeddates = storedNumber(p_, "highlightchangeddates", "0");
    e.ignoretimes = storedNumber(p_, "Ignoretimes", "1");
    e.refreshsymboltext = storedNumber(p_, "RefreshSymbolText", "1");

    refreshflagfield.setText(e.refreshflagfield);
    highlightchangeddates.setValue(e.highlightchangeddates);
    IgnoreTimes.setValue(e.ignoretimes);
    IndividualControl.setEnabled(e.refreshsymboltext == 1);
    // Appending starts switched off at each load, whatever was stored before, so the user has to
    // ask for it each time.
    e.appendnewtasks = 0;
    Combo1.setText(refreshwith);
    Combo1_Change(); // setting the text from code fires nothing
    AppendTasks.setValue(0);
    // The values are kept first: setting a box fires its Click, which takes the box's value.
    const int allcolumns = e.refreshallcolumns, pc = e.refreshpc, symboltext = e.refreshsymboltext,
              resetdates = e.resetdates, makereport = e.makereport;
    RefreshAllColumns.setValue(allcolumns);
    RefreshPC.setValue(pc);
    RefreshSymbolText.setValue(symboltext);
    ResetDates.setValue(resetdates);
    MakeReport.setValue(makereport);
}

void Refreshscreen::OKButton_Click()
{
    auto& e = p_.existing;
    // The boxes are read again here, so the refresh runs with what they show now, whether or not a
    // Click handler has run for them.
    e.highlightchangeddates = highlightchangeddates.value();
    p_.builder.objdrayline->setmiscproperty("HighlightMarkedSymbols", e.highlightchangeddates == 1 ? 1 : 0);
    p_.builder.refreshwith = Combo1.text();
    e.refreshflagfield = refreshflagfield.text();
    // The two fields are kept in different forms: "Date 3" becomes "date 3" with its blank, while
    // "Baseline 3 Finish" becomes "baseline3finish". Code that compares them has to use the
    // matching form.
    e.constraintfield = common::lcase(ConstraintField.text());
    e.constraintdatefield = common::keyOf(ConstraintDateFieldDateField.text());
    e.constrainttype = ConstraintType.listIndex();
    e.refreshpc = RefreshPC.value();
    e.refreshallcolumns = RefreshAllColumns.value();
    e.refreshsymboltext = RefreshSymbolText.value();
    e.appendnewtasks = AppendTasks.value();
    e.refreshhighlight = HighlightObsoleteMilestones.value();
    // This has to come after the boxes are read, or their values would replace the zeros. It also
    // precedes the storing, so for a scatter chart the zeros are what the settings receive.
    if (scatterchart) e.refreshpc = e.refreshsymboltext = 0;
    storeNumber(p_, "refreshPC", e.refreshpc);
    // ignoretimes is not read from its box in this method; it holds the value from Form_Load or
    // from the last click on the box.
    storeNumber(p_, "Ignoretimes", e.ignoretimes);
    storeNumber(p_, "RefreshAllColumns", e.refreshallcolumns);
    storeNumber(p_, "RefreshSymbolText", e.refreshsymboltext);
    storeNumber(p_, "Refreshappendtasks", e.appendnewtasks);
    startup::saveregistrysetting(p_, "refreshflagfield", e.refreshflagfield);
    storeNumber(p_, "refreshhighlight", e.refreshhighlight);
    storeNumber(p_, "highlightchangeddates", e.highlightchangeddates);
    hide();
    // Everything to be kept has to be stored before the next call, because RefreshTheUsersChart
    // ends the program and no line after it would run. The key field is stored in lower case,
    // "UniqueID" as "uniqueid", while p.builder.refreshwith keeps the text as chosen.
    startup::saveregistrysetting(p_, "refreshwith", common::lcase(p_.builder.refreshwith));
    RefreshTheUsersChart(p_);
}

void Refreshscreen::CancelButton_Click()
{
    // Nothing is written and the chart is not kept.
    startup::Endprogram(p_, common::EndReason::cancelled);
}

void Refreshscreen::Helpbutton_Click()
{
    p_.os.desktop->showHelp(p_.startup.helpfile, kHelpContext);
}

Refreshscreen& refreshscreen(Program& p)
{
    // A reference to the shared pointer itself, so the new form is kept in p.existing and later
    // calls return the same one. Without a desktop the form is still made, but gets no host.
    auto& form = p.existing.refreshscreen;
    if (!form) {
        form = std::make_shared<Refreshscreen>(p);
        if (p.os.desktop) form->setHost(p.os.desktop->formHost());
    }
    return *form;
}

bool refreshscreenshown(const Program& p)
{
    // Looks at the pointer directly, since refreshscreen() would create the form merely to answer
    // the question.
    return p.existing.refreshscreen && p.existing.refreshscreen->visible();
}

void acceptrefreshscreen(Program& p)
{
    // The stored settings reach the boxes in Form_Load, so the form has to be loaded before this
    // click. The click runs OKButton_Click and with it the whole refresh, which ends the program.
    platform::forms::UserInput::click(refreshscreen(p).OKButton);
}

} // namespace existingchart
