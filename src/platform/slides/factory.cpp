/*
 * Accepts one program name, ignoring case and surrounding blanks, and hands out application
 * objects that all share the single Server made with the factory, so what one changes the others
 * see.
 */
#include "platform/slides/factory.h"

#include "platform/slides/server.h"

#include "common/errors.h"
#include "common/text.h"

namespace platform::slides {

PresentationFactory::PresentationFactory(platform::Desktop& desktop, platform::SettingsStore& settings,
                                         std::function<NewPresentationPlace()> placeOfNew)
    : server_(std::make_shared<Server>(desktop, settings, std::move(placeOfNew)))
{
}

PresentationFactory::~PresentationFactory() = default;

std::shared_ptr<platform::PowerPointApplication> PresentationFactory::create(const std::string& progId)
{
    if (!common::iequals(common::trim(progId), "PowerPoint.application"))
        throw common::AppError(common::err::cannotCreateObject,
                               "ActiveX component can't create object: " + progId, "PowerPoint");
    return makeApplication(server_);
}

void PresentationFactory::setVersion(const std::string& version)
{
    // Applications handed out earlier report the new version too, since they read it from the
    // shared server.
    server_->version = version;
}

void PresentationFactory::finish()
{
    server_->finish();
}

} // namespace platform::slides
