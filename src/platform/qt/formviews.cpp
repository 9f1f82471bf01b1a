/*
 * Shows form models as Qt windows and carries the user's input back to them. A window is built
 * when its form is first shown; from then on state flows from model to widgets through apply, and
 * input flows back through UserInput, mostly followed by a refresh that shows what the model made
 * of it. A counter in each window marks changes made here, so that Qt's echoes are not taken for
 * input. An exception caught from a handler ends the running event loops and is thrown again from
 * run or showModal. Models are held by plain pointer, so forget must come before a form goes away.
 */
#include "platform/qt/formviews.h"

#include "platform/qt/controlwidgets.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>

#include <cmath>

namespace platform::qt {

using forms::ControlKind;
using forms::UserInput;

// What the view keeps for one form. It lives behind a unique_ptr in windows_, so its address stays
// put while the map grows, and the signal handlers made in makeWidget may hold a reference to it.
// The top widget owns the control widgets through Qt's parent chain; the maps only point at them.
struct FormViews::Window {
    forms::Form* form = nullptr;
    std::unique_ptr<QWidget> widget;
    std::unordered_map<const forms::Control*, QWidget*> widgets;
    // What each combo box's Qt list holds: the model's list revision and entry count it was filled at.
    std::unordered_map<const forms::Control*, std::pair<unsigned long, size_t>> lists;
    // The width of each list's widest entry, measured as the entries come (a field list holds
    // hundreds, and a box is refitted at every change of the form).
    std::unordered_map<const forms::Control*, std::pair<int, int>> widestEntry; // in box, in list
    // Points at a loop on showModal's stack; null while the form is not being shown modally.
    QEventLoop* modalLoop = nullptr;
    int applying = 0; // while above 0, what Qt reports back is our own doing
};

namespace {

// The key code a page sees in KeyDown for a Qt key.
int keyCodeOf(const QKeyEvent& event)
{
    int key = event.key();
    // Qt gives a letter its capital's code whether or not Shift is down, so 'a' and 'A' both
    // arrive as 65; shiftOf tells them apart.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return forms::keys::F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return forms::keys::Back;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return forms::keys::Return;
    case Qt::Key_Escape:
        return forms::keys::Escape;
    case Qt::Key_Space:
        return forms::keys::Space;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return forms::keys::Delete;
    default:
        break;
    }
    // Punctuation and the like: the code of the first character typed, or 0 for a key that types
    // nothing.
    QString text = event.text();
    return text.isEmpty() ? 0 : text[0].unicode();
}

// A sum of bits: Shift 1, Ctrl 2, Alt 4, so Shift with Alt gives 5.
int shiftOf(const QKeyEvent& event)
{
    int shift = 0;
    if (event.modifiers() & Qt::ShiftModifier) shift |= 1;
    if (event.modifiers() & Qt::ControlModifier) shift |= 2;
    if (event.modifiers() & Qt::AltModifier) shift |= 4;
    return shift;
}

QString toQt(const std::string& text)
{
    return QString::fromStdString(text);
}

// Multi-line text boxes hand their lines over with CR LF, as the program has always read them.
std::string fromMultiLine(const QString& text)
{
    return QString(text).replace("\n", "\r\n").toStdString();
}

// The reverse of fromMultiLine. apply compares the result with what the box holds, and with CR LF
// left in, the two would differ at every line break.
QString toMultiLine(const std::string& text)
{
    return toQt(text).replace("\r\n", "\n");
}

// The drop-down list is as wide as its longest entry, however narrow the box.
void fitDropDown(QComboBox& combo, int widest)
{
    // Room beside the text for the list's frame, its scroll bar and some margin, so that the bar
    // does not cover the widest entry.
    const int frame =
        2 * combo.view()->frameWidth() + combo.view()->verticalScrollBar()->sizeHint().width() + 16;
    combo.view()->setMinimumWidth(std::max(combo.width(), widest + frame));
}

} // namespace

