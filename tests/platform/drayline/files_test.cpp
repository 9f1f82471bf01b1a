// Chart files: round trip, bad files that change nothing, Windows paths, and keeping a chart.
#include "../../common/testfiles.h"
#include "fixture.h"

#include "platform/drayline/docfile.h"
#include "platform/drayline/docjson.h"
#include "platform/drayline/templates.h"

#include "common/errors.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace drayline_test {
namespace {

using common::Variant;
using platform::drayline::loadDocument;
using platform::drayline::saveDocument;
using platform::drayline::toJson;

using testfiles::readAll;

// Binary mode writes the bytes as given, and truncation drops what an earlier case left under that
// name. The stream closes on return, so the text is on disk before a caller loads the file.
void writeAll(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The tests share three helpers: fill gives the open chart content worth comparing, chartOf wraps
// a piece of JSON as a chart file, and check runs a table of bad files against the open chart.
// Charts are compared through toJson, so a difference in any member written there shows up.
class DraylineFilesTest : public DraylineEngineTest {
  protected:
    // A chart with something in every area.
    void fill(platform::DraylineObject& c)
    {
        c.setlinesperpage(Variant(5));
        c.setpagesize(Variant("17"), Variant(11));
        c.settitle1("Office Move");
        c.putcell(1, 1, Variant("Design"));
        c.putcelltag(1, 1, "42");
        c.setoutlinelevel(1, 2);
        c.setpercentcomplete(1, Variant(0.5));
        c.AddSymbol(1, Variant("03/10/2025"), 3, 2, 2, 0, 0, 1, 8, 0, "Start", "", "", "42,start,");
        c.AddSymbol(1, Variant("03/20/2025"), 4, 5, 0, 1, 0, 1, 17, 30, "Finish", "", "", "42,finish,");
        c.AddSymbol(2, Variant("03/21/2025"), 7);
        c.setsymbolproperty(1, 2, "VerticalConnectionLineIndex", Variant(2), Variant(1));
        c.setsymbolproperty(1, 2, "VerticalConnectionSymbolIndex", Variant(1), Variant(1));
        // The name is not one of the known properties and the value is a date with a time of day,
        // so the file has to carry both an unknown name and the kind of its value.
        c.setsymbolproperty(1, 1, "Future Property", Variant(common::makeDate(2025, 1, 2, 3, 4)));
        c.setcolumnproperty(11, "ColumnTag", Variant("baselinecost"));
        c.setcolumnproperty(11, "SmartColumn", Variant("Values"));
        c.setcalculationcolumnproperties(11, "Condition1LowValue", Variant(0.99));
        c.settoolboxsymbolproperty(3, "Type", Variant(41));
        c.settoolboxHorizontalConnectorProperty(2, "FillColor", Variant(255));
        c.SetLegendHeight(Variant(0.4));
        c.setlegendtext(4, "Start", "Finish");
        c.setstartandenddates(Variant("03/01/2025"), Variant("04/30/2025"));
        c.SetCurrentDate(Variant("03/15/2025"));
        c.SetDateHeading(1, "Monthly", 1);
        c.SetHolidayCalendar("Add", Variant("03/17/2025"));
        c.Setvaluesetname(1, "Cost");
        // With weekly alignment, the value given for Wednesday 3/5/2025 belongs to the week that
        // starts on Sunday 3/2/2025. The round trip test reads 100.25 back by that Sunday's date.
        c.setvaluesetdatealignment("weekly");
        c.SetglobalValueSetValue("Cost", Variant("3/5/2025"), 100.25);
        c.setdatagraphproperty(1, "IncludeValueSet", Variant("Cost"));
        c.setdatagraphproperty(1, "Height", Variant(0.8));
        c.setmiscproperty("ShowPageNumber", Variant(1));
        c.setscheduletag("refreshable,tag");
    }

    // The content is a plain pointer, so a string whose c_str() goes in here must stay alive until
    // check returns. That is why the tests keep their documents in named variables.
    struct Case {
        const char* name;
        const char* content;
        const char* problem; // part of the description
    };
    static std::string chartOf(const std::string& document)
    {
        // The document text is pasted in without any checking, so callers can pass wrong types or
        // wrong values. The version stays at 1, which the current reader still has to accept.
        return R"({"format": "drayline-chart", "version": 1, "document": )" + document + "}";
    }
    // Each file fails to load as a bad chart (1101) naming the file and the problem, in the
    // library's words nowhere, and leaves the open chart as it was.
    template <size_t N> void check(const Case (&cases)[N])
    {
        // Taken once before the loop: each case is compared with the chart as it stood before the
        // first bad file, so damage done by one case cannot become the baseline of the next.
        const auto before = toJson(doc());
        for (const auto& c : cases) {
            const fs::path path = temp / c.name;
            writeAll(path, c.content);
            try {
                // An exception of another type would not be caught below and would fail the test,
                // so an error from the JSON library cannot pass for a refusal.
                chart->loadfileastemplate(path.string());
                // ADD_FAILURE records the failure and lets the loop go on, so one file that loads
                // by mistake does not hide the results of the others.
                ADD_FAILURE() << c.name << " was loaded";
            } catch (const common::AppError& e) {
                EXPECT_EQ(e.number, common::err::badFile) << c.name;
                EXPECT_NE(e.description.find(path.string()), std::string::npos) << e.description;
                EXPECT_NE(e.description.find(c.problem), std::string::npos) << e.description;
                // The description also holds the path, so a case name containing "json" in small
                // letters would fail here whatever the message said.
                EXPECT_EQ(e.description.find("json"), std::string::npos) << e.description;
            }
            EXPECT_EQ(toJson(doc()), before) << c.name;
        }
    }
};

TEST_F(DraylineFilesTest, SaveThenLoadGivesTheSameChart)
{
    fill(*chart);
    const fs::path path = temp / "saved.dya";
    saveDocument(doc(), path.string());
    auto again = factory->bind(path.string());
    // The cast reaches the engine's document, which the DraylineObject interface does not offer
    // here. The result is a reference into the bound chart, so it follows the later AddSymbol and
    // is valid only while that chart lives.
    const auto& loaded = static_cast<platform::drayline::ChartEngine&>(*again).document();
    EXPECT_EQ(toJson(loaded), toJson(doc()));
    // What the callers read back survives too.
    EXPECT_EQ(again->getsymbolproperty(1, 2, "VerticalConnectionSymbolIndex", Variant(1)).toLong(), 1);
    EXPECT_EQ(again->getsymbolproperty(1, 1, "HorizontalConnection", Variant(1)).toLong(), 2);
    // The value was stored under "Cost" for 3/5/2025. Reading it as "cost" for 3/2/2025 shows that
    // the name's capitals do not matter and that the weekly alignment came through the file.
    EXPECT_DOUBLE_EQ(again->getglobalvaluesetvalue("cost", Variant("3/2/2025")).toDouble(), 100.25);
    EXPECT_EQ(again->getpagewidth().toText(), "17");
    EXPECT_EQ(again->getscheduletag().toText(), "refreshable,tag");
    // New symbols never reuse an id of the loaded chart.
    again->AddSymbol(3, Variant("03/22/2025"), 3);
    EXPECT_GT(loaded.lines[2].symbols[0].id, loaded.lines[0].symbols[1].id);
}

// A text that is not whole UTF-8 (a name cut inside a character, a byte of another encoding) is
// saved with U+FFFD in place of each stray byte, as the reader puts such texts right, instead of
// failing the save with the JSON library's error: the chart is kept.
TEST_F(DraylineFilesTest, TextsThatAreNotWholeUtf8AreSavedPutRight)
{
    // C3 opens a two-byte character whose second byte is absent, so one U+FFFD is expected for it.
    chart->putcell(1, 1, Variant("Entw\xC3")); // "Entwü" cut inside the ü
    // E4 would open a three-byte character in UTF-8, but the n after it cannot continue one. Only
    // the E4 is replaced, and the letters "ne" stay.
    chart->putcell(2, 3, Variant("Pl\xE4ne")); // Latin-1
    chart->settitle1("\xCE\xA9\xCE\xBC\xCE");  // "Ωμ" and half a "έ"
    // FF occurs nowhere in valid UTF-8. Putting it in a symbol's text covers a third place where
    // texts are written, beside cells and titles.
    chart->AddSymbol(1, Variant("03/10/2025"), 1, 0, 0, 0, 0, 0, 12, 0, "\xFF");
    const fs::path path = temp / "mended.dya";
    // An ASSERT stops the test here when the save throws, since the checks below need the file.
    ASSERT_NO_THROW(saveDocument(doc(), path.string()));
    auto again = factory->bind(path.string());
    EXPECT_EQ(again->getcelltext(1, 1).toText(), "Entw\xEF\xBF\xBD");
    EXPECT_EQ(again->getcelltext(2, 3).toText(), "Pl\xEF\xBF\xBDne");
    const auto& loaded = static_cast<platform::drayline::ChartEngine&>(*again).document();
    EXPECT_EQ(loaded.titles[0], "\xCE\xA9\xCE\xBC\xEF\xBF\xBD");
    EXPECT_EQ(loaded.lines[0].symbols.at(0).text[0], "\xEF\xBF\xBD");
}

// The file text is written line by line from the model; it must be the chart's JSON exactly.
TEST_F(DraylineFilesTest, TheSavedTextIsTheChartsJson)
{
    fill(*chart);
    // Quotes, a line break and a backslash must be escaped in JSON, while the accented letters and
    // the dash must come through unchanged.
    chart->putcell(2, 3, Variant("Say \"go\"\nthen \\ wait \u00e9t\u00e9 \u2013 done"));
    chart->putcelltag(2, 20, "tab\there");
    chart->settasklineheight(2, 0.375);
    chart->settasklineshade(2, 1, 65280);
    chart->settasklinegrid(2, 0, 12, 1);
    chart->setsymbolproperty(1, 1, "SymbolColor", Variant(255));
    chart->setsymbolproperty(1, 1, "SymbolSize", Variant(1.25));
    // A control character may not stand raw inside a JSON string, so the writer has to escape it.
    // The space after \x01 also ends the escape in this source: a hex digit there would be read as
    // part of it.
    chart->setsymbolproperty(1, 2, "SymbolNotes", Variant("notes \x01 here"));
    chart->setsymbolproperty(1, 2, "Connector1Color", Variant(16711680));
    chart->setsymbolproperty(2, 1, "Odd Value", Variant(true));
    const fs::path path = temp / "text.dya";
    saveDocument(doc(), path.string());
    // Both sides are compared as parsed JSON, so this checks members and values but not spacing or
    // the order of members.
    EXPECT_EQ(nlohmann::json::parse(readAll(path)), toJson(doc()));

    // Text that is not whole UTF-8 is written put right, U+FFFD for the stray byte: the chart is
    // still saved, and its file is JSON.
    chart->putcell(3, 1, Variant(std::string("bad \xff byte")));
    const fs::path bad = temp / "bad.dya";
    EXPECT_NO_THROW(saveDocument(doc(), bad.string()));
    EXPECT_EQ(nlohmann::json::parse(readAll(bad))["document"]["lines"][2]["cells"][0]["text"],
              "bad \xEF\xBF\xBD byte");
}

// A chart whose lines take many times the text written out at once, with long texts and whole
// numbers of every size, is saved as its JSON to the last byte.
TEST_F(DraylineFilesTest, ALargeChartIsSavedAsItsJson)
{
    // The cell texts alone come to more than 2,100,000 bytes over 3000 lines, just above the
    // 2,097,152 that the size check below asks for. A shorter text or fewer lines could drop the
    // file under it.
    const std::string longText(700, 'w');
    for (long line = 1; line <= 3000; ++line) {
        chart->putcell(line, 1, Variant(longText + std::to_string(line)));
        chart->putcelltag(line, 2, std::to_string(line * 7919));
        chart->setoutlinelevel(line, static_cast<int>(line % 9));
        // The length of the symbol's text runs from 0 to 199 and starts again, so the places where
        // the written text is split fall at varying points within a line.
        chart->AddSymbol(line, Variant("03/10/2025"), 3, 2, 2, 0, 0, 1, 8, 0, longText.substr(0, line % 200),
                         "", "", std::to_string(line) + ",start,");
        chart->setsymbolproperty(line, 1, "SymbolColor", Variant(16777215L - line));
        chart->setsymbolproperty(line, 1, "Connector1Color", Variant(line * 1000003L % 16777216L));
    }
    const fs::path path = temp / "large.dya";
    saveDocument(doc(), path.string());
    const std::string text = readAll(path);
    // This guards the test itself: a file that came out small would no longer exercise writing in
    // several portions.
    ASSERT_GT(text.size(), std::size_t{2} << 20);
    EXPECT_EQ(nlohmann::json::parse(text), toJson(doc()));
}

// The values of a value set are written as the JSON writer writes them, to the byte: the numbers
// in their shortest text that reads back the same ("5.0", "1e+300", "0.30000000000000004"), in
// date order, so that a chart's file does not change with the way it is written.
TEST_F(DraylineFilesTest, ValueSetValuesAreWrittenAsTheJsonWriterWritesThem)
{
    // The list holds the edges of a double: the smallest and largest positive values, a negative
    // zero, and 9007199254740993, which a double cannot hold and which becomes 9007199254740992.
    // It also has sums and fractions that need many digits.
    const double numbers[] = {5,
                              -2.5,
                              0.1,
                              0.1 + 0.2,
                              1.0 / 3,
                              123456789.125,
                              1e-7,
                              1e300,
                              1e16,
                              1e21,
                              -1e-300,
                              5e-324,
                              9007199254740993.0,
                              -0.0,
                              1e15 + 0.5,
                              2.5e-5,
                              4.35,
                              -123.4567,
                              1.7976931348623157e308};
    for (const double number : numbers) {
        std::string text;
        // appendReal adds to the text it is given, so each number starts from an empty one.
        // Comparing texts rather than values catches a number that reads back equal but is spelled
        // differently.
        platform::drayline::docjson::appendReal(text, number);
        EXPECT_EQ(text, platform::drayline::docjson::jsonText(nlohmann::json(number))) << number;
    }
    chart->Setvaluesetname(1, "Cost");
    chart->Setvaluesetname(2, "Work");
    // Daily alignment keeps the values of neighboring days apart. Under weekly alignment several
    // of the 19 consecutive days would share one date and overwrite each other.
    chart->setvaluesetdatealignment("daily");
    // The expected JSON is built beside the chart, under the same date keys. A JSON object of this
    // library keeps its keys sorted, so its text lists the dates in order and the file must do the
    // same.
    nlohmann::json cost = nlohmann::json::object(), work = nlohmann::json::object();
    for (size_t i = 0; i < std::size(numbers); ++i) {
        const common::DateTime day = common::addDays(common::makeDate(2025, 3, 1), static_cast<int>(i));
        chart->SetglobalValueSetValue("Cost", Variant(day), numbers[i]);
        cost[platform::drayline::docjson::dateKey(day)] = numbers[i];
        // Each step moves 401 days from the last, so this set runs from 1 March 2025 to 4 December
        // 2044 and crosses many years, while the other covers 19 days in a row.
        const common::DateTime later = common::addDays(day, 400 * static_cast<int>(i));
        // The name has a small first letter and a trailing space but must reach the set named
        // "Work". Dividing by -7 gives long fractions, and turns 5e-324 into a negative zero
        // because the result is too small for a double.
        chart->SetglobalValueSetValue("work ", Variant(later), -numbers[i] / 7);
        work[platform::drayline::docjson::dateKey(later)] = -numbers[i] / 7;
    }
    const fs::path path = temp / "values.dya";
    saveDocument(doc(), path.string());
    const std::string written = readAll(path);
    // The raw text is searched, not parsed, because the claim is about bytes: two spellings of a
    // number would be equal after parsing.
    EXPECT_NE(written.find("\"values\":" + cost.dump()), std::string::npos);
    EXPECT_NE(written.find("\"values\":" + work.dump()), std::string::npos);
    auto again = factory->bind(path.string());
    const auto& loaded = static_cast<platform::drayline::ChartEngine&>(*again).document();
    // The values are compared as exact doubles without a tolerance, so the shortest text has to
    // bring back the very same number.
    EXPECT_EQ(loaded.valueSets[0].values, doc().valueSets[0].values);
    EXPECT_EQ(loaded.valueSets[1].values, doc().valueSets[1].values);
}

// The file holds what the defaults do not say; a chart of the first version, which wrote every
// member, reads the same and is written lean.
TEST_F(DraylineFilesTest, TheFileLeavesOutWhatTheDefaultsSayAndOlderChartsReadTheSame)
{
    // A document straight from its constructor has nothing that differs from the defaults, so its
    // JSON must be an object without members.
    saveDocument(platform::drayline::ChartDocument{}, (temp / "empty.dya").string(), false);
    EXPECT_EQ(nlohmann::json::parse(readAll(temp / "empty.dya"))["document"], nlohmann::json::object());

    // A chart the first version of the format wrote, every member of the line, column and toolbox
    // symbol written out.
    const std::string version1 =
        R"({"format":"drayline-chart","version":1,"document":{"columns":[{"calculation":{},"currency":false)"
        R"(,"decimals":0,"extra":{},"fontSize":-1,"fontStyle":-1,"heading1":"Task name","heading2":"","hidd)"
        R"(en":false,"indent":0.15,"smart":"none","tag":"name","textAlign":0,"width":3.3333333333333335}],")"
        R"(lines":[{},{"cells":[{"tag":"2","text":"Planning"},{"tag":"2","text":"03/01/2027"},{"tag":"2","t)"
        R"(ext":"03/11/2027"},{"tag":"2","text":""},{"tag":"2","text":""},{"tag":"2","text":""},{"tag":"2",)"
        R"("text":""},{"tag":"2","text":""},{"tag":"2","text":""},{"tag":"2","text":""},{"tag":"2","text":")"
        R"( 100"},{"tag":"2","text":""},{"tag":"2","text":""},{"tag":"2","text":""},{"tag":"2","text":""},{)"
        R"("tag":"2","text":""},{"tag":"2","text":""},{"tag":"2","text":""},{"tag":"2","text":""},{"tag":"2)"
        R"(","text":""}],"elements":{},"height":null,"hyperlink":"","outline":3,"percent":100.0,"rolledUp":)"
        R"(false,"symbols":[{"bars":[{"color":null,"connector":1,"pendingIndex":0,"target":20},{"color":nul)"
        R"(l,"connector":0,"pendingIndex":0,"target":0}],"codes":[1,2,2,0,1],"color":null,"constraint":"",")"
        R"(constraintType":0,"datePosition":null,"extra":{},"highlight":false,"hyperlink":"","id":19,"links)"
        R"(":[{"line":0,"pendingIndex":0,"target":0,"type":0},{"line":0,"pendingIndex":0,"target":0,"type":)"
        R"(0},{"line":0,"pendingIndex":0,"target":0,"type":0},{"line":0,"pendingIndex":0,"target":0,"type":)"
        R"(0},{"line":0,"pendingIndex":0,"target":0,"type":0}],"notes":"","rollUp":false,"size":null,"tag":)"
        R"("2,start,name","text":["Planning","",""],"textColor":null,"textPosition":null,"toolbox":1,"verti)"
        R"(calLevel":null,"when":"2027-03-01T08:00"},{"bars":[{"color":null,"connector":6,"pendingIndex":0,)"
        R"("target":22},{"color":null,"connector":0,"pendingIndex":0,"target":0}],"codes":[6,4,0,0,0],"colo)"
        R"(r":null,"constraint":"","constraintType":0,"datePosition":null,"extra":{},"highlight":false,"hyp)"
        R"(erlink":"","id":21,"links":[{"line":0,"pendingIndex":0,"target":0,"type":0},{"line":0,"pendingIn)"
        R"(dex":0,"target":0,"type":0},{"line":0,"pendingIndex":0,"target":0,"type":0},{"line":0,"pendingIn)"
        R"(dex":0,"target":0,"type":0},{"line":0,"pendingIndex":0,"target":0,"type":0}],"notes":"","rollUp")"
        R"(:false,"size":null,"tag":"2,BaselineStart","text":["","",""],"textColor":null,"textPosition":nul)"
        R"(l,"toolbox":11,"verticalLevel":null,"when":"2027-03-01T08:00"},{"bars":[{"color":null,"connector)"
        R"(":2,"pendingIndex":0,"target":0},{"color":null,"connector":0,"pendingIndex":0,"target":0}],"code)"
        R"(s":[2,0,1,0,1],"color":null,"constraint":"","constraintType":0,"datePosition":null,"extra":{},"h)"
        R"(ighlight":false,"hyperlink":"","id":20,"links":[{"line":0,"pendingIndex":0,"target":0,"type":0},)"
        R"({"line":0,"pendingIndex":0,"target":0,"type":0},{"line":0,"pendingIndex":0,"target":0,"type":0},)"
        R"({"line":0,"pendingIndex":0,"target":0,"type":0},{"line":0,"pendingIndex":0,"target":0,"type":0}])"
        R"(,"notes":"","rollUp":false,"size":null,"tag":"2,finish,","text":["","",""],"textColor":null,"tex)"
        R"(tPosition":null,"toolbox":2,"verticalLevel":null,"when":"2027-03-11T17:00"},{"bars":[{"color":nu)"
        R"(ll,"connector":0,"pendingIndex":0,"target":0},{"color":null,"connector":0,"pendingIndex":0,"targ)"
        R"(et":0}],"codes":[0,0,0,0,0],"color":null,"constraint":"","constraintType":0,"datePosition":null,)"
        R"("extra":{},"highlight":false,"hyperlink":"","id":22,"links":[{"line":0,"pendingIndex":0,"target")"
        R"(:0,"type":0},{"line":0,"pendingIndex":0,"target":0,"type":0},{"line":0,"pendingIndex":0,"target")"
        R"(:0,"type":0},{"line":0,"pendingIndex":0,"target":0,"type":0},{"line":0,"pendingIndex":0,"target")"
        R"(:0,"type":0}],"notes":"","rollUp":false,"size":null,"tag":"2,BaselineFinish","text":["","",""],")"
        R"(textColor":null,"textPosition":null,"toolbox":12,"verticalLevel":null,"when":"2027-03-11T17:00"})"
        R"(]}],"toolboxSymbols":{"1":{"dateBack":"Transparent","datePosition":13,"extra":{},"fill":0,"fillA)"
        R"(fterStatus":16777215,"highlight":true,"outline":0,"role":"summary start","shadow":true,"shadowCo)"
        R"(lor":14408667,"shadowSize":2,"shape":26,"textBack":"Transparent","textPosition":13,"usage":"norm)"
        R"(al","verticalLevel":0}}}})";
    // The literals above are joined with nothing between them, and several breaks fall inside a
    // name, as in "hidd" and "en". A space or line break added at such a seam would change a
    // member's name or a text.
    writeAll(temp / "version1.dya", version1);
    const auto old = loadDocument((temp / "version1.dya").string());
    ASSERT_EQ(old.lines.size(), 2u);
    const auto& line = old.lines[1];
    EXPECT_EQ(line.outline, 3);
    EXPECT_EQ(line.percent, 100.0);
    EXPECT_EQ(line.cells[0].text, "Planning");
    // The leading space belongs to the text and must not be trimmed by the reader.
    EXPECT_EQ(line.cells[10].text, " 100");
    EXPECT_EQ(line.cells[19].tag, "2");
    ASSERT_EQ(line.symbols.size(), 4u);
    EXPECT_EQ(line.symbols[0].bars[0].connector, 1);
    // The target is a symbol's id, not its position. The ids in this line run 19, 21, 20, 22, so
    // 20 means the third symbol in the list.
    EXPECT_EQ(line.symbols[0].bars[0].target, 20u);
    EXPECT_EQ(line.symbols[0].codes, (std::array<int, 5>{1, 2, 2, 0, 1}));
    EXPECT_EQ(line.symbols[0].tag, "2,start,name");
    EXPECT_EQ(line.symbols[3].toolbox, 12);
    EXPECT_EQ(old.columns[0].heading1, "Task name");
    EXPECT_DOUBLE_EQ(old.columns[0].indent, 0.15);
    // The file has the key as the text "1", because JSON keys are texts, and the reader turns it
    // into the number the map is looked up by.
    EXPECT_EQ(old.toolboxSymbols.at(1).role, "summary start");
    EXPECT_EQ(old.toolboxSymbols.at(1).shadowColor, 14408667);

    saveDocument(old, (temp / "version2.dya").string(), false);
    const std::string lean = readAll(temp / "version2.dya");
    // Saving a chart read from version 1 stamps it with the current version, so an old file is
    // brought forward by its next save.
    EXPECT_EQ(nlohmann::json::parse(lean)["version"], platform::drayline::kFormatVersion);
    // The new file must be under a third of the old one, which it can reach only by leaving out
    // the members that hold defaults. The text is printed on failure to show what was written
    // needlessly.
    EXPECT_LT(lean.size() * 3, version1.size()) << lean;
    // Reading the lean file must fill in the very values the old file spelled out, so a changed
    // default would make the two differ here.
    EXPECT_EQ(toJson(loadDocument((temp / "version2.dya").string())), toJson(old));
}

