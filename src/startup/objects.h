#pragma once
// The automation objects of the start-up, reached with the failure the program expects
// (424 for an object that is not bound, 429 for a server that cannot be created).
#include <memory>
#include <string>

struct Program;

namespace platform {
class DraylineObject;
class DraylineFactory;
class ProjectFactory;
class Project;
class ProjectApplication;
} // namespace platform

namespace startup {

platform::DraylineFactory& draylineFactory(Program& p);
platform::ProjectFactory& projectFactory(Program& p);
platform::DraylineObject& wizardChart(Program& p);
platform::DraylineObject& builderChart(Program& p);
platform::ProjectApplication& wizardProjectApplication(Program& p);
// The plan the wizard shows (objwizardproject).
platform::Project& wizardProject(Program& p);

} // namespace startup
