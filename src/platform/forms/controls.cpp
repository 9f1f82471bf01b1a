/*
 * Implements the concrete controls a form can hold, each keeping its own state on top of what
 * Control provides. The public getters and setters begin by touching the form, so its Load handler
 * has run before a value is read or replaced; setters then write the field and call changed(),
 * which lets the host redraw. CheckBox, OptionButton and VScrollBar put the actual write in
 * store(), which reports whether anything changed, so that the caller decides about the event.
 * UserInput goes through the same store() functions, which keeps user actions and program
 * assignments under the same rules.
 */
#include "common/errors.h"
#include "platform/forms.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>

namespace platform::forms {

namespace {

// Error numbers for AppError: 380 goes with a property value out of range, 381 with a bad list
// index, 481 with file contents of no known picture format.
constexpr long invalidPropertyValue = 380;
constexpr long invalidArrayIndex = 381;
constexpr long invalidPicture = 481;

common::DateTime today()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2 and leaves
    // as 2024 and 3.
    return common::makeDate(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                            static_cast<unsigned>(local.tm_mday));
}

// The picture format of file contents, by their first bytes; empty when we know none.
std::string pictureFormatOf(const std::string& bytes)
{
    // compare() stops at the end of a short text, so a file of one byte, or an empty one, simply
    // fails to match instead of raising an error.
    auto startsWith = [&](std::string_view prefix) { return bytes.compare(0, prefix.size(), prefix) == 0; };
    if (startsWith("BM")) return "bmp";
    if (startsWith("\x89PNG")) return "png";
    if (startsWith("\xFF\xD8")) return "jpg";
    if (startsWith("GIF8")) return "gif";
    if (startsWith("%PDF")) return "pdf";
    // SVG is text without a fixed signature: after leading white space it must open with "<", and
    // the "<svg" tag may come later, behind an XML declaration or a comment.
    auto start = bytes.find_first_not_of(" \t\r\n");
    if (start != std::string::npos && bytes.compare(start, 1, "<") == 0 &&
        bytes.find("<svg", start) != std::string::npos)
        return "svg";
    return {};
}

} // namespace

CommandButton::CommandButton(Container& parent, std::string name, Bounds at, std::string caption)
    : Control(parent, std::move(name), ControlKind::CommandButton, at)
{
    // setCaption touches the form, and a touch runs Load unless the form is in design. The local
    // holds the design state until the constructor returns, so adding a control does not start
    // Load on a half-built form.
    auto design = form().designing();
    setCaption(caption);
}

// ---- ComboBox --------------------------------------------------------------------------------

ComboBox::ComboBox(Container& parent, std::string name, Bounds at, std::string text)
    : Control(parent, std::move(name), ControlKind::ComboBox, at), text_(std::move(text))
{
}

std::string ComboBox::text()
{
    touch();
    return text_;
}

// Assigning text also selects the first entry equal to it, by exact comparison; with entries A, B,
// A the text "A" gives index 0. Text that matches no entry is kept, with index -1. No event fires,
// unlike UserInput::edit.
void ComboBox::setText(const std::string& text)
{
    touch();
    text_ = text;
    auto match = std::find(entries_.begin(), entries_.end(), text);
    listIndex_ = match == entries_.end() ? -1 : static_cast<int>(match - entries_.begin());
    changed();
}

int ComboBox::listIndex()
{
    touch();
    return listIndex_;
}

void ComboBox::setListIndex(int index)
{
    touch();
    // -1 is valid here and means that no entry is chosen, which also empties the text. The check
    // comes before both writes, so a rejected index leaves the old choice in place.
    if (index < -1 || index >= static_cast<int>(entries_.size()))
        throw common::AppError(invalidPropertyValue, "Invalid property value", name());
    listIndex_ = index;
    text_ = index == -1 ? std::string() : entries_[index];
    changed();
}

void ComboBox::addItem(const std::string& entry)
{
    touch();
    entries_.push_back(entry);
    // Counts changes to the entries, apart from changes to the text or the choice; clear() raises
    // it as well.
    ++listRevision_;
    changed();
}

void ComboBox::clear()
{
    touch();
    entries_.clear();
    text_.clear();
    // The old index would point past the end of the emptied list.
    listIndex_ = -1;
    ++listRevision_;
    changed();
}

int ComboBox::listCount()
{
    touch();
    return static_cast<int>(entries_.size());
}

