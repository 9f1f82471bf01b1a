// The chart file's lines read from the text against the JSON reader: the same chart from every
// file, or the same message.
#include "../../common/testfiles.h"
#include "fixture.h"

#include "platform/drayline/docfile.h"
#include "platform/drayline/linetext.h"
#include "platform/drayline/onepage.h"

#include "common/errors.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace drayline_test {
namespace {

using nlohmann::json;
using namespace platform::drayline;

// Binary mode puts the bytes on disk exactly as given, so a test's line ends, control bytes and
// broken UTF-8 reach the readers unchanged. Truncation matters because the cases reuse one path: a
// shorter text must not keep the tail of a longer one. The stream closes on return, before any
// reader opens the file.
void writeAll(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// What a reader makes of the file: the chart's JSON, or the error it refuses the file with.
std::string outcome(ChartDocument (*load)(const std::string&), const fs::path& path)
{
    try {
        // Comparing dumps compares whole charts without needing an equality operator on the
        // document's types. Only AppError is turned into text below; an exception of another type
        // leaves this function and fails the test that called it.
        return toJson(load(path.string())).dump();
    } catch (const common::AppError& e) {
        // The number and the description both go into the text, so two readers that refuse a file
        // for different reasons do not count as alike.
        return "error " + std::to_string(e.number) + ": " + e.description;
    }
}

class ChartReadTest : public ::testing::Test {
  protected:
    // Each test starts with its own fresh folder, so a file left by one test is never read by
    // another.
    void SetUp() override { temp = freshFolder("temp"); }

    // The file with this text reads through both readers alike; gives what they made of it. The
    // check of its marks alone refuses no file the readers read, and none they do not refuse.
    std::string readsAlike(const std::string& text, const std::string& what)
    {
        // Both readers get the same path, since a refusal's message names the file and would
        // otherwise differ. The name is not the "saved.dya" the tests write their own chart to, so
        // that file outlives every call.
        const fs::path path = temp / "chart.dya";
        writeAll(path, text);
        const std::string quick = outcome(loadDocument, path);
        // Only the first 2000 bytes of the text are shown on failure, as some cases run to
        // megabytes.
        EXPECT_EQ(quick, outcome(loadDocumentThroughJson, path)) << what << "\n" << text.substr(0, 2000);
        std::string marks;
        try {
            checkChartFile(path.string());
        } catch (const common::AppError& e) {
            // An empty string afterwards means the check passed the file; its description is kept
            // only to show why a file the readers accept was refused.
            marks = e.description;
        }
        // Searching backwards from position 0 tests only for a prefix. A dumped chart cannot be
        // mistaken for an error, because no JSON text begins with the letter e.
        const bool read = quick.rfind("error ", 0) != 0;
        // The demand goes one way: whatever the check refuses, the readers must refuse too. A file
        // may pass the check and still be refused by the readers, for damage the marks do not
        // show.
        EXPECT_TRUE(marks.empty() || !read) << what << ": " << marks;
        return quick;
    }

    // A chart with every member of its lines, symbols, bars, links and elements set.
    static ChartDocument everyMember()
    {
        // Later tests search the saved text for values set here, such as "Design 0", the tag "1",
        // "percent":0.5 and the date 2025-03-10T08:30. Changing one of them means changing those
        // searches as well.
        ChartDocument d;
        d.linesPerPage = 2;
        d.titles[0] = "Every member";
        for (int n = 0; n < 3; ++n) {
            Line& line = d.lines.emplace_back();
            line.cells[0] = {"Design " + std::to_string(n), std::to_string(n + 1)};
            // Quotes, a line break, a backslash and a tab must each be escaped in JSON, so reading
            // this cell back exercises unescaping.
            line.cells[1] = {"Say \"go\"\nthen \\ wait", "t\tab"};
            // The text mixes characters of two, three and four UTF-8 bytes: an accented letter, a
            // dash and an emoji.
            line.cells[2].text = "\u00e9t\u00e9 \u2013 \U0001F600 done";
            // This cell has a tag and no text, and the cells between it and index 2 stay empty, so
            // the cells' positions have to survive the gap.
            line.cells[19].tag = "last";
            line.outline = n + 1;
            line.height = 0.375;
            line.hyperlink = "https://example.com/a?b=c";
            line.percent = 0.5;
            line.elements[0].shade = 65280;
            line.elements[1] = {255, 16711680, 3, 12, 1};
            line.rolledUp = n == 2;
            line.planTasks = {
                {common::makeDate(2025, 3, 10, 8, 30), common::makeDate(2025, 3, 21, 17, 0), 4800, 2400.5}};
            for (int k = 0; k < 2; ++k) {
                Symbol& s = line.symbols.emplace_back();
                // Over three lines of two symbols the ids run from 1 to 6 without a repeat: n = 0,
                // k = 0 gives 1 and n = 2, k = 1 gives 6.
                s.id = static_cast<std::uint32_t>(2 * n + k + 1);
                s.when = common::makeDate(2025, 3, static_cast<unsigned>(10 + k), 8, 30);
                s.toolbox = 3 + k;
                s.codes = {1, 2, 3, 4, 5};
                s.text = {"Start", "", "third"};
                s.tag = "42,start,";
                s.notes = "notes \x01 here";
                s.hyperlink = "link";
                s.color = 255;
                s.textColor = 0;
                s.size = 1.25;
                s.textPosition = 2;
                s.datePosition = -1;
                s.verticalLevel = 1;
                s.bars[0] = {2, s.id + 1, 0, 16711680};
                // The last value of this bar is left unset on purpose of coverage, beside the bar
                // above that has one, so both forms of the optional value are written and read.
                s.bars[1] = {1, 0, 2, std::nullopt};
                s.links[0] = {2, 4, 0, 1};
                // Slot 4 is filled while slots 1 to 3 stay empty, so a link has to come back in
                // its own slot and not in the next free one.
                s.links[4] = {3, 0, 1, 0};
                s.highlight = true;
                s.rollUp = true;
                s.constraint = "Must start on";
                s.constraintType = 2;
                // Only the very last symbol carries a property outside the fixed members, so
                // symbols with and without such extras stand in the same chart.
                if (n == 2 && k == 1) s.extra.set("Future Property", common::Variant(1.5));
            }
        }
        // This is one past the highest id given above, so a symbol added later can take it without
        // a clash.
        d.nextSymbolId = 7;
        return d;
    }

    fs::path temp;
};

// Every value of a line, symbol, bar, link or element given once in each JSON type and at the
// edges of its range (or taken out, or joined by a member the reader does not know): the chart
// or the message is the same either way.
TEST_F(ChartReadTest, EveryValueOfALineReadsAsThroughTheJsonReader)
{
    const fs::path saved = temp / "saved.dya";
    saveDocument(everyMember(), saved.string(), false);
    json file = json::parse(std::ifstream(saved));
    // Comparing with the chart built in memory, and not only one reader with the other, shows that
    // saving and reading lose nothing; two readers that drop the same member would still agree
    // with each other.
    EXPECT_EQ(readsAlike(file.dump(), "as saved"), toJson(everyMember()).dump());
    file["document"]["lines"].erase(2);

    // The dates cover leap years (2000 and 2024 have a 29th of February, 1900 and 2025 do not),
    // days past a month's end and hour 24. The integers lie just past the 32-bit ranges
    // (2147483648, -2147483649, 4294967296) and at the top of the 64-bit ones. 250.0 is a whole
    // amount written as a fraction, and the key "01" is a number with a leading zero.
    const std::vector<json> values = {nullptr,
                                      true,
                                      false,
                                      "x",
                                      "",
                                      "2025-03-10T08:00",
                                      "2025-02-30T00:00",
                                      "2024-02-29T17:00",
                                      "2025-02-29T17:00",
                                      "1900-02-29T08:00",
                                      "2000-02-29T08:00",
                                      "2025-04-30T08:00",
                                      "2025-04-31T08:00",
                                      "2025-12-31T24:00",
                                      "\u00fc",
                                      "a\"b",
                                      0,
                                      -1,
                                      7,
                                      2147483648LL,
                                      -2147483649LL,
                                      4294967296LL,
                                      9223372036854775807LL,
                                      18446744073709551615ULL,
                                      2.5,
                                      -0.0,
                                      1e300,
                                      250.0,
                                      json::object(),
                                      json::array(),
                                      json::array({1}),
                                      json::array({json::object()}),
                                      json::array({1, 2, 3, 4, 5, 6}),
                                      json{{"x", 1}},
                                      json{{"01", json::object()}}};
    size_t cases = 0;
    // Every value under the line's object (and the line itself), through its JSON pointer.
    std::function<void(const json&, const json::json_pointer&)> each = [&](const json& value,
                                                                           const json::json_pointer& at) {
        // The walk goes over this copy and not over the file's own nodes, because those are
        // replaced at every step and a reference into them would not survive. The copy is also
        // what each step puts back.
        const json kept = value;
        for (const json& other : values) {
            file[at] = other;
            readsAlike(file.dump(), at.to_string() + " = " + other.dump());
            ++cases;
        }
        // The original must be back before the members are visited, as their pointers lead through
        // this value.
        file[at] = kept;
        if (kept.is_object()) {
            file[at]["unknownMember"] = 1;
            readsAlike(file.dump(), at.to_string() + " with a member of no field");
            file[at] = kept;
            for (const auto& [key, member] : kept.items()) {
                // A member is taken out, the object restored, and only then is the member itself
                // walked, so each file differs from the saved one in a single place.
                file[at].erase(key);
                readsAlike(file.dump(), at.to_string() + " without " + key);
                file[at] = kept;
                each(member, at / key);
            }
        } else if (kept.is_array()) {
            for (size_t i = 0; i < kept.size(); ++i)
                each(kept[i], at / i);
        }
    };
    const json::json_pointer line("/document/lines/1");
    // The argument is a copy for the same reason as above: the first replacement overwrites the
    // very node the pointer names.
    each(json(file[line]), line);
    // Each visited value adds 35 cases, one for each replacement, so passing 2000 takes at least
    // 58 visited values. A walk that stopped at the top of the line would show up here instead of
    // passing with little tested. Removed and added members are not counted.
    EXPECT_GT(cases, 2000u);
}

// Texts the writer never writes but a person or another program may: other spacing and order, a
// member twice, escaped keys, lines longer than a block of the file, a list that is no list.
TEST_F(ChartReadTest, TextsTheWriterDoesNotWriteReadTheSame)
{
    const fs::path saved = temp / "saved.dya";
    saveDocument(everyMember(), saved.string(), false);
    const json file = json::parse(std::ifstream(saved));
    // The dump has no blanks and lists members in sorted key order, and the search texts below
    // rely on both: the cell is found as {"tag":"1", because tag sorts before text.
    const std::string compact = file.dump();
    // Only the first match is changed, so "outline":2 alters the second line alone. A search text
    // that is not there is reported under its own words, which points to the case that no longer
    // fits the saved chart.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = compact;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const std::string line = file["document"]["lines"][0].dump();
    // This is 3 MiB of text in a single cell, so one line of the chart is far longer than its
    // neighbours; the third line gets a shorter text of 100000 bytes below.
    std::string longText(3 << 20, 'x');
    json longLine = file;
    longLine["document"]["lines"][1]["cells"][3]["text"] = longText;
    longLine["document"]["lines"][2]["cells"][4]["text"] = std::string(100000, 'y');
    // The cases differ in what a reader may know when it meets the lines: the marks may come
    // later, the lines may appear twice or under another member, or a later value may replace the
    // list. For a doubled member such as "outline":2,"outline":3 both readers must settle on the
    // same one. The deep line nests 100000 brackets, which a reader that recurses for each bracket
    // would pay for in stack.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"spaced", file.dump(1, '\t')},
        {"spaced lines", replaced("\"lines\":[", "\"lines\" :\r\n [ ")},
        {"lines first",
         R"({"document":{"lines":[)" + line + R"(],"titles":["x"]},"format":"drayline-chart","version":2})"},
        {"format last", R"({"version":2,"document":{"lines":[)" + line + R"(]},"format":"drayline-chart"})"},
        {"outline twice", replaced("\"outline\":2", "\"outline\":2,\"outline\":3")},
        {"cell text twice", replaced("{\"tag\":\"1\",", "{\"tag\":\"1\",\"text\":\"a\",")},
        {"when twice", replaced("\"when\":", "\"when\":\"2020-01-01T00:00\",\"when\":")},
        {"element twice", replaced("\"elements\":{", "\"elements\":{\"1\":{},")},
        {"element 01", replaced("\"elements\":{", "\"elements\":{\"01\":{\"effect\":9},")},
        {"element -1", replaced("\"elements\":{", "\"elements\":{\"-1\":{\"effect\":9},")},
        {"lines twice", replaced("\"lines\":[", "\"lines\":[],\"lines\":[" + line + "],\"lines\":[")},
        {"lines then empty", replaced("\"linesPerPage\"", "\"lines\":[],\"linesPerPage\"")},
        {"lines not a list first", replaced("\"lines\":[", "\"lines\":5,\"lines\":[")},
        {"document twice",
         replaced("\"document\":{", "\"document\":{\"lines\":[" + line + "]},\"document\":{")},
        {"document then not", compact.substr(0, compact.size() - 1) + ",\"document\":7}"},
        {"escaped key", replaced("\"lines\":[", "\"l\\u0069nes\":[")},
        {"escaped document", replaced("\"document\":", "\"docu\\u006dent\":")},
        {"escaped member", replaced("\"outline\":", "\"o\\u0075tline\":")},
        {"escaped date", replaced("\"when\":\"2025-03-10", "\"when\":\"2025\\u002d03-10")},
        {"spaced member", replaced("\"outline\":", "\"outline\" : ")},
        {"long member", replaced("\"outline\":2", "\"outline\":2,\"aMemberLongerThanSixteenBytes\":1")},
        {"member of a long name", replaced("\"toolbox\":3", "\"toolboxToolboxToolbox\":3")},
        {"member not ASCII", replaced("\"outline\":2", "\"outline\":2,\"\u00e9t\u00e9\":1")},
        {"lines in another member", R"({"other":{"lines":[)" + line + "]}," + compact.substr(1)},
        {"number forms", replaced("\"outline\":2", "\"outline\":2.0,\"height\":1E-1,\"percent\":-0")},
        {"long lines", longLine.dump()},
        {"line not an object", replaced("\"lines\":[", "\"lines\":[[1,{\"a\":[]}],")},
        {"trailing comma", replaced("\"lines\":[", "\"lines\":[{},")},
        {"missing comma", replaced("},{\"cells\"", "}{\"cells\"")},
        {"deep line",
         replaced("\"lines\":[", "\"lines\":[" + std::string(100000, '[') + std::string(100000, ']') + ",")},
        {"top level a list", "[" + compact + "]"},
        {"no document", R"({"format":"drayline-chart","version":2})"},
        {"empty lines", R"({"document":{"lines":[ ]},"format":"drayline-chart","version":2})"},
    };
    for (const auto& [what, text] : texts)
        readsAlike(text, what);
    // This takes the last entry of the list, so "empty lines" has to stay at the end and new cases
    // go before it. Its result must equal a default chart, which also shows that the text was read
    // and not refused alike by both.
    EXPECT_EQ(readsAlike(texts.back().second, "empty lines"), toJson(ChartDocument{}).dump());
    // Bytes of a text: UTF-8 at the edges of what it allows, and just beyond them.
    const char* utf8[] = {"\xC2\x80",
                          "\xDF\xBF",
                          "\xE0\xA0\x80",
                          "\xED\x9F\xBF",
                          "\xEE\x80\x80",
                          "\xEF\xBF\xBF",
                          "\xF0\x90\x80\x80",
                          "\xF4\x8F\xBF\xBF",
                          "\x7F",
                          "\xC0\xAF",
                          "\xC1\xBF",
                          "\xE0\x9F\xBF",
                          "\xED\xA0\x80",
                          "\xF0\x8F\xBF\xBF",
                          "\xF4\x90\x80\x80",
                          "\xF5\x80\x80\x80",
                          "\xFF",
                          "\x80",
                          "\xC3",
                          "\xE2\x82",
                          "\xF0\x9F\x98",
                          "\xC3\x28",
                          "\x1F",
                          "\xE2\x82\x28"};
    // The first nine entries are well formed: they encode U+0080, U+07FF, U+0800, U+D7FF, U+E000,
    // U+FFFF, U+10000, U+10FFFF and U+007F. The others hold overlong forms, a surrogate, code
    // points past U+10FFFF, stray or missing continuation bytes, and a control byte that JSON
    // allows only when escaped.
    for (const char* bytes : utf8) {
        // The letter after the bytes makes a cut sequence such as E2 82 run into an ordinary
        // character.
        readsAlike(replaced("Design 0", std::string("A") + bytes + "B"), std::string("text with ") + bytes);
        // Here the closing quote follows at once, so the same cut sequence runs into the end of
        // the string; a reader that skips by the length the first byte promises would step over
        // the quote.
        readsAlike(replaced("Design 0\"", std::string("A") + bytes + "\""),
                   std::string("text ending ") + bytes);
    }
}

// A symbol's date in every form near the one the writer writes, each digit's place holding a byte just
// outside the digits, days past their month's end, hours and minutes past the day's: the date, or the
// message, is what the JSON reader makes of it.
TEST_F(ChartReadTest, DatesOfEveryFormReadAsThroughTheJsonReader)
{
    const fs::path saved = temp / "saved.dya";
    saveDocument(everyMember(), saved.string(), false);
    const std::string compact = json::parse(std::ifstream(saved)).dump();
    const std::string written = "\"when\":\"2025-03-10T08:30\"";
    // Without a match the loop below would replace nothing, and every date would pass on an
    // unchanged chart.
    ASSERT_NE(compact.find(written), std::string::npos);
    std::vector<std::string> dates = {
        "2025-03-10T08:30", "2024-02-29T00:00", "2025-02-29T00:00",  "2100-02-29T00:00", "2000-02-29T12:00",
        "2025-04-30T24:00", "2025-04-31T08:00", "2025-12-31T23:59",  "2025-04-30T23:60", "2025-13-01T00:00",
        "2025-00-10T00:00", "2025-01-00T00:00", "0099-12-31T00:00",  "0100-01-01T00:00", "9999-12-31T23:59",
        "2025-03-10T25:00", "2025/03/10T08:30", "2025-03-10 08:30",  "2025-03-10T08:3",  "2025-03-10T08:300",
        "2025-03-10",       "03/10/2025",       "2025-03-10T08:30Z", "2025-03-10T08-30", "+025-03-10T08:30"};
    // These are the digit places of YYYY-MM-DDTHH:MM; 4, 7, 10 and 13 are left out because they
    // hold the separators. In ASCII '/' comes just before '0' and ':' just after '9', so a range
    // test that is off by one lets one of them through. Twelve places with four bytes each add 48
    // dates.
    for (const size_t at : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15})
        for (const char outside : {'/', ':', 'a', ' '}) {
            std::string date = "2025-03-10T08:30";
            date[at] = outside;
            dates.push_back(date);
        }
    for (const std::string& date : dates) {
        std::string text = compact;
        const std::string given = "\"when\":\"" + date + "\"";
        // The search resumes behind the text just put in. The first date in the list equals the
        // one searched for, so resuming at the same place would find it again without end.
        for (size_t at = text.find(written); at != std::string::npos;
             at = text.find(written, at + given.size()))
            text.replace(at, written.size(), given);
        readsAlike(text, "date " + date);
    }
}

