#include "platform/settingsfile/settingsfile.h"

#include "common/errors.h"
#include "common/text.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace platform::settingsfile {

namespace fs = std::filesystem;

namespace {

common::AppError badFile(const std::string& path, const std::string& problem)
{
    return common::AppError(common::err::badFile, "The settings file " + path + " " + problem, "settings");
}

// The member whose name matches without regard to case, or nullptr.
template <typename Json> auto findMember(Json& object, std::string_view name) -> decltype(&object.begin().value())
{
    for (auto it = object.begin(); it != object.end(); ++it)
        if (common::iequals(it.key(), name))
            return &it.value();
    return nullptr;
}

} // namespace

SettingsFile::SettingsFile(std::string path) : path_(std::move(path))
{
    std::error_code error;
    if (!fs::exists(path_, error))
        return;
    std::ifstream in(path_, std::ios::binary);
    if (!in)
        throw badFile(path_, "cannot be read.");
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().find_first_not_of(" \t\r\n") == std::string::npos)
        return; // an empty file is a fresh store
    try {
        root_ = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {
        throw badFile(path_, std::string("is not valid JSON (") + e.what() + ").");
    }
    if (!root_.is_object())
        throw badFile(path_, "does not hold a JSON object of application, section, key and text.");
    for (auto& [application, sections] : root_.items()) {
        if (!sections.is_object())
            throw badFile(path_, "has application \"" + application + "\" that is not an object of sections.");
        for (auto& [section, keys] : sections.items()) {
            if (!keys.is_object())
                throw badFile(path_, "has section \"" + section + "\" that is not an object of keys.");
            for (auto& [key, value] : keys.items())
                if (!value.is_string())
                    throw badFile(path_, "has key \"" + key + "\" whose value is not a text.");
        }
    }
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
    const auto* sections = findMember(root_, application);
    if (!sections)
        return std::nullopt;
    const auto* keys = findMember(*sections, section);
    if (!keys)
        return std::nullopt;
    const auto* value = findMember(*keys, key);
    if (!value)
        return std::nullopt;
    return value->template get<std::string>();
}

void SettingsFile::write(std::string_view application, std::string_view section, std::string_view key,
                         std::string_view value)
{
    auto* sections = findMember(root_, application);
    if (!sections)
        sections = &(root_[std::string(application)] = nlohmann::json::object());
    auto* keys = findMember(*sections, section);
    if (!keys)
        keys = &((*sections)[std::string(section)] = nlohmann::json::object());
    if (auto* stored = findMember(*keys, key))
        *stored = std::string(value);
    else
        (*keys)[std::string(key)] = std::string(value);
    save();
}

void SettingsFile::save() const
{
    fs::path target(path_);
    std::error_code error;
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), error);
    fs::path temporary = target;
    temporary += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << root_.dump(2) << '\n';
        out.flush();
        if (!out) {
            fs::remove(temporary, error);
            throw badFile(path_, "cannot be written.");
        }
    }
    fs::rename(temporary, target, error);
    if (error) {
        fs::remove(temporary, error);
        throw badFile(path_, "cannot be replaced.");
    }
}

} // namespace platform::settingsfile