TEST_F(DraylineFilesTest, ABadFileFailsNamingItAndChangesNothing)
{
    fill(*chart);
    const auto before = toJson(doc());
    const fs::path good = temp / "good.dya";
    saveDocument(doc(), good.string());
    const std::string text = readAll(good);

    struct Case {
        const char* name;
        std::string content; // empty name = do not write the file at all
        // False leaves the file off the disk, so the load meets a path where nothing exists.
        bool write;
    };
    const Case cases[] = {
        {"missing.dya", "", false},
        {"empty.dya", "", true},
        {"truncated.dya", text.substr(0, text.size() / 2), true},
        {"foreign.dya", R"({"slides": [1, 2, 3]})", true},
        {"notjson.dyb", "PK\x03\x04 binary", true},
        {"later.dya", R"({"format": "drayline-chart", "version": 99, "document": {}})", true},
        {"nochart.dya", R"({"format": "drayline-chart", "version": 1, "document": [1, 2]})", true},
        {"badkey.dya", R"({"format": "drayline-chart", "version": 1, "document": {"legend": {"x": {}}}})",
         true},
        {"nochart.dya", R"({"format": "drayline-chart", "version": 1, "document": [1, 2]})", true},
        {"badkey.dya", R"({"format": "drayline-chart", "version": 1, "document": {"legend": {"x": {}}}})",
         true},
        {"wrongtypes.dya",
         R"({"format": "drayline-chart", "version": 1, "document": {"lines": [{"cells": 5}]}})", true},
    };
    for (const auto& c : cases) {
        const fs::path path = temp / c.name;
        if (c.write) writeAll(path, c.content);
        // Both loading members must fail alike: 0 is loadfile and 1 is loadfileastemplate. The
        // chart is compared after each, so a failure in the first cannot be put down to the
        // second.
        for (int member = 0; member < 2; ++member) {
            try {
                if (member == 0)
                    chart->loadfile(path.string());
                else
                    chart->loadfileastemplate(path.string());
                ADD_FAILURE() << c.name << " was loaded";
            } catch (const common::AppError& e) {
                EXPECT_NE(e.description.find(c.name), std::string::npos) << e.description;
            }
            EXPECT_EQ(toJson(doc()), before) << c.name;
        }
        // Binding has no open chart to protect, so here it is enough that it throws instead of
        // handing back an empty chart.
        EXPECT_THROW(factory->bind(path.string()), common::AppError) << c.name;
    }
    // An empty path is refused too, rather than being taken as the folder the charts are searched
    // in.
    EXPECT_THROW(chart->loadfile(""), common::AppError);
    EXPECT_EQ(toJson(doc()), before);
}

