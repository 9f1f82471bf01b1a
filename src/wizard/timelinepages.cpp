/*
 * Moves the coded presentation timeline's field choices, milestones per row and dates between the
 * settings store, p.wizard and the page's boxes. Loading the page reads the store into p.wizard
 * and fills the boxes from there, except the dates, which come from the plan. Next and Finish
 * check the boxes before saving copies them to p.wizard and on to the store. The date picker
 * learns from the workings which date is meant.
 */
#include "wizard/timelinepages.h"

#include "builder/datetext.h"
#include "common/text.h"
#include "platform/desktop.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/registry.h"
#include "wizard/pages.h"
#include "wizard/workings.h"

#include <cmath>
#include <string>

namespace wizard {

namespace {

// Stored settings are found by these texts, so a changed key makes the load fall back to its
// default.
constexpr const char* symbologyKey = "codedpresentationtimelineSymbologyTypeField";
constexpr const char* symbolTextKey = "codedpresentationtimelineSymbolTextField";
constexpr const char* codeKey = "codedpresentationtimelineCodeField";
constexpr const char* perRowKey = "codedpresentationtimelinemilestonesperrow";
constexpr const char* startKey = "codedpresentationtimelinestartdate";
constexpr const char* finishKey = "codedpresentationtimelinefinishdate";

// The milestones a row the chart keeps; it puts 20 a row in place of any other number.
constexpr int fewestperrow = 5;
constexpr int mostperrow = 250;

// A number typed or stored for the symbols per line: its leading number, rounded down; a text that
// is no number gives 0, which the builder turns into its own default.
short wholenumberof(const std::string& text)
{
    const double number = std::floor(common::val(text));
    // The range is tested before the cast, since casting a double that short cannot hold is
    // undefined: 12.7 gives 12, 40000 gives 0.
    return number < -32768 || number > 32767 ? 0 : static_cast<short>(number);
}

// The plan's start or finish in the chart's date format, as the boxes show them.
std::string plandate(Program& p, bool start)
{
    // An open plan goes first; with no plan, or a date that chartdate cannot read, the builder's
    // own text is returned as it is.
    if (auto& plan = p.startup.objwizardproject) {
        const common::Variant date = start ? plan->projectstart() : plan->projectfinish();
        if (auto when = builder::chartdate(p, date)) return builder::datetext(p, *when);
    }
    return start ? p.builder.projectstartdate : p.builder.projectfinishdate;
}

std::string setting(Program& p, const char* key, const std::string& byDefault)
{
    return startup::getregistrysetting(p, key, byDefault).toText();
}

} // namespace

// Fills p.wizard without touching the page; a date with no stored value takes the plan's, and the
// milestones per row start at 25.
void loadtimelinesettings(Program& p)
{
    auto& w = p.wizard;
    w.codedtimelinesymbologytypefield = setting(p, symbologyKey, "Number1");
    w.codedtimelinesymboltextfield = setting(p, "codedpresentationtimelinesymboltextfield", "Text1");
    w.codedtimelinecodefield = setting(p, codeKey, "Text1");
    w.codedtimelinesymbolsperrow = wholenumberof(setting(p, perRowKey, "25"));
    w.codedtimelinestartdate = setting(p, startKey, plandate(p, true));
    w.codedtimelinefinishdate = setting(p, finishKey, plandate(p, false));
}

CodedPresentationTimelinePage::CodedPresentationTimelinePage(Program& p)
    : WizardPage(p, "CodedPresentationTimeline", "Coded Presentation Timeline", 0)
{
    {
        auto design = designing();
        for (int i = 1; i <= 30; ++i)
            CodeField.addItem("Text " + std::to_string(i));
        for (int i = 1; i <= 20; ++i) {
            SymbologyTypeField.addItem("Number " + std::to_string(i));
            SymbolText.addItem("Number " + std::to_string(i));
        }
        VScroll1.setMin(fewestperrow);
        VScroll1.setMax(mostperrow);
        StartDateButton.setToolTip("Pick the timeline's start date from a calendar.");
        FinishDateButton.setToolTip("Pick the timeline's finish date from a calendar.");
    }
    // Back and Main go without saving; Next and Finish first read both dates.
    setSaveStep([this] { savetimelinesettings(); }, {.next = SaveWhen::never, .back = SaveWhen::never});
    // The save step is set to never for Next because this handler saves by itself, so press does
    // not save again. The checks come first and stop at the first failure, leaving the settings
    // and the page as they were.
    Next.onClick = [this] {
        if (!perrowread() || !datesread()) return;
        savetimelinesettings();
        FinalOptions(this->p).SetBestFit.setValue(0);
        press(Button::Next);
    };
    auto finish = Finish.onClick;
    // The handler kept from WizardPage runs the save step, builds the chart and ends the program;
    // assigning a new one without calling it would lose all three.
    Finish.onClick = [this, finish] {
        if (perrowread() && datesread()) finish();
    };
    VScroll1.onChange = [this] { MilestonesPerRow.setText(std::to_string(VScroll1.value())); };
    StartDateButton.onClick = [this] { pickdate(1); };
    FinishDateButton.onClick = [this] { pickdate(2); };
}

void CodedPresentationTimelinePage::formLoad()
{
    WizardPage::formLoad();
    loadtimelinesettings(p);
    const auto& w = p.wizard;
    SymbolText.setText(w.codedtimelinesymboltextfield);
    SymbologyTypeField.setText(w.codedtimelinesymbologytypefield);
    CodeField.setText(w.codedtimelinecodefield);
    MilestonesPerRow.setText(std::to_string(w.codedtimelinesymbolsperrow));
    // Shows the plan's dates even when others are stored; p.wizard keeps the stored ones until a
    // save or a picked day replaces them.
    showplandates();
}

void CodedPresentationTimelinePage::showplandates()
{
    StartDate.setText(plandate(p, true));
    FinishDate.setText(plandate(p, false));
}

bool CodedPresentationTimelinePage::datesread()
{
    // Start is tested before finish, and the first that fails ends the loop, so the user gets one
    // message at a time.
    for (auto [box, name] : {std::pair{&StartDate, "start"}, std::pair{&FinishDate, "finish"}}) {
        if (builder::chartdate(p, common::Variant(box->text()))) continue;
        p.os.desktop->messageBox("The " + std::string(name) + " date \"" + box->text() +
                                     "\" is not a date. Type it as " + p.builder.dateformat +
                                     " or pick it from the calendar.",
                                 platform::MessageButtons::OK);
        return false;
    }
    return true;
}

bool CodedPresentationTimelinePage::perrowread()
{
    // Read as the page saves it: the leading number, rounded down.
    const short perrow = wholenumberof(MilestonesPerRow.text());
    // Both limits are allowed: 5 and 250 pass, 250.9 passes as 250, while 4, 251 and a text
    // without a number, read as 0, bring the message.
    if (perrow >= fewestperrow && perrow <= mostperrow) return true;
    p.os.desktop->messageBox("Milestones per row: \"" + MilestonesPerRow.text() + "\" is not a number from " +
                                 std::to_string(fewestperrow) + " to " + std::to_string(mostperrow) + ".",
                             platform::MessageButtons::OK);
    return false;
}

// Checks nothing itself; Next and Finish do that beforehand. The store is written from p.wizard,
// so both hold the same values.
void CodedPresentationTimelinePage::savetimelinesettings()
{
    auto& w = p.wizard;
    w.codedtimelinesymbologytypefield = common::keyOf(SymbologyTypeField.text());
    w.codedtimelinesymboltextfield = common::keyOf(SymbolText.text());
    w.codedtimelinecodefield = common::keyOf(CodeField.text());
    w.codedtimelinesymbolsperrow = wholenumberof(MilestonesPerRow.text());
    w.codedtimelinestartdate = StartDate.text();
    w.codedtimelinefinishdate = FinishDate.text();
    startup::saveregistrysetting(p, symbologyKey, w.codedtimelinesymbologytypefield);
    startup::saveregistrysetting(p, symbolTextKey, w.codedtimelinesymboltextfield);
    startup::saveregistrysetting(p, codeKey, w.codedtimelinecodefield);
    startup::saveregistrysetting(p, perRowKey, common::str(w.codedtimelinesymbolsperrow));
    startup::saveregistrysetting(p, startKey, w.codedtimelinestartdate);
    startup::saveregistrysetting(p, finishKey, w.codedtimelinefinishdate);
}

// The calendar opens on the box's date when it holds one, else on today.
void CodedPresentationTimelinePage::pickdate(short target)
{
    // Set before the dialog opens, because its click handler reads it to tell start (1) from
    // finish.
    workings(p).datepickertarget = target;
    auto& picker = SelectDate(p);
    const auto shown = builder::chartdate(p, common::Variant((target == 1 ? StartDate : FinishDate).text()));
    if (shown) picker.MonthView1.setValue(*shown);
    picker.showModal(this);
}

SelectDateDialog::SelectDateDialog(Program& p)
    : WizardDialog(p, "SelectDate", "Select Date", {0, 0, 4560, 3840})
{
    // The picked date is written in the chart's date format, which the builder reads it in.
    MonthView1.onDateClick = [this](common::DateTime date) {
        auto& w = this->p.wizard;
        auto& page = CodedPresentationTimeline(this->p);
        const std::string text = builder::datetext(this->p, date);
        // Any target but 1 counts as the finish. The box is set along with p.wizard because saving
        // reads the box and would otherwise overwrite the picked date.
        if (workings(this->p).datepickertarget == 1) {
            w.codedtimelinestartdate = text;
            page.StartDate.setText(text);
        } else {
            w.codedtimelinefinishdate = text;
            page.FinishDate.setText(text);
        }
        hide();
    };
    Cancel.onClick = [this] { hide(); };
    {
        auto design = designing();
        Cancel.setCancel(true);
    }
}

} // namespace wizard
