#pragma once
// The chart catalogue of the first page: the categories, the chart types each offers, the Custom
// category's templates, and the restore of the last run's choice into the two lists.
#include "platform/forms.h"

#include <string>
#include <string_view>
#include <vector>

struct Program;

namespace wizard {

// The categories in the order of the category list.
const std::vector<std::string>& categoryListTexts();
// The category list's text of a category key ("codedsummary" gives "Coded Summary"); a key that no
// entry has is given back as it is.
std::string categoryText(std::string_view categoryKey);
// The entries a category key lists ("gantt", "earnedvalue" ...); empty for Custom and keys not known.
std::vector<std::string> typeEntriesOf(std::string_view categoryKey);

// The category key of the first category list that offers the type key; empty when none does.
std::string listedCategoryOf(std::string_view typeKey);
// The listed type a type key stands for: the chart types the dispatch knows under a second key
// that no list offers ("cdsywslps" for "codedsymbolswithslips") are built as their listed key is,
// pages and all; every other key stands for itself.
std::string listedTypeOf(std::string_view typeKey);
// The category key a chart type key belongs to: the first category list that offers it, else
// the category the program stores it under when restoring a choice, else that of the listed type
// it numbers ("projectstatusreport2" with "projectstatusreport"); empty for a key of none.
std::string categoryOfType(std::string_view typeKey);
// The entry text that names a type key in a category list or, for a key no list offers, in the
// restore of a stored choice ("workremaining" gives "Work Remaining"); empty for a key of none.
std::string typeTextOf(std::string_view typeKey);

// Refills the type list for the category in majortypestring and selects an entry.
void AddStringsToSubTypesList(Program& p);
// Whether the display text of the type key is one of the type list's entries (case-blind); the
// key is left in key form.
bool iscurrenttemplateinthiscategory(Program& p, std::string& typeKey);
// Writes the stored category and type back into the two lists by their display texts.
void setcomboboxes(Program& p);

// Shows a type in the type list as its entry spells it ("Coded Symbols with Slips", where the
// display name reads "With"), so that the list keeps its place and the keys step from that entry;
// a text that no entry has is shown as it is.
void showTypeEntry(platform::forms::ComboBox& list, const std::string& text);

// The type key of a type list entry: its text in key form, except "Finish Dates Plus Cost", which
// the rest of the program knows as "finishdates+cost".
std::string typeKeyOf(std::string_view entry);

} // namespace wizard
