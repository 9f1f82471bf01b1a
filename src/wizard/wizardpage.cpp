#include "wizard/wizardpage.h"

#include "platform/desktop.h"
#include "program/program.h"
#include "startup/errorroutine.h"
#include "wizard/pageflow.h"

namespace wizard {

WizardPage::WizardPage(Program& p, std::string name, std::string caption, long helpContextId)
    : Form(std::move(name)), p(p), helpContextId_(helpContextId)
{
    {
        auto design = designing();
        setCaption(caption);
        move(0, 0, pageWidth, pageHeight);
        // Enter goes on (Finish where there is no next page), Esc cancels; Tab goes through the
        // page's own controls first, then along the button row as it stands, left to right.
        Next.setDefault(true);
        Finish.setDefault(true);
        Cancel.setCancel(true);
        setTabLast({&Main, &Cancel, &Back, &Next, &Finish, &Helpbutton});
    }
    onLoad = [this] { formLoad(); };
    Next.onClick = [this] { press(Button::Next); };
    Back.onClick = [this] { press(Button::Back); };
    Main.onClick = [this] { press(Button::Main); };
    Finish.onClick = [this] {
        runSave(when_.finish, SaveWhen::before);
        this->p.up.makedraylinechart(this->p);
        // The build ends the program; should it come back, the run ends here all the same.
        startup::cleanup(this->p, common::EndReason::failed);
    };
    Cancel.onClick = [this] {
        runSave(when_.cancel, SaveWhen::before);
        startup::cleanup(this->p, common::EndReason::cancelled);
    };
    Helpbutton.onClick = [this] {
        if (helpContextId_ > 0) this->p.os.desktop->showHelp(this->p.startup.helpfile, helpContextId_);
    };
    // The close box is the page's Cancel: the program ends, the temporary bitmaps deleted, and the
    // window stays should the Cancel of the page come back.
    onQueryUnload = [this](int& cancel, int) {
        cancel = 1;
        if (auto cancelled = Cancel.onClick) cancelled();
    };
}

void WizardPage::setSaveStep(std::function<void()> save, SaveSteps when)
{
    save_ = std::move(save);
    when_ = when;
}

void WizardPage::runSave(SaveWhen when, SaveWhen now)
{
    if (when == now && save_) save_();
}

void WizardPage::press(Button button)
{
    if (button == Button::Main && name() == "ChartTypes") return;
    const SaveWhen when = button == Button::Next   ? when_.next
                          : button == Button::Back ? when_.back
                                                   : when_.main;
    runSave(when, SaveWhen::before);
    route(p, *this, button);
    runSave(when, SaveWhen::after);
}

void WizardPage::formLoad()
{
    move(p.startup.wizardleft, p.startup.wizardtop);
}

void reportingErrors(Program& p, const std::function<void()>& step)
{
    try {
        step();
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
    }
}

WizardDialog::WizardDialog(Program& p, std::string name, std::string caption, platform::forms::Bounds size)
    : Form(std::move(name)), p(p)
{
    auto design = designing();
    setCaption(caption);
    move(size.left, size.top, size.width, size.height);
    // Esc closes a dialog as its close box does, taking nothing of it.
    setClosesOnEscape(true);
}

} // namespace wizard
