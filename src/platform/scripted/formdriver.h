#pragma once
// Works forms in tests as a user would: each verb moves the focus first (LostFocus of the control
// left) and then fires what the user's action fires. A verb on a control that a user cannot reach
// (hidden or disabled, or on a hidden form) does nothing and answers false.
#include "common/dates.h"
#include "platform/forms.h"
#include "platform/scripted/desktop.h"

#include <string>
#include <vector>

namespace platform::scripted {

class FormDriver {
  public:
    // The desktop answers the message boxes and takes the Esc key; it may be left out when a test
    // needs neither.
    explicit FormDriver(ScriptedDesktop* desktop = nullptr) : desktop_(desktop) {}

    // Replaces the text of a combo box or text box, key by key.
    bool type(forms::Control& control, const std::string& text);
    // The focus leaves the control (Tab or a click elsewhere): its LostFocus.
    bool leave(forms::Control& control);
    // Picks entry `index` (from 0) of the list.
    bool choose(forms::ComboBox& combo, int index);
    bool dropDown(forms::ComboBox& combo);
    bool click(forms::Control& control);
    bool scroll(forms::VScrollBar& bar, int value);
    bool pickDate(forms::MonthView& monthView, common::DateTime date);
    // A key on the focused control (F1 opens the control's help topic).
    bool pressKey(forms::Control& control, int keyCode, int shift = 0);
    // The window's close box.
    bool close(forms::Form& form);
    // Enter and Esc on the form: its default or cancel button.
    bool pressEnter(forms::Form& form);
    bool pressEscape(forms::Form& form);
    // Esc, as the next poll of the desktop sees it.
    void pressEsc();

    // The message boxes shown so far, in order.
    const std::vector<ShownMessage>& messages() const;

  private:
    ScriptedDesktop& desktop() const;
    ScriptedDesktop* desktop_;
};

} // namespace platform::scripted