std::string ComboBox::list(int index)
{
    touch();
    // Unlike setListIndex, -1 is refused here, because there is no entry to return for it.
    if (index < 0 || index >= static_cast<int>(entries_.size()))
        throw common::AppError(invalidArrayIndex, "Invalid property array index", name());
    return entries_[index];
}

// Hands out the live list, not a copy: a later addItem or clear can invalidate iterators and
// references to its entries.
const std::vector<std::string>& ComboBox::entries()
{
    touch();
    return entries_;
}

int ComboBox::dropDownRows()
{
    touch();
    return dropDownRows_;
}

void ComboBox::setDropDownRows(int rows)
{
    touch();
    dropDownRows_ = std::max(1, rows);
    changed();
}

// ---- CheckBox --------------------------------------------------------------------------------

CheckBox::CheckBox(Container& parent, std::string name, Bounds at, std::string caption)
    : Control(parent, std::move(name), ControlKind::CheckBox, at)
{
    auto design = form().designing();
    setCaption(caption);
}

int CheckBox::value()
{
    touch();
    return value_;
}

// Accepts 0, 1 and 2 and throws for other values before anything is written. Returns false for the
// value already held, in which case there is no refresh either.
bool CheckBox::store(int value)
{
    if (value < 0 || value > 2)
        throw common::AppError(invalidPropertyValue, "Invalid property value", name());
    if (value == value_) return false;
    value_ = value;
    changed();
    return true;
}

void CheckBox::setValue(int value)
{
    touch();
    // Assigning from code counts as a click, but only on a change: setting 1 twice fires onClick
    // once.
    if (store(value)) fire(onClick);
}

// Checks and refreshes as setValue does, but leaves onClick unfired.
void CheckBox::setValueSilently(int value)
{
    touch();
    store(value);
}

// ---- OptionButton ----------------------------------------------------------------------------

OptionButton::OptionButton(Container& parent, std::string name, Bounds at, std::string caption)
    : Control(parent, std::move(name), ControlKind::OptionButton, at)
{
    auto design = form().designing();
    setCaption(caption);
}

bool OptionButton::value()
{
    touch();
    return value_;
}

// Turning a button on turns off the others in the same container, so options in two different
// frames form two independent groups. Turning one off selects no other, which can leave the group
// without a choice. Siblings lose their value without an event.
bool OptionButton::store(bool value)
{
    if (value == value_) return false;
    value_ = value;
    changed();
    if (value) {
        for (Control* sibling : parent().children()) {
            if (sibling == this || sibling->kind() != ControlKind::OptionButton) continue;
            // The kind was checked just above, which is what makes this static_cast valid.
            auto* other = static_cast<OptionButton*>(sibling);
            if (other->value_) {
                other->value_ = false;
                other->changed();
            }
        }
    }
    return true;
}

void OptionButton::setValue(bool value)
{
    touch();
    // Only the button that becomes true fires; setValue(false) changes the value without an event.
    if (store(value) && value) fire(onClick);
}

void OptionButton::setValueSilently(bool value)
{
    touch();
    store(value);
}

// ---- TextBox, Label --------------------------------------------------------------------------

TextBox::TextBox(Container& parent, std::string name, Bounds at, std::string text, bool multiLine)
    : Control(parent, std::move(name), ControlKind::TextBox, at), text_(std::move(text)),
      multiLine_(multiLine)
{
}

std::string TextBox::text()
{
    touch();
    return text_;
}

void TextBox::setText(const std::string& text)
{
    touch();
    text_ = text;
    changed();
}

Label::Label(Container& parent, std::string name, Bounds at, std::string caption)
    : Control(parent, std::move(name), ControlKind::Label, at)
{
    auto design = form().designing();
    setCaption(caption);
}

// ---- PictureBox ------------------------------------------------------------------------------

PictureBox::PictureBox(Container& parent, std::string name, Bounds at)
    : Control(parent, std::move(name), ControlKind::PictureBox, at), Container(parent.form())
{
}

// Empty until a picture is set, and again after clearPicture.
std::optional<Picture> PictureBox::picture()
{
    touch();
    return picture_;
}

void PictureBox::setPicture(const Picture& picture)
{
    touch();
    picture_ = picture;
    changed();
}

void PictureBox::clearPicture()
{
    touch();
    picture_.reset();
    changed();
}

