#include "wizard/dynamicrolluppages.h"

#include "common/characters.h"
#include "common/errors.h"
#include "common/text.h"
#include "fieldvalues/columnvalue.h"
#include "platform/desktop.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/codenames.h"
#include "startup/registry.h"
#include "wizard/pageflow.h"
#include "wizard/pages.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace wizard {

namespace {

// A length that is empty or no number gives its leading number, else 0, which the builder turns
// into its own default.
short typedlength(const std::string& text)
{
    const double length = std::floor(common::val(text));
    return length < -32768 || length > 32767 ? 0 : static_cast<short>(length);
}

// The keys the lines of the plan the wizard shows take with the page's field and length as they
// stand: each once, case ignored as the lines are told apart, in the order of the tasks.
std::vector<std::string> linekeys(Program& p, const std::string& field, short length)
{
    std::vector<std::string> keys;
    const auto& plan = p.startup.objwizardproject;
    if (!plan) return keys;
    std::string name = startup::codefieldfor(field);
    std::set<std::string> seen;
    try {
        for (const auto& task : plan->tasks()) {
            if (!task) continue;
            const std::string code = fieldvalues::columnvalue(p, *task, name).toText();
            const std::string key = startup::rowkeyof(code, startup::codelengthfor(length));
            if (!key.empty() && seen.insert(common::foldcase(key)).second) keys.push_back(key);
        }
    } catch (const common::AppError&) {
        // A field the plan cannot give: the lines the chart would find are not known here.
        keys.clear();
    }
    return keys;
}

// The text with each line that opens with a code of `keys` that holds a blank, typed bare, written
// with that code in quotes: the title typed after it reads back whole.
std::string withquotedcodes(const std::string& text, const std::vector<std::string>& keys)
{
    std::string kept;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        const size_t next = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(at, next - at);
        for (const std::string& key : keys) {
            const std::string bare = key + " ";
            if (key.find(' ') == std::string::npos || line.size() < bare.size() ||
                !common::iequals(line.substr(0, bare.size()), bare))
                continue;
            line = startup::codenameline(line.substr(0, key.size())) + line.substr(bare.size());
            break;
        }
        kept += line;
        at = next;
    }
    return kept;
}

// The text without the lines that are still a bare proposed key (the key and a blank), so that
// what the planner left untitled is not stored; the line breaks of the other lines stay.
std::string withoutuntitled(const std::string& text, const std::set<std::string>& proposed)
{
    std::string kept;
    bool droppedlast = false;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        const size_t next = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(at, (end == std::string::npos ? text.size() : end) - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        droppedlast = proposed.count(line) > 0;
        if (!droppedlast) kept += text.substr(at, next - at);
        at = next;
    }
    // The last line dropped: the break before it ended the text's last line, not a line of its own.
    if (droppedlast && !text.empty() && text.back() != '\n') {
        if (!kept.empty() && kept.back() == '\n') kept.pop_back();
        if (!kept.empty() && kept.back() == '\r') kept.pop_back();
    }
    return kept;
}

} // namespace

DynamicRollupPage::DynamicRollupPage(Program& p)
    : WizardPage(p, "DynamicRollup", "Project to Drayline Wizard - Dynamic Rollup", 11)
{
    {
        auto design = designing();
        for (int i = 1; i <= 20; ++i)
            CodeField.addItem("Number " + std::to_string(i));
        for (int i = 1; i <= 30; ++i)
            CodeField.addItem("Text " + std::to_string(i));
        for (int i = 3; i <= 10; ++i)
            Length.addItem(common::str(i));
        UniqueID.addItem("UniqueID");
        for (int i = 1; i <= 30; ++i)
            UniqueID.addItem("Text " + std::to_string(i));
        CodeField.setToolTip("The Microsoft Office Project field used as a code field in your project.");
        Length.setToolTip("Length of the code field used in the Microsoft Office Project file.");
        UniqueID.setToolTip("The field used to represent UniqueID.  This is usually UniqueID, unless many "
                            "projects are referenced.");
        MatchingColors.setValueSilently(RollupChoices{}.matchingcolors);
        MatchingColors.setToolTip(
            "Select to have symbology use matching colors for baseline and non-baseline "
            "dates for a single task.");
        Command4.setToolTip("Click to set the task names associated with codes in your Microsoft Office "
                            "Project schedule.");
    }
    // Back and Main store nothing.
    setSaveStep([this] { getdynamicrollupsettings(); }, {.back = SaveWhen::never});
    Command4.onClick = [this] {
        auto& dialog = SetCodeNames(this->p);
        showwizardform(this->p, dialog, *this, 2);
        dialog.offerkeys(CodeField.text(), typedlength(Length.text()));
    };
}

void DynamicRollupPage::getdynamicrollupsettings()
{
    takerollup(p, {CodeField.text(), Length.text(), UniqueID.text(), MatchingColors.value()});
}

void takerollup(Program& p, const RollupChoices& choices)
{
    auto& w = p.wizard;
    w.codelength = typedlength(choices.length);
    w.usematchingcolors = choices.matchingcolors;
    w.uniqueidfordynamicrollup = choices.uniqueid;
    w.codefield = choices.codefield;
}

SetCodeNamesDialog::SetCodeNamesDialog(Program& p)
    : WizardDialog(p, "SetCodeNames", "Set Code Names for Dynamic Rollup", {0, 0, 5040, 4320})
{
    // The box shows the table as stored, so that Done on an untouched dialog keeps it.
    onLoad = [this] {
        auto& w = this->p.wizard;
        move(this->p.startup.wizardleft, this->p.startup.wizardtop);
        if (w.dynamiccodenames.empty())
            w.dynamiccodenames = startup::readrawsetting(this->p, "DynamicCodeNames");
        Codenames.setText(w.dynamiccodenames);
    };
    // Done on an untouched dialog keeps the table as it was stored.
    Done.onClick = [this] {
        move(this->p.startup.wizardleft, this->p.startup.wizardtop);
        this->p.wizard.dynamiccodenames =
            withquotedcodes(withoutuntitled(Codenames.text(), proposed_), keys_);
        startup::saveregistrysetting(this->p, "dynamiccodenames", this->p.wizard.dynamiccodenames);
        backtothepage();
    };
    // Esc and the close box leave the table as it was.
    onQueryUnload = [this](int&, int) { backtothepage(); };
    Helpbutton.onClick = [this] { this->p.os.desktop->showHelp(this->p.startup.helpfile, 11); };
}

void SetCodeNamesDialog::backtothepage()
{
    hide();
    // The page comes forward again with the focus on its first box, not on the button that
    // opened the dialog, so that Enter goes on as on every page.
    if (auto& page = DynamicRollup(p); page.visible()) page.show();
}

void SetCodeNamesDialog::offerkeys(const std::string& field, short length)
{
    // The keys offered the last time and still untitled give way to the keys of the page's
    // field and length as they stand now.
    std::string text = withoutuntitled(Codenames.text(), proposed_);
    proposed_.clear();
    startup::gettitles2(p, text);
    const auto keyof = [length](const std::string& code) {
        return startup::rowkeyof(code, startup::codelengthfor(length));
    };
    keys_ = linekeys(p, field, length);
    for (const std::string& key : keys_) {
        if (!startup::getcodetitle(p, key, keyof).empty()) continue;
        if (!text.empty() && text.back() != '\n') text += "\r\n";
        text += startup::codenameline(key);
        proposed_.insert(startup::codenameline(key));
    }
    Codenames.setText(text);
}

} // namespace wizard
