// A plan in other scripts on every road of the drayline command: every chart type built with `new`,
// and the charts refreshed, exported, put on slides and drawn, each ending as it does on the same
// plan in plain letters, with no broken character on its pages or in the plan it writes.
#include "../common/scriptedplans.h"
#include "../common/testfiles.h"
#include "commandfiles.h"
#include "common/graphemes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using frontfiles::drayline;
using frontfiles::Ended;
using frontfiles::pdfText;
using frontfiles::readText;
using frontfiles::Runs;
using frontfiles::typeKeys;
using frontfiles::writeText;

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD, what a broken character shows

struct ScriptsTest : frontfiles::ScratchRunTest {
    ScriptsTest() : ScratchRunTest("prw-scripts")
    {
        scripted = readText(std::string(PRW_TEST_DATA) + "/chartfamilies/many-scripts.xml");
        plain = scriptedplans::plainTwin(scripted);
    }
    // A folder of its own holding the plan, for one run.
    fs::path place(const std::string& name, const std::string& plan)
    {
        const fs::path own = folder / name;
        fs::create_directories(own);
        writeText(own / "plan.xml", plan);
        return own;
    }
    std::string scripted, plain;
};

// What a scripted run left: whole characters on its pages and in its messages.
void expectWhole(const fs::path& own, const Ended& run)
{
    EXPECT_EQ(run.errors.find("json.exception"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find(kReplacement), std::string::npos) << run.errors;
    for (const auto& entry : fs::directory_iterator(own)) {
        const fs::path& file = entry.path();
        std::string text;
        if (file.extension() == ".pdf") text = pdfText(file);
        if (file.extension() == ".dya" || file.extension() == ".svg" || file.extension() == ".xml")
            text = readText(file);
        EXPECT_EQ(text.find(kReplacement), std::string::npos)
            << file.filename() << ": "
            << text.substr(text.find(kReplacement) > 80 ? text.find(kReplacement) - 80 : 0, 160);
    }
}

} // namespace

// Every chart type `drayline types --all` lists, built with `new`, eight at a time.
TEST_F(ScriptsTest, EveryChartTypeBuildsFromAPlanInManyScriptsAsFromItsPlainTwin)
{
    Runs listing;
    listing.start(folder, "types --all");
    const Ended types = listing.wait().front();
    ASSERT_EQ(types.exitCode, 0) << types.errors;
    const std::vector<std::string> keys = typeKeys(types.out);
    ASSERT_GT(keys.size(), 50u);
    struct Started {
        std::string key;
        fs::path own;
        bool inScripts;
    };
    std::vector<std::pair<Started, Ended>> results;
    std::vector<Started> pending;
    for (const auto& key : keys)
        for (const bool inScripts : {true, false})
            pending.push_back(
                {key, place((inScripts ? "s-" : "p-") + key, inScripts ? scripted : plain), inScripts});
    for (size_t first = 0; first < pending.size(); first += 8) {
        Runs runs;
        const size_t last = std::min(pending.size(), first + 8);
        for (size_t i = first; i < last; ++i) {
            const Started& s = pending[i];
            const std::string resource = s.key == "singleresource" ? (s.inScripts ? " --resource 'Prüfteam'"
                                                                                  : " --resource 'Prxfteam'")
                                                                   : "";
            runs.start(s.own, "new plan.xml --type '" + s.key + "' -o chart.dya" + resource);
        }
        const auto ended = runs.wait();
        for (size_t i = first; i < last; ++i)
            results.emplace_back(pending[i], ended[i - first]);
    }
    for (size_t i = 0; i + 1 < results.size(); i += 2) {
        const auto& [s, inScripts] = results[i];
        const auto& [p, plainRun] = results[i + 1];
        SCOPED_TRACE(s.key);
        EXPECT_EQ(inScripts.exitCode, plainRun.exitCode) << inScripts.errors << "\nagainst\n"
                                                         << plainRun.errors;
        EXPECT_EQ(fs::exists(s.own / "chart.pdf"), fs::exists(p.own / "chart.pdf"));
        expectWhole(s.own, inScripts);
    }
}

