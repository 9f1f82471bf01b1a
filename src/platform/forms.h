#pragma once
// Dialog windows and their controls, without a toolkit. A page is a class derived from Form that
// declares its controls as members (with their positions) and wires their handlers in its
// constructor; the page logic never sees a widget. A Form shows itself through a FormHost (the Qt
// desktop); a form without a host (tests, unattended runs) only keeps its state.
//
// The event rules the pages are written against:
// - Load runs once, on the first touch of anything on the form (a property, Show, a control), before
//   that touch goes on; touching the form during its own Load does not run Load again.
// - Setting a check box or option button Value from code fires Click only when the value changes;
//   an option button turned off by its neighbour fires nothing. The silent setters fire nothing.
// - Setting a scroll bar Value fires Change when it changes; values outside Min..Max are clamped.
// - Setting a combo box's Text or ListIndex from code fires nothing; ListIndex follows the first
//   exact match of the Text (case and blanks count), or -1.
// - All events are synchronous and re-entrant, and fire during Load too; none fire while the page
//   sets its design-time properties (`designing()`).
// - What a user does (UserInput) first moves the focus, which fires LostFocus of the control left,
//   and only then the control's own event.
// Positions and sizes are in twips (1440 to the inch).
#include "common/dates.h"
#include "platform/desktop.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::forms {

class Form;
class Control;
class Container;
class UserInput;

// Left, top, width and height in twips; a control's are relative to its container.
struct Bounds {
    long left = 0;
    long top = 0;
    long width = 0;
    long height = 0;
};

enum class ControlKind {
    CommandButton,
    ComboBox,
    CheckBox,
    OptionButton,
    TextBox,
    Label,
    PictureBox,
    VScrollBar,
    Frame,
    Line,
    MonthView
};

// Why a form is asked to close (the first argument of QueryUnload's caller).
enum UnloadMode : int { FormControlMenu = 0, FormCode = 1, AppWindows = 2 };

// Key codes of KeyDown as the pages know them: letters as upper-case ASCII, digits as ASCII.
namespace keys {
inline constexpr int Back = 8;
inline constexpr int Return = 13;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int Delete = 46;
inline constexpr int F1 = 112;
} // namespace keys

// Where forms become windows. The Qt desktop implements it; the model calls it after the state
// has changed, so a host only ever reads the model.
class FormHost {
  public:
    virtual ~FormHost() = default;
    virtual void show(Form& form) = 0;
    virtual void hide(Form& form) = 0;
    // Returns once the form has hidden itself (or the run has to end).
    virtual void showModal(Form& form, Form* owner) = 0;
    // The form's caption, position or size changed.
    virtual void refreshForm(Form& form) = 0;
    // A control's state changed from code (or by a handler during user input).
    virtual void refresh(Control& control) = 0;
    // The form object is going away: drop its window without reading its controls.
    virtual void forget(Form& form) = 0;
    // Runs the step once the input that waits has been handled, so that drawing never holds the
    // windows; a step given under the same key before the last one ran takes its place. A host
    // that does not wait runs it at once.
    virtual void later(const void* key, std::function<void()> step)
    {
        (void)key;
        step();
    }
};

// The form itself and the frames and picture boxes hold controls; option buttons are exclusive
// within their container.
class Container {
  public:
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;
    virtual ~Container() = default;

    Form& form() const { return form_; }
    // The controls placed directly in this container, in the order they were declared.
    const std::vector<Control*>& children() const { return children_; }

  protected:
    explicit Container(Form& form) : form_(form) {}

  private:
    friend class Control;
    Form& form_;
    std::vector<Control*> children_;
};

class Control {
  public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    // Identity; reading it does not load the form.
    const std::string& name() const { return name_; }
    ControlKind kind() const { return kind_; }
    Form& form() const { return parent_.form(); }
    Container& parent() const { return parent_; }

