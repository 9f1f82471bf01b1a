#pragma once
// One Qt window per form, built from its controls: positions from twips, the model's state shown,
// and what the user does handed to the model (forms::UserInput) in the focus order.
#include "platform/forms.h"

#include <QObject>
#include <QRect>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class QComboBox;
class QEventLoop;
class QKeyEvent;
class QWidget;

namespace platform::qt {

class FormViews : public QObject, public forms::FormHost {
  public:
    FormViews(int twipsPerPixelX, int twipsPerPixelY);
    ~FormViews() override;

    void show(forms::Form& form) override;
    void hide(forms::Form& form) override;
    void showModal(forms::Form& form, forms::Form* owner) override;
    void refreshForm(forms::Form& form) override;
    void refresh(forms::Control& control) override;
    void forget(forms::Form& form) override;
    // Posted behind the input that waits; a newer step under the same key replaces a waiting one.
    void later(const void* key, std::function<void()> step) override;
    // Runs the steps that wait now (a test's way to see what a posted step did).
    void runWaitingSteps();

    // The window of a form once it was shown, and the widget of a control in it.
    QWidget* windowOf(const forms::Form& form) const;
    QWidget* widgetOf(const forms::Control& control) const;
    bool anyFormShown() const;
    // The captions of the forms shown now.
    std::vector<std::string> shownCaptions() const;
    // Called after a form was shown.
    std::function<void()> onFormShown;

    // A handler's exception cannot travel through Qt's event loop: it is kept here, the running
    // loops stop, and whoever runs the loop throws it again.
    void fail(std::exception_ptr failure);
    std::exception_ptr takeFailure();
    bool failed() const { return failure_ != nullptr; }

    // Runs the windows until no form is shown any more or a handler failed; then throws what the
    // handler threw (common::ProgramEnd when the program ended there).
    void run();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Window;
    Window& windowFor(forms::Form& form);
    void build(Window& window);
    QWidget* makeWidget(Window& window, forms::Control& control, QWidget* parent);
    void applyForm(Window& window);
    void apply(Window& window, forms::Control& control);
    forms::Control* controlAt(QObject* object, Window** window = nullptr) const;
    // A label, check box or option button widened to show its whole caption where there is room.
    void fitToText(Window& window, forms::Control& control, QWidget& widget);
    // A combo box widened to its longest entry where there is room.
    void fitToEntries(Window& window, forms::Control& control, QComboBox& combo);
    // The pixels from the widget's left to the next control on its row, or to the window's edge.
    int roomRightOf(Window& window, const forms::Control& control, const QWidget& widget, int needed);
    // Enter and Esc press the form's default and cancel buttons; true when the key was used.
    bool pressesButton(Window& window, forms::Control* control, const QKeyEvent& key);
    template <typename Step> void guard(Step&& step);
    void checkShown();
    int pixelsX(long twips) const;
    int pixelsY(long twips) const;
    // Where a control's widget stands, from the bounds its form gives it (at least a pixel square).
    QRect placeOf(const forms::Bounds& at) const;

    int twipsPerPixelX_;
    int twipsPerPixelY_;
    std::unordered_map<const forms::Form*, std::unique_ptr<Window>> windows_;
    std::unordered_map<const QObject*, forms::Control*> controlsByWidget_;
    std::vector<QEventLoop*> loops_;
    std::exception_ptr failure_;
    bool checkPending_ = false;
    bool listClosing_ = false; // a drop-down list closed, and the input that closed it is not done
    std::vector<std::pair<const void*, std::function<void()>>> waiting_;
};

} // namespace platform::qt
