#pragma once
// What every wizard page shares: one window size, the place of the preview picture and the
// button row along the bottom, with what the row's buttons do on every page.
#include "platform/forms.h"

#include <functional>
#include <string>

struct Program;

namespace wizard {

// Twips. Every page has the same size and stands at the shared position, so that to the user the
// wizard is one window whose content changes.
inline constexpr long pageWidth = 9840;
inline constexpr long pageHeight = 6900;
// The live preview stands on the right of every page that has one.
inline constexpr platform::forms::Bounds previewBounds{5160, 600, 4440, 3420};
// The left part of a page, where its own controls stand.
inline constexpr long contentLeft = 240;
inline constexpr long contentWidth = 4680;
inline constexpr long buttonTop = 6300;

// The buttons whose page change the page flow decides.
enum class Button { Next, Back, Main };

// When a button of the row runs the page's saving step.
enum class SaveWhen { never, before, after };

struct SaveSteps {
    SaveWhen next = SaveWhen::before;
    SaveWhen back = SaveWhen::before;
    SaveWhen main = SaveWhen::never;
    SaveWhen finish = SaveWhen::before;
    SaveWhen cancel = SaveWhen::never;
};

class WizardPage : public platform::forms::Form {
  public:
    // helpContextId 0: the page's Help button does nothing.
    WizardPage(Program& p, std::string name, std::string caption, long helpContextId);

    long contextId() const { return helpContextId_; }
    // Next, Back or Main as the page flow routes it, with the page's saving step around it.
    void press(Button button);

    platform::forms::CommandButton Main{*this, "Main", {contentLeft, buttonTop, 720, 375}, "| <<"};
    platform::forms::CommandButton Cancel{*this, "Cancel", {1080, buttonTop, 1000, 375}, "Cancel"};
    platform::forms::CommandButton Back{*this, "Back", {5040, buttonTop, 1000, 375}, "< Back"};
    platform::forms::CommandButton Next{*this, "Next", {6120, buttonTop, 1000, 375}, "Next >"};
    platform::forms::CommandButton Finish{*this, "Finish", {7200, buttonTop, 1000, 375}, "Finish"};
    platform::forms::CommandButton Helpbutton{*this, "Helpbutton", {8640, buttonTop, 960, 375}, "Help"};

  protected:
    // The page's saving step (its own Part names it) and the buttons that run it. Set once, by
    // the page's constructor.
    void setSaveStep(std::function<void()> save, SaveSteps when);
    // What the page does when it loads; every page first takes the shared wizard position.
    virtual void formLoad();

    Program& p;

  private:
    void runSave(SaveWhen when, SaveWhen now);
    long helpContextId_;
    std::function<void()> save_;
    SaveSteps when_;
};

// Runs a step on the working chart: an error of it gets the common error message, and the page
// stays as it is while the wizard goes on.
void reportingErrors(Program& p, const std::function<void()>& step);

// The two modeless dialogs and the date picker: their own size, their own buttons.
class WizardDialog : public platform::forms::Form {
  public:
    WizardDialog(Program& p, std::string name, std::string caption, platform::forms::Bounds size);

  protected:
    Program& p;
};

} // namespace wizard
