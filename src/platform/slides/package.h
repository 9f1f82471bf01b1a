#pragma once
// An Open Packaging zip (a .pptx): its parts by name, in the order the file holds them. Parts
// that nobody changes keep their bytes exactly.
#include "platform/slides/zipwriter.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform::slides {

// How much a zip is unpacked at most: all of it, one part, and how many times its packed size
// a part larger than `ratioFrom` may unpack to. A zip past any of them is refused before it is
// unpacked; presentations of chart pages and the pictures beside them stay far inside.
struct PackageLimits {
    std::uint64_t total = std::uint64_t(1) << 30;
    std::uint64_t part = std::uint64_t(256) << 20;
    std::uint64_t ratio = 100;
    std::uint64_t ratioFrom = std::uint64_t(1) << 20;
};

struct PackagePart {
    std::string name; // "ppt/presentation.xml", no leading slash
    std::string bytes;
};

// The part's bytes as a package writes them: pictures packed already (PNG, JPEG, GIF) stored as
// they are, the rest deflated at the fastest level (a deck carries a drawing for every slide).
PackedBytes packedPart(const std::string& name, std::string_view bytes);

class Package {
  public:
    // Reads every part of the zip at `path`; a file that is missing or no zip, or a zip that
    // would unpack past what a presentation holds (in all, in one part, or many times its packed
    // size), fails with an AppError naming it and why.
    static Package read(const std::string& path, const PackageLimits& limits = {});

    bool has(const std::string& name) const { return find(name) != nullptr; }
    const std::string* find(const std::string& name) const;
    // Replaces the part's bytes, or adds the part at the end.
    void set(const std::string& name, std::string bytes);
    void remove(const std::string& name);

    // Writes the zip to `path` through a temporary file renamed into place; a file it replaces
    // is kept as <path>.bak. Nothing at `path` changes when writing fails. Parts named in
    // `packed` are written as packed there, in place of their bytes here.
    void write(const std::string& path, const std::map<std::string, PackedBytes>& packed = {}) const;

    const std::vector<PackagePart>& parts() const { return parts_; }

  private:
    std::vector<PackagePart> parts_;
};

} // namespace platform::slides