// The check of a file's marks says what the reader says of a file that is no chart of ours, and
// passes a chart whose texts hold what could end a member early (quotes, brackets, backslashes).
TEST_F(ChartReadTest, TheMarksAloneTellAChartFromAnyOtherFile)
{
    ChartDocument d = everyMember();
    // Written as JSON, the backslash that ends this title becomes two, right before the closing
    // quote. A scan that looks back only one byte would take that quote for an escaped one and run
    // on into the next member. The quoted "format" inside must not pass for the file's own mark.
    d.titles[0] = R"(Say "done" } ], {"format": "x"} \)";
    d.lines[0].cells[0].text = "\\\"}";
    const fs::path saved = temp / "saved.dya";
    saveDocument(d, saved.string(), false);
    const std::string chart = testfiles::readAll(saved);
    // Starting at 1 skips the brace that opens the file, so the first one found opens the
    // document. This relies on the saved text putting the document before the marks.
    const size_t opens = chart.find('{', 1);
    // The last "format" in the text is the file's own mark, and the nearest closing brace before
    // it ends the document. The substring below takes both braces in, so it can be placed in a
    // file with its members in another order.
    const size_t closes = chart.rfind('}', chart.rfind("\"format\""));
    const std::string document = chart.substr(opens, closes + 1 - opens);
    struct Case {
        std::string what, text, why; // why: empty for a chart
    };
    // The reasons are compared word for word. An empty file has a reason of its own, while one of
    // blanks counts as invalid JSON, and so does a list at the top. Versions 1 and 2 pass and 99
    // does not. When the format is given twice, the last one decides.
    const std::vector<Case> cases{
        {"as written", chart, ""},
        {"marks first", R"({"format": "drayline-chart", "version": 2, "document": )" + document + "}", ""},
        {"small", R"({"format": "drayline-chart", "version": 1, "document": {"lines": []}})", ""},
        {"a plan", "<?xml version=\"1.0\"?>\n<Project></Project>", "not valid JSON"},
        {"empty", "", "the file is empty"},
        {"blanks", " \n", "not valid JSON"},
        {"other JSON", R"({"name": "office move", "tasks": [{"id": 1}]})", "not a drayline chart"},
        {"a list", R"([{"format": "drayline-chart"}])", "not valid JSON"},
        {"later version", R"({"format": "drayline-chart", "version": 99, "document": {}})",
         "format version 99 is not supported"},
        {"version as text", R"({"format": "drayline-chart", "version": "2", "document": {}})",
         "no format version"},
        {"no document", R"({"format": "drayline-chart", "version": 2})", "no chart in the file"},
        {"cut short", chart.substr(0, chart.size() / 2), "not valid JSON"},
        {"trailing text", chart + "x", "not valid JSON"},
        {"format in the document only", R"({"document": )" + document + "}", "not a drayline chart"},
        {"marks twice, the last not ours", chart.substr(0, chart.rfind('}')) + R"(, "format": "other"})",
         "not a drayline chart"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = temp / "file.dya";
        writeAll(path, c.text);
        // Staying empty means the check accepted the file, which is what a case with an empty
        // reason expects.
        std::string refused;
        try {
            checkChartFile(path.string());
        } catch (const common::AppError& e) {
            refused = e.description;
        }
        // The whole message is compared, path included, so a change to its wording has to be made
        // here too.
        EXPECT_EQ(refused, c.why.empty() ? std::string()
                                         : "File: " + path.string() + " is not a chart that can be loaded (" +
                                               c.why + ")");
    }
}

// A file cut anywhere, or with a byte changed anywhere, is refused as the JSON reader refuses it
// (or reads as it reads it).
TEST_F(ChartReadTest, CutAndDamagedFilesReadAsThroughTheJsonReader)
{
    ChartDocument d = everyMember();
    // The text is read twice for each of its bytes, so the work grows with the square of its
    // length; a chart of two lines and three symbols keeps that bearable.
    d.lines.resize(2);
    d.lines[1].symbols.resize(1);
    const fs::path saved = temp / "saved.dya";
    saveDocument(d, saved.string(), false);
    std::ifstream in(saved, std::ios::binary);
    // The extra parentheses around the first iterator keep the compiler from taking this line for
    // the declaration of a function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // These bytes are the ones JSON gives a meaning to, parts of numbers and words, a control byte
    // and two that break UTF-8. Each place in the file gets one of the 17, in turn: offset 0 the
    // quote, offset 17 the quote again.
    const std::string bytes = "\"\\}],:0e-.\x01\xff\xc3 [{n";
    // The cut at 0 gives an empty file, so that case is covered as well.
    for (size_t at = 0; at < text.size(); ++at) {
        readsAlike(text.substr(0, at), "cut at " + std::to_string(at));
        std::string damaged = text;
        damaged[at] = bytes[at % bytes.size()];
        readsAlike(damaged, "byte " + std::to_string(at) + " changed");
    }
}

// A chart with value sets of every member: weekly values as a graph has them (fractions, a
// negative, the largest and smallest doubles), a named set beyond the slots, an unused one.
ChartDocument withValueSets(ChartDocument d)
{
    // This reference holds only until the next set is added to the list, so everything about the
    // first set has to be filled in before that.
    ValueSet& pv = d.valueSets.emplace_back();
    pv.slot = 1;
    pv.name = "PV";
    pv.lineColor = 16711680;
    pv.show = {{"currency", true}, {"graphcumulative", false}};
    const double values[] = {1800, 30445.714285714286, -180.5, 0, 1e-300, 1.7976931348623157e308};
    for (unsigned week = 0; week < std::size(values); ++week)
        pv.values[common::makeDate(2025, 3, 3 + 7 * week)] = values[week];
    ValueSet& named = d.valueSets.emplace_back();
    // The set has a name and no slot, and the name needs both UTF-8 and escaped quotes.
    named.name = "Co\u00fbt \"net\"";
    named.type = 3;
    named.type3Column = 2;
    named.extra.set("unit", common::Variant("h"));
    // The properties cover text, a whole number, a fraction, a truth value, nothing and a date.
    // The value set test looks for these names in lower case, as "whole" and "half", which is how
    // they stand in the file.
    named.extra.set("Whole", common::Variant(-7));
    named.extra.set("Half", common::Variant(0.5));
    named.extra.set("Both", common::Variant(true));
    named.extra.set("Nothing", common::Variant());
    named.extra.set("When", common::Variant(common::makeDate(2025, 3, 3, 8, 30)));
    named.values[common::makeDate(2025, 3, 3, 8, 30)] = 1;
    // The third set keeps its defaults, so one without a name, values or properties is written and
    // read too.
    d.valueSets.emplace_back();
    return d;
}

// Value sets as the writer writes them are read straight from the text; as a person or another
// program may write them, each reads as the JSON reader reads it (or is refused as it refuses it).
TEST_F(ChartReadTest, ValueSetsReadAsThroughTheJsonReader)
{
    ChartDocument d = withValueSets(everyMember());
    d.lines.resize(1);
    const fs::path saved = temp / "saved.dya";
    saveDocument(d, saved.string(), false);
    const std::string text = testfiles::readAll(saved);
    EXPECT_EQ(readsAlike(text, "as saved"), toJson(d).dump());
    {
        // The writer's own text is taken straight, not left to the JSON reader.
        std::string rest = text;
        std::vector<ValueSet> sets;
        // readsAlike cannot tell which way the sets were read, since both ways give the same
        // chart. Calling the function directly shows that it accepts the writer's own text.
        ASSERT_TRUE(linetext::takeValueSets(rest, sets));
        // Two otherwise empty charts are compared, so a difference can come only from the value
        // sets.
        ChartDocument taken, written;
        taken.valueSets = sets;
        written.valueSets = d.valueSets;
        EXPECT_EQ(toJson(taken), toJson(written));
        // The sets are cut out of the text but an empty list stays in their place, so the rest can
        // still be read as a chart.
        EXPECT_NE(rest.find("\"valueSets\": []"), std::string::npos);
    }
    const json file = json::parse(text);
    const std::string compact = file.dump();
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string changed = compact;
        const auto at = changed.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? changed : changed.replace(at, from.size(), to);
    };
    // Both texts end where a case can add to them: week1 is a whole entry, while week2 stops after
    // the colon so that another value can follow. The first 19 characters of week1 are the quoted
    // date and its colon, so "a date twice" adds the same date with the value 5.
    const std::string week1 = "\"2025-03-03T00:00\":1800.0", week2 = "\"2025-03-10T00:00\":";
    // The case with the sets before the lines removes this text and puts it back at offset 13, the
    // length of {"document":{, so the sets become the document's first member.
    const std::string sets = file["document"]["valueSets"].dump();
    // Several cases give one moment two spellings: 2025-03-09T24:00 is midnight of 2025-03-10, so
    // it meets the entry of the week after. Others place a bad day right after a good one of the
    // same month, where a reader that reuses the month it has just worked out might skip the
    // check. 18000000000000000000 fits an unsigned 64-bit integer but not a signed one; 30 digits
    // fit neither.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"compact", compact},
        {"spaced", file.dump(1, '\t')},
        {"whole numbers", replaced(":1800.0", ":1800")},
        {"number forms", replaced(":1800.0", ":18E2,\"2025-03-04T00:00\":-0,\"2025-03-05T00:00\":0.5e-1")},
        {"a date twice", replaced(week1, week1 + "," + week1.substr(0, 19) + "5")},
        {"dates out of order", replaced(week1, week2 + "1," + week1)},
        {"a date the one before names too", replaced(week2, week2 + "7,\"2025-03-09T24:00\":")},
        {"a date the next one names too", replaced(week1, week1 + ",\"2025-03-09T24:00\":7")},
        {"a date in another form", replaced(week1, week1 + ",\"2025-3-4\":7")},
        {"a date that is none", replaced(week1, week1 + ",\"2025-02-30T00:00\":7")},
        {"a day its month lacks after a day of that month",
         replaced(week1, week1 + ",\"2025-03-32T00:00\":7")},
        {"a day of no digits after a day of that month", replaced(week1, week1 + ",\"2025-03-0:T00:00\":7")},
        {"a day of another hour after a day of that month",
         replaced(week1, week1 + ",\"2025-03-04T08:00\":7")},
        {"the 29th of February in a leap year and in the next",
         replaced(week1, "\"2024-02-22T00:00\":1,\"2024-02-29T00:00\":2,\"2025-02-22T00:00\":3,"
                         "\"2025-02-29T00:00\":4," +
                             week1)},
        {"an escaped date", replaced(week1, "\"2025\\u002d03-03T00:00\":1800.0")},
        {"a value that is text", replaced(":1800.0", ":\"1800\"")},
        {"a value that is null", replaced(":1800.0", ":null")},
        {"a value that is true", replaced(":1800.0", ":true")},
        {"a value beyond a double", replaced(":1800.0", ":1e999")},
        {"a value of 20 digits", replaced(":1800.0", ":18000000000000000000")},
        {"a value of 30 digits", replaced(":1800.0", ":-180000000000000000000000000000")},
        {"slot as a fraction", replaced("\"slot\":1", "\"slot\":1.0")},
        {"slot beyond a whole number", replaced("\"slot\":1", "\"slot\":99999999999")},
        {"slot twice", replaced("\"slot\":1", "\"slot\":1,\"slot\":2")},
        {"a flag that is a number", replaced("\"currency\":true", "\"currency\":1")},
        {"a flag twice", replaced("\"currency\":true", "\"currency\":true,\"currency\":false")},
        {"a property twice", replaced("\"half\":", "\"half\":1,\"half\":")},
        {"a property of a whole number as a fraction", replaced("\"whole\":-7", "\"whole\":-7.0")},
        {"a property of 20 digits", replaced("\"whole\":-7", "\"whole\":18000000000000000000")},
        {"a property of a date in another form", replaced("2025-03-03T08:30\"}", "2025-3-3 8:30\"}")},
        {"a property of a date that is none", replaced("2025-03-03T08:30\"}", "2025-02-30T08:30\"}")},
        {"a property of a date and more", replaced("2025-03-03T08:30\"}", "2025-03-03T08:30\",\"x\":1}")},
        {"a property of a date twice", replaced("{\"date\":", "{\"date\":\"2020-01-01T00:00\",\"date\":")},
        {"a property of no date", replaced("{\"date\":\"2025-03-03T08:30\"}", "{}")},
        {"a property that is a list", replaced("\"half\":0.5", "\"half\":[0.5]")},
        {"a property of an escaped text", replaced("\"unit\":\"h\"", "\"unit\":\"\\u0068\"")},
        {"properties that are no object", replaced("\"extra\":{", "\"extra\":7,\"x\":{")},
        {"a member the reader does not know", replaced("\"slot\":1", "\"slot\":1,\"future\":[1]")},
        {"an escaped member", replaced("\"values\":", "\"val\\u0075es\":")},
        {"values not an object", replaced("\"values\":{", "\"values\":5,\"x\":{")},
        {"a set not an object", replaced("\"valueSets\":[", "\"valueSets\":[7,")},
        {"sets not a list", replaced("\"valueSets\":[", "\"valueSets\":{\"a\":[") + "x"},
        {"sets twice", replaced("\"valueSets\":", "\"valueSets\":[],\"valueSets\":")},
        {"sets before the lines",
         replaced(",\"valueSets\":" + sets, "").insert(13, "\"valueSets\":" + sets + ",")},
        {"sets in another member", replaced("\"valueSets\":", "\"other\":{\"valueSets\":[]},\"valueSets\":")},
        {"document twice", compact.substr(0, compact.size() - 1) + ",\"document\":{\"valueSets\":[]}}"},
        {"trailing comma", replaced("\"valueSets\":[", "\"valueSets\":[{},")},
    };
    for (const auto& [what, changed] : texts)
        readsAlike(changed, what);
    // Cut, or a byte changed, anywhere in the value sets.
    const size_t from = text.find("\"valueSets\""), to = text.find("\"work\"", from);
    // If the sets were not in the text, the loop below would run over nothing and the test would
    // pass without trying a single cut.
    ASSERT_NE(from, std::string::npos);
    const std::string bytes = "\"\\}],:0e-.\x01\xff\xc3 [{nt";
    // The minimum covers a text without a "work" member after the sets, where the search gives the
    // largest size_t; the loop then goes to the end of the file.
    for (size_t at = from; at < std::min(to, text.size()); ++at) {
        readsAlike(text.substr(0, at), "cut at " + std::to_string(at));
        std::string damaged = text;
        damaged[at] = bytes[at % bytes.size()];
        readsAlike(damaged, "byte " + std::to_string(at) + " changed");
    }
}

