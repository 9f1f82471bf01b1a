/*
 * Turns pointers held in Program into references, throwing an AppError where the pointer is null.
 * A missing factory raises the number on which handleerror ends the program; an unbound object
 * raises one from which handleerror returns. Callers get no ownership, so a reference must not be
 * kept once Program rebinds or releases the object.
 */
#include "startup/objects.h"

#include "common/errors.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"

namespace startup {

namespace {

[[noreturn]] void noObject(const char* source)
{
    throw common::AppError(common::err::objectRequired, "Object required", source);
}

[[noreturn]] void noServer(const char* source)
{
    throw common::AppError(common::err::cannotCreateObject, "ActiveX component can't create object", source);
}

} // namespace

platform::DraylineFactory& draylineFactory(Program& p)
{
    if (!p.os.drayline) noServer("drayline");
    return *p.os.drayline;
}

platform::ProjectFactory& projectFactory(Program& p)
{
    if (!p.os.msproject) noServer("MSProject.application");
    return *p.os.msproject;
}

platform::DraylineObject& wizardChart(Program& p)
{
    if (!p.startup.objdraywizard) noObject("objdraywizard");
    return *p.startup.objdraywizard;
}

// May be the same object as wizardChart: GetTheObjectsAlready copies objdraywizard into
// objdrayline before a build.
platform::DraylineObject& builderChart(Program& p)
{
    if (!p.builder.objdrayline) noObject("objdrayline");
    return *p.builder.objdrayline;
}

platform::ProjectApplication& wizardProjectApplication(Program& p)
{
    if (!p.startup.objprojectapplication) noObject("objprojectapplication");
    return *p.startup.objprojectapplication;
}

platform::Project& wizardProject(Program& p)
{
    if (!p.startup.objwizardproject) noObject("objwizardproject");
    return *p.startup.objwizardproject;
}

} // namespace startup