    bool enabled();
    void setEnabled(bool enabled);
    bool visible();
    void setVisible(bool visible);
    std::string toolTip();
    void setToolTip(const std::string& text);
    std::string caption();
    void setCaption(const std::string& caption);

    long left();
    long top();
    long width();
    long height();
    Bounds bounds();
    void move(long left, long top);
    void move(long left, long top, long width, long height);

    // The help topic that F1 opens while the control has the focus; 0 = none.
    long helpContextId();
    void setHelpContextId(long contextId);

    // Whether a user can reach the control now: it, its containers and its form are visible and
    // enabled. Reads without loading the form.
    bool availableToUser() const;
    // Whether the control takes the focus when a user works it.
    bool takesFocus() const;

    std::function<void()> onLostFocus;

  protected:
    Control(Container& parent, std::string name, ControlKind kind, Bounds at);
    // Loads the form on the first touch.
    void touch();
    // Tells the host that the state changed.
    void changed();
    // Runs a handler unless the page is setting design-time properties. The handler is copied
    // first, so a handler may replace itself while it runs.
    template <typename Handler, typename... Args> void fire(const Handler& handler, Args&&... args)
    {
        if (!handler || !eventsOn()) return;
        Handler copy = handler;
        copy(std::forward<Args>(args)...);
    }
    bool eventsOn() const;

  private:
    friend class UserInput;
    Container& parent_;
    std::string name_;
    ControlKind kind_;
    Bounds bounds_;
    bool enabled_ = true;
    bool visible_ = true;
    std::string toolTip_;
    std::string caption_;
    long helpContextId_ = 0;
};

class CommandButton : public Control {
  public:
    CommandButton(Container& parent, std::string name, Bounds at, std::string caption = {});
    std::function<void()> onClick;

    // Enter presses the form's first default button that a user can reach; Esc its cancel button.
    bool isDefault() const { return default_; }
    void setDefault(bool on) { default_ = on; }
    bool isCancel() const { return cancel_; }
    void setCancel(bool on) { cancel_ = on; }

  private:
    friend class UserInput;
    bool default_ = false;
    bool cancel_ = false;
};

// An editable drop-down list, unsorted; entries compare exactly.
class ComboBox : public Control {
  public:
    ComboBox(Container& parent, std::string name, Bounds at, std::string text = {});

    std::string text();
    // Fires nothing; ListIndex becomes the first entry equal to the text, or -1.
    void setText(const std::string& text);
    int listIndex();
    // Fires nothing; -1 empties the text; any other index outside the list is error 380.
    void setListIndex(int index);
    void addItem(const std::string& entry);
    // Empties the entries and the text.
    void clear();
    int listCount();
    // Entry i (from 0); an index outside the list is error 381.
    std::string list(int index);
    const std::vector<std::string>& entries();
    // Rows the list shows when dropped down.
    int dropDownRows();
    void setDropDownRows(int rows);

    // Counts every change of the entries, so that a view refills its list only when it must.
    unsigned long listRevision() const { return listRevision_; }

    std::function<void()> onClick;    // an entry was chosen from the list
    std::function<void()> onChange;   // the user changed the text
    std::function<void()> onDropDown; // the list is about to drop down (lists fill themselves here)
    std::function<void(int keyCode, int shift)> onKeyDown;

  private:
    friend class UserInput;
    std::vector<std::string> entries_;
    std::string text_;
    int listIndex_ = -1;
    int dropDownRows_ = 8;
    unsigned long listRevision_ = 0;
};

class CheckBox : public Control {
  public:
    CheckBox(Container& parent, std::string name, Bounds at, std::string caption = {});
    // 0 unchecked, 1 checked, 2 greyed; anything else is error 380.
    int value();
    // Fires Click when the value changes.
    void setValue(int value);
    void setValueSilently(int value);
    std::function<void()> onClick;

  private:
    friend class UserInput;
    bool store(int value);
    int value_ = 0;
};

