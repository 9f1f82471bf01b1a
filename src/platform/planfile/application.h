#pragma once
// The Microsoft Project application of the plan server: the open plans, the active one, the view
// and selection answers, the texts, and a journal of the members that have no effect on a file.
#include "platform/msproject.h"
#include "platform/planfile/options.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::planfile {

class PlanDocument;

class PlanApplication : public ProjectApplication, public std::enable_shared_from_this<PlanApplication> {
  public:
    explicit PlanApplication(std::shared_ptr<ServerOptions> options) : options_(std::move(options)) {}

    std::shared_ptr<ProjectApplication> application() override;
    bool fileopen(const std::string& path, bool readOnly) override;
    bool fileopen() override;
    std::shared_ptr<Project> activeproject() override;
    std::shared_ptr<ProjectSelection> activeselection() override;
    std::shared_ptr<Project> addProject() override;
    void selectall() override;
    void viewapply(const std::string& name) override;
    void outlineshowalltasks() override;
    void outlineshowsubtasks() override;
    bool find(const std::string& field, const std::string& test, const Variant& value) override;
    std::string durationformat(double minutes, long units) override;
    std::string version() override;
    std::string listseparator() override;
    std::string decimalseparator() override;
    int startweekon() override;
    void appminimize() override;
    void appmaximize() override;
    void apprestore() override;
    std::shared_ptr<ProjectWindow> ActiveWindow() override;
    void WindowState(int state) override;
    void Visible(bool visible) override;
    void TableEdit(const std::vector<Variant>& arguments) override;
    void TableApply(const std::string& name) override;
    void setrowheight(long rows, long taskUniqueId, bool useUniqueId) override;
    void TimescaleEdit(const std::vector<Variant>& arguments) override;
    void ZoomTimescale(const std::vector<Variant>& arguments) override;
    void baselinesave(bool all) override;
    std::vector<std::string> writeNewPlans(const std::string& folder) override;

    // The plan open under that path, opening it first when it is not; it becomes the active plan.
    std::shared_ptr<PlanDocument> open(const std::string& path);
    // Calls of the members above, one line each: "TableApply(afentry1)".
    const std::vector<std::string>& journal() const { return journal_; }
    void record(const std::string& line) { journal_.push_back(line); }
    bool minimized() const { return minimized_; }
    bool visible() const { return visible_; }
    // writeNewPlans into the output folder (the working folder when none is set): what the end
    // of the program writes of plans a run left unwritten (after a failure or Esc).
    std::vector<std::string> flushNewPlans();
    // The plans made by addProject, in order.
    const std::vector<std::shared_ptr<PlanDocument>>& newPlans() const { return newPlans_; }

  private:
    std::shared_ptr<PlanDocument> active() const;
    std::shared_ptr<PlanDocument> activeOrFail(const char* member) const;

    std::shared_ptr<ServerOptions> options_;
    std::vector<std::shared_ptr<PlanDocument>> plans_;
    std::vector<std::shared_ptr<PlanDocument>> newPlans_;
    std::shared_ptr<PlanDocument> active_;
    std::vector<std::string> journal_;
    size_t flushed_ = 0;
    bool minimized_ = false;
    bool visible_ = true;
    int windowState_ = 0;
};

} // namespace platform::planfile