// Values of the wrong type or beyond what their field holds fail as a bad chart (1101) that names
// the file and the member, and leave the open chart as it was.
TEST_F(DraylineFilesTest, ValuesAChartFieldCannotHoldAreRefusedNamingTheFile)
{
    fill(*chart);
    // 1e10 is beyond a 32-bit int, whose largest value is 2147483647. Converting it unchecked
    // would not give a meaningful count, so the range has to be tested before the conversion.
    const std::string linesPerPage = chartOf(R"({"linesPerPage": 1e10})");
    // A number written with a decimal point takes another path through a JSON parser than a whole
    // one. 2222222220.0 is again above the largest int and must be called out of range.
    const std::string fontStyle = chartOf(R"({"columns": [{"fontStyle": 2222222220.0}]})");
    // Ids are not negative: an unchecked conversion to an unsigned type would turn -1 into a huge
    // id.
    const std::string negativeId = chartOf(R"({"nextSymbolId": -1})");
    // A symbol has five codes, so a sixth has no place to go and the list is refused instead of
    // being cut short.
    const std::string codes =
        chartOf(R"({"lines": [{"symbols": [{"when": "2025-03-10T00:00", "codes": [1, 2, 3, 4, 5, 6]}]}]})");
    const std::string toolbox =
        chartOf(R"({"lines": [{"symbols": [{"when": "2025-03-10T00:00", "toolbox": -3000000000}]}]})");
    const std::string flag = chartOf(R"({"showLinks": "yes"})");
    const std::string width = chartOf(R"({"pageWidth": "wide"})");
    const Case cases[] = {
        {"format-number.dya", R"({"format": 1, "version": 1, "document": {}})", "not a drayline chart"},
        {"version-float.dya", R"({"format": "drayline-chart", "version": 1e300, "document": {}})", "version"},
        {"linesperpage.dya", linesPerPage.c_str(), "\"linesPerPage\" is out of range"},
        {"fontstyle.dya", fontStyle.c_str(), "\"fontStyle\" is out of range"},
        {"symbolid.dya", negativeId.c_str(), "\"nextSymbolId\" is out of range"},
        {"codes.dya", codes.c_str(), "\"codes\""},
        {"toolbox.dya", toolbox.c_str(), "\"toolbox\" is out of range"},
        {"flag.dya", flag.c_str(), "\"showLinks\""},
        {"width.dya", width.c_str(), "\"pageWidth\""},
    };
    check(cases);
}