// Numbers of every length from one digit to beyond what a double holds, the point anywhere in them,
// as a value set's values and a line's figures: each the double the JSON reader makes of it.
TEST_F(ChartReadTest, NumbersOfEveryLengthReadAsThroughTheJsonReader)
{
    ChartDocument d = withValueSets(everyMember());
    d.lines.resize(1);
    const fs::path saved = temp / "saved.dya";
    saveDocument(d, saved.string(), false);
    const std::string compact = json::parse(testfiles::readAll(saved)).dump();
    // Some of these need 16 or 17 digits to name one double, and 9007199254740993 is 2 to the 53rd
    // plus 1, which no double holds, so the result depends on rounding.
    std::vector<std::string> numbers = {"0.1",
                                        "0.2",
                                        "0.3",
                                        "-0.0",
                                        "1800.0",
                                        "4.35",
                                        "0.000000000000001",
                                        "12345678901234.5",
                                        "99999999999999.9",
                                        "123456789012345.6",
                                        "999999999999999.0",
                                        "0.30000000000000004",
                                        "1.7976931348623157",
                                        "9007199254740993.0",
                                        "1.0000000000000002",
                                        "0.1000000000000"};
    // The fixed start gives the same numbers in every run, so a failure can be repeated. The
    // unsigned arithmetic wraps on overflow, as the generator needs.
    std::uint32_t x = 2025;
    for (int digits = 1; digits <= 18; ++digits)
        for (int point = 1; point <= digits; ++point) {
            std::string number;
            for (int i = 0; i < digits; ++i) {
                x = x * 1103515245u + 12345u;
                // The digit comes from the upper bits, because the lowest bits of a generator of
                // this kind repeat after a few steps.
                number += static_cast<char>('0' + (x >> 16) % 10);
            }
            // JSON allows no leading zeros, so they are dropped while more than one digit stands
            // before the point, and the point moves along: 0071 with the point at 3 becomes 71
            // with the point at 1, which is 7.1. With the point at 1 the zero stays, giving 0.071.
            while (number.size() > 1 && number[0] == '0' && point > 1)
                number.erase(0, 1), --point;
            number.insert(static_cast<size_t>(point), ".");
            // JSON wants a digit after the point, so 12 with the point at its end becomes 12.5.
            if (number.back() == '.') number += '5';
            numbers.push_back(((x >> 8) & 1 ? "-" : "") + number);
        }
    std::string values = "\"2025-03-03T00:00\":1800.0";
    for (size_t i = 0; i < numbers.size(); ++i) {
        char minute[64];
        // Every number gets a minute of its own from 01:00 on, since two entries with one date
        // would leave only one to compare. Number 61 lands on 02:01. The hours stay below 24 for
        // up to 1380 numbers.
        std::snprintf(minute, sizeof minute, "\"2025-03-03T%02zu:%02zu\":", 1 + i / 60, i % 60);
        values += "," + std::string(minute) + numbers[i];
    }
    std::string text = compact;
    const std::string week1 = "\"2025-03-03T00:00\":1800.0";
    ASSERT_NE(text.find(week1), std::string::npos);
    text.replace(text.find(week1), week1.size(), values);
    readsAlike(text, "values");
    for (const std::string& number : numbers) {
        std::string line = compact;
        ASSERT_NE(line.find("\"percent\":0.5"), std::string::npos);
        // The 13 is the length of "percent":0.5, the text searched for. Each number gets its own
        // file here, so a failure names the number at fault.
        line.replace(line.find("\"percent\":0.5"), 13, "\"percent\":" + number);
        readsAlike(line, "percent " + number);
    }
}

