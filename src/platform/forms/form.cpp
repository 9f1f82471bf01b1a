/*
 * Holds what controls have in common and the life of the form around them. A control enters itself
 * in its container and in the form when built and takes itself out when destroyed. Reading or
 * writing a property goes through touch() to Form::load(), which runs the Load handler on first
 * use unless the form is in design. Changes travel the other way, through changed() or
 * notifyForm() to the host, and are simply kept in the fields when there is no host.
 */
#include "platform/forms.h"

#include <algorithm>

namespace platform::forms {

// ---- Control ---------------------------------------------------------------------------------

Control::Control(Container& parent, std::string name, ControlKind kind, Bounds at)
    : parent_(parent), name_(std::move(name)), kind_(kind), bounds_(at)
{
    // The container lists its direct children, the form lists controls at any depth, both in order
    // of creation. They hold plain pointers that do not own the control, so the destructor has to
    // remove them.
    parent_.children_.push_back(this);
    parent_.form().controls_.push_back(this);
}

// Uses the container and its form, so both must still exist when a control is destroyed. A control
// that held the focus gives it up without onLostFocus.
Control::~Control()
{
    auto drop = [this](std::vector<Control*>& list) { std::erase(list, this); };
    drop(parent_.children_);
    Form& owner = parent_.form();
    drop(owner.controls_);
    if (owner.focused_ == this) owner.focused_ = nullptr;
}

void Control::touch()
{
    form().load();
}

void Control::changed()
{
    if (FormHost* host = form().host()) host->refresh(*this);
}

bool Control::eventsOn() const
{
    return !form().inDesign();
}

bool Control::enabled()
{
    touch();
    return enabled_;
}

void Control::setEnabled(bool enabled)
{
    touch();
    // An unchanged value causes no refresh, whereas setCaption and setToolTip refresh on each
    // assignment.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    changed();
}

bool Control::visible()
{
    touch();
    return visible_;
}

void Control::setVisible(bool visible)
{
    touch();
    if (visible_ == visible) return;
    visible_ = visible;
    changed();
}

std::string Control::toolTip()
{
    touch();
    return toolTip_;
}

void Control::setToolTip(const std::string& text)
{
    touch();
    toolTip_ = text;
    changed();
}

std::string Control::caption()
{
    touch();
    return caption_;
}

void Control::setCaption(const std::string& caption)
{
    touch();
    caption_ = caption;
    changed();
}

long Control::left()
{
    touch();
    return bounds_.left;
}

long Control::top()
{
    touch();
    return bounds_.top;
}

long Control::width()
{
    touch();
    return bounds_.width;
}

long Control::height()
{
    touch();
    return bounds_.height;
}

Bounds Control::bounds()
{
    touch();
    return bounds_;
}

void Control::move(long left, long top)
{
    // Load may resize the control, so it has to run before the current width and height are read
    // for the call below.
    touch();
    move(left, top, bounds_.width, bounds_.height);
}

void Control::move(long left, long top, long width, long height)
{
    touch();
    // Negative sizes become 0: a width of -5 is stored as 0. Left and top may be negative.
    bounds_ = {left, top, std::max(0L, width), std::max(0L, height)};
    changed();
}

long Control::helpContextId()
{
    touch();
    return helpContextId_;
}

void Control::setHelpContextId(long contextId)
{
    touch();
    // No refresh is sent; UserInput::keyDown reads the id when F1 is pressed.
    helpContextId_ = contextId;
}

// Walks outward: a control is available only if it and its holders are visible and enabled and the
// form is shown. An enabled button in a disabled frame is therefore unavailable. It reads the
// fields directly, so asking does not load the form.
bool Control::availableToUser() const
{
    if (!visible_ || !enabled_) return false;
    // Frames and picture boxes are both Control and Container; a form is only a Container, so the
    // cast gives null there and the form's own visibility decides.
    if (auto* holder = dynamic_cast<const Control*>(&parent_)) return holder->availableToUser();
    return parent_.form().visible_;
}

bool Control::takesFocus() const
{
    switch (kind_) {
    case ControlKind::Label:
    case ControlKind::Frame:
    case ControlKind::Line:
        return false;
    default:
        return true;
    }
}

// ---- Form ------------------------------------------------------------------------------------

Form::Form(std::string name, FormHost* host) : Container(*this), name_(std::move(name)), host_(host) {}

Form::~Form()
{
    // The host may still refer to this form, so it is told before the form goes away.
    if (host_) host_->forget(*this);
}

void Form::setHost(FormHost* host)
{
    if (host_ == host) return;
    // The old host lets go before the new one takes over. The new one is shown the form only if it
    // is visible now; otherwise it first hears of it on a later call such as show().
    if (host_) host_->forget(*this);
    host_ = host;
    if (host_ && visible_) host_->show(*this);
}

void Form::load()
{
    // Marked before Load runs, so that Load (and whatever it touches) may touch the form again.
    if (loaded_ || designDepth_ > 0) return;
    loaded_ = true;
    // The handler is copied before the call, so Load may replace onLoad while it is running.
    if (auto handler = onLoad) handler();
}

void Form::notifyForm()
{
    if (host_) host_->refreshForm(*this);
}

std::string Form::caption()
{
    load();
    return caption_;
}

void Form::setCaption(const std::string& caption)
{
    load();
    caption_ = caption;
    notifyForm();
}

long Form::left()
{
    load();
    return bounds_.left;
}

long Form::top()
{
    load();
    return bounds_.top;
}

long Form::width()
{
    load();
    return bounds_.width;
}

long Form::height()
{
    load();
    return bounds_.height;
}

void Form::move(long left, long top)
{
    // As with Control::move, Load may change the size that is read on the next line.
    load();
    move(left, top, bounds_.width, bounds_.height);
}

void Form::move(long left, long top, long width, long height)
{
    load();
    bounds_ = {left, top, std::max(0L, width), std::max(0L, height)};
    notifyForm();
}

bool Form::visible()
{
    load();
    return visible_;
}

void Form::show()
{
    // Load runs while the form still counts as hidden, so its changes are in place before the host
    // shows anything.
    load();
    visible_ = true;
    if (host_) host_->show(*this);
}

// Leaves loaded_ set, so showing the form again keeps its state and does not rerun Load. Hiding a
// form that was not loaded yet does run Load first.
void Form::hide()
{
    load();
    visible_ = false;
    modal_ = false;
    if (host_) host_->hide(*this);
}

void Form::showModal(Form* owner)
{
    load();
    visible_ = true;
    modal_ = true;
    if (host_) host_->showModal(*this, owner);
}

// Orders controls as they are read: rows from top to bottom, each from left to right, then those
// in tabLast_ in their own order. Controls that take no focus, such as labels, are included.
std::vector<Control*> Form::tabOrder()
{
    struct Place {
        Control* control;
        long top, left;
    };
    std::vector<Place> places;
    for (Control* control : controls_) {
        if (std::find(tabLast_.begin(), tabLast_.end(), control) != tabLast_.end()) continue;
        // Positions inside a frame or picture box count from the container's own.
        long top = control->top(), left = control->left();
        // Adds up the offsets of the enclosing holders: a box at top 100 in a frame at top 500
        // counts as 600. The walk ends at the form, which is not a Control.
        for (auto* holder = dynamic_cast<Control*>(&control->parent()); holder;
             holder = dynamic_cast<Control*>(&holder->parent())) {
            top += holder->top();
            left += holder->left();
        }
        places.push_back({control, top, left});
    }
    std::stable_sort(places.begin(), places.end(),
                     [](const Place& a, const Place& b) { return a.top < b.top; });
    // Controls within a small step of a row's first top stand in that row (a label beside its box).
    constexpr long rowStep = 150;
    // Rows are cut after sorting by top, because "within 150" is not transitive and could not
    // serve as a sort order. The distance counts from the row's first control, not the previous
    // one: tops 0, 120 and 240 give a row of 0 and 120, and 240 starts the next.
    for (size_t first = 0; first < places.size();) {
        size_t end = first + 1;
        while (end < places.size() && places[end].top <= places[first].top + rowStep)
            ++end;
        std::stable_sort(places.begin() + static_cast<long>(first), places.begin() + static_cast<long>(end),
                         [](const Place& a, const Place& b) { return a.left < b.left; });
        first = end;
    }
    std::vector<Control*> order;
    for (const auto& place : places)
        order.push_back(place.control);
    order.insert(order.end(), tabLast_.begin(), tabLast_.end());
    return order;
}

// Compares names exactly and returns null when none fits; among equal names the control created
// first wins.
Control* Form::control(const std::string& name) const
{
    auto found =
        std::find_if(controls_.begin(), controls_.end(), [&](Control* c) { return c->name() == name; });
    return found == controls_.end() ? nullptr : *found;
}

} // namespace platform::forms
