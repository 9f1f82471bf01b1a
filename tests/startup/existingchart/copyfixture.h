#pragma once
// A program over the scripted desktop, an in-memory settings store, the chart engine, the plan
// reader and the presentation program, in a scratch folder of its own.
#include "../../common/wholeprogram.h"
#include "slidesfixture.h"

#include "common/errors.h"
#include "platform/drayline/docfile.h"
#include "platform/drayline/engine.h"
#include "platform/slides/factory.h"
#include "platform/slides/presentationfile.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace copytest {

using programtest::examplePlan;
using programtest::systemFolder;

// The program with the presentation program among its services.
struct Rig : programtest::WholeProgramRig<> {
    Rig() : WholeProgramRig(PRW_SYSTEM_FOLDER)
    {
        services.powerpoint = &slides;
        desktop.maximumMessages = 20;
        settings.set("sysfolder", systemFolder);
        newDeck = scratch.path("chart.pptx");
    }

    // Runs the step to the end of the program; the reason it ended with, nullopt when it returned.
    template <typename Step> std::optional<common::EndReason> run(Step&& step)
    {
        try {
            step();
        } catch (const common::ProgramEnd& end) {
            return end.reason;
        }
        return std::nullopt;
    }

    // The end of the run: the presentation program writes what it was given.
    void finish() { slides.finish(); }

    // A chart file of `pages` pages, one line each, pages of w x h inches.
    std::string chartFile(int pages, double w = 11, double h = 8.5, const std::string& name = "kept.dya")
    {
        auto chart = charts.create("drayline");
        chart->setlinesperpage(1);
        chart->setpagesize(w, h);
        for (int line = 1; line <= pages; ++line)
            chart->putcell(line, 1, "Task " + std::to_string(line));
        const std::string path = scratch.path(name);
        platform::drayline::saveDocument(dynamic_cast<platform::drayline::ChartEngine&>(*chart).document(),
                                         path);
        return path;
    }

    // The example plan built with no wizard, as examples/settings/build-custom.json starts it.
    void exampleBuild()
    {
        settings.set("ProjectInterfaceType", "msprojectcustom");
        settings.set("invokedfrom", "msprojectcustom");
        settings.set("MSProjectFileName2", examplePlan);
        settings.set("customprojecttemplate", systemFolder + "msp/basicgantt.dya");
        settings.set("minortypestring", "basicgantt");
    }

    std::vector<std::string> messageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& message : desktop.messages)
            texts.push_back(message.text);
        return texts;
    }

    // The slide parts of a presentation file, in their order.
    static std::vector<std::string> slideOrder(const std::string& path)
    {
        auto file = platform::slides::PresentationFile::open(path);
        std::vector<std::string> order;
        for (long i = 1; i <= file->slideCount(); ++i)
            order.push_back(file->slidePart(i));
        return order;
    }

    std::string stored(const char* key) const
    {
        return settings.read(platform::slides::kSettingsApplication, platform::slides::kSettingsSection, key)
            .value_or("");
    }
    void store(const char* key, const std::string& value)
    {
        settings.write(platform::slides::kSettingsApplication, platform::slides::kSettingsSection, key,
                       value);
    }

    slidestest::Scratch scratch;
    std::string newDeck;
    platform::slides::PresentationFactory slides{
        desktop, settings, [this] { return platform::slides::NewPresentationPlace{newDeck}; }};
};

struct CopyTest : Rig, ::testing::Test {};

} // namespace copytest