// The pixels from the widget's left edge to whatever limits it. With the widget at 10, 100 wide,
// in a parent of 300, the room is 290; a visible neighbour on the row starting at 120 cuts it to
// 120 - 10 - 2 = 108. The result can be less than the present width, so callers must not shrink to
// it.
int FormViews::roomRightOf(Window& window, const forms::Control& control, const QWidget& widget, int needed)
{
    // Up to the next control to its right on the same row, or the edge of its window. The others
    // stand where their forms put them: their widgets may not have been placed or shown yet.
    const QRect at = widget.geometry();
    QWidget* parent = widget.parentWidget();
    int room = parent ? parent->width() - at.left() : needed;
    for (forms::Control* other : window.form->controls()) {
        const auto found = window.widgets.find(other);
        if (other == &control || found == window.widgets.end() || found->second->parentWidget() != parent ||
            !other->visible())
            continue;
        const QRect them = placeOf(other->bounds());
        // A control counts as standing to the right when it starts at or past the middle of this
        // one, so a neighbour that overlaps slightly still sets the limit. Being on the same row
        // means that the two overlap in height.
        if (them.left() >= at.left() + at.width() / 2 && them.top() < at.bottom() && them.bottom() > at.top())
            room = std::min(room, them.left() - at.left() - 2);
    }
    return room;
}

// Grows the box and never shrinks it. If the widest text takes 120 pixels, the box is 100 wide and
// its edit field 76, then 120 + 24 + 8 = 152 are needed; with 130 of room the box becomes 130.
void FormViews::fitToEntries(Window& window, forms::Control& control, QComboBox& combo)
{
    // A box as wide as its longest entry, so that neither the chosen entry nor the text typed is
    // shown cut, where the row has the room.
    const QFontMetrics metrics(combo.lineEdit()->font());
    const int widest =
        std::max(metrics.horizontalAdvance(combo.lineEdit()->text()), window.widestEntry[&control].first);
    // The style is asked how much of the box the edit field gets; the arrow and the frame take the
    // rest, and their size differs between styles.
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = true;
    const QRect field =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    const int needed = widest + (combo.width() - field.width()) + 8;
    const QRect at = combo.geometry();
    if (needed <= at.width()) return;
    const int width = std::max(at.width(), std::min(needed, roomRightOf(window, control, combo, needed)));
    combo.setGeometry(at.left(), at.top(), width, at.height());
}

// As fitToEntries, for the text of a label, check box or option button; the casts allow no other
// kind. A text 180 wide in a label 100 wide with 140 of room makes the label 140 wide, and
// heightForWidth then makes it tall enough for the wrapped lines.
void FormViews::fitToText(Window& window, forms::Control& control, QWidget& widget)
{
    // The text's own width; a label wraps only what does not fit in the room there is.
    const QString text = control.kind() == ControlKind::Label ? static_cast<QLabel&>(widget).text()
                                                              : static_cast<QAbstractButton&>(widget).text();
    if (text.isEmpty()) return;
    int needed = widget.fontMetrics().horizontalAdvance(text) + 4;
    // A check box or option button also needs space for its mark, which the size hint includes and
    // the text width does not.
    if (control.kind() != ControlKind::Label) needed = std::max(needed, widget.sizeHint().width());
    QRect at = widget.geometry();
    if (needed <= at.width()) return;
    const int room = roomRightOf(window, control, widget, needed);
    const int width = std::max(at.width(), std::min(needed, room));
    int height = at.height();
    if (control.kind() == ControlKind::Label && width < needed)
        height = std::max(height, static_cast<QLabel&>(widget).heightForWidth(width));
    widget.setGeometry(at.left(), at.top(), width, height);
}

// The filter sits on the application, so it also sees events of widgets this class did not create
// itself, such as the parts inside a combo box or a calendar. Scales below 1 are raised to 1, as
// pixelsX and pixelsY divide by them.
FormViews::FormViews(int twipsPerPixelX, int twipsPerPixelY)
    : twipsPerPixelX_(std::max(1, twipsPerPixelX)), twipsPerPixelY_(std::max(1, twipsPerPixelY))
{
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        Window* window = nullptr;
        forms::Control* control = controlAt(now, &window);
        // A focus change that comes while the window is being updated or shown is our own doing
        // and is not reported.
        if (control && window->applying == 0) guard([&] { UserInput::focus(*control); });
    });
}

FormViews::~FormViews()
{
    // The application object may already be gone when the views are destroyed.
    if (qApp) qApp->removeEventFilter(this);
}

// At least one pixel each way: at 15 twips to the pixel a width of 7 twips rounds to 0 and is
// raised to 1.
QRect FormViews::placeOf(const forms::Bounds& at) const
{
    return {pixelsX(at.left), pixelsY(at.top), std::max(1, pixelsX(at.width)),
            std::max(1, pixelsY(at.height))};
}

// Rounded to the nearest pixel: at 15 twips to the pixel, 100 twips give 7.
int FormViews::pixelsX(long twips) const
{
    return static_cast<int>(std::lround(static_cast<double>(twips) / twipsPerPixelX_));
}

int FormViews::pixelsY(long twips) const
{
    return static_cast<int>(std::lround(static_cast<double>(twips) / twipsPerPixelY_));
}

