#include "wizard/finaloptionspage.h"

#include "program/program.h"
#include "wizard/papersizes.h"

namespace wizard {

namespace {
const char* const legendToolTip = "If enabled, this will let you choose whether or not to display a legend.";
}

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
    // Next saves and stays; Back and Main save, then go.
    setSaveStep([this] { getfinaloptions2(); }, {.main = SaveWhen::before});
}

// The final settings are copied with the final options page's own logic.
void FinalOptions2Page::getfinaloptions2() {}

} // namespace wizard