// A chart of many lines, whose lines run across the blocks the file is read in.
TEST_F(ChartReadTest, ALargeChartReadsAsThroughTheJsonReader)
{
    ChartDocument d = everyMember();
    for (int n = 0; n < 10; ++n) {
        // A vector cannot insert a range of itself, because growing it invalidates the iterators;
        // hence the copy. Ten doublings turn 3 lines into 3072, and the ids of their symbols
        // repeat.
        const auto copy = d.lines;
        d.lines.insert(d.lines.end(), copy.begin(), copy.end());
    }
    const fs::path saved = temp / "saved.dya";
    saveDocument(d, saved.string(), false);
    // The test means little for a small file, so a more compact way of writing has to be met with
    // more lines here.
    ASSERT_GT(fs::file_size(saved), 3u << 20);
    EXPECT_EQ(outcome(loadDocument, saved), outcome(loadDocumentThroughJson, saved));
    // Two equal refusals would satisfy the comparison above; loading once more and counting the
    // lines shows that the chart was really read.
    EXPECT_EQ(loadDocument(saved.string()).lines.size(), d.lines.size());
}

// Dates one after another, each the same as the one before or apart from it in one place (the
// minute, the hour, the day, the month, the year): every symbol reads with its own date, in the
// chart read whole and in its sketch alike.
TEST_F(ChartReadTest, DatesOneAfterAnotherReadEachAsItsOwn)
{
    struct When {
        int year;
        unsigned month, day;
        int hour, minute;
    };
    // Repeated dates stand beside changed ones, so a reader that keeps the last date to save work
    // must notice a change in any part. Near the end 08:30 and 18:30 differ in a single digit.
    const When dates[] = {{2025, 3, 10, 8, 30},  {2025, 3, 10, 8, 30}, {2025, 3, 10, 8, 31},
                          {2025, 3, 10, 9, 31},  {2025, 3, 11, 9, 31}, {2025, 3, 11, 9, 31},
                          {2025, 4, 11, 9, 31},  {2026, 4, 11, 9, 31}, {2025, 3, 10, 8, 30},
                          {2025, 3, 10, 18, 30}, {2025, 3, 10, 8, 30}};
    ChartDocument d = everyMember();
    std::vector<DateTime> expected;
    for (Line& line : d.lines)
        for (Symbol& s : line.symbols) {
            // The number of dates gathered so far is also the index of the next one, so the six
            // symbols take the first six dates in order.
            const When& w = dates[expected.size() % std::size(dates)];
            s.when = common::makeDate(w.year, w.month, w.day, w.hour, w.minute);
            expected.push_back(s.when);
        }
    for (const When& w : dates) {
        // The symbol is copied out first, as adding to the list may move its elements while the
        // source is still being read.
        const Symbol last = d.lines.back().symbols.back();
        Symbol& s = d.lines.back().symbols.emplace_back(last);
        // The new ids run from 7 to 17, each taken from the counter, so no two symbols share one
        // and the counter stays ahead.
        s.id = d.nextSymbolId++;
        s.when = common::makeDate(w.year, w.month, w.day, w.hour, w.minute);
        expected.push_back(s.when);
    }
    const fs::path saved = temp / "saved.dya";
    saveDocument(d, saved.string(), false);
    EXPECT_EQ(outcome(loadDocument, saved), outcome(loadDocumentThroughJson, saved));
    std::vector<DateTime> read;
    for (const Line& line : loadDocument(saved.string()).lines)
        for (const Symbol& s : line.symbols)
            read.push_back(s.when);
    // The dates are also held against those put in, since both readers could misread a date in the
    // same way.
    EXPECT_EQ(read, expected);
    std::vector<DateTime> sketched;
    const PartialChart part = loadPage(saved.string(), 1);
    for (const SymbolSketch& s : part.sketch.symbols())
        sketched.push_back(s.when);
    // Three lines do not fit one page of two, yet the sketch must hold the dates of all 17
    // symbols, in the order of the file.
    EXPECT_EQ(sketched, expected);
}

} // namespace
} // namespace drayline_test
