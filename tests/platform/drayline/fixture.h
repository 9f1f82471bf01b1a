/*
 * Before each test an emptied folder is made, a scripted desktop is pointed at it, and a factory
 * over that desktop makes the one chart the tests drive. The members are declared in the order
 * they depend on each other, so the chart is released first, then the factory, and the desktop
 * they were built on after both.
 */
#pragma once
// A chart engine over the scripted desktop, with a temporary folder of its own.
#include "platform/drayline/engine.h"
#include "platform/drayline/factory.h"
#include "platform/scripted/desktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace drayline_test {

namespace fs = std::filesystem;

inline fs::path freshFolder(const std::string& name)
{
    // Null when no test is running, so this can only be called from within one.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path folder = fs::temp_directory_path() / "drayline-tests" /
                      (std::string(info->test_suite_name()) + "." + info->name() + "." + name);
    // Clears what an earlier run of the same test left.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

class DraylineEngineTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        temp = freshFolder("temp");
        desktop.temp = temp.string();
        desktop.documents = (temp / "documents").string();
        factory = std::make_unique<platform::drayline::EngineFactory>(desktop, DRAYLINE_SYSTEM_FOLDER);
        chart = factory->create("drayline");
    }
    platform::drayline::ChartEngine& engine()
    {
        // The cast is unchecked: it relies on SetUp asking for "drayline".
        return static_cast<platform::drayline::ChartEngine&>(*chart);
    }
    const platform::drayline::ChartDocument& doc() { return engine().document(); }

    fs::path temp;
    platform::scripted::ScriptedDesktop desktop;
    std::unique_ptr<platform::drayline::EngineFactory> factory;
    std::shared_ptr<platform::DraylineObject> chart;
};

} // namespace drayline_test