// Reads the whole file and recognises its format by content, so a GIF named x.bmp is stored as
// "gif". Both failures throw before setPicture, so the former picture stays.
void PictureBox::loadPicture(const std::string& path)
{
    touch();
    std::string file = path;
    // Lets paths written with backslashes open here; the error messages still show the path as the
    // caller gave it.
    std::replace(file.begin(), file.end(), '\\', '/');
    std::ifstream in(file, std::ios::binary);
    if (!in) throw common::AppError(common::err::fileNotFound, "File not found: " + path, name());
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string format = pictureFormatOf(bytes);
    if (format.empty()) throw common::AppError(invalidPicture, "Invalid picture: " + path, name());
    setPicture({format, std::move(bytes)});
}

// ---- VScrollBar ------------------------------------------------------------------------------

VScrollBar::VScrollBar(Container& parent, std::string name, Bounds at)
    : Control(parent, std::move(name), ControlKind::VScrollBar, at)
{
}

int VScrollBar::min()
{
    touch();
    return min_;
}

int VScrollBar::max()
{
    touch();
    return max_;
}

// std::clamp needs its low bound first, hence the sorting of the two ends. With min 100 and max 0,
// a value of 130 becomes 100.
int VScrollBar::clamp(int value) const
{
    // Min may stand above Max (a bar that counts upwards).
    return std::clamp(value, std::min(min_, max_), std::max(min_, max_));
}

// Does not check the range itself: callers pass a value that has been through clamp().
bool VScrollBar::store(int value)
{
    if (value == value_) return false;
    value_ = value;
    changed();
    return true;
}

// Pulls the value into the new range without firing onChange. The order of setMin and setMax can
// matter: with range 0 to 10 and value 5, setMin(50) gives the range 10 to 50 and value 10, and
// setMax(100) then moves the value to 50.
void VScrollBar::setMin(int min)
{
    touch();
    min_ = min;
    store(clamp(value_));
    changed();
}

void VScrollBar::setMax(int max)
{
    touch();
    max_ = max;
    store(clamp(value_));
    // store() refreshes only when the value moved, while the new bound needs a redraw in either
    // case.
    changed();
}

int VScrollBar::smallChange()
{
    touch();
    return smallChange_;
}

int VScrollBar::largeChange()
{
    touch();
    return largeChange_;
}

void VScrollBar::setSmallChange(int step)
{
    touch();
    // A step of zero or less becomes 1, so a step cannot stand still or go backwards.
    smallChange_ = std::max(1, step);
    changed();
}

void VScrollBar::setLargeChange(int step)
{
    touch();
    largeChange_ = std::max(1, step);
    changed();
}

int VScrollBar::value()
{
    touch();
    return value_;
}

void VScrollBar::setValue(int value)
{
    touch();
    // The clamped value is what gets compared: a bar already at its maximum of 100 fires nothing
    // for setValue(150).
    if (store(clamp(value))) fire(onChange);
}

// ---- Frame, Line, MonthView ------------------------------------------------------------------

Frame::Frame(Container& parent, std::string name, Bounds at, std::string caption)
    : Control(parent, std::move(name), ControlKind::Frame, at), Container(parent.form())
{
    auto design = form().designing();
    setCaption(caption);
}

// The bounds are the box around the line, while the end points keep the direction given. From
// (300, 100) to (100, 250) the bounds are left 100, top 100, width 200, height 150, and x1 stays
// 300.
Line::Line(Container& parent, std::string name, long x1, long y1, long x2, long y2)
    : Control(parent, std::move(name), ControlKind::Line,
              {std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)}),
      x1_(x1), y1_(y1), x2_(x2), y2_(y2)
{
}

long Line::x1()
{
    touch();
    return x1_;
}

long Line::y1()
{
    touch();
    return y1_;
}

long Line::x2()
{
    touch();
    return x2_;
}

long Line::y2()
{
    touch();
    return y2_;
}

// Starts on the current local date, so a value can be read before anyone has picked one.
MonthView::MonthView(Container& parent, std::string name, Bounds at)
    : Control(parent, std::move(name), ControlKind::MonthView, at), value_(today())
{
}

common::DateTime MonthView::value()
{
    touch();
    return value_;
}

// Fires no onDateClick; that event comes from UserInput::pickDate.
void MonthView::setValue(common::DateTime date)
{
    touch();
    value_ = date;
    changed();
}

} // namespace platform::forms
