/*
 * Turns errors into one message for the user and ends the program by throwing common::ProgramEnd,
 * so callers unwind and nothing after the call runs. handleerror builds its text from
 * errormessagetext and reaches Endprogram for two error numbers alone; cleanup reaches it on every
 * call. The status and page helpers work on chart objects that must already be bound.
 */
#include "startup/errorroutine.h"

#include "common/text.h"
#include "platform/desktop.h"
#include "platform/drayline.h"
#include "program/program.h"

namespace startup {

namespace {

bool isRegistrationError(long number)
{
    return number == common::err::cannotCreateObject || number == common::err::unknownMember;
}

} // namespace

std::string errormessagetext(const Program& p, const common::AppError& error)
{
    std::string first;
    if (isRegistrationError(error.number))
        first = "Possible registration error.  Choose Tools-Files and Automation.  Then run Bindmend.exe to "
                "correct problem.";
    else
        first = "Error #: " + common::str(static_cast<double>(error.number)) + " Desc: " + error.description;
    first += " Source: " + error.source;
    std::string second = "Task:" + common::str(static_cast<double>(p.builder.currentline)) +
                         " Function: " + p.startup.toplevelfunction + " " + p.startup.statustext;
    return first + "  " + second + "  " + p.startup.errorcontext;
}

void handleerror(Program& p, const common::AppError& error)
{
    // Counted and logged before the message and the possible throw, so a fatal error is recorded
    // too.
    ++p.startup.errorsshown;
    if (p.startup.projectinterfacetype == "refresh") p.up.logrefresherror(p, error);
    p.os.desktop->messageBox(errormessagetext(p, error), platform::MessageButtons::OK);
    if (isRegistrationError(error.number)) Endprogram(p, common::EndReason::failed);
}

void Endprogram(Program&, common::EndReason reason)
{
    throw common::ProgramEnd{reason};
}

void cleanup(Program& p, common::EndReason reason)
{
    // Files go first, because Endprogram throws and does not return.
    if (p.startup.tempfilesmade) p.up.KillTempFiles(p);
    Endprogram(p, reason);
}

void showstatus(Program& p, const std::string& text)
{
    if (!p.startup.objdraywizard)
        throw common::AppError(common::err::objectRequired, "Object required", "showstatus");
    p.startup.objdraywizard->setstatusmessage(text);
}

void checkpagebreak(Program& p)
{
    auto& b = p.builder;
    if (b.linesperpage < 2) b.linesperpage = 12;
    // With 12 lines a page, row 12 gives 11 / 12 + 1 = page 1 and row 13 gives page 2.
    int page = static_cast<int>((b.currentrow - 1) / b.linesperpage) + 1;
    if (page > b.currentpage) {
        b.objdrayline->setcurrentpage(page);
        b.currentpage = page;
    }
}

} // namespace startup