// Runs a step that may throw. Exceptions must not pass through Qt's event loop, so they are caught
// here and kept for run or showModal to throw again.
template <typename Step> void FormViews::guard(Step&& step)
{
    // Once a handler has failed the run is ending: no further input reaches the model.
    if (failure_) return;
    try {
        step();
    } catch (...) {
        fail(std::current_exception());
    }
}

// The first failure is the one kept. Every running loop is told to exit, nested ones included,
// since an outer loop can return only after the inner ones have.
void FormViews::fail(std::exception_ptr failure)
{
    if (!failure_) failure_ = failure;
    for (QEventLoop* loop : loops_)
        loop->exit(1);
}

// Hands the failure over and clears it, which also lets guard run steps again.
std::exception_ptr FormViews::takeFailure()
{
    return std::exchange(failure_, nullptr);
}

// Returns at once when no form is shown; otherwise it stays until checkShown finds none visible or
// a handler fails. A failure from before the call is thrown before any loop starts, one from
// inside it after the loop has been taken off loops_.
void FormViews::run()
{
    if (auto failure = takeFailure()) std::rethrow_exception(failure);
    if (anyFormShown()) {
        QEventLoop loop;
        loops_.push_back(&loop);
        loop.exec();
        loops_.pop_back();
    }
    if (auto failure = takeFailure()) std::rethrow_exception(failure);
}

bool FormViews::anyFormShown() const
{
    for (const auto& [form, window] : windows_)
        if (window->widget->isVisible()) return true;
    return false;
}

std::vector<std::string> FormViews::shownCaptions() const
{
    std::vector<std::string> captions;
    for (const auto& [form, window] : windows_)
        if (window->widget->isVisible()) captions.push_back(window->form->caption());
    return captions;
}

// Ends the outermost loop once no form is visible. Several calls before the timer fires share one
// check.
void FormViews::checkShown()
{
    // Later, so that a page switch (hide one, show the next) counts as one step.
    if (checkPending_) return;
    checkPending_ = true;
    QTimer::singleShot(0, this, [this] {
        checkPending_ = false;
        // Asked only now: if page A was hidden and page B shown in the same handler, B is visible
        // by this time and the program goes on.
        if (!anyFormShown() && !loops_.empty()) loops_.front()->exit(0);
    });
}

QWidget* FormViews::windowOf(const forms::Form& form) const
{
    auto found = windows_.find(&form);
    return found == windows_.end() ? nullptr : found->second->widget.get();
}

QWidget* FormViews::widgetOf(const forms::Control& control) const
{
    auto found = windows_.find(&control.form());
    if (found == windows_.end()) return nullptr;
    auto widget = found->second->widgets.find(&control);
    return widget == found->second->widgets.end() ? nullptr : widget->second;
}

// Finds the control a Qt object belongs to. Events often land on an inner part, such as the
// viewport of a text box, so the search climbs the parents until it meets a registered widget.
// window is written only when a control is returned, so a caller may use it after checking the
// result.
forms::Control* FormViews::controlAt(QObject* object, Window** window) const
{
    for (QObject* o = object; o; o = o->parent()) {
        auto found = controlsByWidget_.find(o);
        if (found == controlsByWidget_.end()) continue;
        auto owner = windows_.find(&found->second->form());
        if (owner == windows_.end()) return nullptr;
        if (window) *window = owner->second.get();
        return found->second;
    }
    return nullptr;
}

FormViews::Window& FormViews::windowFor(forms::Form& form)
{
    auto found = windows_.find(&form);
    if (found != windows_.end()) return *found->second;
    auto window = std::make_unique<Window>();
    window->form = &form;
    Window& made = *window;
    // Registered before it is built: controlAt and refresh look forms up in windows_ and would
    // miss this one if they were called during the build.
    windows_.emplace(&form, std::move(window));
    build(made);
    return made;
}

