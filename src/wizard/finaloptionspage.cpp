#include "wizard/finaloptionspage.h"

#include "common/errors.h"
#include "common/text.h"
#include "platform/desktop.h"
#include "platform/drayline.h"
#include "program/program.h"
#include "startup/objects.h"
#include "startup/registry.h"
#include "wizard/fieldfillers.h"
#include "wizard/pages.h"
#include "wizard/papersizes.h"
#include "wizard/preview.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace wizard {

namespace {

const char* const legendToolTip = "If enabled, this will let you choose whether or not to display a legend.";

// The rows per page the page offers, which the rows a page loads with are kept in. The build sets
// fewer than 4 rows a page to 12: the page offers no fewer, so that the preview shows the rows the
// chart gets.
constexpr int fewestRows = 4;
constexpr int mostRows = 55;

// The rows-per-page box as a whole number, halves to even; a text that is no number gives 0.
long rowsOf(const std::string& text)
{
    const double rows = common::roundHalfEven(common::val(text));
    constexpr double lowest = std::numeric_limits<std::int16_t>::min();
    constexpr double highest = std::numeric_limits<std::int16_t>::max();
    return static_cast<long>(std::clamp(rows, lowest, highest));
}

// The outline level that puts every task on the chart.
constexpr std::int16_t deepestOutlineLevel = 20;

// The 16-bit whole number the text holds (blanks around allowed), or none.
std::optional<std::int16_t> wholeNumber(const std::string& text)
{
    if (!common::isNumeric(text)) return std::nullopt;
    const double number = common::val(common::trim(text));
    if (number != std::floor(number) || number < INT16_MIN || number > INT16_MAX) return std::nullopt;
    return static_cast<std::int16_t>(number);
}

// A size box's leading number; a box without a positive one keeps the size it had, since a page
// of no width would draw nothing.
void takesize(double& size, const std::string& text)
{
    const double typed = common::val(text);
    if (typed > 0) size = typed;
}

bool rowsoffered(long rows)
{
    return rows >= fewestRows && rows <= mostRows;
}

} // namespace

FinalOptionsPage::FinalOptionsPage(Program& p)
    : WizardPage(p, "FinalOptions", "Project to Drayline Wizard - Choose Layout Options", 7)
{
    {
        auto design = designing();
        for (const auto& paper : papersizes())
            PaperSizes.addItem(paper.name);
        PaperSizes.setToolTip(
            "List of paper sizes.  Note that if the size you choose does not accomodate the "
            "columns you have selected, the size might be adjusted.");
        SetBestFit.setToolTip(
            "After the information is moved from Microsoft Office Project, Drayline will make "
            "sure all column text is visible by adjusting heights of individual rows as "
            "required.");
        Shrink.setToolTip("This works with Set Best Fit (above).  If a row does not require the height it "
                          "currently has, then it will be made shorter to conserve space in the Drayline "
                          "schedule.");
        LinesPerPage.setToolTip(
            "If you are not using the Set Best Fit option, then you can determine your own "
            "schedule density.  Just choose the number of rows to display on each page.");
        Legend.setValueSilently(LayoutChoices{}.showlegend);
        Legend.setToolTip(legendToolTip);
        Highlights.setValueSilently(1);
        Highlights.setToolTip(legendToolTip);
    }
    PaperSizes.onClick = [this] { papersizechosen(); };
    PaperSizes.onLostFocus = [this] { papersizechosen(); };
    SetBestFit.onClick = [this] { bestfitchosen(); };
    Shrink.onClick = [this] { this->p.wizard.shrink = Shrink.value(); };
    Legend.onClick = [this] { legendchosen(); };
    Highlights.onClick = [this] { this->p.wizard.highlights = Highlights.value(); };
    // The rows per page reach the setting only when the page is left.
    VScroll1.onChange = [this] {
        LinesPerPage.setText(std::to_string(VScroll1.value()));
        showfinal();
    };
    // Rows typed into the box move the scroll bar, and with it the preview.
    LinesPerPage.onLostFocus = [this] {
        const long rows = rowsOf(LinesPerPage.text());
        if (rowsoffered(rows) && rows != VScroll1.value()) VScroll1.setValue(static_cast<int>(rows));
    };
    Next.onClick = [this] { next(); };
    // Next saves as it prepares the final options page; Main leaves unsaved.
    setSaveStep([this] { getfinaloptions(); }, {.next = SaveWhen::never});
    // The rows the box holds are the chart's only when the page offers them.
    for (auto* button : {&Next, &Back, &Finish}) {
        auto pressed = std::move(button->onClick);
        button->onClick = [this, pressed] {
            if (rowsaccepted() && pressed) pressed();
        };
    }
}

