#pragma once
// The one bundle of implementations that app/ (or a test) hands to the program.
namespace platform {

class SettingsStore;
class Desktop;
class DraylineFactory;
class ProjectFactory;    // msproject.h
class PowerPointFactory; // powerpoint.h

struct Services {
    SettingsStore* settings = nullptr;
    Desktop* desktop = nullptr;
    DraylineFactory* drayline = nullptr;
    ProjectFactory* msproject = nullptr;
    PowerPointFactory* powerpoint = nullptr;
};

} // namespace platform
