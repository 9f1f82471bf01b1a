#pragma once
// A summary chart built the unattended way (mode "msprojectcustom" with the type's template), the
// plan read again on its own for the checks, and page 1 kept as a picture for a developer to see.
#include "../builder/buildharness.h"

#include "common/dates.h"
#include "common/errors.h"
#include "platform/drayline/pictures.h"
#include "startup/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace familyroad {

inline std::string example()
{
    return std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml";
}

// A plan of the shared folder, or nothing when the folder is not there.
inline std::optional<std::string> sharedplan(const std::string& name)
{
    const std::string path = std::string(PRW_SHARED_PLANS) + "/" + name;
    if (!std::filesystem::exists(path)) return std::nullopt;
    return path;
}

// Builds the type key on its own template (or another key's, for a key that has none); how the
// build ended the program, nothing when it did not.
inline std::optional<common::EndReason> buildending(buildtest::Harness& h, const std::string& key,
                                                    const std::string& plan, const std::string& category,
                                                    const std::string& templatekey = {})
{
    h.settings.set("ProjectInterfaceType", "msprojectcustom");
    h.settings.set("invokedfrom", "msprojectcustom");
    h.settings.set("MSProjectFileName2", plan);
    h.settings.set("customprojecttemplate",
                   buildtest::systemFolder() + "msp/" + (templatekey.empty() ? key : templatekey) + ".dya");
    h.settings.set("majortypestring", category);
    h.p.wizard.majortypestring = category;
    h.p.wizard.minortypestring = key;
    try {
        startup::DRLMain(h.p);
    } catch (const common::ProgramEnd& end) {
        return end.reason;
    }
    return std::nullopt;
}

// The same with the start-up's road set as well; true when the build ended the program.
inline bool build(buildtest::Harness& h, const std::string& key, const std::string& plan,
                  const std::string& category = "summary", const std::string& templatekey = {})
{
    h.p.startup.projectinterfacetype = "msprojectcustom";
    h.p.startup.invokedfrom = "msprojectcustom";
    return buildending(h, key, plan, category, templatekey).has_value();
}

// The plan's tasks read on their own (blank rows as nullptr), for the expected lines.
struct PlanTasks {
    platform::planfile::PlanFileFactory factory{nullptr};
    std::shared_ptr<platform::ProjectApplication> application;
    std::shared_ptr<platform::TaskList> tasks;

    explicit PlanTasks(const std::string& path)
    {
        application = factory.create("MSProject.Application");
        application->fileopen(path, true);
        tasks = application->activeproject()->tasks();
    }
};

inline common::DateTime date(platform::Task& task, const char* field)
{
    return task.get(field).toDate();
}

// Page 1 as PNG in the build folder: <build>/chartfamilies-pages/<name>.png.
inline void savepage(buildtest::Harness& h, const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(PRW_BINARY_DIR) / "chartfamilies-pages";
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / (name + ".png"), std::ios::binary);
    out << platform::drayline::renderPagePicture(h.document(), 1, "png");
}

inline std::vector<std::string> messages(const buildtest::Harness& h)
{
    std::vector<std::string> out;
    for (const auto& message : h.desktop.messages)
        out.push_back(message.text);
    return out;
}

// Line n (1-based) of the built chart.
inline const platform::drayline::Line& lineof(buildtest::Harness& h, long line)
{
    return h.document().lines.at(static_cast<size_t>(line - 1));
}

// The symbol of the line that carries the tag, or nullptr.
inline const platform::drayline::Symbol* symbolwithtag(const platform::drayline::Line& line,
                                                       const std::string& tag)
{
    for (const auto& symbol : line.symbols)
        if (symbol.tag == tag) return &symbol;
    return nullptr;
}

// Expects every symbol of the built chart within its time scale; how many symbols it holds.
inline long expectsymbolsinwindow(buildtest::Harness& h)
{
    const auto& doc = h.document();
    EXPECT_TRUE(doc.start && doc.end);
    if (!doc.start || !doc.end) return 0;
    long symbols = 0;
    for (const auto& line : doc.lines)
        for (const auto& s : line.symbols) {
            ++symbols;
            EXPECT_GE(s.when, *doc.start) << s.tag;
            EXPECT_LE(s.when, *doc.end) << s.tag;
        }
    return symbols;
}

} // namespace familyroad
