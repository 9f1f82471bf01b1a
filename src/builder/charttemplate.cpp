/*
 * Builds a template path under the system folder from the chart type's name and has the wizard's
 * charting object load it; an AppError is reported here and does not reach the caller.
 */
#include "builder/charttemplate.h"

#include "common/errors.h"
#include "common/text.h"
#include "platform/drayline.h"
#include "program/program.h"
#include "startup/errorroutine.h"

namespace builder {

void loadcharttypetemplate(Program& p, std::string& typeName)
{
    // The caller's string is changed before the load and stays so if it fails.
    typeName = common::lcase(common::replaceAll(typeName, " ", ""));
    const std::string path = common::trim(p.startup.sysfolder + "msp\\" + typeName + ".dya");
    try {
        if (!p.startup.objdraywizard)
            throw common::AppError(common::err::objectRequired, "Object required", "loadcharttypetemplate");
        p.startup.objdraywizard->loadfileastemplate(path);
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
    }
}

} // namespace builder