class OptionButton : public Control {
  public:
    OptionButton(Container& parent, std::string name, Bounds at, std::string caption = {});
    bool value();
    // Switching on turns the other option buttons of the container off (they fire nothing) and
    // fires Click when the button was off; switching off fires nothing.
    void setValue(bool value);
    void setValueSilently(bool value);
    std::function<void()> onClick;

  private:
    friend class UserInput;
    bool store(bool value);
    bool value_ = false;
};

class TextBox : public Control {
  public:
    TextBox(Container& parent, std::string name, Bounds at, std::string text = {}, bool multiLine = false);
    std::string text();
    void setText(const std::string& text);
    bool multiLine() const { return multiLine_; }

  private:
    friend class UserInput;
    std::string text_;
    bool multiLine_;
};

class Label : public Control {
  public:
    Label(Container& parent, std::string name, Bounds at, std::string caption = {});
};

// A picture (from the renderer or a bitmap file), shown scaled to the box; it also holds controls.
class PictureBox : public Control, public Container {
  public:
    PictureBox(Container& parent, std::string name, Bounds at);
    using Control::form;
    std::optional<Picture> picture();
    void setPicture(const Picture& picture);
    void clearPicture();
    // Reads a picture file (backslashes count as slashes): error 53 when it is missing, 481 when
    // it holds no picture we know (bmp, png, jpg, gif, svg, pdf).
    void loadPicture(const std::string& path);
    std::function<void()> onClick;

  private:
    friend class UserInput;
    std::optional<Picture> picture_;
};

class VScrollBar : public Control {
  public:
    VScrollBar(Container& parent, std::string name, Bounds at);
    int min();
    int max();
    // Changing the range clamps the value silently.
    void setMin(int min);
    void setMax(int max);
    int smallChange();
    int largeChange();
    void setSmallChange(int step);
    void setLargeChange(int step);
    int value();
    // Clamped into the range; fires Change when the value changes.
    void setValue(int value);
    std::function<void()> onChange;

  private:
    friend class UserInput;
    int clamp(int value) const;
    bool store(int value);
    int min_ = 0;
    int max_ = 32767;
    int smallChange_ = 1;
    int largeChange_ = 1;
    int value_ = 0;
};

class Frame : public Control, public Container {
  public:
    Frame(Container& parent, std::string name, Bounds at, std::string caption = {});
    using Control::form;
};

// A line from (x1, y1) to (x2, y2), decoration only.
class Line : public Control {
  public:
    Line(Container& parent, std::string name, long x1, long y1, long x2, long y2);
    long x1();
    long y1();
    long x2();
    long y2();

  private:
    long x1_, y1_, x2_, y2_;
};

// A month calendar; a click on a day fires DateClick with that day.
class MonthView : public Control {
  public:
    MonthView(Container& parent, std::string name, Bounds at);
    // Today until set.
    common::DateTime value();
    void setValue(common::DateTime date);
    std::function<void(common::DateTime date)> onDateClick;

  private:
    friend class UserInput;
    common::DateTime value_;
};

class Form : public Container {
  public:
    explicit Form(std::string name, FormHost* host = nullptr);
    ~Form() override;

    const std::string& name() const { return name_; }
    FormHost* host() const { return host_; }
    void setHost(FormHost* host);

    // Runs Load if it has not run yet (what touching the form does).
    void load();
    bool loaded() const { return loaded_; }

    std::string caption();
    void setCaption(const std::string& caption);
    long left();
    long top();
    long width();
    long height();
    void move(long left, long top);
    void move(long left, long top, long width, long height);

    bool visible();
    // Modeless, without an owner.
    void show();
    void hide();
    // Shows the form modal over its owner and returns once the form has hidden itself. Without a
    // host it returns at once and the form stays shown until it hides itself.
    void showModal(Form* owner = nullptr);
    bool modal() const { return modal_; }

