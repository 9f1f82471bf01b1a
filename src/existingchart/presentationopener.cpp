// The presentation opener: the presentation named by "pptfile", at slide "pptpage".
#include "common/text.h"
#include "existingchart/operations.h"
#include "platform/desktop.h"
#include "platform/powerpoint.h"
#include "platform/services.h"
#include "program/program.h"
#include "startup/errorroutine.h"
#include "startup/registry.h"

namespace existingchart {

namespace {

void errorBox(Program& p, const common::AppError& error)
{
    p.os.desktop->messageBox("error: " + error.description, platform::MessageButtons::OK);
}

} // namespace

// Works in two guarded stages, first getting a visible PowerPoint and then finding or opening the
// presentation, so that a failure in each gets its own messages. Every path finishes in
// Endprogram, as the function must not return.
void startPPT(Program& p)
{
    // Nothing to open after Esc or without a presentation named.
    if (p.builder.escapepressed) startup::Endprogram(p, common::EndReason::failed);
    // "xxx" is the default that marks a value as not set; the checks below compare against it.
    const std::string pptfile = startup::getregistrysetting(p, "pptfile", "xxx").toText();
    const std::string pptpage = startup::getregistrysetting(p, "pptpage", "xxx").toText();
    if (pptfile == "xxx") startup::Endprogram(p, common::EndReason::failed);

    std::shared_ptr<platform::PowerPointApplication> powerpoint;
    try {
        // Throwing here sends a missing PowerPoint service through the same two message boxes as a
        // failed create.
        if (!p.os.powerpoint)
            throw common::AppError(common::err::cannotCreateObject,
                                   "ActiveX component can't create object: PowerPoint.application",
                                   "PowerPoint");
        powerpoint = p.os.powerpoint->create("PowerPoint.application");
        powerpoint->setVisible(true);
    } catch (const common::AppError& error) {
        errorBox(p, error);
        p.os.desktop->messageBox(
            "Problem creating PowerPoint object.  Be sure PowerPoint is correctly installed.",
            platform::MessageButtons::OK);
        startup::Endprogram(p, common::EndReason::failed);
    }

    try {
        // A page that was never set would select slide 0, which no presentation has: slide 1 it is.
        std::int16_t page = common::valShort(pptpage);
        if (pptpage == "xxx") page = 1;
        auto open = powerpoint->presentations();
        // The collection counts from 1, so the last index is count itself.
        for (long i = 1; i <= open->count(); ++i) {
            auto presentation = open->Item(i);
            // Full names are compared without regard to case: "C:\Plans\A.pptx" matches
            // "c:\plans\a.pptx", but a bare "a.pptx" does not and goes on to Open.
            if (common::lcase(presentation->fullname()) == common::lcase(pptfile)) {
                presentation->Slides()->Item(page)->Select();
                startup::Endprogram(p);
            }
        }
        // Reached only when no open presentation matched, since a match ends the program inside
        // the loop.
        open->Open(pptfile);
        powerpoint->activepresentation()->Slides()->Item(1)->Select();
        // Slide 1 is already selected when this runs, so a page that cannot be selected fails only
        // after the presentation is open.
        powerpoint->activepresentation()->Slides()->Item(page)->Select();
    } catch (const common::AppError& error) {
        errorBox(p, error);
        startup::Endprogram(p, common::EndReason::failed);
    }
    startup::Endprogram(p);
}

} // namespace existingchart