// A member of the wrong JSON type is refused by its name and where it is, never read as an empty
// chart (that a refresh would then write back) and never with the JSON library's own words.
TEST_F(DraylineFilesTest, MembersOfTheWrongTypeAreRefusedByName)
{
    fill(*chart);
    // The argument is pasted in as JSON, not as a text: "123" here becomes the number 123 in the
    // file.
    const auto symbolWhen = [](const char* when) {
        return chartOf(std::string(R"({"lines": [{"symbols": [{"when": )") + when + "}]}]}");
    };
    // Each document has one fault, sometimes placed after good entries so that the position in the
    // message can be checked. The last nests 100000 lists within each other, which a reader going
    // one call deeper per bracket might not survive.
    const std::string lines = chartOf(R"({"lines": "x"})"), linesObject = chartOf(R"({"lines": {}})"),
                      columns = chartOf(R"({"columns": null})"),
                      cells = chartOf(R"({"lines": [{"cells": 5}]})"), when = symbolWhen("123"),
                      noWhen = chartOf(R"({"lines": [{"symbols": [{}]}]})"),
                      line = chartOf(R"({"lines": [{}, 7]})"),
                      tag = chartOf(R"({"lines": [{}, {"cells": [{}, {"tag": 5}]}]})"),
                      legend = chartOf(R"({"legend": "x"})"), legendKey = chartOf(R"({"legend": {"x": {}}})"),
                      bag = chartOf(R"({"misc": {"ShowPageNumber": [1]}})"), work = chartOf(R"({"work": 8})"),
                      holidays = chartOf(R"({"holidays": [20250317]})"),
                      show = chartOf(R"({"valueSets": [{"show": {"Cumulative": "yes"}}]})"),
                      bars =
                          chartOf(R"({"lines": [{"symbols": [{"when": "2025-03-10T00:00", "bars": [3]}]}]})"),
                      title = chartOf(R"({"titles": [7]})"),
                      deep = chartOf(R"({"titles": [)" + std::string(100000, '[') + std::string(100000, ']') +
                                     "]}");
    const Case cases[] = {
        {"lines.dya", lines.c_str(), "\"lines\" is not a list: \"x\""},
        {"linesobject.dya", linesObject.c_str(), "\"lines\" is not a list: {}"},
        {"columns.dya", columns.c_str(), "\"columns\" is not a list: null"},
        {"cells.dya", cells.c_str(), "line 1: \"cells\" is not a list: 5"},
        {"when.dya", when.c_str(), "line 1, symbol 1: \"when\" is not a date: 123"},
        {"nowhen.dya", noWhen.c_str(), "line 1, symbol 1: \"when\" is missing"},
        {"line.dya", line.c_str(), "line 2 is not an object: 7"},
        {"tag.dya", tag.c_str(), "line 2, cell 2: \"tag\" is not a text: 5"},
        {"legend.dya", legend.c_str(), "\"legend\" is not an object"},
        {"legendkey.dya", legendKey.c_str(), "\"legend\" has a key that is not a number: \"x\""},
        {"bag.dya", bag.c_str(), "\"ShowPageNumber\" is not a property value"},
        {"work.dya", work.c_str(), "\"work\" is not an object: 8"},
        {"holidays.dya", holidays.c_str(), "\"holidays\" is not a date: 20250317"},
        {"show.dya", show.c_str(), "value set 1: \"show\" is not true or false"},
        {"bars.dya", bars.c_str(), "line 1, symbol 1, bar 1 is not an object: 3"},
        {"title.dya", title.c_str(), "\"titles\" is not a text: 7"},
        {"deep.dya", deep.c_str(), "\"titles\" is not a text: [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[..."},
    };
    check(cases);
}

