#pragma once
// An Open Packaging zip (a .pptx): its parts by name, in the order the file holds them. Parts
// that nobody changes keep their bytes exactly.
#include <string>
#include <vector>

namespace platform::slides {

struct PackagePart {
    std::string name; // "ppt/presentation.xml", no leading slash
    std::string bytes;
};

class Package {
  public:
    // Reads every part of the zip at `path`; a file that is missing or no zip fails with an
    // AppError naming it.
    static Package read(const std::string& path);

    bool has(const std::string& name) const { return find(name) != nullptr; }
    const std::string* find(const std::string& name) const;
    // Replaces the part's bytes, or adds the part at the end.
    void set(const std::string& name, std::string bytes);

    // The zip's bytes, deflated.
    std::string zipBytes() const;
    // Writes the zip to `path` through a temporary file renamed into place; a file it replaces
    // is kept as <path>.bak. Nothing at `path` changes when writing fails.
    void write(const std::string& path) const;

    const std::vector<PackagePart>& parts() const { return parts_; }

  private:
    std::vector<PackagePart> parts_;
};

} // namespace platform::slides
