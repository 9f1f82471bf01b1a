#include "platform/settingsfile/settingsfile.h"

#include "common/errors.h"
#include "common/text.h"
#include "common/utf8.h"
#include "platform/files/regularfile.h"
#include "platform/files/replacingfile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

namespace platform::settingsfile {

namespace fs = std::filesystem;

namespace {

common::AppError badFile(const std::string& path, const std::string& problem)
{
    return common::AppError(common::err::badFile, "The settings file " + path + " " + problem, "settings");
}

// The member whose name matches without regard to case, or nullptr.
template <typename Json>
auto findMember(Json& object, std::string_view name) -> decltype(&object.begin().value())
{
    for (auto it = object.begin(); it != object.end(); ++it)
        if (common::iequals(it.key(), name)) return &it.value();
    return nullptr;
}

// Settings text as a store: application -> section -> key -> text; `path` names it in messages.
nlohmann::json parsed(const std::string& text, const std::string& path)
{
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return nlohmann::json::object();
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw badFile(path, "is not valid JSON (at byte " + std::to_string(e.byte) + ").");
    } catch (const nlohmann::json::exception&) {
        throw badFile(path, "is not valid JSON.");
    }
    if (!root.is_object())
        throw badFile(path, "does not hold a JSON object of application, section, key and text.");
    for (auto& [application, sections] : root.items()) {
        if (!sections.is_object())
            throw badFile(path, "has application \"" + application + "\" that is not an object of sections.");
        for (auto& [section, keys] : sections.items()) {
            if (!keys.is_object())
                throw badFile(path, "has section \"" + section + "\" that is not an object of keys.");
            for (auto& [key, value] : keys.items())
                if (!value.is_string())
                    throw badFile(path, "has key \"" + key + "\" whose value is not a text.");
        }
    }
    return root;
}

// The store as the file holds it now; an absent or empty file is a fresh store.
nlohmann::json load(const std::string& path)
{
    std::error_code error;
    if (!fs::exists(path, error)) return nlohmann::json::object();
    // Only a regular file is a store: a pipe or a device under its name is never waited on.
    platform::files::RegularFile in(path);
    if (!in.isOpen())
        throw badFile(path, errno == EINVAL ? "cannot be read: it is not a file." : "cannot be read.");
    std::stringstream text;
    text << in.rdbuf();
    return parsed(text.str(), path);
}

// The value of application/section/key in a store, or nullptr; names compare without case.
template <typename Json>
auto findValue(Json& root, std::string_view application, std::string_view section, std::string_view key)
    -> decltype(&root.begin().value())
{
    auto* sections = findMember(root, application);
    auto* keys = sections ? findMember(*sections, section) : nullptr;
    return keys ? findMember(*keys, key) : nullptr;
}

// Holds the lock of the store's folder for one write, so that two programs writing at once take
// turns. The folder is locked, not a file of its own beside the store: the store is replaced by a
// rename, and a lock file would stay beside every store for good. A store reached through a link is
// locked where it is written.
class WriteLock {
  public:
    explicit WriteLock(const std::string& path)
    {
        const fs::path target(platform::files::writtenPath(path));
        const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
        std::error_code error;
        fs::create_directories(folder, error);
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0) {
            if (fd_ >= 0) ::close(fd_);
            throw badFile(path, "cannot be locked for writing.");
        }
    }
    ~WriteLock()
    {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

  private:
    int fd_ = -1;
};

// What a run killed while it wrote the store left (`<store>.tmp<pid>` of a process that is gone);
// called under the write lock, so no live writer's file is taken.
void removeAbandonedTemporaries(const fs::path& target)
{
    const std::string prefix = target.filename().string() + ".tmp";
    std::error_code error;
    for (const auto& entry :
         fs::directory_iterator(target.parent_path().empty() ? "." : target.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string pid = name.substr(prefix.size());
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        if (::kill(static_cast<pid_t>(std::stol(pid)), 0) != 0 && errno == ESRCH)
            fs::remove(entry.path(), error);
    }
}

} // namespace

SettingsFile::SettingsFile(std::string path, const std::string& runSettings) : path_(std::move(path))
{
    run_ = parsed(runSettings, "of this run (DRAYLINE_RUN_SETTINGS)");
    root_ = load(path_);
}

std::string SettingsFile::defaultRunSettings()
{
    const char* text = std::getenv("DRAYLINE_RUN_SETTINGS");
    return text ? text : "";
}

std::string SettingsFile::defaultPath()
{
    if (const char* explicitPath = std::getenv("DRAYLINE_SETTINGS"); explicitPath && *explicitPath)
        return explicitPath;
    fs::path base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        base = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".config";
    else
        base = ".";
    return (base / "drayline" / "zozuve.json").string();
}

std::optional<std::string> SettingsFile::read(std::string_view application, std::string_view section,
                                              std::string_view key) const
{
    const auto* value = findValue(run_, application, section, key);
    if (!value) value = findValue(root_, application, section, key);
    if (!value) return std::nullopt;
    return value->template get<std::string>();
}

void SettingsFile::write(std::string_view application, std::string_view section, std::string_view key,
                         std::string_view value)
{
    if (!common::isUtf8(value) || !common::isUtf8(key))
        throw badFile(path_, "cannot keep the text of \"" + common::leftChars(key, 60) +
                                 "\": it is not UTF-8 text (a file name in another encoding?).");
    if (auto* own = findValue(run_, application, section, key)) {
        *own = std::string(value);
        return;
    }
    // Another program (the charting application's menus) may have written since: the key goes
    // into the store as the file holds it now, under the lock, so that nothing of theirs is lost.
    WriteLock lock(path_);
    root_ = load(path_);
    auto* sections = findMember(root_, application);
    if (!sections) sections = &(root_[std::string(application)] = nlohmann::json::object());
    auto* keys = findMember(*sections, section);
    if (!keys) keys = &((*sections)[std::string(section)] = nlohmann::json::object());
    if (auto* stored = findMember(*keys, key))
        *stored = std::string(value);
    else
        (*keys)[std::string(key)] = std::string(value);
    save();
}

void SettingsFile::save() const
{
    // A store reached through a symbolic link is written where the link points; the link stays.
    const fs::path target(platform::files::writtenPath(path_));
    std::error_code error;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);
    // The text is made before any file is: a store that cannot be written leaves nothing behind.
    std::string text;
    try {
        text = root_.dump(2) + '\n';
    } catch (const nlohmann::json::exception&) {
        throw badFile(path_, "cannot be written: it would hold a text that is not UTF-8.");
    }
    removeAbandonedTemporaries(target);
    fs::path temporary = target;
    temporary += ".tmp" + std::to_string(::getpid());
    // Written with the system's own calls, so that a failure names its cause (a full disk).
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    int failure = fd < 0 ? errno : 0;
    for (size_t at = 0; failure == 0 && at < text.size();) {
        const ssize_t written = ::write(fd, text.data() + at, text.size() - at);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0)
            failure = written == 0 ? ENOSPC : errno;
        else
            at += static_cast<size_t>(written);
    }
    if (fd >= 0 && ::close(fd) != 0 && failure == 0) failure = errno;
    if (failure != 0) {
        fs::remove(temporary, error);
        throw badFile(path_, std::string("cannot be written: ") + std::strerror(failure) + ".");
    }
    // The new file keeps the permissions of the one it replaces (a store kept private stays so).
    const auto permissions = fs::status(target, error).permissions();
    if (!error && permissions != fs::perms::unknown) fs::permissions(temporary, permissions, error);
    fs::rename(temporary, target, error);
    if (error) {
        fs::remove(temporary, error);
        throw badFile(path_, "cannot be replaced.");
    }
}

} // namespace platform::settingsfile