    // Every control of the form, in the order they were declared.
    const std::vector<Control*>& controls() const { return controls_; }
    // The order Tab moves the focus in: the controls as they stand on the form, row by row from
    // the top and left to right in a row, then the ones given to setTabLast, in that order.
    std::vector<Control*> tabOrder();
    void setTabLast(std::vector<Control*> controls) { tabLast_ = std::move(controls); }
    // A dialog without a cancel button that Esc closes as its close box does.
    bool closesOnEscape() const { return closesOnEscape_; }
    void setClosesOnEscape(bool on) { closesOnEscape_ = on; }
    Control* control(const std::string& name) const;
    Control* focusedControl() const { return focused_; }

    // While the returned object lives, the page sets design-time properties: nothing loads the
    // form and no event fires.
    class DesignScope {
      public:
        explicit DesignScope(Form& form) : form_(form) { ++form_.designDepth_; }
        ~DesignScope() { --form_.designDepth_; }
        DesignScope(const DesignScope&) = delete;
        DesignScope& operator=(const DesignScope&) = delete;

      private:
        Form& form_;
    };
    [[nodiscard]] DesignScope designing() { return DesignScope(*this); }
    bool inDesign() const { return designDepth_ > 0; }

    std::function<void()> onLoad;
    // Asked before the form closes; setting cancel to non-zero keeps it open.
    std::function<void(int& cancel, int unloadMode)> onQueryUnload;
    // F1 was pressed on a control that names a help topic.
    std::function<void(long contextId)> onHelpKey;

  private:
    friend class Control;
    friend class UserInput;
    void notifyForm();
    std::string name_;
    FormHost* host_;
    std::vector<Control*> controls_;
    std::vector<Control*> tabLast_;
    Control* focused_ = nullptr;
    std::string caption_;
    Bounds bounds_{0, 0, 4800, 3600};
    bool visible_ = false;
    bool modal_ = false;
    bool loaded_ = false;
    bool closesOnEscape_ = false;
    int designDepth_ = 0;
};

// What a user does to a form, with the focus order and the events that follow. The Qt view and
// the scripted driver both go through here, so a window and a test behave alike. Every action on a
// control that a user cannot reach (hidden or disabled, itself or a container) does nothing and
// answers false.
class UserInput {
  public:
    // Moves the focus to the control (if it takes the focus): LostFocus of the control left.
    static bool focus(Control& control);
    // The focus leaves the control (it gets the focus first if it has not): its LostFocus.
    static bool leave(Control& control);
    // Focus first, then: a button's Click; a check box toggles and fires Click; an option button
    // is switched on (Click when it was off); a picture box's Click. Other controls only take the
    // focus. No Click when the LostFocus handler made the control unreachable.
    static bool click(Control& control);
    // Replaces the text of a combo box or text box as typed key by key: a combo box fires KeyDown
    // before each character and Change after it; its ListIndex becomes -1.
    static bool type(Control& control, const std::string& text);
    // The whole new text after a user's edit (what a line edit reports): Change when it differs.
    static bool edit(Control& control, const std::string& text);
    // A key went down on the control: KeyDown of a combo box; F1 asks the form for help.
    static bool keyDown(Control& control, int keyCode, int shift = 0);
    // Entry `index` chosen from the list: Text and ListIndex follow, then Click.
    static bool choose(ComboBox& combo, int index);
    static bool dropDown(ComboBox& combo);
    static bool scroll(VScrollBar& bar, int value);
    static bool pickDate(MonthView& monthView, common::DateTime date);
    // The user dragged the window: the form's position follows, no event.
    static void moveForm(Form& form, long left, long top);
    // The close box: QueryUnload, then the form hides unless it was cancelled.
    static bool close(Form& form);
    // Enter and Esc on the form: a click of its first default (cancel) button a user can reach;
    // with none, Esc closes a form that closes on Esc; else false.
    static bool pressEnter(Form& form);
    static bool pressEscape(Form& form);
};

} // namespace platform::forms
