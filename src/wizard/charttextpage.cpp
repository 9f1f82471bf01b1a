#include "wizard/charttextpage.h"

#include "platform/drayline.h"
#include "program/program.h"
#include "startup/currentfunction.h"
#include "startup/objects.h"
#include "wizard/fieldfillers.h"
#include "wizard/pages.h"
#include "wizard/preview.h"
#include "wizard/workings.h"

namespace wizard {

namespace {
const char* const titleToolTip =
    "If this is checked, you can type up to 3 lines for a schedule title.  If "
    "unchecked, the Microsoft Office Project project Title and Subject are used.";
}

ChartTextPage::ChartTextPage(Program& p)
    : WizardPage(p, "charttext", "Project to Drayline Wizard - Set Symbol Text and Title", 4)
{
    {
        auto design = designing();
        StartText.setToolTip("Choose the Microsoft Office Project field to display with the start symbol on "
                             "your presentation schedule.");
        FinishText.setToolTip(
            "Choose the Microsoft Office Project field to display with the finish symbol on "
            "your presentation schedule.");
        Custom.setToolTip(titleToolTip);
        title1override.setToolTip(
            "If Custom is checked, you can type up to 3 lines for a schedule title.  If "
            "unchecked, the Microsoft Office Project project Title and Subject are used.");
    }
    // The finish list is filled by the first page's Next; the first drop-down of the start list
    // fills both and the final options page's text field.
    StartText.onDropDown = [this] {
        auto& filled = workings(this->p).charttextfieldsfilled;
        if (filled) return;
        for (std::int16_t code : {11, 12, 13})
            setfields(this->p, code);
        filled = true;
    };
    StartText.onLostFocus = [this] { keepListedText(StartText, this->p.wizard.starttextfield); };
    FinishText.onLostFocus = [this] { keepListedText(FinishText, this->p.wizard.finishtextfield); };
    // The preview follows when a title box is left, not here.
    Custom.onClick = [this] {
        const bool custom = Custom.value() == 1;
        this->p.wizard.boverridetitle = custom ? 1 : 0;
        showtitles(custom, custom ? this->p.wizard.title3 : " ");
        title3override.setVisible(true);
    };
    for (auto* box : {&title1override, &title2override, &title3override})
        box->onLostFocus = [this] { previewtitles(); };
    // Back and Main leave the page unsaved.
    setSaveStep([this] { savecharttextsettings(); }, {.back = SaveWhen::never});
}

void ChartTextPage::formLoad()
{
    // The working directory is left as it is: the chart file's path may be relative to it.
    WizardPage::formLoad();
    startup::setcurrentfunction(p, "load charttext form");
    const bool custom = p.wizard.boverridetitle == 1;
    showtitles(custom, custom ? p.wizard.title3 : title3override.text());
    title3override.setVisible(custom);
    StartText.setText(p.wizard.starttextfield);
    FinishText.setText(p.wizard.finishtextfield);
}

void ChartTextPage::showtitles(bool custom, const std::string& third)
{
    const auto& w = p.wizard;
    title1override.setText(custom ? w.title1 : p.startup.wizardprojecttitle);
    title2override.setText(custom ? w.title2 : p.startup.wizardprojectsubject);
    title3override.setText(third);
    for (auto* box : {&title1override, &title2override, &title3override})
        box->setEnabled(true);
}

void ChartTextPage::previewtitles()
{
    auto& w = p.wizard;
    if (Custom.value() == 1) {
        w.title1 = title1override.text();
        w.title2 = title2override.text();
        w.title3 = title3override.text();
    }
    reportingErrors(p, [this] {
        sendtitles();
        showpreviewpicture(p, Picture3);
    });
}

void ChartTextPage::sendtitles()
{
    auto& chart = startup::wizardChart(p);
    chart.settitle1(title1override.text());
    chart.settitle2(title2override.text());
    chart.settitle3(title3override.text());
}

void ChartTextPage::savecharttextsettings()
{
    auto& w = p.wizard;
    w.title1 = title1override.text();
    w.title2 = title2override.text();
    w.title3 = title3override.text();
    w.starttextfield = StartText.text();
    w.finishtextfield = FinishText.text();
    // What the boxes show is the chart's title, whether or not a box was left before the button.
    reportingErrors(p, [this] { sendtitles(); });
}

} // namespace wizard