bool FinalOptionsPage::rowsaccepted()
{
    if (rowsoffered(rowsOf(LinesPerPage.text()))) return true;
    p.os.desktop->messageBox("Rows per page: \"" + LinesPerPage.text() + "\" is not a number from " +
                                 std::to_string(fewestRows) + " to " + std::to_string(mostRows) + ".",
                             platform::MessageButtons::OK);
    return false;
}

// The page is first touched by the start-up, before the settings are read and before the wizard's
// chart exists: everything here has to stand without either.
void FinalOptionsPage::formLoad()
{
    WizardPage::formLoad();
    auto& w = p.wizard;
    auto& b = p.builder;
    VScroll1.setMin(fewestRows);
    VScroll1.setMax(mostRows);
    VScroll1.setSmallChange(1);
    VScroll1.setLargeChange(5);
    const LayoutChoices opening;
    SetBestFit.setEnabled(true);
    SetBestFit.setValueSilently(opening.bestfit);
    w.bestfit = opening.bestfit;
    Shrink.setValueSilently(opening.shrink);
    Shrink.setEnabled(true);
    w.shrink = opening.shrink;
    for (platform::forms::Control* rows :
         std::initializer_list<platform::forms::Control*>{&LinesPerPage, &Li, &VScroll1})
        rows->setEnabled(false);
    setnumberfields(p);
    b.linesperpage = std::clamp<long>(b.linesperpage, fewestRows, mostRows);
    VScroll1.setValue(static_cast<int>(b.linesperpage));
    LinesPerPage.setText(std::to_string(b.linesperpage));
    auto& final2 = FinalOptions2(p);
    final2.MaxOutlineLevel.setText(std::to_string(w.maxoutlinelevel));
    final2.TagWith.addItem("WBS");
    final2.TagWith.setText("UniqueID");
}

void FinalOptionsPage::papersizechosen()
{
    const std::string name = PaperSizes.text();
    const auto& sizes = papersizes();
    const auto row =
        std::find_if(sizes.begin(), sizes.end(), [&](const PaperSize& paper) { return name == paper.name; });
    if (row != sizes.end()) {
        pagesizex.setText(row->width);
        pagesizey.setText(row->height);
    }
    showfinal();
}

void FinalOptionsPage::showfinal()
{
    common::ignoringErrors([this] {
        auto& chart = startup::wizardChart(p);
        chart.setpagesize(common::Variant(pagesizex.text()), common::Variant(pagesizey.text()));
        // Rows the page does not offer never reach the preview, as they never reach the chart.
        const long rows = rowsOf(LinesPerPage.text());
        if (rowsoffered(rows)) chart.setlinesperpage(common::Variant(rows));
        showpreviewpicture(p, picture2);
    });
}

void FinalOptionsPage::bestfitchosen()
{
    const int bestfit = SetBestFit.value();
    p.wizard.bestfit = bestfit;
    const bool rowsByHand = bestfit != 1;
    Shrink.setEnabled(!rowsByHand);
    for (platform::forms::Control* rows :
         std::initializer_list<platform::forms::Control*>{&LinesPerPage, &Li, &VScroll1})
        rows->setEnabled(rowsByHand);
    if (rowsByHand) {
        // The first page puts the rows into the box alone: the scroll bar steps on from there,
        // without a preview of its own.
        const long rows = rowsOf(LinesPerPage.text());
        auto design = designing();
        if (rowsoffered(rows)) VScroll1.setValue(static_cast<int>(rows));
    }
}

