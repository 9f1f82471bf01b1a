// Presentations written for the checks that read them with other readers (check_presentations.py
// and, where it is installed, python-pptx). Run by ctest as the fixture of those checks, with
// PRW_SLIDES_SAMPLES naming the folder.
#include "copyfixture.h"

#include "common/text.h"
#include "platform/drayline/pictures.h"
#include "startup/startup.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using copytest::CopyTest;
using copytest::Rig;
namespace fs = std::filesystem;

namespace {

// What the check expects of one presentation.
void writeExpectations(const std::string& deck, long slides, const std::vector<long>& newSlides,
                       double pageWidth, double pageHeight, const std::string& original)
{
    nlohmann::json expect;
    expect["slides"] = slides;
    expect["newSlides"] = newSlides;
    // Each page is drawn at print quality at the size its slide shows it.
    const auto presentation = platform::slides::PresentationFile::open(deck);
    const double shown = std::min(presentation->slideWidthPoints() / 72 / pageWidth,
                                  presentation->slideHeightPoints() / 72 / pageHeight);
    const double dpi = std::min(platform::drayline::pictureDpi(pageWidth, pageHeight),
                                platform::slides::kSlidePrintDpi * shown);
    expect["pagePixels"] = {std::lround(pageWidth * dpi), std::lround(pageHeight * dpi)};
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
        writeExpectations(t.newDeck, pages, all, inches(chart, true), inches(chart, false), "");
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
        writeExpectations(deck, 7, {4, 5}, 8.5, 11, original);
    }
    if (!named) fs::remove_all(folder);
}
