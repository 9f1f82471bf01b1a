/*
 * Passes each user action on to the matching UserInput call and hands back its answer. The message
 * list and the polled Esc belong to the ScriptedDesktop given to the constructor, which is held as
 * a plain pointer and has to outlive its use here.
 */
#include "platform/scripted/formdriver.h"

#include <stdexcept>

namespace platform::scripted {

using forms::UserInput;

bool FormDriver::type(forms::Control& control, const std::string& text)
{
    return UserInput::type(control, text);
}

bool FormDriver::leave(forms::Control& control)
{
    return UserInput::leave(control);
}

bool FormDriver::choose(forms::ComboBox& combo, int index)
{
    return UserInput::choose(combo, index);
}

bool FormDriver::dropDown(forms::ComboBox& combo)
{
    return UserInput::dropDown(combo);
}

bool FormDriver::click(forms::Control& control)
{
    return UserInput::click(control);
}

bool FormDriver::scroll(forms::VScrollBar& bar, int value)
{
    return UserInput::scroll(bar, value);
}

bool FormDriver::pickDate(forms::MonthView& monthView, common::DateTime date)
{
    return UserInput::pickDate(monthView, date);
}

bool FormDriver::pressKey(forms::Control& control, int keyCode, int shift)
{
    return UserInput::keyDown(control, keyCode, shift);
}

bool FormDriver::close(forms::Form& form)
{
    return UserInput::close(form);
}

bool FormDriver::pressEnter(forms::Form& form)
{
    // On a hidden form the answer is false and UserInput is not called.
    return form.visible() && UserInput::pressEnter(form);
}

bool FormDriver::pressEscape(forms::Form& form)
{
    return form.visible() && UserInput::pressEscape(form);
}

ScriptedDesktop& FormDriver::desktop() const
{
    if (!desktop_) throw std::logic_error("FormDriver: this needs a scripted desktop");
    return *desktop_;
}

// Unlike pressEscape, this reaches no form: it sets the desktop's pending flag, which
// escapePressed reads and clears.
void FormDriver::pressEsc()
{
    desktop().pressEsc();
}

const std::vector<ShownMessage>& FormDriver::messages() const
{
    // The desktop's own list, not a copy, so it grows with later boxes.
    return desktop().messages;
}

} // namespace platform::scripted
