// Presentations written for the check that reads them with Python's own zip and XML readers
// (check_presentations.py). Run by ctest as the fixture of that check, with PRW_SLIDES_SAMPLES
// naming the folder.
#include "copyfixture.h"

#include "common/text.h"
#include "platform/drayline/pictures.h"
#include "startup/startup.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using copytest::CopyTest;
using copytest::Rig;
namespace fs = std::filesystem;

namespace {

// What the check expects of one presentation; `pagePixels` worked out by hand from the page's size,
// the slide's and the slides' print quality of 220 pixels to each inch shown.
void writeExpectations(const std::string& deck, long slides, const std::vector<long>& newSlides,
                       std::pair<long, long> pagePixels, const std::string& original)
{
    nlohmann::json expect;
    expect["slides"] = slides;
    expect["newSlides"] = newSlides;
    expect["pagePixels"] = {pagePixels.first, pagePixels.second};
    expect["original"] = original.empty() ? nlohmann::json() : nlohmann::json(original);
    std::ofstream(deck + ".expect.json") << expect.dump(2) << '\n';
}

double inches(platform::DraylineObject& chart, bool width)
{
    return common::val((width ? chart.getpagewidth() : chart.getpageheight()).toText());
}

} // namespace

TEST(SlideSamples, WriteThePresentationsForTheOutsideChecks)
{
    // Run on its own (not as the checks' set-up), it writes and checks the same decks in a folder
    // of its own.
    const char* named = std::getenv("PRW_SLIDES_SAMPLES");
    const fs::path own = fs::temp_directory_path() / ("prw-slides-samples-" + std::to_string(::getpid()));
    const std::string folder = named && *named ? std::string(named) : own.string();
    fs::remove_all(folder);
    fs::create_directories(folder);

    {
        // The example chart into a new presentation.
        Rig t;
        t.newDeck = (fs::path(folder) / "example.pptx").string();
        t.exampleBuild();
        t.settings.set("PowerPoint", "yes");
        ASSERT_EQ(t.run([&] { startup::main(t.p); }), common::EndReason::done);
        t.finish();
        auto& chart = *t.p.builder.objdrayline;
        const long pages = static_cast<long>(common::val(chart.getnumberofpages().toText()));
        std::vector<long> all;
        for (long i = 1; i <= pages; ++i)
            all.push_back(i);
        // The letter page widened to its columns (6 inches beside their 6 1/3): 12 1/3 by 8.5
        // inches on a slide of 10 by 7.5 is shown 10 inches wide, 2200 pixels, and 8.5 / 12 1/3
        // of that high (1516.2).
        ASSERT_NEAR(inches(chart, true), 12.3333, 0.001);
        ASSERT_EQ(inches(chart, false), 8.5);
        writeExpectations(t.newDeck, pages, all, {2200, 1516}, "");
    }
    {
        // Portrait pages after slide 3 of the presentation another program saved.
        Rig t;
        const std::string original = std::string(PRW_TEST_DATA) + "/slides/impress-five-slides.pptx";
        const std::string deck = (fs::path(folder) / "inserted.pptx").string();
        fs::copy_file(original, deck);
        t.store("ActivePresentation", deck);
        t.store("SelectedSlide", "3");
        t.settings.set("ProjectInterfaceType", "copytopowerpointfromdrayline");
        t.settings.set("draylinefilename", t.chartFile(2, 8.5, 11));
        t.desktop.answers.push_back(platform::MessageAnswer::No);
        ASSERT_EQ(t.run([&] { startup::main(t.p); }), common::EndReason::done);
        t.finish();
        // 8.5 by 11 inches on the other program's slides of 10 by 7.5: shown 7.5 of 11 inches high,
        // 150 pixels to the page's inch.
        writeExpectations(deck, 7, {4, 5}, {1275, 1650}, original);
    }
    if (!named) fs::remove_all(folder);
}
