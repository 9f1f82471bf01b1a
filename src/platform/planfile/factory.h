#pragma once
// The plan server's way in: creates the one Microsoft Project application over plan files and
// binds plans by path. The clock, date order, File Open answer and output folder can be set.
#include "platform/msproject.h"
#include "platform/planfile/options.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Desktop;
}

namespace platform::planfile {

class PlanApplication;

class PlanFileFactory : public platform::ProjectFactory {
  public:
    PlanFileFactory();
    // The File Open dialog of `fileopen()` is the desktop's.
    explicit PlanFileFactory(platform::Desktop* desktop);

    std::shared_ptr<ProjectApplication> create(const std::string& progId) override;
    std::shared_ptr<Project> bindDocument(const std::string& path) override;

    // At the end of the program: writes the plans the export made and left unwritten into the
    // output folder (see PlanApplication::flushNewPlans); answers their paths.
    std::vector<std::string> finish();
    // The one application of this factory (the same object every create gives).
    std::shared_ptr<PlanApplication> application();

    void setClock(std::function<common::DateTime()> clock);
    void setDateOrder(common::DateOrder order);
    // What the File Open dialog answers from now on: a path, or nullopt for Cancel.
    void setFileDialogAnswer(std::optional<std::string> path);
    void setOutputFolder(std::string folder);
    // The application's version text ("9.0", "11.0"); by default the active plan's.
    void setVersion(std::string version);
    void setSeparators(std::string list, std::string decimal);
    // A Windows drive prefix ("C:") read from a folder of this machine.
    void mapDrive(std::string prefix, std::string folder);
    // Whether task 0 is shown as the first row of the task views.
    void setShowProjectSummaryTask(bool show);
    const ServerOptions& options() const { return *options_; }

  private:
    std::shared_ptr<ServerOptions> options_;
    std::shared_ptr<PlanApplication> application_;
};

} // namespace platform::planfile
