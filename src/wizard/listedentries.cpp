/*
 * Matches a typed text against a combo box's entries, first exactly and then by a normalised key,
 * and hands back the list's own spelling. listedentry only looks, takelistedentry changes the box,
 * and saynotlisted gives the message for a refusal.
 */
#include "wizard/listedentries.h"

#include "common/text.h"
#include "platform/desktop.h"
#include "program/program.h"

#include <algorithm>

namespace wizard {

std::optional<std::string> listedentry(platform::forms::ComboBox& list, const std::string& text)
{
    const auto& entries = list.entries();
    // The entry as typed first: a list may hold two spellings of one name.
    if (std::find(entries.begin(), entries.end(), text) != entries.end()) return text;
    const std::string key = common::keyOf(common::trim(text));
    const auto named = std::find_if(entries.begin(), entries.end(),
                                    [&](const std::string& entry) { return common::keyOf(entry) == key; });
    // A text whose key is empty names nothing, unless the list holds that very text, which the
    // exact match above has already returned.
    if (key.empty() || named == entries.end()) return std::nullopt;
    return *named;
}

bool takelistedentry(platform::forms::ComboBox& list)
{
    const std::optional<std::string> entry = listedentry(list, list.text());
    if (!entry) return false;
    if (*entry != list.text()) list.setText(*entry);
    return true;
}

void saynotlisted(Program& p, const std::string& box, const std::string& text, const std::string& pick)
{
    p.os.desktop->messageBox(box + ": \"" + text + "\" is not in the list. Pick " + pick + " from the list.",
                             platform::MessageButtons::OK);
}

} // namespace wizard
