// The cancel key a status text names: every "ESC to cancel" in any case, wherever it stands, and
// nothing else.
#include "common/cancelkey.h"

#include <gtest/gtest.h>

namespace {

TEST(CancelKey, EveryPhraseNamesTheKeyAndTheRestStays)
{
    struct Case {
        const char* text;
        const char* named;
    };
    // Only the three letters of the key are replaced, so "to Cancel" keeps its case. The phrase
    // needs no word boundary: in "EESC to cancelled" the match starts at the second E and the
    // first one stays. Two blanks after the key make it another text, and the two bytes of an é do
    // not count as an E.
    const Case cases[] = {
        {"", ""},
        {"Task: 5 of: 13", "Task: 5 of: 13"},
        {"ESC to cancel", "Ctrl-C to cancel"},
        {"Allocating memory, ESC to cancel", "Allocating memory, Ctrl-C to cancel"},
        {"(ESC to Cancel) Task: 5", "(Ctrl-C to Cancel) Task: 5"},
        {"esc TO CANCEL", "Ctrl-C TO CANCEL"},
        {"Esc to cancel, Esc to cancel.", "Ctrl-C to cancel, Ctrl-C to cancel."},
        {"eESC to cancel", "eCtrl-C to cancel"},
        {"EESC to cancelled", "ECtrl-C to cancelled"},
        {"ESC to cance", "ESC to cance"},
        {"SC to cancel", "SC to cancel"},
        {"ESC  to cancel", "ESC  to cancel"},
        {"Refreshing all columns, task #: 12", "Refreshing all columns, task #: 12"},
        {"Updating symbols on task:1", "Updating symbols on task:1"},
        {"\xc3\xa9sc to cancel", "\xc3\xa9sc to cancel"},
        {"Zeile ESC to cancel \xc3\xa4", "Zeile Ctrl-C to cancel \xc3\xa4"},
    };
    // The original text is printed on failure, since the cases have no names.
    for (const Case& c : cases)
        EXPECT_EQ(common::withCancelKey(c.text, "Ctrl-C"), c.named) << c.text;
}

} // namespace
