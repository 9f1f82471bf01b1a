#include "existingchart/exportscreen.h"

#include "common/text.h"
#include "existingchart/exportplan.h"
#include "fieldvalues/columnproperties.h"
#include "platform/desktop.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "platform/services.h"
#include "program/program.h"
#include "startup/errorroutine.h"
#include "startup/registry.h"

#include <filesystem>
#include <vector>

namespace existingchart {

namespace {

constexpr long kHelpContext = 2;

// Ends the run on a message that says what could not be used and why; nothing is written.
[[noreturn]] void giveUp(Program& p, const std::string& text)
{
    p.os.desktop->messageBox(text, platform::MessageButtons::OK);
    startup::Endprogram(p, common::EndReason::failed);
}

// The column that holds the tasks' names: the one that shows the field "name", else the one headed
// as the name field is (a chart that fills its name column itself tags it "leave"); where none does,
// the first column.
int namesofcolumn(Program& p, platform::DraylineObject& chart, bool& none)
{
    auto squeezed = [](const std::string& text) {
        std::string out;
        for (const char c : common::lcase(text))
            if (c != ' ') out += c;
        return out;
    };
    fieldvalues::setcolumnproperties(p, "name");
    const std::string heading = squeezed(p.fields.columnheading1 + p.fields.columnheading2);
    none = false;
    for (int column = 1; column <= 20; ++column)
        if (squeezed(chart.getcolumnproperty(column, "ColumnTag").toText()) == "name") return column;
    for (int column = 1; column <= 20; ++column) {
        const std::string headed = squeezed(chart.getcolumnproperty(column, "HeadingLine1").toText() +
                                            chart.getcolumnproperty(column, "HeadingLine2").toText());
        if (!headed.empty() && (headed == heading || headed == "name")) return column;
    }
    none = true;
    return 1;
}

const char* boxSetting(const platform::forms::CheckBox& box)
{
    return const_cast<platform::forms::CheckBox&>(box).value() == 1 ? "1" : "0";
}

} // namespace

DRLCreateProjFromDrayForm::DRLCreateProjFromDrayForm(Program& p) : Form("DRLCreateProjFromDrayForm"), p_(p)
{
    auto design = designing();
    setCaption("Drayline to Project Export Options");
    move(0, 0, 7800, 3400);
    auto& e = p.existing;
    Check1.onClick = [this, &e] { e.generateallflag = Check1.value() == 1; };
    Check2.onClick = [this, &e] { e.resizerowsflag = Check2.value() == 1; };
    TagSchedule.onClick = [this, &e] { e.tagforrefresh = TagSchedule.value() == 1; };
    Command1.onClick = [this] { Command1_Click(); };
    Command2.onClick = [this] { Command2_Click(); };
    Helpbutton.onClick = [this] { Helpbutton_Click(); };
    // The close box is the Cancel button.
    onQueryUnload = [this](int&, int mode) {
        if (mode == platform::forms::FormControlMenu) Command2_Click();
    };
}

void DRLCreateProjFromDrayForm::Command1_Click()
{
    auto& e = p_.existing;
    const int index = ProjectNameField.listIndex();
    hide();
    const bool chosen = index >= 0 && index + 1 <= e.columnmapcount;
    e.namecolumn = chosen ? e.columnmap[static_cast<size_t>(index + 1)] : e.namescolumn;
    if (chosen) e.nonamescolumn = false; // the user's own choice needs no word
    startup::saveregistrysetting(p_, "generateallschedules", boxSetting(Check1));
    startup::saveregistrysetting(p_, "resizerows", boxSetting(Check2));
    makeschedules(p_);
}

void DRLCreateProjFromDrayForm::Command2_Click()
{
    // Nothing is made; the chart stays as it was.
    p_.existing.objexportchart->KeepScheduleOpen();
    startup::Endprogram(p_, common::EndReason::cancelled);
}

void DRLCreateProjFromDrayForm::Helpbutton_Click()
{
    p_.os.desktop->showHelp(p_.startup.helpfile, kHelpContext);
}

DRLCreateProjFromDrayForm& exportscreen(Program& p)
{
    auto& form = p.existing.exportscreen;
    if (!form) {
        form = std::make_shared<DRLCreateProjFromDrayForm>(p);
        if (p.os.desktop) form->setHost(p.os.desktop->formHost());
    }
    return *form;
}

bool exportscreenshown(const Program& p)
{
    return p.existing.exportscreen && p.existing.exportscreen->visible();
}

void acceptexportscreen(Program& p)
{
    platform::forms::UserInput::click(exportscreen(p).Command1);
}

void showtheform(Program& p)
{
    auto& e = p.existing;
    e.exportchartfilename = startup::getregistrysetting(p, "ExportdraylineFileName", "").toText();
    if (common::trim(e.exportchartfilename).empty()) giveUp(p, noExportChartNamedMessage);
    try {
        e.objexportchart = p.os.drayline->bind(e.exportchartfilename);
        e.objexportchart->Activate();
        e.objexportchart->use20columns();
    } catch (const common::AppError& error) {
        giveUp(p, "The chart " + e.exportchartfilename + " cannot be exported: " + error.description);
    }
    DRLCreateProjFromDrayForm& dialog = exportscreen(p);
    try {
        e.namescolumn = namesofcolumn(p, *e.objexportchart, e.nonamescolumn);
    } catch (const common::AppError& error) {
        giveUp(p, "The chart " + e.exportchartfilename + " cannot be exported: " + error.description);
    }
    for (int column = 1; column <= 20; ++column) {
        const std::string heading =
            common::trim(e.objexportchart->getcolumnproperty(column, "HeadingLine1").toText()) + " " +
            common::trim(e.objexportchart->getcolumnproperty(column, "HeadingLine2").toText());
        if (common::charCount(heading) <= 1) continue;
        ++e.columnmapcount;
        e.columnmap[static_cast<size_t>(e.columnmapcount)] = column;
        dialog.ProjectNameField.addItem(heading);
    }
    dialog.show();
}

namespace {

// One new plan from one chart; the chart's path goes into the plan's comments.
void makeplan(Program& p, const std::string& comments, std::shared_ptr<platform::DraylineObject>& chart)
{
    auto& e = p.existing;
    e.objnewplan = e.objexportapplication->application()->addProject();
    e.objnewplan->Comments(comments);
    CreateProjectScheduleFromdrayline(p, e.objnewplan, chart);
    startup::showstatus(p, "done");
}

// The chart's folder, whole, so the completion message names the plan where it can be found.
std::string folderOf(const std::string& chartPath)
{
    std::error_code ignored;
    const std::filesystem::path chart = std::filesystem::absolute(chartPath, ignored);
    return (chart.empty() ? std::filesystem::path(chartPath) : chart).parent_path().string();
}

} // namespace

void makeschedules(Program& p)
{
    auto& e = p.existing;
    std::vector<std::string> skipped, cancelled;
    long made = 0;
    try {
        e.masterschedulelist = e.objexportchart->getmasterschedulelist().toText();
        e.objexportapplication = p.os.msproject->create("msproject.application");
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
        startup::Endprogram(p, common::EndReason::failed);
    }
    const std::vector<std::string> pieces = common::split(e.masterschedulelist, "||||");
    const size_t last = pieces.size() - 1;
    if (e.masterschedulelist.size() > 10 && e.generateallflag && last >= 1) {
        for (size_t i = 0; i < last; ++i) {
            // A listed chart that cannot be opened is named at the end; the others are still made.
            try {
                e.objlistedchart = p.os.drayline->bind(pieces[i]);
                e.objlistedchart->Activate();
            } catch (const common::AppError& error) {
                skipped.push_back(pieces[i] + " (" + error.description + ")");
                continue;
            }
            makeplan(p, pieces[i], e.objlistedchart);
            ++made;
            if (e.exportcancelled) cancelled.push_back(pieces[i]);
        }
    } else {
        // The plan is made from the exported chart itself, so its comments name that chart (the
        // list's first chart would name another file).
        makeplan(p, e.exportchartfilename, e.objexportchart);
        ++made;
        if (e.exportcancelled) cancelled.push_back(e.exportchartfilename);
    }

    std::vector<std::string> written;
    try {
        written = e.objexportapplication->writeNewPlans(folderOf(e.exportchartfilename));
    } catch (const common::AppError& error) {
        giveUp(p, "The new plan cannot be written: " + error.description);
    }
    std::string message =
        "Export Complete.  In Project, the Comments field contains the original drayline file name.";
    for (const std::string& plan : written)
        message += "\nThe new plan: " + plan;
    if (e.nonamescolumn)
        message += "\nNo column of the chart holds the tasks' names: its first column names them.";
    for (const std::string& chart : cancelled)
        message += "\nCancelled, the plan holds the lines before it: " + chart;
    for (const std::string& chart : skipped)
        message += "\nNot exported, the chart cannot be opened: " + chart;
    e.objexportchart->DisplayMessageBox(message);
    // Only a run that made every plan whole did its work.
    const bool whole = made > 0 && skipped.empty() && cancelled.empty();
    startup::Endprogram(p, whole ? common::EndReason::done : common::EndReason::failed);
}

} // namespace existingchart