void FinalOptionsPage::legendchosen()
{
    const bool shown = Legend.value() == 1;
    // The legend setting holds even when the chart cannot take the height now; the build applies it.
    common::ignoringErrors(
        [&] { startup::wizardChart(p).SetLegendHeight(shown ? common::Variant(0.8) : common::Variant(0)); });
    p.wizard.showlegend = shown ? 1 : 0;
    showfinal();
}

LayoutChoices layoutasopened(const Program& p)
{
    LayoutChoices choices;
    choices.papersize = p.wizard.papersizestring;
    choices.linesperpage = std::to_string(p.builder.linesperpage);
    choices.pagesizex = common::numberText(p.builder.pagesizex);
    choices.pagesizey = common::numberText(p.builder.pagesizey);
    return choices;
}

void takelayout(Program& p, const LayoutChoices& choices)
{
    auto& w = p.wizard;
    auto& b = p.builder;
    w.bestfit = choices.bestfit;
    w.shrink = choices.shrink;
    w.showlegend = choices.showlegend;
    w.papersizestring = choices.papersize;
    b.linesperpage = rowsOf(choices.linesperpage);
    takesize(b.pagesizex, choices.pagesizex);
    takesize(b.pagesizey, choices.pagesizey);
}

void FinalOptionsPage::showchoices(const LayoutChoices& choices)
{
    LinesPerPage.setText(choices.linesperpage);
    PaperSizes.setText(choices.papersize);
    pagesizex.setText(choices.pagesizex);
    pagesizey.setText(choices.pagesizey);
}

void FinalOptionsPage::getfinaloptions()
{
    takelayout(p, {SetBestFit.value(), Shrink.value(), Legend.value(), PaperSizes.text(), LinesPerPage.text(),
                   pagesizex.text(), pagesizey.text()});
}

void FinalOptionsPage::next()
{
    auto& final2 = FinalOptions2(p);
    auto& b = p.builder;
    platform::forms::Control* status[] = {&final2.Option1, &final2.Option2, &final2.OptionalField};
    for (auto* control : status) {
        control->setVisible(false);
        control->setEnabled(false);
    }
    getfinaloptions();
    const std::string& type = p.wizard.minortypestring;
    if (type == "evspipercentagebar") {
        b.spibartype = common::lcase(
            common::replaceAll(startup::getregistrysetting(p, "spibartype", "Number").toText(), " ", ""));
        // The option is chosen without its Click, which would store its own default field over
        // the user's just before it is read back.
        setspidropdown(p);
        for (auto* control : status) {
            control->setVisible(true);
            control->setEnabled(true);
        }
        b.spibarstring = startup::getregistrysetting(p, "spibarstring", "Spi").toText();
        final2.OptionalField.setText(b.spibarstring);
    } else if (type == "codedsymbols") {
        final2.OptionalFieldLabel.setCaption("Text");
        final2.OptionalField.setEnabled(true);
        final2.OptionalField.setVisible(true);
        setallfieldsdropdown(p);
        // The box still holds the SPI chart's status field, which nobody chose as this chart's
        // text (it would print "0.00" by every symbol): it shows the task's name until a field is
        // picked, as the chart is built without the wizard, so that each symbol says its task.
        if (common::keyOf(final2.OptionalField.text()) == "spi") final2.OptionalField.setText("Name");
    } else {
        final2.OptionalFieldLabel.setCaption("Optional Field");
    }
    if (final2.MaxOutlineLevel.text() == "0") final2.MaxOutlineLevel.setText("20");
    press(Button::Next);
}

