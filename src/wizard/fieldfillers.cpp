/*
 * Fills the drop-down lists of several wizard pages with the field names a planner can choose.
 * Some fillers copy names from the tables in p.startup, others build numbered names such as
 * "Number0" in a loop. Those that clear their list first can be called again at will; the others
 * append, and of these only setfields guards itself against a second filling. The tables must
 * therefore be ready before the fillers run.
 */
#include "wizard/fieldfillers.h"

#include "common/text.h"
#include "program/program.h"
#include "startup/currentfunction.h"
#include "wizard/chartoptions.h"
#include "wizard/pages.h"
#include "wizard/scatterchoices.h"

#include <algorithm>
#include <string>

namespace wizard {

// Codes 1 to 10 are the column boxes, 11 to 14 single boxes on other pages. Any other code, 0 and
// negative ones included, gives null, which callers must check.
platform::forms::ComboBox* boxOfListCode(Program& p, std::int16_t code)
{
    if (code >= 1 && code <= 10) return &choosecolumns(p).box(code);
    switch (code) {
    case 11:
        return &charttext(p).StartText;
    case 12:
        return &charttext(p).FinishText;
    case 13:
        return &FinalOptions2(p).OptionalField;
    case 14:
        return &CodedSymbolsWithSlips(p).SymbolText;
    default:
        return nullptr;
    }
}

void setfields(Program& p, std::int16_t code)
{
    startup::setcurrentfunction(p, "setfields");
    auto& filled = p.wizard.fieldlistfilled;
    if (code < 0 || code >= static_cast<std::int16_t>(filled.size()) || filled[static_cast<size_t>(code)])
        return;
    // Marked before the box is looked up, so a code within range but without a box, such as 0, is
    // also done after one call. Names that reach the table later are not picked up by another
    // call.
    filled[static_cast<size_t>(code)] = true;
    platform::forms::ComboBox* box = boxOfListCode(p, code);
    if (!box) return;
    for (const auto& field : p.startup.enterprisefields) {
        // The first name shorter than 2 characters ends the table; entries behind it are not
        // offered.
        if (common::charCount(field) < 2) break;
        box->addItem(field);
    }
}

// Unlike setfields this keeps no record of what it filled, so each call appends the names again.
// It also starts at entry 1, leaving out the first one.
void setenterprisefields(Program& p, std::int16_t code)
{
    startup::setcurrentfunction(p, "setenterprisefields");
    platform::forms::ComboBox* box = boxOfListCode(p, code);
    if (!box) return;
    const auto& fields = p.startup.enterprisefields;
    for (size_t i = 1; i < fields.size(); ++i) {
        if (common::charCount(fields[i]) < 2) break;
        box->addItem(fields[i]);
    }
}

// Rebuilds the list and puts back the text the box held, since clearing may not keep it. Short
// names and "special" are passed over rather than ending the loop, so names behind them still get
// in.
void setallfieldsdropdown(Program& p)
{
    auto& box = FinalOptions2(p).OptionalField;
    const std::string text = box.text();
    box.clear();
    const auto& fields = p.startup.enterprisefields;
    for (size_t i = 1; i < fields.size(); ++i)
        if (fields[i] != "special" && common::charCount(fields[i]) >= 3) box.addItem(fields[i]);
    box.setText(text);
}

// The bar type decides both the option button and the entries: "date" offers date0 to date10,
// anything else offers spi and number0 to number20. The stored field is set last, after the list
// has been rebuilt.
void setspidropdown(Program& p)
{
    startup::setcurrentfunction(p, "setspidropdown");
    auto& page = FinalOptions2(p);
    auto& box = page.OptionalField;
    if (p.builder.spibartype != "date") {
        page.Option2.setValueSilently(true);
        page.Option1.setValueSilently(false);
        box.clear();
        box.addItem("spi");
        for (int n = 0; n <= 20; ++n)
            box.addItem("number" + std::to_string(n));
    } else {
        page.Option1.setValueSilently(true);
        page.Option2.setValueSilently(false);
        box.clear();
        for (int n = 0; n <= 10; ++n)
            box.addItem("date" + std::to_string(n));
    }
    box.setText(p.builder.spibarstring);
}

void setscatterchartfields(Program& p)
{
    startup::setcurrentfunction(p, "setscatterchartfields");
    auto& page = ChartTypes(p);
    page.ExtraList.clear();
    page.ExtraList.addItem("Name");
    for (int n = 1; n <= 30; ++n)
        page.ExtraList.addItem("Text " + std::to_string(n));
    page.ExtraList.setText("Name");
    page.SPIVariable.clear();
    for (int n = 5; n <= 20; ++n)
        page.SPIVariable.addItem(" " + std::to_string(n));
    page.SPIVariable.setText(std::to_string(scattergroupsize));
}

// Nothing is cleared here, so a second call would double the entries of these lists.
void setnumberfields(Program& p)
{
    startup::setcurrentfunction(p, "setnumberfields");
    auto& coded = CodedSymbols(p);
    auto& timeline = CodedPresentationTimeline(p);
    for (int n = 0; n <= 20; ++n) {
        const std::string number = "Number" + std::to_string(n);
        coded.MilestoneLevel.addItem(number);
        coded.ToolboxSymbolType.addItem(number);
        timeline.SymbologyTypeField.addItem(number);
        timeline.SymbolText.addItem("Text" + std::to_string(n));
        coded.SymbolDatePlacement.addItem(number);
        coded.SymbolTextPlacement.addItem(number);
        coded.SymbolSize.addItem(number);
        coded.SymbolColor.addItem(number);
    }
    for (int n = 1; n <= 30; ++n)
        coded.RowName.addItem("Text" + std::to_string(n));
}

// The two stoplight lists are also filled by DatagraphsPage::initnums, so they hold number and
// date fields together, in the order the two fillers ran. At most 89 dates are taken, index 0 to
// 88.
void setdatefields(Program& p)
{
    startup::setcurrentfunction(p, "setdatefields");
    const auto& dates = p.startup.datefields;
    auto& stoplight = stops(p);
    for (size_t i = 0; i <= 88 && i < dates.size(); ++i) {
        stoplight.stoplightA.addItem(dates[i]);
        stoplight.stoplightB.addItem(dates[i]);
    }
    auto& dialog = OptionalSymbology(p);
    for (auto* box : {&dialog.GanttOptionalSymbols1, &dialog.GanttOptionalSymbols2,
                      &dialog.GanttOptionalSymbols3, &dialog.GanttOptionalSymbols4})
        for (size_t i = 0; i <= 88 && i < dates.size(); ++i)
            box->addItem(dates[i]);
}

// The comparison is exact, case and blanks included: a box showing "text1" with only "Text1"
// listed is given the setting. An empty list matches nothing, so the setting goes in then too.
void keepListedText(platform::forms::ComboBox& box, const std::string& setting)
{
    const auto& entries = box.entries();
    if (std::find(entries.begin(), entries.end(), box.text()) == entries.end()) box.setText(setting);
}

} // namespace wizard
