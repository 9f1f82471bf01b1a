// What a user does to a form: the focus moves first, then the control's own event.
#include "platform/forms.h"

#include "common/utf8.h"

#include <algorithm>
#include <stdexcept>

namespace platform::forms {

namespace {

// The characters of a UTF-8 text, each as its own text.
std::vector<std::string> characters(const std::string& text)
{
    std::vector<std::string> result;
    // Advances by the byte length of each character, so a character of several bytes stays in one
    // piece. The loop relies on characterOf reporting at least one byte.
    for (size_t i = 0; i < text.size();) {
        const size_t length = common::characterOf(text, i).length;
        result.push_back(text.substr(i, length));
        i += length;
    }
    return result;
}

// The key code and shift state of the key that types a character.
std::pair<int, int> keyOfCharacter(const std::string& character)
{
    // Unsigned, so that bytes above 127 do not become negative key codes.
    auto c = static_cast<unsigned char>(character[0]);
    // Both cases of a letter share the capital's code and differ in shift: "a" gives 65 and 0, "A"
    // gives 65 and 1.
    if (c >= 'a' && c <= 'z') return {c - 'a' + 'A', 0};
    if (c >= 'A' && c <= 'Z') return {c, 1};
    return {c, 0};
}

} // namespace

// The result tells whether the user can reach the control, not whether the focus moved: an
// available label returns true and the focus stays where it was.
bool UserInput::focus(Control& control)
{
    if (!control.availableToUser()) return false;
    if (!control.takesFocus()) return true;
    Form& form = control.form();
    if (form.focused_ == &control) return true;
    Control* left = form.focused_;
    // Moved before the event fires, so the onLostFocus handler of the control left behind already
    // sees the new focus.
    form.focused_ = &control;
    if (left) left->fire(left->onLostFocus);
    return true;
}

bool UserInput::leave(Control& control)
{
    if (!control.takesFocus()) return false;
    Form& form = control.form();
    // A control without the focus gets it first, so that the one holding it receives its own
    // onLostFocus.
    if (form.focused_ != &control && !focus(control)) return false;
    // Cleared before the event: if the handler moves the focus elsewhere, focus() finds no former
    // holder and does not fire onLostFocus a second time.
    form.focused_ = nullptr;
    control.fire(control.onLostFocus);
    return true;
}

// Moves the focus, updates the value, then fires the event, so an onClick handler reads the new
// state. Kinds without a case here only take part in the focus step and still return true.
bool UserInput::click(Control& control)
{
    // Availability is asked again after focus(), because the onLostFocus handler it ran may have
    // disabled or hidden this control.
    if (!focus(control) || !control.availableToUser()) return false;
    switch (control.kind()) {
    case ControlKind::CommandButton: {
        auto& button = static_cast<CommandButton&>(control);
        button.fire(button.onClick);
        break;
    }
    case ControlKind::CheckBox: {
        auto& box = static_cast<CheckBox&>(control);
        // A click goes from 1 to 0 and from 0 or 2 to 1. The value thus changes each time, and
        // onClick can fire without looking at the result of store().
        box.store(box.value_ == 1 ? 0 : 1);
        box.fire(box.onClick);
        break;
    }
    case ControlKind::OptionButton: {
        auto& option = static_cast<OptionButton&>(control);
        // Clicking an option that is already on changes nothing and fires nothing.
        if (option.store(true)) option.fire(option.onClick);
        break;
    }
    case ControlKind::PictureBox: {
        auto& picture = static_cast<PictureBox&>(control);
        picture.fire(picture.onClick);
        break;
    }
    default:
        break;
    }
    return true;
}

// Plays text in key by key, replacing what was there: each character sends keyDown and then an
// edit. Kinds other than ComboBox and TextBox throw before the focus moves.
bool UserInput::type(Control& control, const std::string& text)
{
    if (control.kind() != ControlKind::ComboBox && control.kind() != ControlKind::TextBox)
        throw std::invalid_argument("type: " + control.name() + " takes no text");
    if (!focus(control)) return false;
    // Read afresh for each character, because the key and change handlers may have altered the
    // text in between.
    auto currentText = [&]() -> std::string {
        if (control.kind() == ControlKind::ComboBox) return static_cast<ComboBox&>(control).text_;
        return static_cast<TextBox&>(control).text_;
    };
    auto typed = characters(text);
    if (typed.empty()) {
        // Select all, then Delete.
        keyDown(control, keys::Delete);
        return edit(control, "");
    }
    bool first = true;
    // Typing "ab" over "xyz" makes the text "a" and then "ab", so a combo box fires onKeyDown and
    // onChange for each of the two.
    for (const auto& character : typed) {
        auto [keyCode, shift] = keyOfCharacter(character);
        keyDown(control, keyCode, shift);
        // The first character replaces the whole text, as after selecting all of it.
        edit(control, (first ? std::string() : currentText()) + character);
        first = false;
    }
    return true;
}

// Sets the whole text in one step, without key events. Only a combo box fires onChange.
bool UserInput::edit(Control& control, const std::string& text)
{
    if (!focus(control)) return false;
    if (control.kind() == ControlKind::ComboBox) {
        auto& combo = static_cast<ComboBox&>(control);
        // Equal text counts as done, with no event, and an entry chosen earlier stays chosen.
        if (combo.text_ == text) return true;
        combo.text_ = text;
        // Typing is not choosing: no entry counts as chosen, whatever the text.
        combo.listIndex_ = -1;
        combo.changed();
        combo.fire(combo.onChange);
    } else if (control.kind() == ControlKind::TextBox) {
        auto& box = static_cast<TextBox&>(control);
        if (box.text_ == text) return true;
        box.text_ = text;
        box.changed();
    } else {
        throw std::invalid_argument("edit: " + control.name() + " takes no text");
    }
    return true;
}

// Returns true once the key has reached an available control, whether or not a handler was there
// for it. Only combo boxes fire onKeyDown.
bool UserInput::keyDown(Control& control, int keyCode, int shift)
{
    if (!focus(control)) return false;
    if (control.kind() == ControlKind::ComboBox) {
        auto& combo = static_cast<ComboBox&>(control);
        combo.fire(combo.onKeyDown, keyCode, shift);
    }
    if (keyCode == keys::F1) {
        // The topic of the control, else of the frame or picture box that holds it.
        long contextId = control.helpContextId_;
        // The walk stops at the first id that is not 0, since 0 means no topic. A box with 0
        // inside a frame with 40 asks for 40; if nothing up the chain has an id, the handler is
        // not called.
        for (auto* holder = dynamic_cast<Control*>(&control.parent()); contextId == 0 && holder;
             holder = dynamic_cast<Control*>(&holder->parent()))
            contextId = holder->helpContextId_;
        Form& form = control.form();
        if (contextId != 0 && !form.inDesign())
            if (auto handler = form.onHelpKey) handler(contextId);
    }
    return true;
}

bool UserInput::choose(ComboBox& combo, int index)
{
    // The user can only pick an existing entry, so -1 is refused here although setListIndex allows
    // it. This throws before the focus moves.
    if (index < 0 || index >= static_cast<int>(combo.entries_.size()))
        throw std::out_of_range("choose: " + combo.name() + " has no entry " + std::to_string(index));
    if (!focus(combo) || !combo.availableToUser()) return false;
    combo.listIndex_ = index;
    combo.text_ = combo.entries_[index];
    combo.changed();
    // Fires even if the same entry was chosen already, unlike clicking an option button.
    combo.fire(combo.onClick);
    return true;
}

bool UserInput::dropDown(ComboBox& combo)
{
    if (!focus(combo)) return false;
    // Announces the opening only; neither the text nor the chosen entry changes here.
    combo.fire(combo.onDropDown);
    return true;
}

bool UserInput::scroll(VScrollBar& bar, int value)
{
    if (!focus(bar) || !bar.availableToUser()) return false;
    // Follows the same rule as VScrollBar::setValue: the value is held within the range, and
    // onChange fires only if it moved.
    if (bar.store(bar.clamp(value))) bar.fire(bar.onChange);
    return true;
}

bool UserInput::pickDate(MonthView& monthView, common::DateTime date)
{
    if (!focus(monthView) || !monthView.availableToUser()) return false;
    // Stored before the event, so the handler finds the picked date in value() too. Picking the
    // same date again fires again.
    monthView.value_ = date;
    monthView.changed();
    monthView.fire(monthView.onDateClick, date);
    return true;
}

// Takes over a new position without loading the form or calling refreshForm, unlike Form::move. A
// host that passes on a window move therefore gets no call back for it. The size stays as it was.
void UserInput::moveForm(Form& form, long left, long top)
{
    form.bounds_.left = left;
    form.bounds_.top = top;
}

namespace {

// Clicks the first available button, in order of creation, for which the given member function
// returns true. If two are marked and the first is disabled, the second gets the click. The result
// is false when none qualifies.
bool pressButton(Form& form, bool (CommandButton::*marked)() const)
{
    for (Control* control : form.controls())
        if (control->kind() == ControlKind::CommandButton) {
            auto& button = static_cast<CommandButton&>(*control);
            if ((button.*marked)() && button.availableToUser()) return UserInput::click(button);
        }
    return false;
}

} // namespace

bool UserInput::pressEnter(Form& form)
{
    return pressButton(form, &CommandButton::isDefault);
}

bool UserInput::pressEscape(Form& form)
{
    // A cancel button takes precedence: once it is clicked, the form is not closed from here, and
    // its handler decides what happens.
    if (pressButton(form, &CommandButton::isCancel)) return true;
    return form.closesOnEscape() && form.visible() && close(form);
}

// Asks onQueryUnload first, which can keep the form open by setting cancel to something other than
// 0. In design the question is skipped. Closing only hides the form, so the object and its values
// remain.
bool UserInput::close(Form& form)
{
    int cancel = 0;
    if (!form.inDesign())
        if (auto handler = form.onQueryUnload) handler(cancel, FormControlMenu);
    if (cancel != 0) return false;
    form.hide();
    return true;
}

} // namespace platform::forms