void FormViews::build(Window& window)
{
    window.widget = std::make_unique<QWidget>(nullptr, Qt::Window);
    window.widget->setObjectName(toQt(window.form->name()));
    window.widget->installEventFilter(this);
    // Held through the whole build. It is a count and not a flag because applyForm and apply raise
    // and lower it again inside.
    window.applying++;
    for (forms::Control* control : window.form->controls()) {
        QWidget* parent = window.widget.get();
        // A control inside a container becomes a child of the container's widget. at throws if the
        // holder has no widget yet, so controls() must list a container before what it holds.
        if (auto* holder = dynamic_cast<forms::Control*>(&control->parent()))
            parent = window.widgets.at(holder);
        QWidget* widget = makeWidget(window, *control, parent);
        widget->setObjectName(toQt(control->name()));
        window.widgets[control] = widget;
        controlsByWidget_[widget] = control;
    }
    applyForm(window);
    // A second pass, once every widget exists: fitting a text to its row needs the neighbours'
    // widgets, which roomRightOf looks up.
    for (forms::Control* control : window.form->controls())
        apply(window, *control);
    // Tab goes through the controls as they stand on the form, not as they were declared.
    QWidget* previous = nullptr;
    for (forms::Control* control : window.form->tabOrder()) {
        QWidget* widget = window.widgets.at(control);
        // Widgets that do not take Tab are skipped, and the chain links those before and after
        // them directly.
        if (!(widget->focusPolicy() & Qt::TabFocus)) continue;
        if (previous) QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
    window.applying--;
}

// Makes the bare widget for a control and connects its signals; apply fills in the state later.
// The handlers keep pointers to the model and some a reference to the Window, so both must outlive
// the widget.
QWidget* FormViews::makeWidget(Window& window, forms::Control& control, QWidget* parent)
{
    forms::Control* c = &control;
    // What the user did goes to the model, and the control then shows the model's state again.
    auto user = [this, c](auto action) {
        return [this, c, action] {
            guard([&] {
                action();
                // Qt has changed its own widget by the time the signal comes, for instance ticked
                // a box; where the model holds something else, this puts the model's state back.
                refresh(*c);
            });
        };
    };
    switch (control.kind()) {
    case ControlKind::CommandButton: {
        auto* button = new QPushButton(parent);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, user([c] { UserInput::click(*c); }));
        return button;
    }
    case ControlKind::ComboBox: {
        auto* combo = new DropDownComboBox(parent);
        auto* model = static_cast<forms::ComboBox*>(c);
        combo->setEditable(true);
        // Typed text stays typed text: no completion, nothing inserted, no case-blind matching on Enter.
        combo->setCompleter(nullptr);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setDuplicatesEnabled(true);
        // The handler may change the list, so the model is applied again before
        // QComboBox::showPopup opens it.
        combo->beforeDropDown = [this, model, &window] {
            guard([&] {
                UserInput::dropDown(*model);
                apply(window, *model);
            });
        };
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, model, &window](const QString& text) {
            if (window.applying == 0)
                guard([&] {
                    UserInput::edit(*model, text.toStdString());
                    refresh(*model);
                });
        });
        connect(combo, &QComboBox::activated, this, [this, model, &window](int index) {
            // The Qt list may still hold entries the model has dropped; an index past the end of
            // the model's list is ignored.
            if (window.applying == 0 && index >= 0 && index < model->listCount())
                guard([&] {
                    UserInput::choose(*model, index);
                    refresh(*model);
                });
        });
        return combo;
    }
    case ControlKind::CheckBox: {
        auto* box = new QCheckBox(parent);
        connect(box, &QCheckBox::clicked, this, user([c] { UserInput::click(*c); }));
        return box;
    }
    case ControlKind::OptionButton: {
        auto* option = new QRadioButton(parent);
        // Exclusivity is the model's, within the option's container.
        option->setAutoExclusive(false);
        // A click on an option that is already on switches the Qt button off; the refresh then
        // shows what the model says.
        connect(option, &QRadioButton::clicked, this, user([c] { UserInput::click(*c); }));
        return option;
    }
    case ControlKind::TextBox: {
        auto* model = static_cast<forms::TextBox*>(c);
        if (model->multiLine()) {
            auto* edit = new QPlainTextEdit(parent);
            // textChanged also comes for text set by the program, unlike textEdited of the
            // single-line box, hence the check of applying.
            connect(edit, &QPlainTextEdit::textChanged, this, [this, model, edit, &window] {
                if (window.applying == 0)
                    guard([&] { UserInput::edit(*model, fromMultiLine(edit->toPlainText())); });
            });
            return edit;
        }
        auto* edit = new QLineEdit(parent);
        connect(edit, &QLineEdit::textEdited, this, [this, model, &window](const QString& text) {
            if (window.applying == 0) guard([&] { UserInput::edit(*model, text.toStdString()); });
        });
        return edit;
    }
    case ControlKind::Label: {
        auto* label = new QLabel(parent);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case ControlKind::PictureBox: {
        auto* picture = new PictureWidget(parent);
        // A plain widget takes no focus by itself. With this one a click moves the focus here,
        // while Tab passes the picture by.
        picture->setFocusPolicy(Qt::ClickFocus);
        picture->clicked = user([c] { UserInput::click(*c); });
        return picture;
    }
    case ControlKind::VScrollBar: {
        auto* bar = new QScrollBar(Qt::Vertical, parent);
        // Change comes when the thumb is let go, not for every step of a drag.
        bar->setTracking(false);
        auto* model = static_cast<forms::VScrollBar*>(c);
        connect(bar, &QScrollBar::valueChanged, this, [this, model, &window](int value) {
            if (window.applying == 0)
                guard([&] {
                    UserInput::scroll(*model, value);
                    refresh(*model);
                });
        });
        return bar;
    }
    case ControlKind::Frame:
        return new QGroupBox(parent);
    case ControlKind::Line:
        return new LineWidget(parent);
    case ControlKind::MonthView: {
        auto* calendar = new QCalendarWidget(parent);
        auto* model = static_cast<forms::MonthView*>(c);
        connect(calendar, &QCalendarWidget::clicked, this, [this, model](QDate date) {
            guard([&] {
                UserInput::pickDate(*model, common::makeDate(date.year(), static_cast<unsigned>(date.month()),
                                                             static_cast<unsigned>(date.day())));
                refresh(*model);
            });
        });
        return calendar;
    }
    }
    // A kind without a case above still gets a widget, as build needs one to register for each
    // control.
    return new QWidget(parent);
}