// The charts of a plan in many scripts refreshed, exported, put on slides and drawn.
TEST_F(ScriptsTest, EveryRoadOnAChartInManyScriptsEndsAsOnItsPlainTwin)
{
    for (const std::string key :
         {"basicgantt", "combination", "dynamicrollup", "codedsymbols", "finishdates"}) {
        SCOPED_TRACE(key);
        std::vector<Ended> ends[2];
        for (const bool inScripts : {true, false}) {
            const fs::path own = place((inScripts ? "s-" : "p-") + key, inScripts ? scripted : plain);
            const std::vector<std::string> roads = {
                "new plan.xml --type " + key + " -o chart.dya",
                "refresh chart.dya plan.xml",
                "export chart.dya",
                "slides chart.dya deck.pptx",
                "render chart.dya pages.pdf",
                "render chart.dya page.svg",
                "render chart.dya page.png",
            };
            for (const auto& road : roads) {
                Runs runs;
                runs.start(own, road);
                ends[inScripts ? 0 : 1].push_back(runs.wait().front());
            }
            if (inScripts) {
                for (const auto& end : ends[0])
                    expectWhole(own, end);
                // The plan the export of the Gantt wrote keeps the names whole: the longest, of
                // 254 characters (as many as a field holds), too.
                if (key == "basicgantt") {
                    const std::string exported = readText(own / "chart-export.xml");
                    const size_t longest = scripted.find("<Name>Überprüfung der Pläne und");
                    ASSERT_NE(longest, std::string::npos);
                    const std::string name =
                        scripted.substr(longest, scripted.find("</Name>", longest) + 7 - longest);
                    for (const std::string& whole : {std::string("<Name>Ωμέγα</Name>"), name})
                        EXPECT_NE(exported.find(whole), std::string::npos) << whole;
                }
            }
        }
        for (size_t road = 0; road < ends[0].size(); ++road) {
            SCOPED_TRACE(road);
            EXPECT_EQ(ends[0][road].exitCode, ends[1][road].exitCode) << ends[0][road].errors << "\nagainst\n"
                                                                      << ends[1][road].errors;
        }
    }
}

// The cuts of a name (Combination's eight characters, the Coded Symbols' labels) keep whole
// letters: on a plan whose names are Thai, no text the chart keeps parts a consonant from its
// vowel and tone marks, and the PDF's text holds no private code point for a mark.
TEST_F(ScriptsTest, CutsOfANameKeepWholeLetters)
{
    const std::vector<std::string> names = {
        "ประชุมเรื่องงบประมาณ", "เลือกสถานที่ใหม่", "ลงนามสัญญาเช่า", "สั่งซื้อเฟอร์นิเจอร์", "ติดตั้งเครือข่าย",
        "บรรจุสำนักงาน",       "ย้ายวันที่",       "แกะและติดตั้ง",   "เปิดสำนักงาน"};
    std::string plan = readText(frontfiles::examplePlan);
    const size_t tasks = plan.find("<Tasks>");
    ASSERT_NE(tasks, std::string::npos);
    size_t next = 0;
    for (size_t at = plan.find("<Name>", tasks); at != std::string::npos; at = plan.find("<Name>", at + 6)) {
        const size_t end = plan.find("</Name>", at);
        plan.replace(at + 6, end - at - 6, names[next++ % names.size()]);
    }
    for (const std::string key : {"combination", "codedsymbols", "condensedfinishdates"}) {
        SCOPED_TRACE(key);
        const fs::path own = place("cut-" + key, plan);
        Runs runs;
        runs.start(own, "-q new plan.xml --type " + key + " -o chart.dya");
        ASSERT_EQ(runs.wait().front().exitCode, 0);
        const std::string chart = readText(own / "chart.dya");
        long cuts = 0;
        for (const auto& name : names)
            for (size_t at = chart.find(name.substr(0, 6)); at != std::string::npos;
                 at = chart.find(name.substr(0, 6), at + 1)) {
                // The kept text: from the name's start to the closing quote.
                const std::string kept = chart.substr(at, chart.find('"', at) - at);
                if (kept.size() >= name.size() || name.compare(0, kept.size(), kept) != 0) continue;
                ++cuts;
                EXPECT_TRUE(common::endsLetter(name, kept.size())) << kept << " of " << name;
            }
        if (key == "combination") {
            EXPECT_GT(cuts, 0);
        }
        // The PDF's text holds the marks the page drew in the forms of fonts for older systems as
        // the marks themselves, never as private code points.
        const std::string pages = pdfText(own / "chart.pdf");
        for (const char* privateForm : {"\xEF\x9C", "\xEF\xA2"}) // U+F700.., U+F880..
            EXPECT_EQ(pages.find(privateForm), std::string::npos);
    }
}
