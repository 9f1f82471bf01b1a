#pragma once
// Builds one chart type of the example plan on its own template, as the wizard's Finish does.
#include "buildharness.h"

#include <filesystem>
#include <string>

namespace armstest {

inline std::string exampleplan()
{
    return std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml";
}

// Opens the example plan and runs the build on the chart as it stands; true when the build ended
// the program.
inline bool buildloaded(buildtest::Harness& h, const std::string& key, bool customTemplate = false,
                        const std::string& plan = exampleplan())
{
    auto application = h.plans.create("MSProject.Application");
    application->fileopen(plan, true);
    h.p.builder.objprojectnew = application;
    h.p.builder.objproject = application->activeproject();
    builder::GetProjectInformation(h.p);
    h.p.wizard.majortypestring = customTemplate ? "custom" : "gantt";
    h.p.wizard.minortypestring = key;
    return h.build();
}

// Loads the type's template (when the program has one) first.
inline bool buildtype(buildtest::Harness& h, const std::string& key, bool customTemplate = false,
                      const std::string& templateKey = {}, const std::string& plan = exampleplan())
{
    const std::string file =
        buildtest::systemFolder() + "msp/" + (templateKey.empty() ? key : templateKey) + ".dya";
    if (std::filesystem::exists(file)) h.chart->loadfileastemplate(file);
    return buildloaded(h, key, customTemplate, plan);
}

inline std::vector<std::string> messages(const buildtest::Harness& h)
{
    std::vector<std::string> out;
    for (const auto& message : h.desktop.messages)
        out.push_back(message.text);
    return out;
}

} // namespace armstest