// Every number that becomes a drawing size is held to what a page can show when the chart is
// read: no page, font, symbol or line size the drawing libraries cannot take gets past the file.
TEST_F(DraylineFilesTest, DrawingSizesBeyondAnyPageAreRefusedNamingMemberAndValue)
{
    fill(*chart);
    const auto symbolSize = [](const char* size) {
        return chartOf(std::string(R"({"lines": [{"symbols": [{"when": "2025-03-10T00:00", "size": )") +
                       size + "}]}]}");
    };
    // The values lie well outside the limits, except zero, which is the edge for a page's height:
    // a page without height cannot be drawn. The exact upper limits are tried at the end of this
    // test.
    const std::string wide = chartOf(R"({"pageWidth": 1e6})"), huge = chartOf(R"({"pageWidth": 1e308})"),
                      none = chartOf(R"({"pageHeight": 0})"), negative = chartOf(R"({"pageHeight": -8.5})"),
                      legend = chartOf(R"({"legendHeight": 5000})"),
                      global = chartOf(R"({"globalSymbolSize": 1e9})"), symbol = symbolSize("1e9"),
                      height = chartOf(R"({"lines": [{}, {}, {"height": 1e7}]})"),
                      column = chartOf(R"({"columns": [{}, {"width": 1e7}]})"),
                      indent = chartOf(R"({"columns": [{"indent": 300}]})"),
                      font = chartOf(R"({"columns": [{"fontSize": 100000}]})"),
                      text = chartOf(R"({"textItems": {"1": {"size": 1e9}}})"),
                      graph = chartOf(R"({"graphs": [{"height": 1e6}]})"),
                      shadow = chartOf(R"({"toolboxSymbols": {"3": {"shadowSize": 2000000}}})");
    // The message shows the value as JSON writes it, so 1e6 appears as 1000000.0 and 1e308 as
    // 1e+308, while a whole number such as 5000 has no decimal point.
    const Case cases[] = {
        {"wide.dya", wide.c_str(), "\"pageWidth\" is out of range: 1000000.0"},
        {"huge.dya", huge.c_str(), "\"pageWidth\" is out of range: 1e+308"},
        {"none.dya", none.c_str(), "\"pageHeight\" is out of range: 0"},
        {"negative.dya", negative.c_str(), "\"pageHeight\" is out of range: -8.5"},
        {"legend.dya", legend.c_str(), "\"legendHeight\" is out of range: 5000"},
        {"global.dya", global.c_str(), "\"globalSymbolSize\" is out of range"},
        {"symbol.dya", symbol.c_str(), "line 1, symbol 1: \"size\" is out of range"},
        {"height.dya", height.c_str(), "line 3: \"height\" is out of range"},
        {"column.dya", column.c_str(), "column 2: \"width\" is out of range"},
        {"indent.dya", indent.c_str(), "column 1: \"indent\" is out of range: 300"},
        {"font.dya", font.c_str(), "column 1: \"fontSize\" is out of range: 100000"},
        {"text.dya", text.c_str(), "text item 1: \"size\" is out of range"},
        {"graph.dya", graph.c_str(), "graph 1: \"height\" is out of range"},
        {"shadow.dya", shadow.c_str(), "toolbox symbol 3: \"shadowSize\" is out of range: 2000000"},
    };
    check(cases);
    // The largest sizes a page holds still read.
    const fs::path path = temp / "largest.dya";
    // The limits themselves are allowed: 200 for a page side or a column's width, 100 for the
    // global symbol size and 1000 for a font. A legend height of 0 is valid, unlike a page height
    // of 0.
    writeAll(path,
             chartOf(R"({"pageWidth": 200, "pageHeight": 200, "legendHeight": 0, "globalSymbolSize": 100,
                               "columns": [{"width": 200, "fontSize": 1000}], "textItems": {"1": {"size": 1000}}})"));
    chart->loadfileastemplate(path.string());
    // The other sizes are covered by the load not throwing. Reading one value back shows that the
    // new chart really replaced the open one.
    EXPECT_EQ(doc().pageWidth, 200);
}