FinalOptions2Page::FinalOptions2Page(Program& p)
    : WizardPage(p, "FinalOptions2", "Project to Drayline Wizard - Select Final Options", 16)
{
    {
        auto design = designing();
        // No page follows this one: Enter finishes.
        Next.setDefault(false);
        TagWith.setToolTip("Usually the UniqueID: the field whose value tags the chart's symbols, so that a "
                           "later refresh finds each task again.");
        MaxOutlineLevel.setToolTip(
            "A number from one to twenty representing the highest outline level to import "
            "from Microsoft Office Project.");
        Flagged.setToolTip(
            "If a Flag field has been established in your Microsoft Office Project file which "
            "filters your project it can be applied here.  Then, only the tasks with that field "
            "= True will be added to the presentation schedule.");
    }
    // Each button fills the status list with its kind of field and stores that kind's default.
    Option1.onClick = [this] {
        this->p.builder.spibartype = "date";
        OptionalField.clear();
        for (int n = 1; n <= 10; ++n)
            OptionalField.addItem("date" + std::to_string(n));
        OptionalField.setText("date1");
        this->p.builder.spibarstring = "date1";
        startup::saveregistrysetting(this->p, "spibarstring", "date1");
    };
    Option2.onClick = [this] {
        this->p.builder.spibartype = "number";
        OptionalField.clear();
        OptionalField.addItem("spi");
        for (int n = 1; n <= 20; ++n)
            OptionalField.addItem("number" + std::to_string(n));
        this->p.builder.spibarstring = "spi";
        OptionalField.setText("spi");
        startup::saveregistrysetting(this->p, "spibarstring", "spi");
    };
    // Next saves and stays; Back and Main save, then go.
    setSaveStep([this] { getfinaloptions2(); }, {.main = SaveWhen::before});
}

void FinalOptions2Page::formLoad()
{
    WizardPage::formLoad();
    auto& w = p.wizard;
    if (w.maxoutlinelevel < 2 || w.maxoutlinelevel > 20) w.maxoutlinelevel = 20;
    MaxOutlineLevel.setText(std::to_string(w.maxoutlinelevel));
    TagWith.addItem("UniqueID");
    for (int n = 1; n <= 30; ++n)
        TagWith.addItem("Text" + std::to_string(n));
    for (int n = 1; n <= 20; ++n)
        MaxOutlineLevel.addItem(std::to_string(n));
    TagWith.setText("UniqueID");
}

void FinalOptions2Page::getfinaloptions2()
{
    auto& w = p.wizard;
    auto& b = p.builder;
    // A level that is not a whole number is the deepest one, and the box says so.
    const std::optional<std::int16_t> level = wholeNumber(MaxOutlineLevel.text());
    if (!level) MaxOutlineLevel.setText(std::to_string(deepestOutlineLevel));
    w.maxoutlinelevel = level.value_or(deepestOutlineLevel);
    w.taskfilterfield = Flagged.text();
    w.tagwith = TagWith.text();
    w.papersizestring = FinalOptions(p).PaperSizes.text();
    b.spibarstring = OptionalField.text();
    w.codedsymboltextfield = codedsymboltextfield(OptionalField.text(), OptionalField.entries());
    startup::saveregistrysetting(p, "spibarstring", b.spibarstring);
    startup::saveregistrysetting(p, "TagWith", w.tagwith);
    if (Option1.value())
        startup::saveregistrysetting(p, "spibartype", "date");
    else if (Option2.value())
        startup::saveregistrysetting(p, "spibartype", "number");
    b.refreshwith = w.tagwith;
    startup::saveregistrysetting(p, "projectrefreshvariable", common::keyOf(w.tagwith));
}

// The list starts out holding the status field of the SPI bar chart; that text, never chosen from
// the list for the coded symbols, would print the same "0.00" by every symbol, and means the
// task's name, which the untouched page shows.
std::string codedsymboltextfield(const std::string& listed, const std::vector<std::string>& offered)
{
    const std::string field = common::keyOf(listed);
    const bool chosen = std::any_of(offered.begin(), offered.end(),
                                    [&](const std::string& entry) { return common::keyOf(entry) == field; });
    if (field == "spi" && !chosen) return "name";
    return field;
}

} // namespace wizard