// Takes title, size and position from the model. The size is fixed, so the user can move a window
// but not stretch it.
void FormViews::applyForm(Window& window)
{
    forms::Form& form = *window.form;
    QWidget* widget = window.widget.get();
    window.applying++;
    widget->setWindowTitle(toQt(form.caption()));
    widget->setFixedSize(std::max(1, pixelsX(form.width())), std::max(1, pixelsY(form.height())));
    widget->move(pixelsX(form.left()), pixelsY(form.top()));
    window.applying--;
}

// Writes the whole state of a control to its widget, whatever changed. Texts are compared first,
// since writing them again would disturb a user who is typing.
void FormViews::apply(Window& window, forms::Control& control)
{
    auto found = window.widgets.find(&control);
    if (found == window.widgets.end()) return;
    QWidget* widget = found->second;
    window.applying++;
    // Silences the widget's own signals. applying is needed as well: disabling or hiding the
    // focused widget moves the focus, and that is reported by the application object, which is not
    // blocked.
    QSignalBlocker blocker(widget);
    forms::Bounds at = control.bounds();
    if (control.kind() == ControlKind::Line) {
        auto& line = static_cast<forms::Line&>(control);
        // Each end is rounded first and subtracted afterwards, so it gets the same rounding as the
        // widget's corner. At 15 twips to the pixel, a line from 100 to 160 in a box starting at
        // 100 runs from 0 to 11 - 7 = 4.
        QPoint from(pixelsX(line.x1()) - pixelsX(at.left), pixelsY(line.y1()) - pixelsY(at.top));
        QPoint to(pixelsX(line.x2()) - pixelsX(at.left), pixelsY(line.y2()) - pixelsY(at.top));
        static_cast<LineWidget*>(widget)->setEnds(from, to);
        // One pixel more than the distance: a line from pixel 0 to pixel 4 covers five, and a
        // height of 0 still leaves one row to draw in.
        widget->setGeometry(pixelsX(at.left), pixelsY(at.top), pixelsX(at.width) + 1, pixelsY(at.height) + 1);
    } else {
        // Back to the form's own size each time; the fitting below widens it anew from there, so
        // growth does not add up over calls.
        widget->setGeometry(placeOf(at));
    }
    widget->setEnabled(control.enabled());
    widget->setToolTip(toQt(control.toolTip()));

    switch (control.kind()) {
    case ControlKind::CommandButton:
        static_cast<QPushButton*>(widget)->setText(toQt(control.caption()));
        break;
    case ControlKind::ComboBox: {
        auto& model = static_cast<forms::ComboBox&>(control);
        auto* combo = static_cast<QComboBox*>(widget);
        // The line edit is an object of its own, which blocking the combo box does not silence.
        QSignalBlocker editBlocker(combo->lineEdit());
        const auto& entries = model.entries();
        auto& filled = window.lists[&control];
        auto [revision, count] = filled;
        // True when the list has only grown since the last fill, judged by the revision having
        // risen by as much as the count. Filled at revision 5 with 10 entries and now at 7 with
        // 12, it gets just the last two. At revision 6 with still 10 entries the test compares 1
        // with 0, and the list is filled afresh.
        bool appendedOnly = count <= entries.size() && combo->count() == static_cast<int>(count) &&
                            model.listRevision() - revision == entries.size() - count;
        if (!appendedOnly) {
            combo->clear();
            count = 0;
        }
        QStringList added;
        for (size_t i = count; i < entries.size(); ++i)
            added << toQt(entries[i]);
        auto& [inBox, inList] = window.widestEntry[&control];
        // New entries can only raise a maximum; after a fresh fill the old widest entry may be
        // gone, so measuring starts from nothing.
        if (!appendedOnly) inBox = inList = 0;
        const QFontMetrics boxMetrics(combo->lineEdit()->font()), listMetrics(combo->view()->font());
        for (const QString& entry : added) {
            inBox = std::max(inBox, boxMetrics.horizontalAdvance(entry));
            inList = std::max(inList, listMetrics.horizontalAdvance(entry));
        }
        if (!added.isEmpty()) combo->addItems(added);
        filled = {model.listRevision(), entries.size()};
        // The order matters: adding to an empty combo box makes Qt choose the first entry, and
        // choosing an entry overwrites the text. So the entries go first, then the model's index,
        // then its text.
        if (combo->currentIndex() != model.listIndex()) combo->setCurrentIndex(model.listIndex());
        QString text = toQt(model.text());
        if (combo->lineEdit()->text() != text) combo->setEditText(text);
        // A text longer than the box shows its start, as the user reads it.
        if (!combo->lineEdit()->hasFocus()) combo->lineEdit()->setCursorPosition(0);
        combo->setMaxVisibleItems(model.dropDownRows());
        if (!added.isEmpty() || !appendedOnly) fitDropDown(*combo, inList);
        // Done at every call, as the geometry was just reset and the text in the box may itself be
        // the widest.
        fitToEntries(window, control, *combo);
        break;
    }
    case ControlKind::CheckBox: {
        auto* box = static_cast<QCheckBox*>(widget);
        int value = static_cast<forms::CheckBox&>(control).value();
        box->setText(toQt(control.caption()));
        // The third state is open only while the model holds 2, so a click on an ordinary box goes
        // between on and off.
        box->setTristate(value == 2);
        box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
        break;
    }
    case ControlKind::OptionButton: {
        auto* option = static_cast<QRadioButton*>(widget);
        option->setText(toQt(control.caption()));
        option->setChecked(static_cast<forms::OptionButton&>(control).value());
        break;
    }
    case ControlKind::TextBox: {
        auto& model = static_cast<forms::TextBox&>(control);
        if (model.multiLine()) {
            auto* edit = static_cast<QPlainTextEdit*>(widget);
            QString text = toMultiLine(model.text());
            // setPlainText moves the cursor to the start and drops the undo history, so it is kept
            // for a real difference.
            if (edit->toPlainText() != text) edit->setPlainText(text);
        } else {
            auto* edit = static_cast<QLineEdit*>(widget);
            QString text = toQt(model.text());
            if (edit->text() != text) edit->setText(text);
        }
        break;
    }
    case ControlKind::Label:
        static_cast<QLabel*>(widget)->setText(captionWithoutAccessKeys(control.caption()));
        break;
    case ControlKind::PictureBox:
        static_cast<PictureWidget*>(widget)->setPicture(static_cast<forms::PictureBox&>(control).picture());
        break;
    case ControlKind::VScrollBar: {
        auto& model = static_cast<forms::VScrollBar&>(control);
        auto* bar = static_cast<QScrollBar*>(widget);
        // Qt wants the smaller bound first: Min 10 and Max 0 become the range 0 to 10, turned
        // round below. The range is set before the value, because Qt clamps the value to it.
        bar->setRange(std::min(model.min(), model.max()), std::max(model.min(), model.max()));
        // A bar whose Min stands above its Max counts upwards.
        bar->setInvertedAppearance(model.min() > model.max());
        bar->setSingleStep(model.smallChange());
        bar->setPageStep(model.largeChange());
        bar->setValue(model.value());
        break;
    }
    case ControlKind::Frame:
        static_cast<QGroupBox*>(widget)->setTitle(toQt(control.caption()));
        break;
    case ControlKind::Line:
        break;
    case ControlKind::MonthView: {
        auto day = common::dayOf(static_cast<forms::MonthView&>(control).value());
        static_cast<QCalendarWidget*>(widget)->setSelectedDate(
            QDate(static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
                  static_cast<int>(static_cast<unsigned>(day.day()))));
        break;
    }
    }
    // Done after the caption is set, since the fitting measures the text the widget holds.
    if (control.kind() == ControlKind::Label || control.kind() == ControlKind::CheckBox ||
        control.kind() == ControlKind::OptionButton)
        fitToText(window, control, *widget);
    widget->setVisible(control.visible());
    window.applying--;
}