TEST_F(DraylineFilesTest, WindowsPathsAreFoundInTheSystemFolder)
{
    // The backslash is the callers' separator, and the path is relative to the system folder. The
    // second load gives the folder itself in front, so both forms must be resolved.
    chart->loadfile("msp\\basicgantt.dya");
    EXPECT_EQ(chart->getcolumnproperty(1, "ColumnTag").toText(), "name");
    chart->loadfileastemplate(std::string(DRAYLINE_SYSTEM_FOLDER) + "\\msp\\ganttstepbystep.dya");
    EXPECT_EQ(chart->gettitle2().toText(), "Gantt Step By Step");
}

TEST_F(DraylineFilesTest, AFailedSaveLeavesTheOldFileAndNoLitter)
{
    const fs::path blocked = temp / "blocked.dya";
    // A folder that is not empty cannot be replaced by a file, so the save has to fail at this
    // name even though the folder around it can be written to.
    fs::create_directories(blocked / "inside"); // a folder where the chart should go
    EXPECT_THROW(saveDocument(doc(), blocked.string()), common::AppError);
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    // A name with ".tmp-" would be a half-finished save left behind. The search covers the folder
    // the chart was to go in.
    for (const auto& entry : fs::directory_iterator(temp))
        EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
}

// These tests set DRAYLINE_OUTPUT, which belongs to the whole process, so the value found at the
// start is put back afterwards. Otherwise later tests in the same run would write their charts to
// a path of this one.
class DraylineKeepingTest : public DraylineFilesTest {
  protected:
    void SetUp() override
    {
        DraylineFilesTest::SetUp();
        // The text is copied because the pointer from getenv may stop being valid once setenv
        // changes the variable.
        if (const char* old = std::getenv("DRAYLINE_OUTPUT")) savedOutput = old;
    }
    void TearDown() override
    {
        if (savedOutput)
            setenv("DRAYLINE_OUTPUT", savedOutput->c_str(), 1);
        else
            unsetenv("DRAYLINE_OUTPUT");
    }
    // Without a value when the variable was not set at all, which differs from one set to an empty
    // text: the first is unset again, the second restored.
    std::optional<std::string> savedOutput;
};

