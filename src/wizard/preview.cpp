#include "wizard/preview.h"

#include "common/errors.h"
#include "common/text.h"
#include "platform/desktop.h"
#include "platform/drayline.h"
#include "platform/pagepreview.h"
#include "program/program.h"
#include "startup/charttypenames.h"
#include "startup/currentfunction.h"
#include "startup/objects.h"
#include "startup/registry.h"
#include "wizard/catalogue.h"
#include "wizard/charttypespage.h"
#include "wizard/pages.h"
#include "wizard/wizardpage.h"

#include <algorithm>

namespace wizard {

namespace {

std::vector<platform::forms::PictureBox*> previewBoxes(Program& p)
{
    return {&ChartTypes(p).picture1,
            &choosecolumns(p).picture1,
            &charttext(p).Picture3,
            &ChooseSymbology(p).Schedulepic,
            &CodedPresentationTimeline(p).picture1,
            &FinalOptions(p).picture2,
            &FinalOptions2(p).picture2,
            &DynamicRollup(p).picture1,
            &stops(p).picture6,
            &Datagraphs(p).Picture3,
            &DataGraph2(p).Picture3};
}

} // namespace

void clearoutschedule(Program& p, platform::DraylineObject& chart)
{
    startup::setcurrentfunction(p, "clearoutschedule");
    const long pages = common::val(chart.getnumberofpages().toText());
    if (pages >= 1) {
        for (long page = pages; page >= 1; --page) {
            chart.setcurrentpage(page);
            chart.deletecurrentpage();
        }
        return;
    }
    // From the last line: each deletion renumbers the lines after it.
    const long lines = common::val(chart.getnumberoflines().toText());
    if (lines >= 2)
        for (long line = lines; line >= 1; --line)
            chart.deletetaskline(line);
}

namespace {

void drawpreview(Program& p, platform::forms::PictureBox& box)
{
    // A chart that cannot draw its page small leaves every box as it was.
    auto* preview = dynamic_cast<platform::PagePreview*>(&startup::wizardChart(p));
    if (!preview) return;
    // Drawn at the size the boxes show it (they all have the preview's size), not at print
    // quality, and without touching the planner's clipboard.
    const int across = std::max(1, p.os.desktop->twipsPerPixelX());
    const int down = std::max(1, p.os.desktop->twipsPerPixelY());
    platform::Picture picture;
    try {
        picture = preview->previewpicture(static_cast<int>(previewBounds.width / across),
                                          static_cast<int>(previewBounds.height / down));
    } catch (const common::AppError& error) {
        p.os.desktop->messageBox(error.description, platform::MessageButtons::OK);
        return;
    }
    box.setPicture(picture);
    for (auto* shown : previewBoxes(p))
        shown->setPicture(picture);
}

} // namespace

void showpreviewpicture(Program& p, platform::forms::PictureBox& box)
{
    // Where windows show the pages the picture is drawn once the waiting input is handled, and a
    // later change's picture takes the place of one not yet drawn.
    if (auto* host = p.os.desktop->formHost())
        host->later(&p.wizard, [&p, &box] { drawpreview(p, box); });
    else
        drawpreview(p, box);
}

void foldpreviewgraphs(Program& p)
{
    auto& chart = startup::wizardChart(p);
    chart.setdatagraphproperty(3, "height", 0.0);
    if (common::keyOf(p.wizard.minortypestring) == "ganttstepbystep") {
        chart.setdatagraphproperty(1, "height", 0.0);
        chart.setdatagraphproperty(2, "height", 0.0);
    }
}

void ShowPreview3(Program& p)
{
    auto& s = p.startup;
    auto& w = p.wizard;
    auto& page = ChartTypes(p);
    auto& chart = startup::wizardChart(p);
    foldpreviewgraphs(p);
    if (s.startingup) return;
    const bool custom = common::lcase(w.majortypestring) == "custom";
    bool draw = true;
    if (custom) {
        if (common::split(s.customtemplates, "|").size() <= 1) draw = false;
        const int position = std::max(0, page.MinorType.listIndex());
        if (draw && s.customtemplates.size() >= 6 &&
            position < static_cast<int>(page.customtemplatepaths.size())) {
            // The template saved as the choice is the one drawn: choosing the category alone
            // names no template yet.
            w.customptemplatename = page.customtemplatepaths[static_cast<size_t>(position)];
            startup::saveregistrysetting(p, "customtemplatename", w.customptemplatename);
        }
    } else {
        const std::string category = common::keyOf(common::trim(page.MajorType.text()));
        w.minortypestring = typeKeyOf(common::trim(page.MinorType.text()));
        w.majortypestring = category;
        if (category.size() < 5)
            draw = false;
        else
            w.templatefilename = s.sysfolder + "msp\\" + w.minortypestring + ".dya";
    }
    if (draw) {
        clearoutschedule(p, chart);
        if (custom) w.templatefilename = w.customptemplatename;
        if (w.minortypestring.size() > 5) {
            // The bars keep the template's colours, which its key shows and a build without the
            // wizard draws: a grey of the page's own keyed the wizard's bars apart from `new`'s.
            chart.loadfile(w.templatefilename);
        }
        for (short symbol = 1; symbol <= 32; ++symbol)
            chart.settoolboxsymbolproperty(symbol, "Highlight", "0");
        if (common::keyOf(w.minortypestring) == "ganttstepbystep") {
            chart.setdatagraphproperty(1, "height", 0.0);
            chart.setdatagraphproperty(2, "height", 0.0);
        }
        showpreviewpicture(p, page.picture1);
    }
    std::string shown = typeKeyOf(page.MinorType.text());
    showTypeEntry(page.MinorType, startup::GetFullUpperCaseText(shown).toText());
}

} // namespace wizard