// Builds the window on first use and brings it to the front. For a window that exists already only
// the form's own properties are applied again; changes to its controls must have come through
// refresh.
void FormViews::show(forms::Form& form)
{
    Window& window = windowFor(form);
    applyForm(window);
    window.applying++;
    window.widget->show();
    window.widget->raise();
    window.widget->activateWindow();
    // The page opens with the focus on its first control, so that Enter goes on rather than
    // pressing whichever button happened to come first.
    QWidget* focused = window.widget->focusWidget();
    // A page shown again keeps the focus where it was, unless that was on a button.
    if (!focused || qobject_cast<QPushButton*>(focused))
        for (forms::Control* control : form.tabOrder()) {
            QWidget* widget = window.widgets.at(control);
            // isVisibleTo asks whether the widget shows within its window, whatever the state of
            // the window itself.
            if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(window.widget.get()) &&
                widget->isEnabled()) {
                widget->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    window.applying--;
    if (onFormShown) onFormShown();
}

// Does nothing for a form that has no window. For a modal form it also ends the form's own loop,
// which lets showModal return.
void FormViews::hide(forms::Form& form)
{
    auto found = windows_.find(&form);
    if (found == windows_.end()) return;
    Window& window = *found->second;
    window.applying++;
    window.widget->hide();
    window.applying--;
    if (window.modalLoop) window.modalLoop->exit(0);
    checkShown();
}

// Shows the form and returns only when it is hidden or a handler has failed. Events are handled in
// a nested loop meanwhile, so one modal form can open another; loops_ works as a stack, the
// innermost loop last.
void FormViews::showModal(forms::Form& form, forms::Form* owner)
{
    Window& window = windowFor(form);
    applyForm(window);
    // An owner at (100, 100) of 800 by 600 has its centre at (499, 399) and a dialog of 200 by 100
    // has (99, 49), so the dialog goes to (400, 350).
    if (owner) {
        // Over the middle of its owner when it stands nowhere yet.
        if (QWidget* ownerWindow = windowOf(*owner); ownerWindow && form.left() == 0 && form.top() == 0)
            window.widget->move(ownerWindow->geometry().center() - window.widget->rect().center());
    }
    window.applying++;
    window.widget->setWindowModality(Qt::ApplicationModal);
    window.widget->show();
    window.widget->raise();
    window.widget->activateWindow();
    window.applying--;

    QEventLoop loop;
    window.modalLoop = &loop;
    loops_.push_back(&loop);
    // The form may have been hidden again while it was being shown. exit has no effect on a loop
    // that has not started, so entering it then would wait for a hide that has already happened.
    if (form.visible() && !failure_) loop.exec();
    loops_.pop_back();
    // Cleared before the loop goes out of scope, or a later hide would call exit on a loop that is
    // gone.
    window.modalLoop = nullptr;
    // A change of modality takes effect only on a hidden window, and after a failure the form may
    // still be up.
    if (!window.widget->isVisible()) window.widget->setWindowModality(Qt::NonModal);
    // Thrown into the code that opened the form; if that ran inside a guard, the guard catches it
    // and ends the loops outside as well.
    if (auto failure = takeFailure()) std::rethrow_exception(failure);
}

void FormViews::refreshForm(forms::Form& form)
{
    auto found = windows_.find(&form);
    if (found != windows_.end()) applyForm(*found->second);
}

// A form without a window is skipped: build reads the model's state when the window is made.
void FormViews::refresh(forms::Control& control)
{
    auto found = windows_.find(&control.form());
    if (found != windows_.end()) apply(*found->second, control);
}

// The widgets are taken out of controlsByWidget_ before they are destroyed, as their destruction
// can set off focus changes and events that controlAt would otherwise resolve to the form's
// controls.
void FormViews::forget(forms::Form& form)
{
    auto found = windows_.find(&form);
    if (found == windows_.end()) return;
    for (const auto& [control, widget] : found->second->widgets)
        controlsByWidget_.erase(widget);
    windows_.erase(found);
}

// Returns true when the key pressed a button, and eventFilter then swallows it. Only plain Enter
// and Esc count; the keypad flag is masked out so that the Enter of the number pad works too. If
// the handler fails, the result stays false.
bool FormViews::pressesButton(Window& window, forms::Control* control, const QKeyEvent& key)
{
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    const bool escape = key.key() == Qt::Key_Escape;
    if ((!enter && !escape) || (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    // An open drop-down list (or one that the key has just closed) and a text of several lines
    // keep their own Enter and Esc.
    if (QApplication::activePopupWidget() || listClosing_) return false;
    if (control && control->kind() == ControlKind::ComboBox &&
        static_cast<QComboBox*>(window.widgets.at(control))->view()->isVisible())
        return false;
    // Only Enter is held back here, since it makes a new line; Esc goes on to pressEscape.
    if (control && control->kind() == ControlKind::TextBox &&
        static_cast<forms::TextBox*>(control)->multiLine() && enter)
        return false;
    forms::Form& form = *window.form;
    bool pressed = false;
    guard([&] {
        // Enter on a button presses that button, as it always has.
        if (enter && control && control->kind() == ControlKind::CommandButton)
            pressed = UserInput::click(*control);
        else
            pressed = enter ? UserInput::pressEnter(form) : UserInput::pressEscape(form);
    });
    return pressed;
}

// Puts a step off until control is back in the event loop. A second step under the same key
// replaces the first but keeps its place in the row, so of ten requests with one key only the last
// runs. The timer is started by the first entry alone.
void FormViews::later(const void* key, std::function<void()> step)
{
    for (auto& [waitingKey, waitingStep] : waiting_)
        if (waitingKey == key) {
            waitingStep = std::move(step);
            return;
        }
    waiting_.emplace_back(key, std::move(step));
    if (waiting_.size() == 1) QTimer::singleShot(0, this, [this] { runWaitingSteps(); });
}

void FormViews::runWaitingSteps()
{
    // The list is emptied first: a step may call later itself, which then starts a new list with
    // its own timer and leaves this loop undisturbed.
    auto steps = std::exchange(waiting_, {});
    for (auto& [key, step] : steps)
        guard([&] { step(); });
}

// Runs before the watched object gets the event; returning true keeps the event from it.
bool FormViews::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide) {
        // A drop-down list closes on the Enter or Esc that picks or leaves it (its shortcut
        // check already closes it), and the same key then reaches the page: until the events of
        // that key are handled, the page's default and cancel buttons stay unpressed.
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->windowType() == Qt::Popup) {
            listClosing_ = true;
            QTimer::singleShot(0, this, [this] { listClosing_ = false; });
        }
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        Window* window = nullptr;
        forms::Control* control = controlAt(watched, &window);
        auto& key = static_cast<QKeyEvent&>(*event);
        if (!control) {
            // A window without a focused control still takes Enter and Esc.
            for (auto& entry : windows_)
                if (entry.second->widget.get() == watched) return pressesButton(*entry.second, nullptr, key);
            return false;
        }
        // Buttons come first: an Enter that presses one is not reported as KeyDown.
        if (pressesButton(*window, control, key)) return true;
        // F1 is reported whatever the kind of control and goes no further.
        if (key.key() == Qt::Key_F1) {
            guard([&] { UserInput::keyDown(*control, forms::keys::F1, shiftOf(key)); });
            return true;
        }
        // KeyDown of a combo box runs before the key reaches the text, as the pages expect.
        if (control->kind() == ControlKind::ComboBox) {
            auto* combo = static_cast<QComboBox*>(window->widgets.at(control));
            if (watched == combo->lineEdit())
                guard([&] {
                    UserInput::keyDown(*control, keyCodeOf(key), shiftOf(key));
                    refresh(*control);
                });
        }
        return false;
    }
    if (event->type() == QEvent::Move || event->type() == QEvent::Close) {
        // A plain variable, not a structured binding, so that the lambdas below may capture it.
        for (auto& entry : windows_) {
            auto& window = entry.second;
            if (window->widget.get() != watched) continue;
            if (event->type() == QEvent::Close) {
                // The model decides (QueryUnload); the window hides when the form does.
                event->ignore();
                guard([&] { UserInput::close(*window->form); });
                return true;
            }
            if (window->applying == 0) {
                QPoint at = window->widget->pos();
                forms::Form& model = *window->form;
                // Written back only when the pixel position differs. At 15 twips to the pixel a
                // form at 100 twips stands at pixel 7, and the event for placing it there would
                // otherwise turn 100 into 105.
                if (at.x() != pixelsX(model.left()) || at.y() != pixelsY(model.top()))
                    UserInput::moveForm(model, static_cast<long>(at.x()) * twipsPerPixelX_,
                                        static_cast<long>(at.y()) * twipsPerPixelY_);
            }
            return false;
        }
    }
    return false;
}

} // namespace platform::qt
