/*
 * Runs the wizard's first page, where the planner picks a category and a chart type, and prepares
 * the chart and the later pages for that choice. Picking a category refills the type list; picking
 * a type loads its template, sets its options and redraws the preview. Text typed into either box
 * is only marked in typedinto at first, and is matched against the list when the box is left or
 * when Next or Finish is pressed. Next readies the later pages and moves on, while Finish builds
 * the chart straight from what has been chosen. Both stop before changing anything else if a box
 * holds text that cannot be matched.
 */
#include "wizard/charttypespage.h"

#include "builder/charttemplate.h"
#include "common/dates.h"
#include "common/text.h"
#include "platform/desktop.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/currentfunction.h"
#include "startup/errorroutine.h"
#include "startup/objects.h"
#include "startup/registry.h"
#include "wizard/catalogue.h"
#include "wizard/chartoptions.h"
#include "wizard/choosecolumnspage.h"
#include "wizard/fieldfillers.h"
#include "wizard/listedentries.h"
#include "wizard/pageflow.h"
#include "wizard/pages.h"
#include "wizard/preview.h"
#include "wizard/scatterchoices.h"

#include <string>
#include <utility>
#include <vector>

namespace wizard {

ChartTypesPage::ChartTypesPage(Program& p) : WizardPage(p, "ChartTypes", "Project to Drayline Wizard", 5)
{
    {
        auto design = designing();
        // Shown only by the chart types that use them.
        for (platform::forms::Control* extra : std::initializer_list<platform::forms::Control*>{
                 &Label3, &ExtraList, &Evtext, &EV, &Label4, &SPIVariable, &NumbertheSymbolText,
                 &AdjustVerticalTextPos})
            extra->setVisible(false);
    }
    MajorType.onClick = [this] {
        // An entry picked from the list needs no matching, so the mark of earlier typing is
        // dropped before the choice is handled.
        typedinto.erase(&MajorType);
        reportingErrors(this->p, [this] { categoryChosen(); });
    };
    MinorType.onClick = [this] {
        typedinto.erase(&MinorType);
        reportingErrors(this->p, [this] { typeChosen(); });
    };
    // A key that types into the type list first empties it, so that only an entry can stand there;
    // the keys that step through the list or leave it keep the entry, so the list keeps its place.
    MinorType.onKeyDown = [this](int keyCode, int) {
        // The upper bound is exclusive, which makes the last range the twelve codes starting at
        // F1.
        const bool steps = (keyCode >= 33 && keyCode <= 40) || keyCode == 9 ||
                           keyCode == platform::forms::keys::Return ||
                           keyCode == platform::forms::keys::Escape ||
                           (keyCode >= platform::forms::keys::F1 && keyCode < platform::forms::keys::F1 + 12);
        if (!steps) MinorType.setText("");
    };
    // A category or type typed into its box is the one picked, as the list spells it.
    MajorType.onChange = [this] { typedinto.insert(&MajorType); };
    MinorType.onChange = [this] { typedinto.insert(&MinorType); };
    // Leaving a box checks it without a message. A text that fails keeps its mark, so Next and
    // Finish check it again and then say what is wrong.
    MajorType.onLostFocus = [this] { takeentry(MajorType, this->p.wizard.majortypestring, false); };
    MinorType.onLostFocus = [this] { takeentry(MinorType, this->p.wizard.minortypestring, false); };
    Next.onClick = [this] {
        auto& w = this->p.wizard;
        if (!boxesaccepted()) return;
        // The template's columns come once per chart type: back on this page and on again with
        // the same type, the column page keeps what the planner picked there.
        auto& columns = choosecolumns(this->p);
        // Identifies the choice the column page was filled for. Outside Custom the last part is
        // empty, as in "Milestone|finishdates|", so a leftover template name does not make the
        // same type look new.
        const std::string type = w.majortypestring + "|" + w.minortypestring + "|" +
                                 (w.majortypestring == "custom" ? w.customptemplatename : "");
        const bool sameType = columnsfromtemplate == type;
        // The picks must be copied before setchartoptions, which starts by setting the columns
        // from the template. The boxes count from 1 and the vector from 0, hence the k - 1 further
        // down.
        std::vector<std::pair<std::string, bool>> picked;
        for (int k = 1; k <= 10; ++k)
            picked.emplace_back(columns.box(k).text(), columns.box(k).enabled());
        setchartoptions(this->p);
        auto& layout = FinalOptions(this->p);
        layout.showchoices(layoutasopened(this->p));
        checkcharttextfields();
        reportingErrors(this->p, [this] { startup::wizardChart(this->p).minimizewindow(); });
        // Fills the finish text list now; the start list waits for its first drop-down on the
        // symbol text page.
        setfields(this->p, 12);
        // The table gives this type the "standard" path. The change must follow setchartoptions,
        // which resets the path, and precede the tests below, which rely on it.
        if (w.minortypestring == "percentcompletebargraph") w.wizardpath = "percentcompletebargraph";
        // An earlier pass for the percent complete bar graph may have turned this button off, so
        // it is enabled first and disabled again below for that path alone.
        layout.Next.setEnabled(true);
        const std::string& path = w.wizardpath;
        if (path == "standard" || path == "full" || path == "nosize") setcolumnsfromtemplate(this->p);
        // Puts back both the text and the enabled state, after the last step here that sets
        // columns from the template.
        if (sameType)
            for (int k = 1; k <= 10; ++k) {
                columns.box(k).setText(picked[static_cast<size_t>(k - 1)].first);
                columns.box(k).setEnabled(picked[static_cast<size_t>(k - 1)].second);
            }
        // Updated only after the comparison and the restore, so the next press of Next compares
        // against the type handled now.
        columnsfromtemplate = type;
        if (path == "codedpresentationtimeline") timelineDates();
        if (path == "percentcompletebargraph") layout.Next.setEnabled(false);
        // Three chart types share this path; the controls are enabled for two of them, and
        // codedsymbolswithslips leaves them as they are.
        if (path == "codedsymbols" && w.minortypestring != "codedsymbolswithslips") {
            auto& coded = CodedSymbols(this->p);
            for (platform::forms::Control* control : std::initializer_list<platform::forms::Control*>{
                     &coded.codedsymbolsShowBar, &coded.SymbolSize, &coded.SymbolDatePlacement,
                     &coded.SymbolTextPlacement, &coded.SymbolColor, &coded.ToolboxSymbolType, &coded.Label2,
                     &coded.Label3, &coded.Label4, &coded.Label5, &coded.Label6})
                control->setEnabled(true);
        }
        w.scatterlabelfield = scatterlabelfield(ExtraList.text());
        // Comes last, so the page is left with the settings above in place; a rejected box returns
        // earlier and the planner stays here.
        press(Button::Next);
    };
    Finish.onClick = [this] {
        auto& w = this->p.wizard;
        // Finish does not run setchartoptions itself. It relies on the options typeChosen has set,
        // and this check makes sure a typed entry has gone through that step.
        if (!boxesaccepted()) return;
        if (common::keyOf(MinorType.text()) == "scatterchart") {
            const std::string perRow = common::trim(SPIVariable.text());
            // The text must be numeric and equal to its own value as a short integer: "4" passes,
            // while "2.5" fails because no integer equals it. On failure the handler returns
            // before anything is stored or built.
            if (!common::isNumeric(perRow) ||
                common::val(perRow) != static_cast<double>(common::valShort(perRow))) {
                this->p.os.desktop->messageBox("Symbols per row: \"" + perRow + "\" is not a whole number.",
                                               platform::MessageButtons::OK, "Message from Drayline");
                return;
            }
            w.scattervariable = common::valShort(perRow);
        }
        // Compared in key form, so the list's spelling "Custom" matches. For this category the
        // extra list holds the task flags, and its entry becomes the filter.
        if (common::keyOf(MajorType.text()) == "custom") w.taskfilterfield = ExtraList.text();
        w.scatterlabelfield = scatterlabelfield(ExtraList.text());
        this->p.up.makedraylinechart(this->p);
        startup::cleanup(this->p, common::EndReason::failed);
    };
    Back.onClick = [this] {
        if (this->p.wizard.majortypestring == "earnedvalue") this->p.wizard.evalignment = EV.text();
    };
    // The handlers below each keep their own copy of this lambda, so it may go out of scope with
    // the constructor.
    auto alignment = [this] { this->p.wizard.evalignment = common::trim(EV.text()); };
    EV.onClick = alignment;
    EV.onLostFocus = alignment;
    EV.onChange = [this, alignment] {
        if (this->p.wizard.majortypestring == "earnedvalue") alignment();
    };
    // Stores whatever the extra list shows, whichever chart type filled it; listresources checks
    // the name against the plan before using it.
    auto resource = [this] { this->p.wizard.resourcename = common::trim(ExtraList.text()); };
    ExtraList.onClick = resource;
    ExtraList.onChange = resource;
    ExtraList.onLostFocus = resource;
    NumbertheSymbolText.onClick = [this] {
        this->p.startup.numbersymboltext = static_cast<short>(NumbertheSymbolText.value());
    };
}

// Gives true when the box holds a usable entry. With saying off a mismatch is reported only
// through the result. chosen refers to the live program setting, so it has to be compared before
// the handlers below overwrite it.
bool ChartTypesPage::takeentry(platform::forms::ComboBox& box, const std::string& chosen, bool saying)
{
    // What the page put into the box, or the planner picked from the list, is the one chosen.
    if (!typedinto.count(&box)) return true;
    // Kept from before the matching, so that the message quotes what the planner typed.
    const std::string typed = box.text();
    if (!takelistedentry(box)) {
        if (saying)
            saynotlisted(p, &box == &MajorType ? "Category" : "Chart type", typed,
                         &box == &MajorType ? "a category" : "a chart type");
        // The mark stays in place, so the same text is tested again next time instead of passing
        // as chosen.
        return false;
    }
    typedinto.erase(&box);
    // The entry the box names is the one the chart is built of: picked, unless it already is.
    if (common::keyOf(box.text()) != common::keyOf(chosen))
        reportingErrors(p, [&] {
            // Reached only if the key differs from the current choice: typing "finish dates" while
            // "finishdates" is chosen reloads nothing, and settings made for that type survive.
            if (&box == &MajorType)
                categoryChosen();
            else
                typeChosen();
        });
    return true;
}

// The category goes first because accepting a new one refills the type list and drops the type's
// mark. If it fails, the type is not checked, so one press shows at most one such message.
bool ChartTypesPage::boxesaccepted()
{
    return takeentry(MajorType, p.wizard.majortypestring, true) &&
           takeentry(MinorType, p.wizard.minortypestring, true);
}

// Replaces a text shorter than three characters by the stored field if that has at least four,
// else by "none". An empty box with "Name" stored becomes "Name"; with nothing stored it becomes
// "none"; a box showing "Start" is left alone.
void ChartTypesPage::checkcharttextfields()
{
    auto& w = p.wizard;
    auto& text = charttext(p);
    if (common::charCount(text.StartText.text()) < 3)
        text.StartText.setText(common::charCount(w.starttextfield) >= 4 ? w.starttextfield : "none");
    if (common::charCount(text.FinishText.text()) < 3)
        text.FinishText.setText(common::charCount(w.finishtextfield) >= 4 ? w.finishtextfield : "none");
}

void ChartTypesPage::setcomboheight(platform::forms::ComboBox& combo, int rows)
{
    combo.setDropDownRows(rows + 2);
}

void ChartTypesPage::formLoad()
{
    auto& layout = FinalOptions(p);
    // Best fit is the opening state, set without raising the box's event; the controls for a fixed
    // number of lines are disabled to match.
    layout.SetBestFit.setValueSilently(1);
    layout.Shrink.setEnabled(true);
    layout.LinesPerPage.setEnabled(false);
    layout.Li.setEnabled(false);
    layout.VScroll1.setEnabled(false);
    setfields(p, 1);
    reportingErrors(p, [this] { startup::wizardChart(p).minimizewindow(); });
    AddStringsToSubTypesList(p);
    WizardPage::formLoad();
    startup::saveregistrysetting(p, "ProjectInterfaceType", "build");
    MajorType.clear();
    for (const auto& category : categoryListTexts())
        MajorType.addItem(category);
    // Milestone and its types are just a starting state for the lists; setcomboboxes below writes
    // the stored category and type over it, so it has to come after both lists are filled.
    MajorType.setText("Milestone");
    MinorType.clear();
    for (const char* type : {"Finish Dates", "Date Comparison", "Zero Duration Tasks",
                             "Finish Dates Plus Cost", "Project Report", "Finish Dates Rolled Up"})
        MinorType.addItem(type);
    auto& flagged = FinalOptions2(p).Flagged;
    flagged.clear();
    flagged.addItem("all tasks");
    for (int n = 1; n <= 20; ++n)
        flagged.addItem("Flag" + std::to_string(n));
    flagged.setText("All tasks");
    setcomboboxes(p);
    setcomboheight(MajorType, 12);
    setcomboheight(MinorType, 8);
    setcolumnfields(p);
    getsettemplatesettings(p, 0);
    reportingErrors(p, [this] { ShowPreview3(p); });
}

void ChartTypesPage::timelineDates()
{
    auto& b = p.builder;
    // A format shorter than two characters is replaced for good, not just for this page, because
    // it is written back to the builder's settings.
    if (b.dateformat.size() < 2) b.dateformat = "mm/dd/yyyy";
    // A plan that cannot give its dates leaves the boxes as they are; the page opens all the same.
    try {
        // An AppError is absorbed here; other exceptions pass on to the caller.
        auto& timeline = CodedPresentationTimeline(p);
        auto& plan = startup::wizardProject(p);
        timeline.StartDate.setText(common::formatDate(plan.projectstart().toDate(), b.dateformat));
        timeline.FinishDate.setText(common::formatDate(plan.projectfinish().toDate(), b.dateformat));
    } catch (const common::AppError&) {
    }
}

void ChartTypesPage::categoryChosen()
{
    auto& w = p.wizard;
    // Text typed for the old category is void once the list is refilled, so its mark goes too;
    // otherwise it would be matched against the new types.
    typedinto.erase(&MinorType);
    MinorType.clear();
    // Hidden before the type list is refilled, because that step can show these controls again for
    // the type it selects.
    ExtraList.setVisible(false);
    EV.setVisible(false);
    Evtext.setVisible(false);
    // Must be set before the next call, which reads the category from majortypestring.
    w.majortypestring = MajorType.text();
    AddStringsToSubTypesList(p);
    const std::string key = common::keyOf(common::trim(MajorType.text()));
    if (key != "resource") {
        ExtraList.setVisible(false);
        Label3.setVisible(false);
    }
    if (key == "custom") {
        // Custom borrows the extra list for a task filter: "All Tasks" followed by twenty flags,
        // with "All Tasks" shown until the planner picks another.
        ExtraList.setVisible(true);
        ExtraList.setEnabled(true);
        Evtext.setVisible(true);
        Evtext.setCaption("Flag");
        ExtraList.clear();
        ExtraList.addItem("All Tasks");
        for (int n = 1; n <= 20; ++n)
            ExtraList.addItem("Flag " + common::str(n));
        ExtraList.setText("All Tasks");
    } else if (key != "earnedvalue") {
        // Earned Value keeps the label the type list just showed: hidden, it would leave the
        // alignment list beside it without a word of what it sets.
        ExtraList.setVisible(false);
        Evtext.setVisible(false);
    }
    setcomboheight(MinorType, typelistrows);
    ShowPreview3(p);
}

void ChartTypesPage::typeChosen()
{
    auto& w = p.wizard;
    w.majortypestring = MajorType.text();
    // Matters for Custom alone, where the position in the type list is also the index into
    // customtemplatepaths.
    const int position = MinorType.listIndex();
    resetcolumns(p);
    w.minortypestring = MinorType.text();
    if (common::lcase(w.majortypestring) == "custom") {
        // With no entry selected the position is negative, and the template chosen before stays in
        // use.
        if (position >= 0 && position < static_cast<int>(customtemplatepaths.size()))
            w.customptemplatename = customtemplatepaths[static_cast<size_t>(position)];
        try {
            startup::wizardChart(p).loadfile(w.customptemplatename);
            ShowPreview3(p);
        } catch (const common::AppError&) {
            p.os.desktop->messageBox("File: " + w.customptemplatename + " does not exist.",
                                     platform::MessageButtons::OKCancel, "Message from Drayline");
        }
        // Custom ends here: its chart comes from the planner's own file, so the type text is not
        // turned into a key and no built-in template is loaded.
        return;
    }
    // Has to come before the comparisons and the template load below, which work on keys: "Finish
    // Dates Plus Cost" becomes "finishdates+cost".
    w.minortypestring = typeKeyOf(w.minortypestring);
    ExtraList.setVisible(w.minortypestring == "singleresource");
    builder::loadcharttypetemplate(p, w.minortypestring);
    auto& chart = startup::wizardChart(p);
    const bool stepByStep = w.minortypestring == "ganttstepbystep";
    // Applied after the template is loaded, so that the zero heights change the new chart and not
    // the one it replaces.
    if (stepByStep) {
        chart.setdatagraphproperty(1, "height", 0);
        chart.setdatagraphproperty(2, "height", 0);
    }
    ChooseSymbology(p).OptionalSymbols.setVisible(stepByStep);
    // Follows the template load because it begins by setting the columns from the template.
    setchartoptions(p);
    setcolumnfields(p);
    getsettemplatesettings(p, 0);
    chart.setdebugmode("off");
    // The page size is read back from the chart after loading, so the builder works with the size
    // of this template and not with that of the previous type.
    p.builder.pagesizex = common::val(chart.getpagewidth().toText());
    p.builder.pagesizey = common::val(chart.getpageheight().toText());
    ShowPreview3(p);
}

} // namespace wizard
