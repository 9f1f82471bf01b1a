/*
 * Holds one options object and the one application built on it, and hands both out behind the
 * factory interface. The constructor makes the two, and the setters then change the shared options
 * in place without calling the application. Opening a plan and the closing write go straight
 * through to the application.
 */
#include "platform/planfile/factory.h"

#include "common/errors.h"
#include "common/text.h"
#include "platform/planfile/application.h"
#include "platform/planfile/plandocument.h"

namespace platform::planfile {

PlanFileFactory::PlanFileFactory() : PlanFileFactory(nullptr) {}

PlanFileFactory::PlanFileFactory(platform::Desktop* desktop) : options_(std::make_shared<ServerOptions>())
{
    // Set before the application is built, so that its constructor already finds the desktop; null
    // after the default constructor.
    options_->desktop = desktop;
    application_ = std::make_shared<PlanApplication>(options_);
}

std::shared_ptr<ProjectApplication> PlanFileFactory::create(const std::string& progId)
{
    std::string id = common::lcase(common::trim(progId));
    if (id == "msproject.application" || id == "msproject.application.9" || id == "msproject.application.8")
        return application_;
    // The match above ignores case and outer blanks, but the error carries the id as it was
    // passed.
    throw common::AppError(common::err::cannotCreateObject, "ActiveX component can't create object", progId);
}

std::shared_ptr<Project> PlanFileFactory::bindDocument(const std::string& path)
{
    return application_->open(path);
}

std::vector<std::string> PlanFileFactory::finish()
{
    return application_->flushNewPlans();
}

std::shared_ptr<PlanApplication> PlanFileFactory::application()
{
    return application_;
}

void PlanFileFactory::setClock(std::function<common::DateTime()> clock)
{
    options_->clock = std::move(clock);
}
void PlanFileFactory::setDateOrder(common::DateOrder order)
{
    options_->dateOrder = order;
}

void PlanFileFactory::setFileDialogAnswer(std::optional<std::string> path)
{
    // Kept apart from the path, because nullopt is itself an answer (Cancel) and would otherwise
    // look like no answer given.
    options_->answerSet = true;
    options_->fileDialogAnswer = std::move(path);
}

void PlanFileFactory::setOutputFolder(std::string folder)
{
    options_->outputFolder = std::move(folder);
}
void PlanFileFactory::setVersion(std::string version)
{
    options_->version = std::move(version);
}

void PlanFileFactory::setSeparators(std::string list, std::string decimal)
{
    options_->listSeparator = std::move(list);
    options_->decimalSeparator = std::move(decimal);
}

void PlanFileFactory::mapDrive(std::string prefix, std::string folder)
{
    // A prefix mapped again takes the new folder.
    options_->drives[std::move(prefix)] = std::move(folder);
}

void PlanFileFactory::setShowProjectSummaryTask(bool show)
{
    options_->showProjectSummaryTask = show;
}

} // namespace platform::planfile