TEST_F(DraylineKeepingTest, AKeptTemplateChartLandsInTheOutputFile)
{
    // The "out" folder does not exist yet, so the save has to create it on the way.
    const fs::path output = temp / "out" / "built.dya";
    setenv("DRAYLINE_OUTPUT", output.string().c_str(), 1);
    chart->loadfileastemplate("msp\\basicgantt.dya");
    fill(*chart);
    // This second chart is not marked for keeping. If finish wrote it as well, the output would
    // hold its title and differ from the filled chart below.
    auto notKept = factory->create("drayline");
    notKept->settitle1("not kept");
    // Here the call only marks the chart to be kept. The file is looked for after finish, which
    // does the writing.
    chart->KeepScheduleOpen();
    factory->finish();
    ASSERT_TRUE(fs::exists(output));
    EXPECT_EQ(toJson(loadDocument(output.string())), toJson(doc()));
    EXPECT_FALSE(fs::exists(output.string() + ".bak")); // nothing was there before
    // The template it came from is untouched.
    EXPECT_EQ(toJson(loadDocument(std::string(DRAYLINE_SYSTEM_FOLDER) + "/msp/basicgantt.dya")),
              toJson(platform::drayline::makeTemplate("basicgantt")));
}

TEST_F(DraylineKeepingTest, AKeptBoundChartGoesBackToItsPathWithABackup)
{
    const fs::path path = temp / "users chart.dya";
    saveDocument(doc(), path.string());
    // The bytes are read before binding, since the backup must equal the file as it was and not
    // merely hold the same chart.
    const std::string original = readAll(path);
    auto bound = factory->bind(path.string());
    bound->putcell(1, 1, Variant("changed"));
    bound->KeepScheduleOpen();
    factory->finish();
    EXPECT_EQ(readAll(temp / "users chart.dya.bak"), original);
    // Binding again reads the file from disk, so this sees what was saved and not what the first
    // chart has in memory.
    auto reread = factory->bind(path.string());
    EXPECT_EQ(reread->getcelltext(1, 1).toText(), "changed");
}

// The pages beside a chart follow the chart's rule: the ones they replace are kept as .bak.
TEST_F(DraylineKeepingTest, ThePagesOfAReplacedChartAreKeptBesideIt)
{
    const fs::path output = temp / "built.dya";
    const fs::path pages = temp / "built.pdf";
    setenv("DRAYLINE_OUTPUT", output.string().c_str(), 1);
    // The stream is a temporary that closes at the end of this statement, so the old pages are
    // complete on disk before finish replaces them.
    std::ofstream(pages) << "the pages of the last chart";
    chart->putcell(1, 1, Variant("work"));
    chart->KeepScheduleOpen();
    factory->finish();
    EXPECT_EQ(readAll(temp / "built.pdf.bak"), "the pages of the last chart");
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // new file begins with the PDF marker.
    EXPECT_EQ(readAll(pages).rfind("%PDF", 0), 0u);
}

TEST_F(DraylineKeepingTest, AChartBuiltOnATemplateNeverOverwritesTheTemplate)
{
    const fs::path output = temp / "built.dya";
    setenv("DRAYLINE_OUTPUT", output.string().c_str(), 1);
    // The test reads the template directly by this path, while the chart below is bound by its
    // Windows form. Both must lead to the same file for the comparison to mean anything.
    const fs::path wizardChart = fs::path(DRAYLINE_SYSTEM_FOLDER) / "msp" / "projectwizard.dya";
    const std::string before = readAll(wizardChart);
    // The wizard binds its own chart; a user's chart bound and then replaced by a template
    // is a new chart as well.
    auto wizard = factory->bind("msp\\projectwizard.dya");
    wizard->putcell(1, 1, Variant("built"));
    wizard->KeepScheduleOpen();

    const fs::path users = temp / "users.dya";
    saveDocument(doc(), users.string());
    const std::string usersBefore = readAll(users);
    auto replaced = factory->bind(users.string());
    // Loading a template into the bound chart breaks its tie to users.dya. Without that, keeping
    // it would put the template's content over the user's chart.
    replaced->loadfile("msp\\basicgantt.dya");
    replaced->KeepScheduleOpen();

    factory->finish();
    EXPECT_EQ(readAll(wizardChart), before);
    EXPECT_EQ(readAll(users), usersBefore);
    EXPECT_FALSE(fs::exists(wizardChart.string() + ".bak"));
    // Two charts were kept for this one output path, so the test asks only that a file is there,
    // not which chart it holds.
    ASSERT_TRUE(fs::exists(output));
}

TEST_F(DraylineKeepingTest, AKeptChartThatCannotBeSavedIsReported)
{
    const fs::path output = temp / "taken";
    // The output path is a folder with something in it, so no file can be put in its place.
    fs::create_directories(output / "inside");
    setenv("DRAYLINE_OUTPUT", output.string().c_str(), 1);
    chart->putcell(1, 1, Variant("work"));
    chart->KeepScheduleOpen();
    try {
        factory->finish();
        // FAIL ends the test at once. It does not throw an AppError, so the handler below is not
        // entered by it.
        FAIL() << "the failed save was not reported";
    } catch (const common::AppError& e) {
        EXPECT_NE(e.description.find(output.string()), std::string::npos) << e.description;
    }
    EXPECT_TRUE(fs::is_directory(output / "inside"));
}

