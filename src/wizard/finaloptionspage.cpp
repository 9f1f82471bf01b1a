#include "wizard/finaloptionspage.h"

#include "common/text.h"
#include "program/program.h"
#include "startup/registry.h"
#include "wizard/pages.h"
#include "wizard/papersizes.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace wizard {

namespace {
const char* const legendToolTip = "If enabled, this will let you choose whether or not to display a legend.";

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
        Legend.setValueSilently(1);
        Legend.setToolTip(legendToolTip);
        Highlights.setValueSilently(1);
        Highlights.setToolTip(legendToolTip);
    }
    Highlights.onClick = [this] { this->p.wizard.highlights = Highlights.value(); };
    setSaveStep([this] { getfinaloptions(); }, {});
}

// The layout settings are copied with the layout page's own logic.
void FinalOptionsPage::getfinaloptions() {}

FinalOptions2Page::FinalOptions2Page(Program& p)
    : WizardPage(p, "FinalOptions2", "Project to Drayline Wizard - Select Final Options", 16)
{
    {
        auto design = designing();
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
    startup::saveregistrysetting(p, "spibarstring", b.spibarstring);
    startup::saveregistrysetting(p, "TagWith", w.tagwith);
    if (Option1.value())
        startup::saveregistrysetting(p, "spibartype", "date");
    else if (Option2.value())
        startup::saveregistrysetting(p, "spibartype", "number");
    b.refreshwith = w.tagwith;
    startup::saveregistrysetting(p, "projectrefreshvariable", common::keyOf(w.tagwith));
}

} // namespace wizard
