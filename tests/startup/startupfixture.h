#pragma once
// The start-up tests' program (see programfixture.h), with what they read back of a run.
#include "../common/wholeprogram.h"
#include "platform/drayline/engine.h"

#include <string>
#include <vector>

namespace startuptest {

using programtest::examplePlan;
using programtest::systemFolder;

struct StartupTest : programtest::ProgramTest {
    std::vector<std::string> messageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& message : desktop.messages)
            texts.push_back(message.text);
        return texts;
    }

    std::string loadedChart(const std::shared_ptr<platform::DraylineObject>& chart) const
    {
        auto* engine = dynamic_cast<platform::drayline::ChartEngine*>(chart.get());
        return engine ? engine->session().loadedPath : std::string("(no chart)");
    }
};

} // namespace startuptest