// A bound chart kept whose document is the one read stays as it is, without a backup and without
// pages made for it: read through every member that only reads (which never counts as a change, so
// that nothing need write the chart out to tell), or changed and changed back. One changed is written.
TEST_F(DraylineKeepingTest, ABoundChartKeptAsItWasReadStaysAsItIs)
{
    using Road = void (*)(platform::DraylineObject&);
    // Each road is what happens to the bound chart between reading and keeping. The lambdas
    // capture nothing, which lets them convert to the plain function pointer; one that captured a
    // variable would not compile here.
    const struct {
        const char* name;
        Road road;
        bool asRead; // nothing counted as a change
        // Tells whether a backup, new pages and changed bytes are expected, all three together.
        bool written;
    } roads[] = {
        {"read only",
         [](platform::DraylineObject& c) {
             for (long line = 0; line <= 3; ++line) {
                 c.getoutlinelevel(line), c.gettasklineheight(line), c.getpercentcomplete(line);
                 c.haspercentcomplete(line), c.gettaskstartdate(line), c.gettaskenddate(line);
                 c.getcelltext(line, 1), c.getcelltag(line, 1), c.getpageoftaskline(line);
                 c.getnumberofsymbolsinline(line);
                 // The last name was stored on symbol 1, but symbol 2 is asked for it. Looking up
                 // an absent property must not add it.
                 for (const char* name : {"SymbolType", "SymbolTextPosition", "HorizontalConnection",
                                          "VerticalConnectionSymbolIndex", "Future Property"})
                     c.getsymbolproperty(line, 2, name, Variant(1));
             }
             c.getnumberoflines(), c.getlastusedline(), c.getlinesperpage(), c.getpagewidth();
             c.getpageheight(), c.getscheduleheight(), c.getcurrentpage(), c.getnumberofpages();
             c.getstartdate(), c.getenddate(), c.getcurrentdate(), c.GetdraylineDateFormat();
             c.getmiscproperty("Holidays"), c.getmiscproperty("ShowPageNumber"), c.getscheduletag();
             c.GetNumberofFreeTextBlocksUsed(), c.getfreetextproperty(1, "Text");
             for (const char* name : {"ColumnTag", "Width", "DoesColumnHaveData"})
                 c.getcolumnproperty(11, name);
             c.gettitle1(), c.gettitle2(), c.gettitle3(), c.getlegendproperty(0, "Height");
             c.getlegendproperty(4, "Text1"), c.getfontsize(1), c.gettoolboxsymbolproperty(3, "Type", {});
             c.getdatagraphproperty(1, "Height"), c.getglobalvaluesetvalue("Cost", Variant("3/5/2025"));
             c.getfirstweeklyvaluesetdate(), c.getvaluesets(), c.getmasterschedulelist();
             c.getsymbolbitmap(3, 16), c.Getconnectorbitmap(2);
         },
         true, false},
        {"changed and changed back",
         [](platform::DraylineObject& c) {
             c.putcell(1, 1, Variant("changed"));
             // "Design" is the text fill puts in this cell. The chart has counted a change by now,
             // yet its document equals the one read, so it must not be written.
             c.putcell(1, 1, Variant("Design"));
         },
         false, false},
        {"changed", [](platform::DraylineObject& c) { c.putcell(1, 1, Variant("changed")); }, false, true},
    };
    fill(*chart);
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        // Each road has a folder of its own, so a backup or pages from one cannot be mistaken for
        // those of the next.
        const fs::path folder = temp / road.name;
        fs::create_directories(folder);
        const fs::path path = folder / "users.dya", pages = folder / "users.pdf";
        saveDocument(doc(), path.string());
        const std::string original = readAll(path);
        // A separate factory per road means that finish deals with this bound chart alone and
        // leaves the fixture's chart out of it.
        platform::drayline::EngineFactory charts(desktop, DRAYLINE_SYSTEM_FOLDER);
        auto bound = charts.bind(path.string());
        road.road(*bound);
        // Checked before keeping and finishing, so it reflects what the road did and nothing that
        // saving may alter.
        EXPECT_EQ(static_cast<platform::drayline::ChartEngine&>(*bound).asBound(), road.asRead);
        bound->KeepScheduleOpen();
        charts.finish();
        EXPECT_EQ(fs::exists(path.string() + ".bak"), road.written);
        EXPECT_EQ(fs::exists(pages), road.written);
        // True must meet true or false meet false: the bytes are unchanged exactly when the road
        // expects no writing.
        EXPECT_EQ(readAll(path) == original, !road.written);
    }
}

// A chart saved at once is saved again at the end when anything changed it since, a page turned
// included (the page it shows is the chart's), and not when nothing did.
TEST_F(DraylineKeepingTest, AChartSavedAtOnceIsSavedAgainOnlyWhenChangedSince)
{
    const fs::path output = temp / "kept.dya";
    setenv("DRAYLINE_OUTPUT", output.string().c_str(), 1);
    // From here KeepScheduleOpen writes the chart during the call instead of leaving it to finish,
    // so it must come before the chart is kept.
    factory->writeKeptChartsAtOnce();
    fill(*chart);
    chart->putcell(7, 1, Variant("Move")); // two pages of five lines
    chart->KeepScheduleOpen();
    ASSERT_TRUE(fs::exists(output));
    EXPECT_EQ(loadDocument(output.string()).currentPage, 1);
    // The file's write time is the evidence for the next step: had the chart been written again,
    // the time would move on even with the same bytes.
    const auto saved = fs::last_write_time(output);
    chart->KeepScheduleOpen(); // nothing changed: not written again
    EXPECT_EQ(fs::last_write_time(output), saved);
    // Turning the page changes no cell or symbol, but the page is stored in the file, so finish
    // has to save the chart once more.
    chart->setcurrentpage(2);
    factory->finish();
    EXPECT_EQ(loadDocument(output.string()).currentPage, 2);
}

TEST_F(DraylineKeepingTest, ClosingWithoutSavingKeepsNothing)
{
    const fs::path output = temp / "never.dya";
    setenv("DRAYLINE_OUTPUT", output.string().c_str(), 1);
    chart->KeepScheduleOpen();
    // Closing comes after the chart was marked for keeping and must undo that mark, so finish
    // finds nothing to write.
    chart->Close("nosaveexit");
    factory->finish();
    EXPECT_FALSE(fs::exists(output));
}

} // namespace
} // namespace drayline_test
