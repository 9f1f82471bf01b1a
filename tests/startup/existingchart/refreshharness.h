#pragma once
// A refresh run in-process: a chart file bound through the engine, a plan opened through the plan
// server, the refresh options set as the dialog would leave them.
#include "../builder/buildharness.h"

#include "common/errors.h"
#include "common/text.h"
#include "existingchart/refreshdriver.h"
#include "platform/drayline/docfile.h"
#include "startup/startup.h"

#include <filesystem>
#include <optional>
#include <unistd.h>

namespace refreshtest {

namespace fs = std::filesystem;

inline std::string fixture(const std::string& name)
{
    return std::string(PRW_TEST_DATA) + "/existingchart/" + name;
}
inline std::string examplePlan()
{
    return std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml";
}

// A folder of its own for each test, removed at the end.
struct TempFolder {
    fs::path path;
    TempFolder()
    {
        path = fs::temp_directory_path() /
               ("prw-refresh-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
    std::string file(const std::string& name) const { return (path / name).string(); }
    static int& counter()
    {
        static int n = 0;
        return n;
    }
};

// The example plan's basic Gantt with a Text1 column in column 4, built through the unattended
// custom road and saved as a chart file.
inline void buildExampleChart(const std::string& chartPath, const std::string& templatePath,
                              const std::string& plan = examplePlan(), const std::string& key = "uniqueid")
{
    auto doc = platform::drayline::loadDocument(buildtest::systemFolder() + "msp/basicgantt.dya");
    doc.columns[3].tag = "text1";
    doc.columns[3].heading1 = "Agent";
    doc.columns[3].width = 1.2;
    platform::drayline::saveDocument(doc, templatePath, false);

    buildtest::Harness h;
    h.settings.set("ProjectInterfaceType", "msprojectcustom");
    h.settings.set("invokedfrom", "msprojectcustom");
    h.settings.set("MSProjectFileName2", plan);
    h.settings.set("projectrefreshvariable", key);
    h.settings.set("customprojecttemplate", templatePath);
    h.settings.set("majortypestring", "gantt");
    h.p.wizard.minortypestring = "basicgantt";
    try {
        startup::DRLMain(h.p);
    } catch (const common::ProgramEnd&) {
    }
    platform::drayline::saveDocument(h.document(), chartPath, false);
}

struct Refresh : buildtest::Harness {
    std::optional<common::EndReason> ended;

    // Binds the chart file and the plan as the refresh start does for a basic Gantt.
    void bind(const std::string& chartPath, const std::string& planPath)
    {
        chart->loadfile(chartPath);
        auto application = plans.create("MSProject.Application");
        application->fileopen(planPath, true);
        p.builder.objprojectnew = application;
        p.builder.objproject = application->activeproject();
        p.startup.projectinterfacetype = "refresh";
        p.startup.MSProjectFilename = planPath;
        p.wizard.majortypestring = "gantt";
        p.wizard.minortypestring = "basicgantt";
        p.wizard.starttextfield = "name";
        p.wizard.finishtextfield = "none";
    }

    // Runs the refresh to the end of the program.
    void run()
    {
        try {
            existingchart::RefreshTheUsersChart(p);
        } catch (const common::ProgramEnd& end) {
            ended = end.reason;
        }
    }

    const platform::drayline::Symbol& symbol(long line, int n)
    {
        return document().lines[static_cast<size_t>(line - 1)].symbols[static_cast<size_t>(n - 1)];
    }
    // The symbol of the line whose tag begins with the text.
    const platform::drayline::Symbol* tagged(long line, const std::string& tag)
    {
        for (const auto& s : document().lines[static_cast<size_t>(line - 1)].symbols)
            if (common::lcase(s.tag) == common::lcase(tag)) return &s;
        return nullptr;
    }
    long highlighted()
    {
        long n = 0;
        for (const auto& line : document().lines)
            for (const auto& s : line.symbols)
                n += s.highlight ? 1 : 0;
        return n;
    }
};

} // namespace refreshtest
